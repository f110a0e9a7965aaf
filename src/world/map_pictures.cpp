/*
 * Gives hexes with a coast, river or lake their pictures, and keeps the links in both directions
 * between a hex and its picture. Coastal hexes get a cell on a page, either from shipped index
 * files or dealt out in map order; river and lake hexes get a running number. LoadCoastalPictures
 * has to run before BuildRiverLakePictures, which passes over every hex that already has a page.
 * River and lake pictures are read from the aggregate file during the load if it exists; otherwise
 * RiverLakePicture draws each one on first request and keeps it in TMapPictures. Page and picture
 * numbers start at 1, while the tables behind them start at 0.
 */
#include "world/map_pictures.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "game/session.h"
#include "platform/files.h"
#include "game/file_name_checks.h"
#include "world/map.h"
#include "world/map_csv.h"
#include "world/map_load_steps.h"

namespace veltrana {

namespace {

using enum THexsideTerrainTypes;
using enum TTerrainTypes;

// The corners of the hex box of 136 x 152, clockwise from the top; side k
// runs from corner (k + 4) mod 6 to corner (k + 5) mod 6.
constexpr int kHexWidthPixels = 136;
// InsideHex relies on the clockwise order, as its sign test would turn away the inner points if
// the corners ran the other way. By the rule above, side 0 is the left edge, from (0, 114) to (0,
// 38).
constexpr std::array<std::array<double, 2>, 6> kCorners{
    {{68, 0}, {136, 38}, {136, 114}, {68, 152}, {0, 114}, {0, 38}}};

void Status(Session& session, std::string_view Caption, int Position, int Percent) {
  session.LoadStatus().SetLoadStatusLabel(Caption, Position, Percent);
}

// The hexes with a river or a lake shore on a side, by grid index: each
// stored side marks its own hex and the neighbour across it.
std::vector<std::uint8_t> RiverOrLakeHexes(const std::vector<THexData>& Grid) {
  std::vector<std::uint8_t> marked(Grid.size(), 0);
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const THexData& hex = Grid[GridIndex(column, row)];
      // A hex stores only three of its six sides, and the other three are found in its neighbours.
      // Looking at a hex's own data alone would therefore miss rivers on those sides.
      for (int side = 0; side < 3; ++side) {
        // The kind bits: 3 lake, 4 river, 7 lake on straits.
        const unsigned kind = hex.HSData[static_cast<std::size_t>(side)] & 7u;
        if (kind != 3 && kind != 4 && kind != 7) continue;
        marked[GridIndex(column, row)] = 1;
        std::int32_t c, r;
        // On the edge of the map there may be no neighbour, and then only the hex itself is
        // marked.
        if (GridNeighbour(column, row, side, c, r)) marked[GridIndex(c, r)] = 1;
      }
    }
  }
  return marked;
}

// The page's index file: line r lists the hexes of the page's row r as
// pairs of a map row and a map column.
void ReadPageIndex(TMap& Map, TMapPictures& Pictures, int Page, const std::string& File) {
  TMapCSVFile file(File);
  std::string_view text;
  // A file with fewer lines than the page has rows is accepted, and the cells it does not reach
  // keep kNoHex.
  for (int r = 0; r < kPageRows && file.NextLine(text); ++r) {
    TMapCSVLine line(file, text, file.LineNumber());
    for (int c = 0; !line.AtEnd() && !text.empty(); ++c) {
      // Tested before anything is stored, because a column past the last would land in the first
      // cells of the next row.
      if (c >= kPageColumns) line.Fail("more than 30 hexes in a page row");
      const std::int32_t row = line.Integer("map row", 0, kMapRows - 1);
      const std::int32_t column = line.Integer("map column", 0, kMapColumns - 1);
      Map.SetCoastalBMPage(column, row, static_cast<std::uint8_t>(Page));
      Map.SetCoastalBMColumn(column, row, static_cast<std::uint8_t>(c));
      Map.SetCoastalBMRow(column, row, static_cast<std::uint8_t>(r));
      // The way back from cell to hex, used by CellHex. Page 2, row 1, column 3 is stored at
      // kPageCells + 33.
      Pictures.Cells[static_cast<std::size_t>((Page - 1) * kPageCells + r * kPageColumns + c)] = {
          static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
    }
  }
}

// Distance from (x, y) to the segment a..b.
double SegmentDistance(double x, double y, const std::array<double, 2>& a,
                       const std::array<double, 2>& b) {
  const double dx = b[0] - a[0];
  const double dy = b[1] - a[1];
  const double length = dx * dx + dy * dy;
  // The share of the way from a to b at which the point's foot falls; length is the squared length
  // here. For the left edge and the point (10.5, 76.5) it is 2850 / 5776, about 0.49, and the
  // distance comes out as 10.5. A segment of no length uses a itself.
  double t = length > 0 ? ((x - a[0]) * dx + (y - a[1]) * dy) / length : 0;
  // Keeps the foot on the segment, so beyond an end the distance is measured to the corner and the
  // bands end in a round.
  t = std::clamp(t, 0.0, 1.0);
  const double px = a[0] + t * dx - x;
  const double py = a[1] + t * dy - y;
  return std::sqrt(px * px + py * py);
}

bool InsideHex(double x, double y) {
  // The hex box's six sides: inside when on the inner side of each.
  for (int k = 0; k < 6; ++k) {
    const auto& a = kCorners[static_cast<std::size_t>(k)];
    const auto& b = kCorners[static_cast<std::size_t>((k + 1) % 6)];
    // The sign of the cross product tells on which side of the edge the point lies, and zero, on
    // the edge itself, counts as inside. The point (0.5, 0.5) gives -2531 for the edge from (0,
    // 38) to (68, 0), so it is outside.
    if ((b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]) < 0) return false;
  }
  return true;
}

}  // namespace

