// The decorations of a hex: alpine hexsides, forts, straits, the sea box,
// sea-area spurs in coastal hexes, rail lines and roads, and the icons.

#include <array>
#include <cmath>
#include <cstdlib>

#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "mapview/game_map_paint.h"
#include "mapview/map_clock_positions.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum THexsideTerrainTypes;
using enum TTerrainTypes;

constexpr TColor kDecorationSeaAreaColor = 0x800000;
constexpr TColor kRailBedColor = 0x808080;
constexpr TColor kRailStripeColor = 0xA1EDED;
constexpr TColor kRoadColor = 0x02004080;
constexpr TColor kBurmaRoadOpenColor = 0x008000;
constexpr TColor kBurmaRoadClosedColor = 0xF0FBFF;
constexpr TColor kSeaBoxColor = 0xAB751D;

// The fort pictures' country words by major power. Vichy France has no
// pictures of its own: its forts are French.
constexpr std::array<const char*, kMajorCountryCount> kFortWords{
    "German ",       "Italy ",  "Japan ", "French ", "China ",
    "Commonwealth ", "French ", "USA ",   "USSR "};

// The remainder of a negative number is negative in C++, so 6 is added before the second
// remainder: -1 gives -1, then 5, the side before side 0.
int Mod6(int i) {
  return ((i % 6) + 6) % 6;
}

}  // namespace

// Covers the alpine hexsides with pictures of one, two or three neighbouring sides. "S" and its
// number stand for that side, "D" for that side and the next, and "T" is numbered by its middle
// side: sides 1, 2 and 3 are AlpineT2. The case is chosen by how many sides are alpine, and a last
// pass adds the "V" pictures at corners.
void TGameMapPaint::DrawAlpine() {
  const TTerrainTypes terrain = FMap.GetTerrain(FColumn, FRow);
  if (terrain != teMountain && terrain != teDesertMountain) return;
  std::array<bool, 6> a{};
  int c = 0;
  for (int i = 0; i < 6; ++i) {
    a[i] = FMap.GetHexsideTerrain(FColumn, FRow, static_cast<THexsideRange>(i), hsAlpine);
    if (a[i]) ++c;
  }
  // Wraps the index, so the cases below may ask for side -1 or i + 4; draw wraps its number in the
  // same way.
  const auto at = [&](int i) { return a[static_cast<std::size_t>(Mod6(i))]; };
  const auto draw = [&](char kind, int i) {
    FPainter.DrawPicture(AlpinePicture(std::string("Alpine") + kind + std::to_string(Mod6(i))), 0,
                         0);
  };
  switch (c) {
    case 1:
      for (int i = 0; i < 6; ++i) {
        if (a[i]) draw('S', i);
      }
      break;
    case 2:
      for (int i = 0; i < 6; ++i) {
        if (at(i) && at(i + 1)) {
          draw('D', i);
          break;
        }
        // Sides 5 and 0 are neighbours across the wrap. This must be seen at side 0, before the
        // line below would draw that side alone.
        if (i == 0 && at(i) && at(i - 1)) {
          draw('D', 5);
          break;
        }
        if (at(i)) draw('S', i);
      }
      break;
    case 3:
      // A run of three is one "T". Otherwise a pair is a "D" and a side without an alpine
      // neighbour an "S": sides 0, 1 and 3 give D0 and S3.
      for (int i = 0; i < 6; ++i) {
        if (at(i) && at(i + 1) && at(i + 2)) {
          draw('T', i + 1);
          break;
        }
        if (at(i) && at(i + 1)) {
          draw('D', i);
        } else if (at(i) && !at(i - 1)) {
          draw('S', i);
        }
      }
      break;
    case 4: {
      // Finds the first side that is not alpine; with four alpine sides there is one, so the
      // search ends within the array. The branches then look for the second gap. With gaps at 0
      // and 2, sides 1, 3, 4 and 5 remain and are drawn as S1 and T4.
      int i = 0;
      while (a[i]) ++i;
      if (!at(i + 1)) {
        draw('D', i + 2);
        draw('D', i + 4);
      } else if (!at(i + 2)) {
        draw('S', i + 1);
        draw('T', i + 4);
      } else if (!at(i + 3)) {
        draw('D', i + 1);
        draw('D', i + 4);
      } else if (!at(i + 4)) {
        draw('T', i + 2);
        draw('S', i + 5);
      } else {
        draw('D', i + 1);
        draw('D', i + 3);
      }
      break;
    }
    case 5: {
      // One gap leaves five sides in a row, split into three and two: a gap at side 0 gives T2 for
      // sides 1 to 3 and D4 for sides 4 and 5.
      int i = 0;
      while (a[i]) ++i;
      draw('T', i + 2);
      draw('D', i + 4);
      break;
    }
    default:
      break;
  }
  // A corner picture needs two neighbouring alpine sides, so fewer than two can give none.
  if (c < 2) return;
  for (int i = 0; i < 6; ++i) {
    if (!at(i) || !at(i + 1)) continue;
    // Across the seam the neighbour is the hex of the wrapped column.
    TSmallPoint n;
    if (!TMap::AdjacentHexLegal(FColumn, FRow, static_cast<THexsideRange>(i), n)) continue;
    // Side i + 2 of the neighbour across side i runs out from the corner between sides i and i +
    // 1. If it is alpine too, three alpine hexsides meet there.
    if (FMap.GetHexsideTerrain(n.x, n.y, static_cast<THexsideRange>((i + 2) % 6), hsAlpine)) {
      draw('V', i);
    }
  }
}

