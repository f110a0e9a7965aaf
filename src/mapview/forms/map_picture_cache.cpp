#include "mapview/forms/map_picture_cache.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>

#include "mapview/forms/counter_picture_art.h"
#include "mapview/picture_fill.h"
#include "world/map.h"

namespace veltrana {

namespace {

// TColor has red in its lowest byte and blue in the third: 0x0000C8 is a red of 200. Higher bits
// are dropped.
QColor Colour(TColor c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Picture names are paths with backslashes: "\BitMaps\Terrain Bitmaps\Sea" gives "Sea", and a name
// without a backslash comes back whole.
std::string BaseName(const std::string& Name) {
  const auto slash = Name.find_last_of('\\');
  return slash == std::string::npos ? Name : Name.substr(slash + 1);
}

bool CacheKeyStartsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The hex in its box of 136 x 152, clockwise from the top corner. Side() and the Alpine corners
// count on this order.
const std::array<QPointF, 6> kCorners{QPointF(68, 0),   QPointF(136, 38), QPointF(136, 114),
                                      QPointF(68, 152), QPointF(0, 114),  QPointF(0, 38)};

QPolygonF HexPolygon() {
  return QPolygonF({kCorners[0], kCorners[1], kCorners[2], kCorners[3], kCorners[4], kCorners[5]});
}

// The terrain a terrain picture shows, or -1.
int TerrainOf(const std::string& Base) {
  // The place in this list is the terrain number, which picks the colour in kGlobeTerrainColors
  // and the case in DrawTerrain(), so the order must not change.
  static const std::array<const char*, kTerrainTypeCount> names{
      "Sea",   "Lake",   "Clear",           "Forest", "Jungle", "Mountain",
      "Swamp", "Desert", "Desert Mountain", "Tundra", "Ice",    "Qattara Depression"};
  for (int t = 0; t < kTerrainTypeCount; ++t) {
    if (Base == names[static_cast<std::size_t>(t)]) return t;
  }
  // Numbered pictures such as "Clear4" miss the exact names above; 2 is the place of "Clear", and
  // 0 below is that of "Sea".
  if (CacheKeyStartsWith(Base, "Clear")) return 2;
  if (Base == "Rough Seas" || Base == "Typhoon") return 0;
  return -1;
}

// Marks spread over the hex in a fixed pattern.
template <class Mark>
void Scatter(int step, Mark mark) {
  static const QPolygonF hex = HexPolygon();
  for (int y = 24; y < 140; y += step) {
    // Every other row starts half a step further right. With step 26 the row at y = 24 starts at x
    // = 16 and the row at y = 50 at x = 29. Only the mark's centre is tested against the hex, so a
    // mark may reach over the edge.
    for (int x = 16 + (y / step % 2) * step / 2; x < 126; x += step) {
      if (hex.containsPoint(QPointF(x, y), Qt::OddEvenFill)) mark(x, y);
    }
  }
}

void DrawTerrain(QPainter& p, const std::string& Base, int Terrain) {
  QColor fill = Colour(kGlobeTerrainColors[static_cast<std::size_t>(Terrain)]);
  // Six characters mean "Clear" and one more, taken as a digit from 1 to 6.
  if (CacheKeyStartsWith(Base, "Clear") && Base.size() == 6) {
    // The six clear pictures differ a little, so that the land is not flat.
    const int v = Base[5] - '1';
    // The digits 1 to 6 give 100, 103, 106, 98, 101 and 104 percent; a value under 100 makes the
    // colour darker.
    fill = fill.lighter(100 + (v % 3) * 3 - (v / 3) * 2);
  }
  if (Base == "Typhoon") fill = fill.darker(130);
  // The whole box: the hex's own cut leaves the shape.
  p.fillRect(QRectF(0, 0, 136, 152), fill);
  const QColor dark = fill.darker(135);
  p.setBrush(Qt::NoBrush);
  switch (Terrain) {
    case 3:  // forest
    case 4:  // jungle
      p.setPen(Qt::NoPen);
      p.setBrush(dark);
      Scatter(Terrain == 3 ? 26 : 20, [&](int x, int y) { p.drawEllipse(QPointF(x, y), 7, 7); });
      break;
    case 5:  // mountain
    case 8:  // desert mountain
      p.setPen(QPen(fill.darker(170), 3));
      Scatter(34, [&](int x, int y) {
        p.drawPolyline(
            QPolygonF({QPointF(x - 12, y + 8), QPointF(x, y - 10), QPointF(x + 12, y + 8)}));
      });
      break;
    case 6:  // swamp
      p.setPen(QPen(QColor(40, 90, 140), 3));
      Scatter(24, [&](int x, int y) { p.drawLine(QPointF(x - 7, y), QPointF(x + 7, y)); });
      break;
    case 7:   // desert
    case 11:  // Qattara
      p.setPen(Qt::NoPen);
      p.setBrush(dark);
      Scatter(18, [&](int x, int y) { p.drawEllipse(QPointF(x, y), 2, 2); });
      break;
    case 9:  // tundra
      p.setPen(QPen(dark, 2));
      Scatter(22, [&](int x, int y) { p.drawLine(QPointF(x - 5, y), QPointF(x + 5, y)); });
      break;
    case 0:
      // Plain sea shares this number and stays a bare fill; just the two rough kinds get waves.
      if (Base == "Rough Seas" || Base == "Typhoon") {
        p.setPen(QPen(QColor(230, 240, 255), 3));
        Scatter(26, [&](int x, int y) {
          QPainterPath wave(QPointF(x - 10, y));
          wave.quadTo(QPointF(x - 5, y - 6), QPointF(x, y));
          wave.quadTo(QPointF(x + 5, y + 6), QPointF(x + 10, y));
          p.drawPath(wave);
        });
      }
      break;
    // Lake, clear and ice have no marks of their own.
    default:
      break;
  }
}

// Side k of the hex runs from corner (k + 4) mod 6 to corner (k + 5) mod 6.
QLineF Side(int k) {
  // Side 0 is the left edge, from (0, 114) to (0, 38); the numbers go on clockwise, so side 3 is
  // the right edge.
  return QLineF(kCorners[static_cast<std::size_t>((k + 4) % 6)],
                kCorners[static_cast<std::size_t>((k + 5) % 6)]);
}

// A saw-tooth along a hexside, on the inner side of it.
void SawTooth(QPainter& p, int k, const QColor& colour, double depth) {
  const QLineF side = Side(k);
  const QPointF centre(68, 76);
  const QPointF mid = (side.p1() + side.p2()) / 2;
  // The unit vector from the side's middle towards the hex's centre. The centre lies on no side,
  // so the length is never zero.
  QPointF in = centre - mid;
  in /= std::hypot(in.x(), in.y());
  QPolygonF teeth;
  const int n = 8;
  for (int i = 0; i <= n; ++i) {
    // Nine points from a tenth to nine tenths of the side. The odd ones are pushed inwards by
    // depth, which makes four teeth, and the free ends keep the teeth of neighbouring sides apart.
    const QPointF along = side.pointAt(0.1 + 0.8 * i / n);
    teeth << (i % 2 == 0 ? along : along + in * depth);
  }
  p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  p.drawPolyline(teeth);
}

void Icon(QPainter& p, const std::string& Base, TPictureSize Size) {
  // One unit in from the border, so that an outline two units wide is not cut off.
  const QRectF box(1, 1, Size.Width - 2, Size.Height - 2);
  p.setPen(QPen(Qt::black, 2));
  if (Base == "CITY") {
    p.setBrush(Qt::white);
    p.drawRect(box);
  } else if (Base == "MINORCAPITAL") {
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setBrush(Qt::black);
    p.drawEllipse(box.center(), Size.Width / 5.0, Size.Height / 5.0);
  } else if (Base == "MAJORCAPITAL") {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
      // Ten corners take turns between the outer and the inner radius: 13 and 5.72 for a size of
      // 26. The angle starts at minus a quarter turn, which is straight up because y grows
      // downwards.
      const double r = (i % 2 == 0 ? 0.5 : 0.22) * Size.Width;
      const double a = -M_PI / 2 + i * M_PI / 5;
      star << box.center() + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setBrush(QColor(220, 20, 20));
    p.drawPolygon(star);
  } else if (Base.find("PORT") != std::string::npos) {
    const bool ice = Base.find("ICE") != std::string::npos;
    p.setBrush(ice ? QColor(200, 230, 255) : QColor(20, 60, 160));
    p.drawEllipse(box);
    p.setPen(QPen(ice ? QColor(20, 60, 160) : Qt::white, 3));
    p.drawLine(QPointF(box.center().x(), box.top() + 4),
               QPointF(box.center().x(), box.bottom() - 4));
    p.drawLine(QPointF(box.left() + 5, box.center().y()),
               QPointF(box.right() - 5, box.center().y()));
    // A leading X crosses the port out, whichever kind of port it is.
    if (Base[0] == 'X') {
      p.setPen(QPen(QColor(220, 0, 0), 3));
      p.drawLine(box.topLeft(), box.bottomRight());
      p.drawLine(box.topRight(), box.bottomLeft());
    }
  } else if (CacheKeyStartsWith(Base, "RESOURCE")) {
    p.setBrush(QColor(150, 100, 40));
    p.drawRect(box.adjusted(3, 3, -3, -3));
  } else if (CacheKeyStartsWith(Base, "OIL")) {
    p.setBrush(CacheKeyStartsWith(Base, "OILDAMAGED") ? QColor(200, 0, 0) : Qt::black);
    QPainterPath drop(QPointF(box.center().x(), box.top()));
    drop.quadTo(box.bottomRight(), QPointF(box.center().x(), box.bottom()));
    drop.quadTo(box.bottomLeft(), QPointF(box.center().x(), box.top()));
    p.drawPath(drop);
  } else if (CacheKeyStartsWith(Base, "FACTORYFRAME")) {
    const QColor c = Base.find("RED") != std::string::npos    ? QColor(200, 0, 0)
                     : Base.find("BLUE") != std::string::npos ? QColor(0, 0, 200)
                                                              : QColor(0, 150, 0);
    p.setPen(QPen(c, 3));
    p.setBrush(QColor(255, 255, 255, 180));
    p.drawRect(box);
  } else if (Base == "FACTORYSMOKE") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 120, 120));
    p.drawEllipse(box);
  } else if (CacheKeyStartsWith(Base, "FACTORYSTACK")) {
    const QColor c = Base.find("RED") != std::string::npos     ? QColor(200, 0, 0)
                     : Base.find("BLUE") != std::string::npos  ? QColor(0, 0, 200)
                     : Base.find("GREEN") != std::string::npos ? QColor(0, 150, 0)
                                                               : Qt::black;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(box);
  } else if (CacheKeyStartsWith(Base, "attack ")) {
    // Points from its hexside into the hex.
    const int side = Base[7] - '0';
    // Digit 0 gives 180 degrees and the direction (1, 0): the arrow points right, away from side 0
    // on the left. Digit 2 gives 60 degrees and points down and to the left, away from the upper
    // right side.
    const double angle = (180.0 - 60.0 * side) * M_PI / 180.0;
    const QPointF c = box.center();
    const QPointF dir(-std::cos(angle), std::sin(angle));
    const QPointF normal(-dir.y(), dir.x());
    const double r = Size.Width * 0.42;
    p.setBrush(QColor(230, 30, 30));
    p.drawPolygon(QPolygonF({c + dir * r, c - dir * r + normal * r * 0.6, c - dir * r * 0.5,
                             c - dir * r - normal * r * 0.6}));
  } else {
    // The markers: a labelled box.
    QColor fill(255, 230, 0);
    if (Base == "COMBAT") fill = QColor(230, 30, 30);
    if (Base == "Overstacked") fill = QColor(255, 140, 0);
    if (Base == "Invasion" || Base == "Paradrop") fill = QColor(60, 120, 230);
    if (Base == "Notional") fill = QColor(160, 160, 160);
    p.setBrush(fill);
    p.drawRoundedRect(box, 4, 4);
    QFont font("Verdana");
    // At least six pixels, so that the letters of a low box keep a usable height.
    font.setPixelSize(std::max(6, Size.Height / 2));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // Six letters at most: "Overstacked" is written as "OVERST".
    p.drawText(box, Qt::AlignCenter, QString::fromStdString(Base.substr(0, 6)).toUpper());
  }
}

}  // namespace