// Pages count from 1, columns and rows from 0. kNoHex comes back both for a position off the pages
// and for a cell that holds no hex.
TSmallPoint TMapPictures::CellHex(int Page, int Column, int Row) const {
  if (Page < 1 || Page > kCoastalPages || Column < 0 || Column >= kPageColumns || Row < 0 ||
      Row >= kPageRows) {
    return kNoHex;
  }
  return Cells[static_cast<std::size_t>((Page - 1) * kPageCells + Row * kPageColumns + Column)];
}

// Index is the number BuildRiverLakePictures stored in the hex, from 1 up. Outside the range both
// the result and EmptyRows are null. The arrays belong to the entry in RiverLakeData and last
// until the next build clears it, so callers must not free them or keep them beyond that.
const std::uint16_t* TMapPictures::RiverLakePicture(const TMap& Map, int Index,
                                                    const std::uint8_t*& EmptyRows) {
  EmptyRows = nullptr;
  if (Index < 1 || Index > RiverLakeCount) return nullptr;
  const auto i = static_cast<std::size_t>(Index - 1);
  std::unique_ptr<TRiverLakePicture>& picture = RiverLakeData[i];
  if (!picture) {
    picture = std::make_unique<TRiverLakePicture>();
    if (ProgramRiverLake) {
      const TSmallPoint hex = RiverLakeHexes[i];
      DrawRiverLakePicture(Map, hex.x, hex.y, picture->Words.data(), picture->EmptyRows.data());
    } else {
      // A hex the file has no line for (a lake hex) shows nothing.
      picture->Words.fill(0);
      // Marks all rows as empty, in keeping with the zeroed words.
      picture->EmptyRows.fill(1);
    }
  }
  EmptyRows = picture->EmptyRows.data();
  return picture->Words.data();
}

// The 0 in the name is fixed, which suits page numbers of one digit: page 3 with ".txt" gives
// Page03.txt.
std::string CoastalPageFile(const std::string& ProgramFolder, int Page,
                            std::string_view Extension) {
  return ProgramFolder + "\\BitMaps\\Coastal Bitmaps\\Page0" + std::to_string(Page) +
         std::string(Extension);
}

std::string RiverLakeFile(const std::string& ProgramFolder) {
  return ProgramFolder + "\\BitMaps\\AggregateRiverLake.RVR";
}