// A permanent fort hides a temporary one on the same side. Its nationality comes from the hex's
// country, that of a temporary fort from whoever controls the hex now.
void TGameMapPaint::DrawForts() {
  const TGovernedArea* country = FMap.GetHexCountry(FColumn, FRow);
  const auto fortPicture = [&](const TMajorCountry* major, bool permanent, int side) {
    // Without a major power the Commonwealth pictures are used. The name is country word, kind and
    // side, as in "German P3" for a permanent fort on side 3.
    const TMajorCountries mc = major ? major->Value : TMajorCountries::mcCommonwealth;
    FPainter.DrawPicture(TerrainPicture(std::string(kFortWords[static_cast<std::size_t>(mc)]) +
                                        (permanent ? "P" : "N") + std::to_string(side)),
                         0, 0);
  };
  for (int side = 0; side < 6; ++side) {
    // Sides 2 to 4 are read from the R flags, the others from the L flags.
    const bool right = side >= 2 && side <= 4;
    const THexsideTerrainSet s =
        FMap.GetHexsideTerrainSet(FColumn, FRow, static_cast<THexsideRange>(side));
    if (InSet(s, right ? hsFortR : hsFortL)) {
      const TMajorCountry* major = country ? country->ControlStart() : nullptr;
      // Used when the hex has no country or its country has no ControlStart().
      if (!major) major = FMap.GetHexCountryMajorCountry(FColumn, FRow);
      fortPicture(major, true, side);
    } else if (InSet(s, right ? hsTempFortR : hsTempFortL)) {
      const TGovernedArea* control = FMap.GetHexControl(FColumn, FRow);
      fortPicture(control ? control->ControllingMajorPower() : nullptr, false, side);
    }
  }
}

void TGameMapPaint::DrawStraits() {
  static constexpr std::array<const char*, 3> kPictures{"Straits-1", "Straits-3", "Straits-2"};
  // Opposite sides share a picture, so sides 1 and 4 both take "Straits-3"; what differs is the
  // place in kAt, which may start outside the hex.
  static constexpr std::array<int, 6> kPicture{0, 1, 2, 0, 1, 2};
  static constexpr std::array<TPoint, 6> kAt{TPoint{-42, 51}, TPoint{-27, -15}, TPoint{77, -15},
                                             TPoint{93, 51},  TPoint{41, 99},   TPoint{9, 99}};
  for (int side = 0; side < 6; ++side) {
    if (FMap.GetHexsideTerrain(FColumn, FRow, static_cast<THexsideRange>(side), hsStraits)) {
      FPainter.DrawPicture(TerrainPicture(kPictures[kPicture[side]]), kAt[side].x, kAt[side].y);
    }
  }
}

