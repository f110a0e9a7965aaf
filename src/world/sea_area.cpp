/*
 * Builds the table of sea areas from two text files and answers questions about their boxes,
 * ports, adjacency and reach. LoadSeaAreas drives the build: LoadFromCSV parses and checks both
 * files, RenumberSeaAreas makes each id equal to its area's index, and InitSeaAreaIDs then looks
 * up the ids by name. The range searches and SetAdjacent use ids as indexes, so they rely on that
 * renumbering. The range searches also share Ranges, which the next search with a nonzero range
 * overwrites, so a caller reads it before searching again.
 */
#include "world/sea_area.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <fstream>
#include <stdexcept>

#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "platform/files.h"
#include "tables/text_utils.h"
#include "game/file_name_checks.h"
#include "world/coast.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/map_queries.h"

namespace veltrana {

// --- Lists of a sea area

void TAdjacentPortTable::SetSortBy(const TMajorCountry* Value) {
  // Setting the same country again does not sort, so a change of ResourceSort or of the map alone
  // leaves the order as it was until the next sort.
  if (Value == FSortBy) return;
  FSortBy = Value;
  Sort();
}

// Scores 0 for FSortBy's own country, 1 for one it controls, 2 for its side and 8 for the rest,
// also when the hex has no home country. FSortBy and FMap must not be null; Compare tests both
// before it calls this.
std::int32_t TAdjacentPortTable::Rank(TSmallPoint Hex) const {
  const TGovernedArea* home = FMap->GetHexHomeCountry(Hex.x, Hex.y);
  std::int32_t rank = 8;
  if (home != nullptr && home == FSortBy) {
    rank = 0;
  } else if (home != nullptr && home->ControllingMajorPower() == FSortBy) {
    rank = 1;
  } else if (home != nullptr && home->Side() == FSortBy->Side()) {
    rank = 2;
  }
  // With the 4 added, a shipping port of the own country scores 4: more than a non-shipping port
  // of the same side at 2, but less than an unrelated one at 8.
  if (ResourceSort && FMap->IsShippingInHex(Hex.x, Hex.y)) rank += 4;
  return rank;
}

std::int32_t TAdjacentPortTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  if (FMap == nullptr) return TSortedSmallPointTable::Compare(Item1, Item2);
  const TSmallPoint a = ItemOf(Item1);
  const TSmallPoint b = ItemOf(Item2);
  const std::int32_t bySize = static_cast<std::int32_t>(FMap->GetCity(b.x, b.y)) -
                              static_cast<std::int32_t>(FMap->GetCity(a.x, a.y));
  if (FSortBy == nullptr) return bySize;
  std::int32_t rankA = Rank(a);
  std::int32_t rankB = Rank(b);
  // A port of SortBy's own country ranks by size against the other.
  if (rankA == 0) rankA = bySize;
  if (rankB == 0) rankB = bySize;
  if (rankA != rankB) return rankA - rankB;
  return CompareLocaleText(HexLocationText(a), HexLocationText(b));
}

// Both distances are signed before the subtraction, so a nearer first hex gives a negative result:
// 3 against 5 gives -2. Hexes equally far from FSortHex compare as equal.
std::int32_t TEdgeHexList::Compare(const std::byte* Item1, const std::byte* Item2) const {
  return static_cast<std::int32_t>(HexDistance(ItemOf(Item1), FSortHex, kMapColumns, true)) -
         static_cast<std::int32_t>(HexDistance(ItemOf(Item2), FSortHex, kMapColumns, true));
}

void TEdgeHexList::SetSortHex(TSmallPoint Value) {
  FSortHex = Value;
  Sort();
}

// --- TSeaArea

TSeaArea::TSeaArea(std::string InitName) : TNamedObject(std::move(InitName)) {}

// No result tells of a miss, so a caller that must notice one sets BoxNum to a value outside 0 to
// 4 beforehand.
void TSeaArea::FindSeaBox(std::int32_t SCol, std::int32_t SRow, std::int32_t& BoxNum,
                          TSides& SeaBoxSide) const {
  for (const TSides side : {TSides::sdAllied, TSides::sdAxis}) {
    for (int box = 0; box < 5; ++box) {
      const TSmallPoint hex = FSeaBoxes.Box(side, box);
      if (hex.x == SCol && hex.y == SRow) {
        BoxNum = box;
        SeaBoxSide = side;
        return;
      }
    }
  }
}