// The size in picture units, which a zoom factor of 200 shows one to one. Names drawn in hex
// coordinates by DrawStandInPicture() (terrain, weather, Alpine and the " P" and " N" hexsides)
// must get the full 136 x 152 box here, so a new name of that sort has to be added in both places.
TPictureSize StandInSize(const std::string& Base) {
  if (TerrainOf(Base) >= 0 || CacheKeyStartsWith(Base, "Alpine") || Base == "Rain" || Base == "Storm" ||
      Base == "Snow" || Base == "Blizzard" || Base.find(" P") != std::string::npos ||
      Base.find(" N") != std::string::npos) {
    return {136, 152};
  }
  if (Base == "Straits-1") return {86, 50};
  if (Base == "Straits-3") return {122, 68};
  if (Base == "Straits-2") return {50, 68};
  if (Base == "MAJORCAPITAL") return {26, 26};
  if (Base == "CITY" || Base == "MINORCAPITAL") return {18, 18};
  // Searched for anywhere in the name, because marks such as X or ICE can stand beside it.
  if (Base.find("MAJORPORT") != std::string::npos) return {22, 22};
  if (Base.find("MINORPORT") != std::string::npos) return {16, 16};
  if (CacheKeyStartsWith(Base, "RESOURCE") || CacheKeyStartsWith(Base, "OIL")) return {16, 16};
  if (CacheKeyStartsWith(Base, "FACTORYFRAME")) return {34, 26};
  if (Base == "FACTORYSMOKE") return {8, 10};
  if (CacheKeyStartsWith(Base, "FACTORYSTACK")) return {8, 12};
  if (CacheKeyStartsWith(Base, "attack ")) return {60, 60};
  if (Base == "COMBAT" || Base == "Overstacked" || Base == "FORT") return {96, 34};
  return {36, 36};
}