void TGameMapPaint::DrawSeaBox() {
  const TSeaAreaTable* areas = FMap.SeaAreas();
  const std::uint8_t id = FMap.GetHexSeaArea(FColumn, FRow);
  std::int32_t box = 0;
  TSides side = TSides::sdNone;
  // Without sea areas, or with a number beyond the table, box stays 0 and side stays sdNone, and
  // both captions read "None".
  if (areas && id < areas->Count()) areas->GetItem(id)->FindSeaBox(FColumn, FRow, box, side);
  FPainter.Rectangle({20, 28, 112, 120}, kSeaBoxColor, 0, 2);
  static constexpr std::array<const char*, 5> kBoxLabels{"None", "2*", "1*", "0*", "0"};
  const std::string sideName = side == TSides::sdAxis     ? "Axis"
                               : side == TSides::sdAllied ? "Allied"
                                                          : "None";
  const auto centred = [&](const std::string& text, int y, const TMapFont& font, TColor colour) {
    // 92 is the box's width, from 20 to 112: a text 40 wide starts at 20 + 26 = 46.
    FPainter.Text(20 + (92 - TextWidth(font, text)) / 2, y, text, font, colour, clNone);
  };
  TMapFont font{"Verdana", 16, false, false};
  centred(sideName, 30, font, 0xFFFFFF);
  // The clamp keeps the label index within the five entries; the figure drawn below is the number
  // as found.
  centred(kBoxLabels[static_cast<std::size_t>(std::clamp(box, 0, 4))], 90, font, 0x00FFFF);
  font.Size = 18;
  font.Bold = true;
  centred(std::to_string(box), 60, font, 0);
}