TWeatherTypes TSeaArea::SeaAreaWeather() const {
  return CurrentSession().weather[static_cast<std::size_t>(WeatherZone)];
}

bool TSeaArea::GetAdjacent(std::uint8_t SeaArea) const {
  std::int32_t index;
  return FAdjacentSeaAreas.Search(SeaArea, index);
}

void TSeaArea::SetAdjacentOne(std::uint8_t SeaArea, bool Value) {
  std::int32_t index;
  const bool present = FAdjacentSeaAreas.Search(SeaArea, index);
  // Leaving when nothing would change keeps an id from being added twice, and lets Delete run only
  // with an index that the search has found.
  if (present == Value) return;
  if (Value) {
    FAdjacentSeaAreas.Add(SeaArea);
  } else {
    FAdjacentSeaAreas.Delete(index);
  }
}

void TSeaArea::SetAdjacent(std::uint8_t SeaArea, bool Value, TSeaAreaTable& Table) {
  SetAdjacentOne(SeaArea, Value);
  // The other area is fetched with its id as index, which needs the ids given by RenumberSeaAreas.
  // When the table has no such area, only this one's list changes.
  if (SeaArea < Table.Count() && Table.GetItem(SeaArea) != nullptr) {
    Table.GetItem(SeaArea)->SetAdjacentOne(ID, Value);
  }
}

// --- TSeaAreaTable

std::int32_t TSeaAreaTable::FindSAID(const std::string& Name) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetItem(i)->Name() == Name) return i;
  }
  return -1;
}

TSeaArea* TSeaAreaTable::FindData(const std::string& Name) const {
  const std::int32_t index = FindSAID(Name);
  return index < 0 ? nullptr : GetItem(index);
}