void DrawStandInPicture(QPainter& p, const std::string& Base, TPictureSize Size) {
  // The branches below change pen, brush and font and turn smoothing on; the caller's painter gets
  // its own state back, while its scale and clip apply to the drawing.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  if (const int terrain = TerrainOf(Base); terrain >= 0) {
    DrawTerrain(p, Base, terrain);
  } else if (CacheKeyStartsWith(Base, "Alpine") && Base.size() == 8) {
    // "Alpine" fills places 0 to 5, so the letter of the kind is at 6 and the side's digit at 7.
    const char kind = Base[6];
    const int i = Base[7] - '0';
    const QColor snow(245, 245, 250);
    if (kind == 'V') {
      p.setPen(Qt::NoPen);
      p.setBrush(snow);
      // The corner where side i ends: for i = 2 it is corner 1, at (136, 38).
      p.drawEllipse(kCorners[static_cast<std::size_t>((i + 5) % 6)], 10, 10);
    } else {
      // S marks side i alone, D sides i and i + 1, and the other kinds three sides. T begins one
      // side earlier, so that i is its middle: T with 0 covers sides 5, 0 and 1. Adding 6 before
      // the remainder keeps -1 from giving a negative index.
      const int first = kind == 'T' ? i - 1 : i;
      const int count = kind == 'S' ? 1 : kind == 'D' ? 2 : 3;
      for (int k = first; k < first + count; ++k) SawTooth(p, (k + 6) % 6, snow, 12);
    }
  } else if (Base == "Rain" || Base == "Storm") {
    p.setPen(QPen(QColor(40, 80, 200, Base == "Rain" ? 110 : 170), 2));
    Scatter(16, [&](int x, int y) { p.drawLine(QPointF(x, y), QPointF(x - 4, y + 8)); });
  } else if (Base == "Snow" || Base == "Blizzard") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, Base == "Snow" ? 170 : 230));
    Scatter(Base == "Snow" ? 16 : 11, [&](int x, int y) { p.drawEllipse(QPointF(x, y), 3, 3); });
  } else if (Base.size() >= 3 &&
             (Base.find(" P") != std::string::npos || Base.find(" N") != std::string::npos)) {
    const bool permanent = Base.find(" P") != std::string::npos;
    // The name's last character is the digit of the hexside.
    SawTooth(p, Base.back() - '0', permanent ? QColor(20, 20, 20) : QColor(110, 110, 110), 10);
  } else if (CacheKeyStartsWith(Base, "Straits")) {
    p.setPen(QPen(QColor(40, 90, 200), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, Size.Height - 6.0), QPointF(Size.Width - 6.0, 6));
  } else {
    Icon(p, Base, Size);
  }
  p.restore();
}