// Draws short strokes into a coastal hex where sea areas part. Mode 0 looks at the corners and
// also at the middle of hexside Side; any other mode looks at the corners only, with a stricter
// test for two land neighbours.
void TGameMapPaint::DrawSeaAreaSpurs(int Mode, int Side) {
  const TCoastalData mine =
      SeaAreaList({static_cast<std::int16_t>(FColumn), static_cast<std::int16_t>(FRow)});
  // A hex touching fewer than two sea areas has nothing to divide.
  if (mine.AdjacentTotal < 2) return;
  const int m = 11;
  std::array<TSmallPoint, 6> h{};
  std::array<bool, 6> legal{};
  std::array<bool, 6> isSea{};
  std::array<TCoastalData, 6> d{};
  for (int i = 0; i < 6; ++i) {
    legal[i] = TMap::AdjacentHexLegal(FColumn, FRow, static_cast<THexsideRange>(i), h[i]);
    if (!legal[i]) continue;
    d[i] = SeaAreaList(h[i]);
    isSea[i] = SeaHex(h[i]);
    if (isSea[i]) {
      // A sea hex is given a list holding just its own sea area, in place of what SeaAreaList
      // returned.
      d[i] = TCoastalData{};
      d[i].AdjacentTotal = 1;
      d[i].Adjacent[0] = FMap.GetHexSeaArea(h[i].x, h[i].y);
    }
  }
  const auto coastSide = [&](int i) {
    return FMap.GetHexsideTerrain(FColumn, FRow, static_cast<THexsideRange>(i), hsCoast);
  };
  const THexPoints& corners = FGeo.HexPts();
  const THexPoints& mids = FGeo.HexMidPts();
  // Codes 0 to 5 start at the middle of that hexside, codes 6 to 11 at the corner between sides
  // code - 6 and the next. The offsets point into the hex: with m = 11, code 0 runs 27 to the
  // right, and code 6 runs 33 right and 21 down.
  const auto spur = [&](int code) {
    // The corner table is one step behind the sides, so the corner between sides 0 and 1, code 6,
    // is entry 5.
    static constexpr std::array<int, 6> kCornerOf{5, 0, 1, 2, 3, 4};
    TPoint from{};
    TPoint offset{};
    switch (code) {
      case 0:
        offset = {3 * (m - 2), 0};
        break;
      case 1:
        offset = {3 * (m - 7), 3 * (m - 2)};
        break;
      case 2:
        offset = {3 * (7 - m), 3 * (m - 2)};
        break;
      case 3:
        offset = {3 * (2 - m), 0};
        break;
      case 4:
        offset = {3 * (7 - m), 3 * (2 - m)};
        break;
      case 5:
        offset = {3 * (m - 7), 3 * (2 - m)};
        break;
      case 6:
        offset = {3 * m, 3 * (m - 4)};
        break;
      case 7:
        offset = {0, 3 * m};
        break;
      case 8:
        offset = {-3 * m, 3 * (m - 4)};
        break;
      case 9:
        offset = {-3 * m, 3 * (4 - m)};
        break;
      case 10:
        offset = {0, -3 * m};
        break;
      default:
        offset = {3 * m, 3 * (4 - m)};
        break;
    }
    from = code < 6 ? mids[code] : corners[kCornerOf[code - 6]];
    FPainter.Line(from, {from.x + offset.x, from.y + offset.y}, kDecorationSeaAreaColor, 7);
  };
  // True if the longer list holds every sea area of the shorter, in any order: {3, 7} is contained
  // in {7, 3, 9}, but not in {3, 9}.
  const auto contained = [](const TCoastalData& a, const TCoastalData& b) {
    const TCoastalData& small = a.AdjacentTotal <= b.AdjacentTotal ? a : b;
    const TCoastalData& large = a.AdjacentTotal <= b.AdjacentTotal ? b : a;
    for (int x = 0; x < small.AdjacentTotal; ++x) {
      bool found = false;
      for (int y = 0; y < large.AdjacentTotal; ++y) found |= small.Adjacent[x] == large.Adjacent[y];
      if (!found) return false;
    }
    return true;
  };
  const TSmallPoint self{static_cast<std::int16_t>(FColumn), static_cast<std::int16_t>(FRow)};
  for (int i = 0; i < 6; ++i) {
    const int j = (i + 1) % 6;
    const int k = (i + 2) % 6;
    if (Mode == 0) {
      if (legal[i] && legal[j]) {
        const bool b = !isSea[i] && !isSea[j] ? CoastBorder(h[i], h[j]) : SeaBorder(h[i], h[j]);
        // A border between the two neighbours counts only if one of them is sea or lies across a
        // coast hexside of this hex.
        if (b && (isSea[i] || coastSide(i) || isSea[j] || coastSide(j))) spur(i + 6);
      }
      // These hexes get no stroke at the middle of the named side, whatever their sea areas.
      const bool excepted =
          (i == 0 && (self == TSmallPoint{336, 54} || self == TSmallPoint{337, 54})) ||
          (i == 4 && (self == TSmallPoint{169, 67} || self == TSmallPoint{169, 66}));
      // Both hexes must touch at least two sea areas, so a sea neighbour, whose list holds one,
      // gets no stroke here.
      if (i == Side && legal[i] && d[i].AdjacentTotal >= 2 && !excepted && contained(mine, d[i])) {
        spur(i);
      }
    } else {
      if (!legal[j] || !legal[k]) continue;
      bool b = false;
      if (isSea[j] || isSea[k]) {
        b = SeaBorder(h[j], h[k]);
      } else {
        // Side j + 2 of neighbour j is the hexside it shares with neighbour k. Between two land
        // hexes it must be coast as well as a sea-area border.
        b = FMap.GetHexsideTerrain(h[j].x, h[j].y, static_cast<THexsideRange>((j + 2) % 6),
                                   hsCoast) &&
            CoastBorder(h[j], h[k]);
      }
      if (b) spur(j + 6);
    }
  }
}