std::vector<std::pair<std::string, TSeaArea*>> TSeaAreaTable::NameList(bool Sorted) const {
  std::vector<std::pair<std::string, TSeaArea*>> list;
  for (std::int32_t i = 0; i < Count(); ++i) list.emplace_back(GetItem(i)->Name(), GetItem(i));
  if (Sorted) {
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  return list;
}

TSmallPoint TSeaAreaTable::SeaAreaHex(std::int32_t SA, std::int32_t Section, TSides Side) const {
  if (SA < 0 || SA >= Count() || Section < 0 || Section > 4) return kNoHex;
  return GetItem(SA)->SeaBoxes().Box(Side, Section);
}

TUnitLocationFull TSeaAreaTable::SeaAreaLocation(std::int32_t SA, std::int32_t Section,
                                                 TSides Side) const {
  const TSmallPoint hex = SeaAreaHex(SA, Section, Side);
  TUnitLocationFull location;
  location.UnitPlace = TUnitPlacement::upOnMap;
  location.OnMap = true;
  location.Column = hex.x;
  location.Row = hex.y;
  location.Hex = hex;
  location.RefCol = hex.x;
  location.RefRow = hex.y;
  // Returning here leaves the sea fields at their defaults and keeps an SA outside the table from
  // reaching GetItem below.
  if (hex == kNoHex) return location;
  // A box hex lies at sea in its own sea area.
  location.AtSea = true;
  location.SeaAreaID = static_cast<std::uint8_t>(SA);
  location.Section = static_cast<TSectionRange>(Section);
  // With the side's box 0 at column 10, box 3 at column 13 gets Column 13 but RefCol 10. For
  // another side the reference stays the box hex itself.
  if (Side == TSides::sdAxis || Side == TSides::sdAllied) {
    const TSmallPoint boxZero = GetItem(SA)->SeaBoxes().Box(Side, 0);
    location.RefCol = boxZero.x;
    location.RefRow = boxZero.y;
  }
  return location;
}

TSeaAreaSet TSeaAreaTable::SeaAreasRangeFromPort(std::int32_t Range, std::int32_t Column,
                                                 std::int32_t Row, TArrayOfCHexRows& Coast) {
  std::span<const std::uint8_t> seaAreas;
  // The row is checked before RowSet is asked for it. A hex without a coastal record leaves
  // seaAreas empty, and the search then finds no sea area.
  if (Row >= 0 && Row < TArrayOfCHexRows::kRows) {
    if (const PCoastalData coastal = Coast.RowSet(Row).Search(Column)) {
      seaAreas = std::span<const std::uint8_t>(coastal->Adjacent.data(), coastal->AdjacentTotal);
    }
  }
  return SeaAreasRangeFromPort(Range, seaAreas);
}

TSeaAreaSet TSeaAreaTable::SeaAreasRangeFromPortFilter(std::int32_t Range,
                                                       const TCoastFilter& Filter,
                                                       TArrayOfCHexRows& Coast) {
  TSeaAreaSet result;
  std::array<std::uint8_t, 256> fewest;
  fewest.fill(255);
  // A range of 0 reaches nothing, and a search of range 0 leaves Ranges alone.
  if (Range == 0) {
    Ranges = fewest;
    return result;
  }
  Coast.ForEach([&](PCoastalData coastal) {
    if (!Filter(coastal->Column, coastal->Row)) return;
    const std::span<const std::uint8_t> seaAreas(coastal->Adjacent.data(), coastal->AdjacentTotal);
    // Each search refills Ranges for its own port, so the minimum is taken right after it. If one
    // port reaches a sea area in 3 moves and another in 2, fewest ends with 2.
    result |= SeaAreasRangeFromPort(Range, seaAreas);
    for (std::size_t id = 0; id < fewest.size(); ++id) {
      fewest[id] = std::min(fewest[id], Ranges[id]);
    }
  });
  Ranges = fewest;
  return result;
}

TSeaAreaSet TSeaAreaTable::SeaAreasRangeFromPortHex(std::int32_t Range, TSmallPoint Hex,
                                                    TArrayOfCHexRows& Coast) {
  return SeaAreasRangeFromPortFilter(
      Range, [Hex](std::int32_t c, std::int32_t r) { return c == Hex.x && r == Hex.y; }, Coast);
}

TSeaAreaSet TSeaAreaTable::SeaAreasRangeFromPortColumnRange(std::int32_t Range,
                                                            std::uint32_t ColumnRange,
                                                            TArrayOfCHexRows& Coast) {
  // The point holds two columns here, not a column and a row, and both ends belong to the range:
  // with 10 and 20, columns 10 to 20 pass. The NotColumnRange search passes exactly the others, up
  // to 9 and from 21 on.
  const TSmallPoint columns = TSmallPoint::FromPacked(ColumnRange);
  return SeaAreasRangeFromPortFilter(
      Range, [columns](std::int32_t c, std::int32_t) { return c >= columns.x && c <= columns.y; },
      Coast);
}

TSeaAreaSet TSeaAreaTable::SeaAreasRangeFromPortNotColumnRange(std::int32_t Range,
                                                               std::uint32_t ColumnRange,
                                                               TArrayOfCHexRows& Coast) {
  const TSmallPoint columns = TSmallPoint::FromPacked(ColumnRange);
  return SeaAreasRangeFromPortFilter(
      Range, [columns](std::int32_t c, std::int32_t) { return c < columns.x || c > columns.y; },
      Coast);
}

TSeaAreaSet TSeaAreaTable::SeaAreasRangeFromPortCountry(std::int32_t Range, std::uint8_t Country,
                                                        TArrayOfCHexRows& Coast,
                                                        const TMapQueries& Map) {
  return SeaAreasRangeFromPortFilter(
      Range,
      [&Map, Country](std::int32_t c, std::int32_t r) {
        return Map.GetHexCountryID({static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)}) ==
               Country;
      },
      Coast);
}

TSeaAreaSet TSeaAreaTable::SeaAreasRangeFromPortControlCountry(std::int32_t Range,
                                                               const TMajorCountry* ControlCountry,
                                                               TArrayOfCHexRows& Coast,
                                                               const TMapQueries& Map) {
  return SeaAreasRangeFromPortFilter(
      Range,
      [&Map, ControlCountry](std::int32_t c, std::int32_t r) {
        return Map.GetHexControlMajorPower(
                   {static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)}) == ControlCountry;
      },
      Coast);
}