TMapPictureCache& TMapPictureCache::Program() {
  static TMapPictureCache cache;
  return cache;
}

void TMapPictureCache::SetProgramFolder(const std::string& Folder) {
  // Each new map widget sets the folder, and the same folder again must not throw the pictures
  // away.
  if (Folder == FFolder) return;
  FFolder = Folder;
  Clear();
}

// Composed hexes and counter pictures are built from the entries, so they have to go together with
// them. References handed out before are no longer valid afterwards.
void TMapPictureCache::Clear() {
  FEntries.clear();
  FCounterPictures.clear();
  FHexPictures.clear();
  FLineRuns.clear();
  FTextExtents.clear();
}

// Each value is mixed in and multiplied on, so the order of the values counts. The cast to
// unsigned keeps a negative value from spreading its sign over the upper 32 bits, and the last
// line folds high bits down to where a table looks.
std::size_t TMapPictureCache::KeyHash::operator()(const std::vector<std::int32_t>& Key) const {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::int32_t v : Key) {
    h ^= static_cast<std::uint32_t>(v);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// Null means not kept; the caller can then draw the run and hand it to KeepLineRun().
const QImage* TMapPictureCache::LineRun(const std::vector<std::int32_t>& Key) const {
  const auto it = FLineRuns.find(Key);
  return it == FLineRuns.end() ? nullptr : &it->second;
}

const QImage& TMapPictureCache::KeepLineRun(const std::vector<std::int32_t>& Key, QImage Picture) {
  // Emptied before the new run goes in, so the reference returned is good, but pointers from
  // earlier LineRun() calls are not.
  if (FLineRuns.size() > 4000) FLineRuns.clear();
  return FLineRuns.insert_or_assign(Key, std::move(Picture)).first->second;
}

TPictureSize TMapPictureCache::TextExtent(std::string_view Text, const TMapFont& Font,
                                          const std::function<TPictureSize()>& Measure) {
  // The zero byte parts name and size: without it "A1" in size 2 and "A" in size 12 would both
  // begin with "A12". The text comes last and needs no end mark. The key is a member, so its
  // memory serves again from call to call, and Measure runs only when the key is new.
  FTextKey.assign(Font.Name);
  FTextKey += '\0';
  FTextKey += std::to_string(Font.Size);
  FTextKey += Font.Bold ? 'b' : '-';
  FTextKey += Font.Italic ? 'i' : '-';
  FTextKey.append(Text);
  if (const auto it = FTextExtents.find(FTextKey); it != FTextExtents.end()) return it->second;
  const TPictureSize size = Measure();
  if (FTextExtents.size() > 20000) FTextExtents.clear();
  FTextExtents.emplace(FTextKey, size);
  return size;
}

void TMapPictureCache::SetSource(TMapPictureSource* Source) {
  FSource = Source;
  // Pictures are dropped only when the generation differs, so setting the same source again costs
  // nothing. With null they stay in the table, though HexPicture() then gives none.
  if (Source && Source->Generation() != FSourceGeneration) {
    FSourceGeneration = Source->Generation();
    FHexPictures.clear();
  }
}

namespace {

// The two-bit pixels of a river picture: 1 light, 2 and 3 dark; empty rows
// are skipped.
void PaintRiverLake(QImage& Image, const std::uint16_t* Words, const std::uint8_t* EmptyRows) {
  const QRgb light = QColor(0xAA, 0xCB, 0xE0).rgba();
  const QRgb dark = QColor(0x3D, 0x78, 0xBC).rgba();
  for (int y = 0; y < kPictureRows; ++y) {
    if (EmptyRows && EmptyRows[y] != 0) continue;
    auto* line = reinterpret_cast<QRgb*>(Image.scanLine(y));
    for (int w = 0; w < kPictureWords; ++w) {
      // The words lie column by column: all rows of the first word column, then those of the next.
      // One word covers eight pixels.
      const std::uint16_t word = Words[w * kPictureRows + y];
      if (word == 0) continue;
      for (int k = 0; k < 8; ++k) {
        // The leftmost pixel is in the two highest bits: k = 0 shifts by 14, k = 7 by 0. The word
        // 0x4000 therefore paints its first pixel light and leaves the other seven as they were.
        const int v = (word >> (14 - 2 * k)) & 3;
        if (v != 0) line[w * 8 + k] = v == 1 ? light : dark;
      }
    }
  }
}

}  // namespace

const QPixmap* TMapPictureCache::HexPicture(const std::string& Name, const TRect& Source,
                                            int ZoomFactor) {
  // Null is the answer for whatever is not composed here: no source, a name that is neither coast
  // nor river or lake, a coastal page that exists as a file, or a cell or picture the source does
  // not have.
  if (!FSource) return nullptr;
  const int page = CoastalPageOf(Name);
  const int index = page > 0 ? 0 : RiverLakeIndexOf(Name);
  if (page == 0 && index == 0) return nullptr;
  if (page > 0 && HasFile(Name)) return nullptr;
  int column = 0;
  int row = 0;
  if (page > 0) {
    CoastalCellAt(Source.Left, Source.Top, column, row);
    // A cell off the page shows no hex.
    if (column < 0 || column >= kPageColumns || row < 0 || row >= kPageRows) return nullptr;
  }
  // Page or index, cell and zoom factor, each well within its bits.
  const std::uint64_t key = (static_cast<std::uint64_t>(page) << 56) |
                            (static_cast<std::uint64_t>(index) << 32) |
                            (static_cast<std::uint64_t>(column) << 24) |
                            (static_cast<std::uint64_t>(row) << 16) |
                            static_cast<std::uint64_t>(ZoomFactor & 0xFFFF);
  // Only finished pictures are kept, so a cell that proves invalid below is asked of the source
  // again the next time.
  if (auto it = FHexPictures.find(key); it != FHexPictures.end()) return &it->second;
  QImage overlay(kHexWidth, kPictureRows, QImage::Format_ARGB32);
  overlay.fill(Qt::transparent);
  TCoastalCell cell;
  if (page > 0) {
    cell = FSource->CoastalCell(page, column, row);
    if (!cell.Valid) return nullptr;
    PaintRiverLake(overlay, cell.River.data(), cell.EmptyRows.data());
  } else {
    const std::uint8_t* empty = nullptr;
    const std::uint16_t* words = FSource->RiverLakePicture(index, empty);
    if (!words) return nullptr;
    PaintRiverLake(overlay, words, empty);
  }
  // Scale, size and widened clip follow the same rule as in Render(), so that composed hexes and
  // plain ones fit together.
  const double s = ZoomFactor / 200.0;
  const int w = static_cast<int>(std::ceil(kHexWidth * s)) + 1;
  const int h = static_cast<int>(std::ceil(152 * s)) + 1;
  QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.scale(s, s);
  QPainterPath hex;
  hex.addPolygon(HexPolygon());
  hex.closeSubpath();
  QPainterPathStroker widen;
  widen.setWidth(2.0 / s);
  p.setClipPath(hex.united(widen.createStroke(hex)));
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const auto drawWhole = [&](const std::string& picture) {
    Entry& e = Find(picture);
    if (!e.file.isNull()) {
      p.drawImage(QRectF(0, 0, kHexWidth, 152), e.file);
    } else {
      DrawStandInPicture(p, BaseName(picture), e.size);
    }
  };
  // The order is what makes the coast: land over the whole hex, sea inside the water polygons, the
  // shore line on their edge, and rivers over all of it at the end.
  if (page > 0) {
    drawWhole(cell.Terrain);
    QPainterPath water;
    // With this rule, water polygons that run the same way round stay water where they overlap;
    // the odd-even rule would turn the overlap back into land.
    water.setFillRule(Qt::WindingFill);
    for (const auto& polygon : cell.Water) {
      QPolygonF q;
      for (const TPoint& pt : polygon) q << QPointF(pt.x, pt.y);
      water.addPolygon(q);
      water.closeSubpath();
    }
    p.save();
    // Intersecting keeps the hex clip in force, and the restore below lifts the water clip so that
    // the shore line is drawn at its full width.
    p.setClipPath(water, Qt::IntersectClip);
    drawWhole("\\BitMaps\\Terrain Bitmaps\\Sea");
    p.restore();
    // The shore line.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0x1D, 0x75, 0xAB), 2));
    p.setBrush(Qt::NoBrush);
    // Simplifying joins polygons that overlap, so no line is drawn through the middle of the
    // water.
    p.drawPath(water.simplified());
  }
  p.drawImage(QRectF(0, 0, kHexWidth, kPictureRows), overlay);
  p.end();
  // The table is emptied before the insert, so the new picture's pointer holds while all earlier
  // ones lapse.
  if (FHexPictures.size() > 1500) FHexPictures.clear();
  return &FHexPictures.emplace(key, QPixmap::fromImage(std::move(image))).first->second;
}

// A miss is remembered like a hit, so the disk is searched and the trace written just once for a
// name until Clear(). The name brings its own leading backslash, and the folder is put straight in
// front of it.
TMapPictureCache::Entry& TMapPictureCache::Find(const std::string& Name) {
  auto it = FEntries.find(Name);
  if (it != FEntries.end()) return it->second;
  Entry entry;
  std::string path = FFolder + Name;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // The spellings matter where the file system tells upper from lower case. A file that exists but
  // fails to load does not end the search.
  for (const char* ext : {".BMP", ".bmp", ".png"}) {
    const QString file = QString::fromStdString(path + ext);
    if (QFile::exists(file) && entry.file.load(file)) break;
  }
  const std::string base = BaseName(Name);
  // The name is split behind its last backslash: the folder part keeps the backslash, and the base
  // has none.
  if (entry.file.isNull() && CounterArt(Name.substr(0, Name.size() - base.size()), base, entry.art)) {
    entry.size = {entry.art.width(), entry.art.height()};
  } else if (entry.file.isNull()) {
    entry.size = StandInSize(BaseName(Name));
    if (FTrace) FTrace("[LoadGameBitmap]: no picture " + path + ".BMP; the map draws its own");
  } else {
    entry.size = {entry.file.width(), entry.file.height()};
  }
  return FEntries.emplace(Name, std::move(entry)).first->second;
}

TPictureSize TMapPictureCache::Size(const std::string& Name) {
  return Find(Name).size;
}

bool TMapPictureCache::HasFile(const std::string& Name) {
  return !Find(Name).file.isNull();
}

QPixmap TMapPictureCache::Render(const std::string& Name, const Entry& E, int ZoomFactor,
                                 bool HexMask) const {
  // A zoom factor of 200 is full size. At 100 a picture of 136 x 152 becomes 69 x 77 pixels: 68
  // and 76, and one more on each axis for what the widened hex edge covers.
  const double s = ZoomFactor / 200.0;
  const int w = static_cast<int>(std::ceil(E.size.Width * s)) + 1;
  const int h = static_cast<int>(std::ceil(E.size.Height * s)) + 1;
  QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.scale(s, s);
  if (HexMask) {
    QPainterPath hex;
    hex.addPolygon(HexPolygon());
    hex.closeSubpath();
    // A little wider than the hex, so that neighbours leave no seam.
    QPainterPathStroker widen;
    // Dividing by the scale makes the stroke two device pixels wide at every zoom, half of it
    // outside the hex. At a factor of 100 that is 4 picture units.
    widen.setWidth(2.0 / s);
    p.setClipPath(hex.united(widen.createStroke(hex)));
  }
  if (!E.file.isNull() || !E.art.isNull()) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(0, 0, E.size.Width, E.size.Height), E.file.isNull() ? E.art : E.file);
  } else {
    DrawStandInPicture(p, BaseName(Name), E.size);
  }
  p.end();
  return QPixmap::fromImage(std::move(image));
}