// Draws this hex's half of a line, from the junction J to the crossing point on the hexside. The
// Burma road comes before a road and a road before rail, so a side with several gets one line.
void TGameMapPaint::DrawRailSide(int Side, TPoint J, THexsideTerrainSet S, TSmallPoint N) {
  const int zoom = FGeo.ZoomFactor();
  TColor colour = 0;
  int bed = 0;
  int stripe = 0;
  if (InSet(S, hsBurmaRoad)) {
    // Roads are left out below zoom 50, while rail is still drawn at 25.
    if (zoom < 50) return;
    colour = FMap.BurmaRoadOpen() ? kBurmaRoadOpenColor : kBurmaRoadClosedColor;
  } else if (InSet(S, hsRoad)) {
    if (zoom < 50) return;
    colour = kRoadColor;
  } else {
    // At 25 and 50 the bed stays 0, which means a plain line in colour 0. A zoom not listed draws
    // no rail.
    switch (zoom) {
      case 25:
      case 50:
        break;
      case 75:
        bed = 8, stripe = 3;
        break;
      case 100:
        bed = 8, stripe = 4;
        break;
      case 125:
      case 175:
        bed = 6, stripe = 3;
        break;
      case 150:
      case 200:
        bed = 6, stripe = 4;
        break;
      default:
        return;
    }
  }
  // Both hexes of the line draw their half up to the same crossing point.
  int crossing = 100;
  int clock = 0;
  const TMapClockPositions clocks(FMap);
  // Both hexes are asked, this one first, and share the crossing variable, so the labels on either
  // side can move the point. The clock result is not used here.
  CalcLabelClockPosition(FColumn, FRow, Side, clock, crossing, clocks);
  CalcLabelClockPosition(N.x, N.y, Side, clock, crossing, clocks);
  // A crossing off the hexside has no point to draw to.
  if (crossing < 1 || crossing > 199) return;
  TPoint e;
  // 100 is the middle of the hexside, and the points lie further out to either side: 99 and 101
  // the thirds, 98 and 102 the quarters, anything beyond the fifths.
  if (crossing <= 97) {
    e = FGeo.Hex5thPtsL()[Side];
  } else if (crossing == 98) {
    e = FGeo.HexQtrPtsL()[Side];
  } else if (crossing == 99) {
    e = FGeo.Hex3rdPtsL()[Side];
  } else if (crossing == 100) {
    e = FGeo.HexMidPts()[Side];
  } else if (crossing == 101) {
    e = FGeo.Hex3rdPtsR()[Side];
  } else if (crossing == 102) {
    e = FGeo.HexQtrPtsR()[Side];
  } else {
    e = FGeo.Hex5thPtsR()[Side];
  }
  // Roads of both kinds also end here, as they never set a bed.
  if (bed == 0) {
    FPainter.Line(J, e, colour, 4);
    return;
  }
  // The bed goes down first, because the stripe and ties are painted over it.
  FPainter.Line(J, e, kRailBedColor, bed);
  DrawRailTies(J, e, kRailBedColor, bed, stripe);
}

void TGameMapPaint::DrawRailTies(TPoint J, TPoint E, TColor BedColor, int BedWidth,
                                 int StripeWidth) {
  const int dx = E.x - J.x;
  const int dy = E.y - J.y;
  const int l =
      static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  // Pieces are about 8 long with a tie at each inner joint: a length of 40 gives 5 pieces and 4
  // ties. From 12 to 15 there are two pieces and one tie, and below 12 only the stripe. That early
  // return also keeps a length of zero away from the divisions by l.
  int n = l / 8;
  if (n < 2) {
    if (l < 12) {
      FPainter.Line(J, E, kRailStripeColor, StripeWidth);
      return;
    }
    n = 2;
  }
  // A tie is a short stroke of the bed pen along the line, so that its width
  // lies across the stripe; the direction is rounded only for drawing, so
  // that slanting segments get their ties too.
  const TPoint u{static_cast<int>(std::lround(2.0 * dx / l)),
                 static_cast<int>(std::lround(2.0 * dy / l))};
  TPoint from = J;
  for (int i = 1; i < n; ++i) {
    // Worked out from J each time, so that rounding does not add up along the line.
    const TPoint p{J.x + i * dx / n, J.y + i * dy / n};
    FPainter.Line(from, p, kRailStripeColor, StripeWidth);
    FPainter.Line(p, {p.x + u.x, p.y + u.y}, BedColor, BedWidth);
    from = p;
  }
  FPainter.Line(from, E, kRailStripeColor, StripeWidth);
}

void TGameMapPaint::DrawCentred(const std::string& Name, TPoint At) {
  const TPictureSize size = FPainter.PictureSize(Name);
  // Odd sizes round down: a picture 25 wide centred on x 50 starts at 38.
  FPainter.DrawPicture(Name, At.x - size.Width / 2, At.y - size.Height / 2);
}