void LoadCoastalPictures(Session& session, TMap& Map, TMapPictures& Pictures,
                         const std::string& ProgramFolder) {
  for (int row = 0; row < kMapRows; ++row) {
    THexData* rowHexes = Map.GetHexData(0, row);
    // Old page numbers must go first. The dealing out below takes a page other than 0 as a sign
    // that the hex already has its cell, and BuildRiverLakePictures skips such hexes.
    for (int column = 0; column < kMapColumns; ++column) rowHexes[column].Data1 &= ~hexbits::kCoastalPage;
  }
  std::fill(Pictures.Cells.begin(), Pictures.Cells.end(), kNoHex);
  Pictures.PageLoaded.fill(false);
  // Either file of page 1 is enough to choose the shipped set. From then on a missing page picture
  // is an error and not a reason to turn to the program's pages.
  const bool shipped = platform::FileExists(CoastalPageFile(ProgramFolder, 1, ".bmp")) ||
                       platform::FileExists(CoastalPageFile(ProgramFolder, 1, ".txt"));
  Pictures.ProgramPages = !shipped;
  if (shipped) {
    for (int n = 1; n <= kCoastalPages; ++n) {
      const std::string picture = CoastalPageFile(ProgramFolder, n, ".bmp");
      if (!platform::FileExists(picture)) throw EMapDataError(picture, 0, "the page picture is missing");
      const std::string index = CoastalPageFile(ProgramFolder, n, ".txt");
      if (!ValidFileNameToOpen(index)) return;
      ReadPageIndex(Map, Pictures, n, index);
      Pictures.PageLoaded[static_cast<std::size_t>(n)] = true;
      Status(session, "Loading Coastal Hex Graphics", 25 + n / 8, n * 100 / 8);
    }
    return;
  }
  // The program's pages: the coastal hexes in map order, cell after cell.
  int cell = 0;
  std::as_const(Map.Coast).ForEach([&](const TCoastalData& d) {
    // Hexes whose terrain value is below teClear get no cell, and a hex met again in the coast
    // data keeps its first one. Once the pages are full, further hexes stay at page 0.
    if (cell >= kCoastalPages * kPageCells || Map.GetTerrain(d.Column, d.Row) < teClear ||
        Map.GetCoastalBMPage(d.Column, d.Row) != 0) {
      return;
    }
    // Cell numbers run along a row, then down the page, then on to the next page. Cell kPageCells
    // + 31 becomes page 2, row 1, column 1. ReadPageIndex stores cells by the same layout, so
    // CellHex works for both sources.
    const int page = cell / kPageCells + 1;
    const int r = cell % kPageCells / kPageColumns;
    const int c = cell % kPageColumns;
    Map.SetCoastalBMPage(d.Column, d.Row, static_cast<std::uint8_t>(page));
    Map.SetCoastalBMColumn(d.Column, d.Row, static_cast<std::uint8_t>(c));
    Map.SetCoastalBMRow(d.Column, d.Row, static_cast<std::uint8_t>(r));
    Pictures.Cells[static_cast<std::size_t>(cell)] = {d.Column, d.Row};
    ++cell;
  });
  // Reports the same steps as the shipped branch. PageLoaded stays false for these pages, since
  // nothing was read from a file.
  for (int n = 1; n <= kCoastalPages; ++n) {
    Status(session, "Loading Coastal Hex Graphics", 25 + n / 8, n * 100 / 8);
  }
}