const QPixmap& TMapPictureCache::Scaled(const std::string& Name, int ZoomFactor, bool HexMask) {
  Entry& e = Find(Name);
  // Cut and uncut pictures of one zoom factor differ, so each sort has its own table in the entry.
  auto& table = HexMask ? e.masked : e.scaled;
  auto it = table.find(ZoomFactor);
  if (it == table.end()) it = table.emplace(ZoomFactor, Render(Name, e, ZoomFactor, HexMask)).first;
  return it->second;
}

// Splits the hex-cut picture into an opaque middle and the parts above and below it. The middle is
// kept without alpha and can be copied plainly, so blending is left to the parts that hold the
// slanting edges.
const TMapPictureCache::HexBands& TMapPictureCache::Bands(const std::string& Name,
                                                            int ZoomFactor) {
  Entry& e = Find(Name);
  if (const auto it = e.bands.find(ZoomFactor); it != e.bands.end()) return it->second;
  const QImage whole =
      Scaled(Name, ZoomFactor, true).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = whole.width();
  const int h = whole.height();
  const auto opaque = [&](int y) {
    const auto* line = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      // One pixel that is not fully opaque keeps the whole row out of the middle.
      if (qAlpha(line[x]) != 255) return false;
    }
    return true;
  };
  // The longest stretch of opaque rows.
  int from = 0;
  int to = 0;
  for (int y = 0; y < h;) {
    if (!opaque(y)) {
      ++y;
      continue;
    }
    int end = y;
    while (end < h && opaque(end)) ++end;
    // The first of two equally long stretches wins; to is the row after the last opaque one.
    if (end - y > to - from) {
      from = y;
      to = end;
    }
    y = end;
  }
  HexBands bands;
  // With no opaque row the whole picture goes into top, and the other two stay null.
  if (to == from) {
    bands.top = whole;
  } else {
    // With opaque rows 20 to 59 in a height of 80, from is 20 and to is 60: 20 rows on top, 40 in
    // the middle starting at 20, and 20 at the bottom starting at 60. An end without rows stays a
    // null image.
    if (from > 0) bands.top = whole.copy(0, 0, w, from);
    bands.middle = whole.copy(0, from, w, to - from).convertToFormat(QImage::Format_RGB32);
    bands.middleY = from;
    if (to < h) bands.bottom = whole.copy(0, to, w, h - to);
    bands.bottomY = to;
  }
  return e.bands.emplace(ZoomFactor, std::move(bands)).first->second;
}