// Draws city, port, resource and factory in that order, so a later icon covers an earlier one
// where they overlap. Each sits at its clock position from the hex's label, or at a default one.
void TGameMapPaint::DrawIcons() {
  const TMapClockPositions clocks(FMap);
  const std::int32_t labelIndex = FMap.GetCityPortLabel(FColumn, FRow);
  // Index 0 is treated as no label here, although CityPortLabel itself would accept it. A deleted
  // label gives null as well, and the defaults below then apply.
  const TMapLabel* label = labelIndex >= 1 ? clocks.CityPortLabel(FColumn, FRow) : nullptr;
  const int cityClock = label ? label->CityClockPos : 0;
  const int portClock = label ? label->PortClockPos : 3;
  const int resourceClock = label ? label->ResourceClockPos : 0;
  const int factoryClock = label ? label->FactoryClockPos : 9;
  switch (FMap.GetCity(FColumn, FRow)) {
    case TCityTypes::cyCity:
      DrawCentred(IconPicture("CITY"), ClockPoint(cityClock));
      break;
    case TCityTypes::cyMinorCapital:
      DrawCentred(IconPicture("MINORCAPITAL"), ClockPoint(cityClock));
      break;
    case TCityTypes::cyMajorCapital:
      DrawCentred(IconPicture("MAJORCAPITAL"), ClockPoint(cityClock));
      break;
    default:
      break;
  }
  const bool iced = FMap.GetIcedIn(FColumn, FRow);
  const bool captured = FMap.GetCaptured(FColumn, FRow);
  switch (FMap.GetPort(FColumn, FRow)) {
    case TPortTypes::ptMajor:
      DrawCentred(IconPicture(iced && captured ? "XMAJORPORTICE"
                              : iced           ? "MAJORPORTICE"
                              : captured       ? "XMAJORPORT"
                                               : "MAJORPORT"),
                  ClockPoint(portClock));
      break;
    case TPortTypes::ptMinor:
      // Capture changes the picture of a major port only.
      DrawCentred(IconPicture(iced ? "MINORPORTICE" : "MINORPORT"), ClockPoint(portClock));
      break;
    default:
      break;
  }
  const int resources = FMap.GetResources(FColumn, FRow);
  if (resources > 0) {
    std::string name;
    // Damage replaces the oil count: 5 oil with 2 damaged shows OILDAMAGED2. The numbers are
    // capped at the highest picture asked for, 4 for oil and 3 for other resources, so 6 resources
    // show RESOURCE3.
    const int damaged = FMap.GetOilDamaged(FColumn, FRow);
    if (FMap.GetOil(FColumn, FRow)) {
      name = damaged > 0 ? "OILDAMAGED" + std::to_string(std::min(damaged, 4))
                         : "OIL" + std::to_string(std::min(resources, 4));
    } else {
      name = "RESOURCE" + std::to_string(std::min(resources, 3));
    }
    DrawCentred(IconPicture(name), ClockPoint(resourceClock));
  }
  DrawFactory(ClockPoint(factoryClock));
}