TSeaAreaSet TSeaAreaTable::SeaAreasRangeFromPort(std::int32_t Range,
                                                 std::span<const std::uint8_t> PortSeaAreas) {
  TSeaAreaSet result;
  if (Range == 0) return result;
  Ranges.fill(255);
  for (const std::uint8_t seaArea : PortSeaAreas) VisitRange(seaArea, 1, Range, result);
  return result;
}

// Goes depth first from S, reached in D moves, into its neighbours. If A borders B and B borders
// C, a port on A with Range 2 gets A at 1 and B at 2, and C stays out.
void TSeaAreaTable::VisitRange(std::uint8_t S, std::int32_t D, std::int32_t Range,
                               TSeaAreaSet& Result) {
  // A longer way may come first, say 3 moves; a later arrival in 2 then lowers the entry and
  // visits the neighbours again. Arrivals that are not shorter stop here, which also ends walks in
  // circles.
  if (Result.test(S) && Ranges[S] <= D) return;
  Result.set(S);
  Ranges[S] = static_cast<std::uint8_t>(D);
  if (D >= Range || S >= Count()) return;
  for (std::int32_t id = 0; id < Count(); ++id) {
    if (GetItem(S)->GetAdjacent(static_cast<std::uint8_t>(id))) {
      VisitRange(static_cast<std::uint8_t>(id), Ranges[S] + 1, Range, Result);
    }
  }
}

// --- Completing the boxes