void BuildRiverLakePictures(Session& session, TMap& Map, TMapPictures& Pictures,
                            const std::string& RLSFile, const std::string& ProgramFolder) {
  std::int32_t n = 0;
  std::vector<TSmallPoint> hexes;
  // Gives a hex the next number and keeps the hex list in step, so that picture n belongs to
  // hexes[n - 1]. The limit is tested before counting, and going past it stops the load with an
  // error.
  const auto number = [&](int column, int row, const char* file, int line) {
    if (n == kMaxRiverLakePictures) {
      throw EMapDataError(file, line, "more than 8191 river and lake pictures");
    }
    ++n;
    Map.SetRiverLakeHex(column, row, true);
    Map.SetBitmapIndex(column, row, static_cast<std::uint16_t>(n));
    hexes.push_back({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
  };
  // Worked out for the whole grid beforehand, because a river on a hex's side may be stored in a
  // neighbour that comes later in the walk.
  const std::vector<std::uint8_t> riverOrLake = RiverOrLakeHexes(Map.Grid());
  for (int row = 0; row < kMapRows; ++row) {
    // The hexes of a row lie side by side.
    THexData* rowHexes = Map.GetHexData(0, row);
    for (int column = 0; column < kMapColumns; ++column) {
      if ((rowHexes[column].Data1 & hexbits::kCoastalPage) == 0 &&
          riverOrLake[GridIndex(column, row)] != 0) {
        number(column, row, RLSFile.c_str(), 0);
      } else {
        // Clears what an earlier load may have left. The second pass below reads this flag to see
        // which hexes are already numbered.
        rowHexes[column].Data0 &= static_cast<std::uint16_t>(~hexbits::kRiverLakeHex);
      }
    }
  }
  {
    TMapCSVFile rls(RLSFile);
    std::string_view text;
    while (rls.NextLine(text)) {
      if (text.empty()) continue;
      TMapCSVLine line(rls, text, rls.LineNumber());
      const std::int32_t row = line.Integer("row", 0, kMapRows - 1);
      const std::int32_t column = line.Integer("column", 0, kMapColumns - 1);
      // Hexes on a coastal page, hexes numbered in the first pass and hexes listed twice are
      // skipped, so each hex gets at most one number.
      if (Map.GetCoastalBMPage(column, row) != 0 || Map.GetRiverLakeHex(column, row)) continue;
      number(column, row, RLSFile.c_str(), rls.LineNumber());
    }
  }
  Pictures.RiverLakeCount = n;
  Pictures.RiverLakeData.clear();
  // All entries start out null, which tells RiverLakePicture that the picture is still to be made.
  Pictures.RiverLakeData.resize(static_cast<std::size_t>(n));
  Pictures.RiverLakeHexes = std::move(hexes);
  const std::string file = RiverLakeFile(ProgramFolder);
  // Without the file the program draws each picture when it is first drawn.
  Pictures.ProgramRiverLake = !platform::FileExists(file);
  // A file that exists but is refused by the name check is treated like one that is absent, and
  // the pictures are drawn by the program.
  if (Pictures.ProgramRiverLake || !ValidFileNameToOpen(file)) {
    Pictures.ProgramRiverLake = true;
    return;
  }
  TMapCSVFile rvr(file);
  for (int row = 0; row < kMapRows; ++row) {
    if (row % 5 == 0) Status(session, "Loading River/Lake Graphics", 50, row * 100 / 195);
    for (int column = 0; column < kMapColumns; ++column) {
      // The file has one line for each numbered hex above teLake, in map order. Skipping a
      // different set of hexes here would shift every later picture to the wrong hex.
      if (Map.GetTerrain(column, row) <= teLake || !Map.GetRiverLakeHex(column, row)) continue;
      // Numbers from the second pass do not follow map order, so the place comes from the hex and
      // not from a count of lines.
      const std::uint16_t index = Map.GetBitmapIndex(column, row);
      std::string_view text;
      if (!rvr.NextLine(text)) rvr.Fail(rvr.LineNumber() + 1, "the file ends before this hex");
      std::string error;
      auto picture = std::make_unique<TRiverLakePicture>();
      if (!ReadRiverLakePicture(text, picture->Words.data(), picture->EmptyRows.data(), error)) {
        rvr.Fail(rvr.LineNumber(), error);
      }
      Pictures.RiverLakeData[static_cast<std::size_t>(index - 1)] = std::move(picture);
    }
  }
}

// The first group is passed over unread, then each pixel row is one group closed by a semicolon.
// Words is written only when the whole line has proved good, but EmptyRows is filled row by row
// and may be partly changed when the answer is false.
bool ReadRiverLakePicture(std::string_view Line, std::uint16_t* Words, std::uint8_t* EmptyRows,
                          std::string& Error) {
  std::array<std::uint16_t, kPictureWordCount> rows{};
  std::size_t pos = 0;
  const auto nextGroup = [&](std::string_view& group) {
    const std::size_t end = Line.find(';', pos);
    if (end == std::string_view::npos) return false;
    group = Line.substr(pos, end - pos);
    pos = end + 1;
    return true;
  };
  std::string_view group;
  if (!nextGroup(group)) {
    Error = "the line has no groups";
    return false;
  }
  for (int y = 0; y < kPictureRows; ++y) {
    if (!nextGroup(group)) {
      Error = "pixel row " + std::to_string(y + 1) + " is missing or lacks its \";\"";
      return false;
    }
    int w = 0;
    std::string_view last;
    std::size_t at = 0;
    // The comparison includes the end of the group, so that an empty item after a last comma is
    // looked at like any other.
    while (at <= group.size()) {
      std::size_t comma = group.find(',', at);
      if (comma == std::string_view::npos) comma = group.size();
      const std::string_view item = group.substr(at, comma - at);
      at = comma + 1;
      last = item;
      int count = 0;
      std::int64_t value = 0;
      // A letter stands for a run of zero words, A for 1 up to Q for 17. The row "C,5,M" is 3 + 1
      // + 13 = 17 words, with the value 5 in the fourth.
      if (item.size() == 1 && item[0] >= 'A' && item[0] <= 'Q') {
        count = item[0] - 'A' + 1;
      } else if (ParseMapInteger(item, value)) {
        count = 1;
      } else {
        Error = "pixel row " + std::to_string(y + 1) + " holds \"" + std::string(item) +
                "\", neither a letter A to Q nor a number";
        return false;
      }
      // Tested before storing, so a row that is too long cannot run over into the next one.
      if (w + count > kPictureWords) {
        Error = "pixel row " + std::to_string(y + 1) + " describes more than 17 words";
        return false;
      }
      if (item.size() == 1 && count > 0 && item[0] >= 'A' && item[0] <= 'Q') {
        w += count;  // the words stay zero
      } else {
        rows[static_cast<std::size_t>(y * kPictureWords + w)] =
            static_cast<std::uint16_t>(value & 0xFFFF);
        ++w;
      }
      if (comma == group.size()) break;
    }
    if (w != kPictureWords) {
      Error = "pixel row " + std::to_string(y + 1) + " describes " + std::to_string(w) +
              " words, not 17";
      return false;
    }
    // Only a single Q, the whole row in one run, marks the row as empty. "P,A" also describes 17
    // zero words but leaves the mark at 0, so a 0 does not prove that the row has pixels.
    EmptyRows[y] = last == "Q" ? 1 : 0;
  }
  // All rows of word 1, then all rows of word 2, and so on.
  for (int w = 0; w < kPictureWords; ++w) {
    for (int y = 0; y < kPictureRows; ++y) {
      // Turns the order from row by row to word by word: word 2 of row 3 moves from position 53 to
      // 2 * kPictureRows + 3. DrawRiverLakePicture writes in the same order.
      Words[w * kPictureRows + y] = rows[static_cast<std::size_t>(y * kPictureWords + w)];
    }
  }
  return true;
}

void DrawRiverLakePicture(const TMap& Map, int Column, int Row, std::uint16_t* Words,
                          std::uint8_t* EmptyRows) {
  // The half widths of the bands: a river 5 each side of its hexside (2 and
  // 3 dark), a lake shore 14 (1 light, its edge dark). A pixel takes the
  // highest value of the bands it lies in; each band is walked over its own
  // box only.
  std::array<std::array<std::uint8_t, kHexWidthPixels>, kPictureRows> values{};
  for (int k = 0; k < 6; ++k) {
    const THexsideTerrainSet s = Map.GetHexsideTerrainSet(Column, Row, static_cast<THexsideRange>(k));
    // A side that is both lake and river is drawn as a lake.
    const bool lake = InSet(s, hsLake);
    if (!lake && !InSet(s, hsRiver)) continue;
    const auto& a = kCorners[static_cast<std::size_t>((k + 4) % 6)];
    const auto& e = kCorners[static_cast<std::size_t>((k + 5) % 6)];
    const double reach = lake ? 14 : 5;
    // The box is the side widened by the band and one pixel more, cut to the picture. A lake on
    // the left edge gives columns 0 to 15 and starts at row 23.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a[0], e[0]) - reach)) - 1);
    const int x1 = std::min(kHexWidthPixels - 1, static_cast<int>(std::ceil(std::max(a[0], e[0]) + reach)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a[1], e[1]) - reach)) - 1);
    const int y1 = std::min(kPictureRows - 1, static_cast<int>(std::ceil(std::max(a[1], e[1]) + reach)) + 1);
    for (int y = y0; y <= y1; ++y) {
      auto& row = values[static_cast<std::size_t>(y)];
      for (int x = x0; x <= x1; ++x) {
        // Distances are taken from the middle of the pixel, not from its corner.
        const double px = x + 0.5;
        const double py = y + 0.5;
        // Half of each band lies beyond the hexside and is left out here, as it falls in the
        // neighbour's hex.
        if (!InsideHex(px, py)) continue;
        const double d = SegmentDistance(px, py, a, e);
        std::uint8_t value = 0;
        if (lake) {
          if (d < 12) value = 1;
          if (d >= 12 && d < 14) value = 2;
        } else if (d < 5) {
          value = 3;
        }
        auto& v = row[static_cast<std::size_t>(x)];
        // The order of the values settles overlaps: a river's 3 covers a lake's edge, and an
        // edge's 2 covers the light 1 of another side's lake near a corner.
        v = std::max(v, value);
      }
    }
  }
  // The packing below only adds bits, so the words must start at zero.
  std::fill(Words, Words + kPictureWordCount, 0);
  for (int y = 0; y < kPictureRows; ++y) {
    bool any = false;
    const auto& row = values[static_cast<std::size_t>(y)];
    for (int x = 0; x < kHexWidthPixels; ++x) {
      const int value = row[static_cast<std::size_t>(x)];
      if (value == 0) continue;
      any = true;
      const int w = x / 8;
      const int k = x % 8;
      // Eight pixels of two bits share a word, the leftmost in the highest bits. Pixel 10 falls in
      // word 1 at place 2, so it is shifted by 10, and the value 3 adds 3072.
      Words[w * kPictureRows + y] |= static_cast<std::uint16_t>(value << (14 - 2 * k));
    }
    EmptyRows[y] = any ? 0 : 1;
  }
}

}  // namespace veltrana