void TGameMapPaint::DrawFactory(TPoint Clock) {
  const TFactoryHex* f = FMap.FFactoryList.Search(FColumn, FRow);
  if (!f) return;
  const int total = f->TotalFact();
  // The frame has room for the printed factories even if fewer stand: one factory where two are
  // printed gets a frame for two with one stack in it. A count of 0 or above 3 keeps the green
  // single frame.
  const int n = std::max(total & 0x7F, f->PrintedFactory);
  std::string frame = "FACTORYFRAME1GREEN";
  if (n == 1) {
    frame = f->RedFact == 1         ? "FACTORYFRAME1RED"
            : f->PrintedFactory > 0 ? "FACTORYFRAME1BLUE"
                                    : "FACTORYFRAME1GREEN";
  } else if (n == 2) {
    frame = f->RedFact > 0          ? "FACTORYFRAME2RED"
            : f->PrintedFactory < 1 ? "FACTORYFRAME2GREEN"
                                    : "FACTORYFRAME2BLUE";
  } else if (n == 3) {
    frame = "FACTORYFRAME3RED";
  }
  const std::string framePicture = IconPicture(frame);
  const TPictureSize size = FPainter.PictureSize(framePicture);
  const TPoint origin{Clock.x - size.Width / 2, Clock.y - size.Height / 2};
  FPainter.DrawPicture(framePicture, origin.x, origin.y);
  // Each stack: its name and whether it is drawn as damaged.
  struct Stack {
    // Null means an empty place, which the drawing loop skips.
    const char* name = nullptr;
    bool damaged = false;
  };
  std::array<Stack, 3> stacks{};
  // A destroyed green factory leaves a black stack. The green helper falls back to this one, so a
  // place without a green factory is black or empty.
  const auto black = [&]() { return f->GreenDestroyed ? Stack{"BLACK", false} : Stack{}; };
  const auto green = [&]() { return f->GreenFact > 0 ? Stack{"GREEN", false} : black(); };
  const auto red = [&](bool damaged) {
    return damaged ? Stack{"REDDAMAGED", true} : Stack{"RED", false};
  };
  const auto blue = [&](bool damaged) {
    return damaged ? Stack{"BLUEDAMAGED", true} : Stack{"BLUE", false};
  };
  const int rf = f->RedFact, bf = f->BlueFact, gf = f->GreenFact;
  const int rd = f->RedDamaged, bd = f->BlueDamaged;
  if (total == 0) {
    stacks[0] = black();
  } else if (total == 1) {
    stacks[0] = rf == 1   ? red(rd == 1)
                : bf == 1 ? blue(bd == 1)
                : gf == 1 ? Stack{"GREEN", false}
                          : black();
  } else if (total == 2) {
    // Places fill from the left with red, then blue, then green, and damage is shown from the left
    // within a colour.
    stacks[0] = rf > 0 ? red(rd > 0) : bf > 0 ? blue(bd > 0) : green();
    if (rf == 2) {
      stacks[1] = red(rd == 2);
    } else if (rf + bf == 2) {
      // Of two blue factories with one damaged, the first place shows the damage and this one
      // stays whole. With one red and one blue, any blue damage belongs here.
      stacks[1] = bf == 2 && bd < 2 ? Stack{"BLUE", false} : blue(bd > 0);
    } else {
      stacks[1] = green();
    }
  } else if (total == 3) {
    stacks[0] = red(rd > 0);
    if (rf < 2 && bf > 0) {
      stacks[1] = blue(bd > 0);
      stacks[2] = bf == 2 ? blue(bd > 1) : green();
    } else if (rf < 2) {
      stacks[1] = gf == 2 || gf == 1 ? Stack{"GREEN", false} : black();
      stacks[2] = gf == 2 ? Stack{"GREEN", false} : gf == 1 ? black() : Stack{};
    } else {
      // Two or three red: the second shows damage only from the second damaged one on. Two red
      // with one damaged and one sound blue give REDDAMAGED, RED and BLUE.
      stacks[1] = red(rd >= 2);
      stacks[2] = rf == 3 ? red(rd == 3) : bf == 1 ? blue(bd > 0) : green();
    }
  }
  const int producing = FMap.FFactoryList.GetFactoryProductionCount(FColumn, FRow);
  for (int i = 0; i < 3; ++i) {
    const Stack& s = stacks[static_cast<std::size_t>(i)];
    if (!s.name) continue;
    // The places are 10 apart, starting 2 inside the frame: 2, 12 and 22.
    const int x = origin.x + 2 + 10 * i;
    // A damaged stack is drawn 10 higher than a whole one, in the space where smoke would go, and
    // gets no smoke.
    if (s.damaged) {
      FPainter.DrawPicture(IconPicture(std::string("FACTORYSTACK") + s.name), x, origin.y + 2);
      continue;
    }
    FPainter.DrawPicture(IconPicture(std::string("FACTORYSTACK") + s.name), x, origin.y + 12);
    // Smoke is counted off from the left: with 2 producing, the first two places may smoke, unless
    // the factory list has that place as damaged.
    if (producing >= i + 1 && !FMap.FFactoryList.GetFactoryDamaged(FColumn, FRow, i)) {
      FPainter.DrawPicture(IconPicture("FACTORYSMOKE"), x, origin.y + 2);
    }
  }
}

}  // namespace veltrana