void CompleteSeaBoxes(TSeaBoxSet& Boxes) {
  const TSmallPoint allied0 = Boxes.Allied0();
  // Row 0 stands for an empty box, because Coordinate reads an empty field as 0. A positive row in
  // Allied box 1 keeps the boxes as read, and without Allied box 0 there is no starting point.
  if (Boxes.Allied1().y > 0 || allied0.y == 0) return;
  const auto hex = [](int column, int row) {
    return TSmallPoint{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
  };
  if (Boxes.Allied1().y == 0) {
    for (int k = 1; k <= 4; ++k) Boxes.SetBox(TSides::sdAllied, k, hex(allied0.x + k, allied0.y));
  }
  // The row below an odd row lies half a hex west: one column further east
  // keeps the Axis boxes under the Allied ones.
  const int p = allied0.y % 2 != 0 ? 1 : 0;
  // With Allied box 0 at column 10, row 7, p is 1: the Allied boxes fill columns 10 to 14 of row 7
  // and the Axis boxes 11 to 15 of row 8, whatever the line held for them.
  for (int k = 0; k <= 4; ++k) {
    Boxes.SetBox(TSides::sdAxis, k, hex(Boxes.Box(TSides::sdAllied, k).x + p, allied0.y + 1));
  }
  if (Boxes.NameLoc().y == 0) Boxes.SetNameLoc(hex(allied0.x + 1, allied0.y + 2));
}

// --- Reading the files

namespace {

// A load failure, with the file and line where it happened.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The fields of one comma-separated line: each runs to the next comma, the
// last one asked for takes the rest of the line.
class CsvLine {
 public:
  CsvLine(const std::string& file, int lineNumber, std::string text)
      : file_(file), line_(lineNumber), text_(std::move(text)) {}

  // pos_ one past the end marks a line that is used up; a missing field then reads as empty, just
  // like one left blank between two commas.
  std::string Field(bool last = false) {
    if (pos_ > text_.size()) return {};
    if (last) {
      std::string rest = text_.substr(pos_);
      pos_ = text_.size() + 1;
      return rest;
    }
    const std::size_t comma = text_.find(',', pos_);
    const std::size_t end = comma == std::string::npos ? text_.size() : comma;
    std::string field = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return field;
  }

  // A field that must hold a decimal integer.
  int Number(const char* what, bool last = false) {
    const std::string field = Field(last);
    int value = 0;
    const char* first = field.data();
    const char* end = first + field.size();
    if (first != end && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, end, value);
    // The parse must reach the end of the field, so "12x" fails, as does a number with a space on
    // either side; ec reports a value too large for int.
    if (field.empty() || ec != std::errc() || ptr != end) {
      Fail("'" + field + "' is not a valid integer value (" + what + ")");
    }
    return value;
  }

  // A coordinate: an empty field reads as 0.
  int Coordinate(const char* what, bool last = false) {
    // The field is read once to see whether it is empty, then pos_ goes back so that Number can
    // read it again. Fields missing at the end of a line also give 0, so a line may stop before
    // its boxes.
    const std::size_t saved = pos_;
    if (Field(last).empty()) return 0;
    pos_ = saved;
    return Number(what, last);
  }

  [[noreturn]] void Fail(const std::string& problem) const {
    throw LoadError(file_ + ", line " + std::to_string(line_) + ": " + problem);
  }

 private:
  // Only a reference: the string with the file name must outlive the line, as the arguments of
  // LoadFromCSV do.
  const std::string& file_;
  int line_;
  std::string text_;
  std::size_t pos_ = 0;
};

class LineReader {
 public:
  // The file as the rules name it ("\" separators, folders in any case).
  explicit LineReader(const std::string& file)
      : file_(file), in_(platform::NativePath(file), std::ios::binary) {
    if (!in_) throw LoadError(file + ": the file cannot be opened");
  }
  bool Next(std::string& text) {
    if (!std::getline(in_, text)) return false;
    // In binary mode the carriage return of a Windows line end stays in the text; left there, it
    // would spoil a number at the end of the line.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    ++line_;
    return true;
  }
  CsvLine Line(std::string text) const { return CsvLine(file_, line_, std::move(text)); }
  int LineNumber() const { return line_; }

 private:
  const std::string& file_;
  std::ifstream in_;
  int line_ = 0;
};

// The row stands before the column here, the reverse of the centre hex in ReadSeaArea, while
// TSmallPoint takes the column first.
TSmallPoint RowColumn(CsvLine& line, const char* what) {
  const int row = line.Coordinate(what);
  const int column = line.Coordinate(what);
  return {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
}

// PreviousID: the id of the line before, -1 on the first line.
std::unique_ptr<TSeaArea> ReadSeaArea(CsvLine line, std::int32_t PreviousID) {
  // Each read moves on to the next field, so the calls must follow the file's column order, and
  // even an unused field has to be read.
  const int id = line.Number("sea-area id");
  // Ids need not run without gaps, but the file lists them in rising order:
  // the renumbering after the load keeps that order.
  if (id < 0 || id > 255) line.Fail("sea area " + std::to_string(id) + " is not a sea-area id");
  if (id <= PreviousID) {
    line.Fail("sea area " + std::to_string(id) + " stands after sea area " +
              std::to_string(PreviousID) + "; the ids must rise");
  }
  auto seaArea = std::make_unique<TSeaArea>(line.Field());
  seaArea->ID = static_cast<std::uint8_t>(id);
  seaArea->ShortName = line.Field();
  seaArea->GMapName = line.Field();
  const int zone = line.Number("weather zone");
  if (zone < 0 || zone >= kWeatherZoneCount) {
    line.Fail("weather zone " + std::to_string(zone) + " does not exist");
  }
  seaArea->WeatherZone = static_cast<TWeatherZones>(zone);
  const int centreColumn = line.Coordinate("centre column");
  const int centreRow = line.Coordinate("centre row");
  seaArea->SetCenterHex(
      {static_cast<std::int16_t>(centreColumn), static_cast<std::int16_t>(centreRow)});
  line.Field();  // not used
  TSeaBoxSet& boxes = seaArea->SeaBoxes();
  boxes.SetNameLoc(RowColumn(line, "name location"));
  for (const TSides side : {TSides::sdAllied, TSides::sdAxis}) {
    for (int box = 0; box < 5; ++box) boxes.SetBox(side, box, RowColumn(line, "sea box"));
  }
  seaArea->SeaAreaGroup = line.Coordinate("sea-area group", true);
  // Runs after the boxes and the name location are read, because it decides by their rows what is
  // empty and may replace the Axis boxes.
  CompleteSeaBoxes(boxes);
  return seaArea;
}

void ReadAdjacency(CsvLine line, TSeaArea& seaArea) {
  line.Field();  // not used
  const int count = line.Number("number of adjacent sea areas");
  if (count < 0) line.Fail("the number of adjacent sea areas is negative");
  for (int i = 0; i < count; ++i) {
    // The last id takes the rest of the line, so a count above 0 that disagrees with the list
    // fails: a count of 2 before 5,9,11 makes the last field "9,11", and a count of 3 before 5,9
    // finds an empty one.
    const int id = line.Number("adjacent sea area", i == count - 1);
    if (id < 0 || id > 255) line.Fail("sea area " + std::to_string(id) + " does not exist");
    seaArea.AdjacentSeaAreas().Add(static_cast<std::uint8_t>(id));
  }
}

void ShowLoadError(const std::string& text) {
  CurrentSession().Messages().Show(platform::MessageKind::Error, "world.load.failed", text);
}

}  // namespace

// Everything is collected in loaded and reaches the table only after both files have passed, so a
// failure leaves the table as it was. Only LoadError is caught; other exceptions go on to the
// caller.
bool TSeaAreaTable::LoadFromCSV(const std::string& SeaAreaFile, const std::string& AdjacencyFile) {
  std::vector<std::unique_ptr<TSeaArea>> loaded;
  try {
    LineReader seaFile(SeaAreaFile);
    LineReader adjacencyFile(AdjacencyFile);
    std::string seaText, adjacencyText;
    while (seaFile.Next(seaText)) {
      auto seaArea =
          ReadSeaArea(seaFile.Line(seaText), loaded.empty() ? -1 : std::int32_t{loaded.back()->ID});
      // The two files are matched by line position, not by id. Blank lines are not skipped in
      // either, and adjacency lines beyond the last sea area are not read.
      if (!adjacencyFile.Next(adjacencyText)) {
        throw LoadError(AdjacencyFile + ", line " + std::to_string(adjacencyFile.LineNumber() + 1) +
                        ": the file ends before the adjacency of sea area " +
                        std::to_string(seaArea->ID));
      }
      ReadAdjacency(adjacencyFile.Line(adjacencyText), *seaArea);
      loaded.push_back(std::move(seaArea));
    }
    // An area may border one listed further down, so the adjacent ids can be checked only when all
    // lines are read. Each area took one adjacency line, so its index plus 1 is the line number.
    std::bitset<256> known;
    for (const auto& seaArea : loaded) known.set(seaArea->ID);
    for (std::size_t line = 0; line < loaded.size(); ++line) {
      const TAdjacentSeaAreaTable& adjacent = loaded[line]->AdjacentSeaAreas();
      for (std::int32_t i = 0; i < adjacent.Count(); ++i) {
        const std::uint8_t id = adjacent.GetItem(i);
        if (!known.test(id)) {
          throw LoadError(AdjacencyFile + ", line " + std::to_string(line + 1) + ": sea area " +
                          std::to_string(id) + " does not exist");
        }
      }
    }
  } catch (const LoadError& error) {
    ShowLoadError(error.what());
    return false;
  }
  for (auto& seaArea : loaded) Add(seaArea.release());
  return true;
}

TSeaAreaIdMap TSeaAreaTable::RenumberSeaAreas() {
  TSeaAreaIdMap newIds;
  newIds.fill(-1);
  // The map must be complete before ids change, because the adjacency lists still hold the ids of
  // the file. File ids 0, 2 and 5 become 0, 1 and 2, and a list of 2 and 5 becomes 1 and 2.
  for (std::int32_t i = 0; i < Count(); ++i) newIds[GetItem(i)->ID] = static_cast<std::int16_t>(i);
  for (std::int32_t i = 0; i < Count(); ++i) {
    TSeaArea& seaArea = *GetItem(i);
    seaArea.ID = static_cast<std::uint8_t>(i);
    TAdjacentSeaAreaTable& adjacent = seaArea.AdjacentSeaAreas();
    std::vector<std::uint8_t> old;
    for (std::int32_t k = 0; k < adjacent.Count(); ++k) old.push_back(adjacent.GetItem(k));
    adjacent.Clear();
    for (const std::uint8_t id : old) {
      // The load refused adjacency to a sea area that the file does not list.
      if (newIds[id] >= 0) adjacent.Add(static_cast<std::uint8_t>(newIds[id]));
    }
  }
  return newIds;
}

// --- Sea-area ids

const std::array<const char*, TSeaAreaIDs::kCount> TSeaAreaIDs::kNames = {
    "Antipodes",
    "Arabian Sea",
    "East Coast",
    "Baltic Sea",
    "Bay of Bengal",
    "Bay of Biscay",
    "Bering Sea",
    "Bismarck Sea",
    "Black Sea",
    "Canadian Coast",
    "Cape Naturaliste",
    "Cape St. Vincent",
    "Caribbean Sea",
    "Caspian Sea",
    "Central Atlantic",
    "Central Pacific",
    "China Sea",
    "Christmas Island",
    "Chukchi Sea",
    "Clarion",
    "Denmark Strait",
    "Drake Passage",
    "Eastern Mediterranean Sea",
    "East Pacific",
    "Faeroes Gap",
    "Gulf of Alaska",
    "Gulf of Mexico",
    "Gulf of Panama",
    "Hawaiian Islands",
    "Hudson Bay",
    "Italian Coast",
    "Japanese Coast",
    "Mendocino",
    "Mexican Coast",
    "Mozambique Channel",
    "New Zealand Coast",
    "North Atlantic",
    "North Sea",
    "Okhotsk Sea",
    "Persian Gulf",
    "Peruvian Coast",
    "Polynesia",
    "Red Sea",
    "Ross Sea",
    "Sea of Japan",
    "South Atlantic",
    "South China Sea",
    "Southeast Atlantic",
    "South Pacific",
    "Southwest Indian Ocean",
    "Southwest Pacific",
    "The Marshalls",
    "The Solomons",
    "West Coast",
    "West Indian Ocean",
    "Western Mediterranean Sea",
};

// kNames and ids run in parallel, so entry i of both belongs to the same sea area. The answer 255
// means an unknown name, or ids that InitSeaAreaIDs has not filled yet.
std::uint8_t TSeaAreaIDs::Of(std::string_view Name) const {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (Name == kNames[i]) return ids[i];
  }
  return 255;
}

bool InitSeaAreaIDs(const TSeaAreaTable& Table, const std::string& SeaAreaFile, TSeaAreaIDs& IDs) {
  std::array<std::uint8_t, TSeaAreaIDs::kCount> found;
  for (std::size_t i = 0; i < TSeaAreaIDs::kCount; ++i) {
    const std::int32_t id = Table.FindSAID(TSeaAreaIDs::kNames[i]);
    // A rule that looked for this sea area would silently find none.
    if (id < 0) {
      ShowLoadError(SeaAreaFile + ", line " + std::to_string(Table.Count() + 1) +
                    ": Cannot find sea area \"" + TSeaAreaIDs::kNames[i] + "\".");
      return false;
    }
    found[i] = static_cast<std::uint8_t>(id);
  }
  IDs.ids = found;
  return true;
}

bool LoadSeaAreas(Session& Session, const std::string& MapFileStem) {
  const std::string seaAreaFile = MapFileStem + "SEA.CSV";
  const std::string adjacencyFile = MapFileStem + "ADJ.CSV";
  // Each check shows its own message.
  if (!ValidFileNameToOpen(seaAreaFile) || !ValidFileNameToOpen(adjacencyFile)) return false;
  auto table = std::make_unique<TSeaAreaTable>();
  auto ids = std::make_unique<TSeaAreaIDs>();
  if (!table->LoadFromCSV(seaAreaFile, adjacencyFile)) return false;
  // Must stand between the load and the look-up of names: InitSeaAreaIDs stores the index that
  // FindSAID gives, which is the area's id only after the renumbering.
  table->RenumberSeaAreas();
  if (!InitSeaAreaIDs(*table, seaAreaFile, *ids)) return false;
  // The session is touched only after every step that can answer false, so the table and its ids
  // are replaced together.
  Session.seaAreas = std::move(table);
  Session.seaAreaIDs = std::move(ids);
  return true;
}

}  // namespace veltrana