// The picture in full size with its fills painted in, always as 32-bit pixels that Brush() and the
// fill routines can work on directly.
QImage TMapPictureCache::Filled(const std::string& Name, Entry& E,
                                const TPictureFills& Fills) const {
  QImage image;
  if (!E.file.isNull()) {
    image = E.file.convertToFormat(QImage::Format_ARGB32);
  } else if (!E.art.isNull()) {
    image = E.art.convertToFormat(QImage::Format_ARGB32);
  } else {
    image = QImage(std::max(E.size.Width, 1), std::max(E.size.Height, 1), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    DrawStandInPicture(p, BaseName(Name), E.size);
  }
  if (Fills.empty()) return image;
  const QImage original = image.copy();
  const auto buffer = [](QImage& i) {
    // Asking for bits() gives the image its own copy of the pixels. The width of a line is passed
    // on in pixels, hence the division by four.
    return TPixelBuffer{reinterpret_cast<std::uint32_t*>(i.bits()), i.width(), i.height(),
                        static_cast<int>(i.bytesPerLine() / 4)};
  };
  QImage source = original;
  // A second, untouched picture for looking up rows: the fills change image as they go, and a
  // search for black there could find other borders than the picture had.
  const TPixelBuffer seen = buffer(source);
  TPixelBuffer copy = buffer(image);
  constexpr std::uint32_t kBlack = 0xFF000000;
  for (const TPictureFill& f : Fills) {
    const std::uint32_t colour = Colour(f.Colour).rgba();
    switch (f.Kind) {
      case TPictureFillKind::pfSurface:
        FillSurface(copy, f.At.x, f.At.y, colour);
        break;
      case TPictureFillKind::pfBorderBlack:
        FillToBorder(copy, f.At.x, f.At.y, kBlack, colour);
        break;
      case TPictureFillKind::pfSurfaceAbove: {
        // The row comes from the untouched picture, but the fill starts only if that pixel is
        // still black in the filled one, so a surface already given another colour is left as it
        // is. The column is checked before the pixel is read.
        const int row = FirstRowAbove(seen, f.At.x, f.At.y, kBlack);
        if (f.At.x >= 0 && f.At.x < copy.Width && (copy.At(f.At.x, row) & kColourMask) == 0) {
          FillSurface(copy, f.At.x, row, colour);
        }
        break;
      }
    }
  }
  return image;
}

const QPixmap* TMapPictureCache::Cached(const std::string& Key) {
  const auto it = FCounterPictures.find(Key);
  return it == FCounterPictures.end() ? nullptr : &it->second;
}

const QPixmap& TMapPictureCache::Keep(const std::string& Key, QPixmap Pixmap) {
  // The limit counts brushes and stretched pictures together, as both live in this table.
  if (FCounterPictures.size() > 6000) FCounterPictures.clear();
  return FCounterPictures.emplace(Key, std::move(Pixmap)).first->second;
}

namespace {
// The separators keep the points (1, 23) and (12, 3) apart. The order of the fills is part of the
// key, as it should be, because a later fill works on what the earlier ones left.
std::string FillsKey(const TPictureFills& Fills) {
  std::string key;
  for (const TPictureFill& f : Fills) {
    key += std::to_string(f.At.x) + "," + std::to_string(f.At.y) + "," +
           std::to_string(f.Colour) + "," + std::to_string(static_cast<int>(f.Kind)) + ";";
  }
  return key;
}
}  // namespace

const QPixmap& TMapPictureCache::Brush(const std::string& Name, const TPictureFills& Fills,
                                       TColor Brush, QSize Device) {
  // The leading B keeps these keys apart from the S keys of Stretched() in the shared table. The
  // colour is cut to the three bytes that Colour() reads.
  const std::string key = "B|" + Name + "|" + FillsKey(Fills) + "|" + std::to_string(Brush & 0xFFFFFF) +
                          "|" + std::to_string(Device.width()) + "x" +
                          std::to_string(Device.height());
  if (const QPixmap* kept = Cached(key)) return *kept;
  Entry& e = Find(Name);
  QImage image = Filled(Name, e, Fills);
  // The brush where the picture is black, clear elsewhere.
  const QRgb brush = Colour(Brush).rgba();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // The alpha test is needed because a fully clear pixel can have zero colour too and would
      // otherwise count as black.
      line[x] = (line[x] & kColourMask) == 0 && qAlpha(line[x]) != 0 ? brush : 0;
    }
  }
  // At least one pixel each way, even for a device size of 0 x 0.
  const QSize size(std::max(Device.width(), 1), std::max(Device.height(), 1));
  return Keep(key, QPixmap::fromImage(
                       image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

const QPixmap& TMapPictureCache::Stretched(const std::string& Name, const TRect& Source,
                                           const TPictureFills& Fills, QSize Device, bool Round) {
  // All that changes the result is in the key: the fills, the cut, the device size and the
  // rounding.
  const std::string key = "S|" + Name + "|" + FillsKey(Fills) + "|" + std::to_string(Source.Left) +
                          "," + std::to_string(Source.Top) + "," + std::to_string(Source.Right) +
                          "," + std::to_string(Source.Bottom) + "|" +
                          std::to_string(Device.width()) + "x" + std::to_string(Device.height()) +
                          (Round ? "r" : "");
  if (const QPixmap* kept = Cached(key)) return *kept;
  Entry& e = Find(Name);
  const QImage image = Filled(Name, e, Fills);
  const QSize size(std::max(Device.width(), 1), std::max(Device.height(), 1));
  // The cut follows the fills, whose points are given in the whole picture's coordinates. A source
  // from (10, 20) to (50, 60) takes 40 x 40 pixels, and parts beyond the picture come out clear.
  QImage part = image.copy(Source.Left, Source.Top, Source.Right - Source.Left,
                           Source.Bottom - Source.Top)
                    .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (Round) {
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter m(&mask);
    m.setRenderHint(QPainter::Antialiasing, true);
    m.setBrush(Qt::black);
    m.setPen(Qt::NoPen);
    // The corner radius is a sixth of the width: 10 pixels for a width of 60.
    const double r = size.width() / 6.0;
    m.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), r, r);
    m.end();
    QPainter p(&part);
    // Keeps the picture only as far as the mask is opaque, so the corners turn clear with smooth
    // edges. The painter ends with this block, before the image is moved on.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
  }
  return Keep(key, QPixmap::fromImage(std::move(part)));
}

}  // namespace veltrana
