/*
 * Paints the playing area of a map window one hex at a time. Paint sets the zoom and the picture
 * source, PaintHexes walks the hexes in view from top to bottom, and PaintOverlays then draws over
 * the finished ground. For a hex, the geometry's current hex and the painter's origin must be set
 * first; DrawHex then lays down terrain, shores, rails and icons, and DrawBorder adds the lines
 * along its sides. DrawHex and DrawBorder leave the hex in FColumn and FRow, and DrawHex records
 * which background picture it used, for the helpers that follow.
 */
#include "mapview/game_map_paint.h"

#include <algorithm>
#include <array>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "mapview/map_clock_positions.h"
#include "mapview/map_picture_source.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum THexsideTerrainTypes;
using enum TTerrainTypes;

// Colours are $00BBGGRR, so 0xFF0000 is pure blue and 0x000080 a dark red.
constexpr TColor kRiverColor = 0xFF0000;
constexpr TColor kRiverBorderColor = 0x8C0064;
constexpr TColor kCountryBorderColor = 0x000080;
constexpr TColor kSeaAreaColor = 0x800000;
constexpr TColor kWeatherZoneBorderColor = 0xFFFFFF;
constexpr TColor kCoastOutlineColor = 0xAB751D;
constexpr TColor kLandOutlineColor = 0x303030;
constexpr TColor kSeaShoreColor = 0xE8C8A0;
constexpr TColor kLakeShoreColor = 0xD7CAA9;

// Indexed by TTerrainTypes, so the order must follow that enum. DrawHex never uses "Clear" from
// here, since clear hexes take one of several numbered pictures.
constexpr std::array<const char*, kTerrainTypeCount> kPaintTerrainNames{
    "Sea",   "Lake",   "Clear",           "Forest", "Jungle", "Mountain",
    "Swamp", "Desert", "Desert Mountain", "Tundra", "Ice",    "Qattara Depression"};
// Indexed by TWeatherTypes.
constexpr std::array<const char*, 5> kWeatherNames{"Fine", "Rain", "Storm", "Snow", "Blizzard"};

TPoint Mid(TPoint a, TPoint b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}
// The point k quarters of the way from a to b. It multiplies before dividing, so little is lost to
// integer rounding: from 0 to 80, k = 1 gives 20 and k = 3 gives 60, which together mark the
// middle half of a side.
TPoint QuarterOf(TPoint a, TPoint b, int k) {
  return {a.x + (b.x - a.x) * k / 4, a.y + (b.y - a.y) * k / 4};
}

}  // namespace

std::string TerrainPicture(const std::string& Name) {
  return "\\BitMaps\\Terrain Bitmaps\\" + Name;
}
std::string IconPicture(const std::string& Name) {
  return "\\BitMaps\\Icon Bitmaps\\" + Name;
}
std::string AlpinePicture(const std::string& Name) {
  return "\\BitMaps\\Alpine Bitmaps\\" + Name;
}

// The session must already have a map, because it is dereferenced here. The other arguments are
// kept as references and have to outlive the object.
TGameMapPaint::TGameMapPaint(Session& S, TMapViewport& View, TMapPainter& Painter,
                             const TMapDisplay& Display, const TMapMarkers& Markers)
    : FSession(S),
      FMap(*S.map),
      FView(View),
      FGeo(View.Geometry()),
      FPainter(Painter),
      FDisplay(Display),
      FMarkers(Markers) {}

// A new TGameMapPaint serves each call, so no current hex or picture flag carries over from one
// paint to the next.
void PaintGameMap(Session& S, TMapViewport& View, TMapPainter& Painter, const TRect& Update,
                  const TMapDisplay& Display, const TMapMarkers& Markers) {
  TGameMapPaint(S, View, Painter, Display, Markers).Paint(Update);
}

void TGameMapPaint::Paint(const TRect& Update) {
  FPainter.SetZoomFactor(FGeo.ZoomFactor());
  TGameMapPictures pictures(FSession);
  FPainter.SetPictureSource(&pictures);
  const THexRange range = FView.PaintRange(Update);
  PaintHexes(range);
  PaintOverlays(range);
  // The picture source is a local of this method, so the painter must let go of it before it is
  // destroyed.
  FPainter.SetPictureSource(nullptr);
}

void TGameMapPaint::ClipCurrentHex() {
  FPainter.ClipToHex(FGeo.HexPts());
}

void TGameMapPaint::PaintHexes(const THexRange& Range) {
  const int fill = FGeo.BeforeZoom(1);
  for (int row = Range.Top; row <= Range.Bottom; ++row) {
    const int first = TMapViewport::PaintColumnStart(Range, row);
    const int last = TMapViewport::PaintColumnEnd(Range, row);
    for (int c = first; c <= last; ++c) {
      // c may run past the map's edge when the map wraps. The wrapped column is the one used to
      // look up the hex and to place it.
      const int column = FView.WrapAround() ? WrapColumn(c) : c;
      FGeo.SetCurrentHex(column, row);
      FPainter.SetOrigin(FGeo.HexStart());
      const bool legal = FGeo.LegalHex(column, row);
      ClipCurrentHex();
      if (legal) {
        DrawHex(column, row);
      } else {
        // The rectangle is larger than the hex, but the clip set above cuts it to the hex's
        // outline.
        FPainter.FillRect({0, 0, kHexWidth + fill, FGeo.FullHexHeight() + fill},
                          FDisplay.IllegalHexColor);
      }
      // Borders lie on the edge between two hexes, so the clip has to go first or the half in the
      // neighbouring hex would be cut off.
      FPainter.NoClip();
      if (!legal) continue;
      const THexPoints& p = FGeo.HexPts();
      TSmallPoint across;
      // Three sides are enough, since the neighbour across each of the other three draws the
      // shared side as its own. Sides 0 to 2 face west, north-west and north-east, towards hexes
      // that come earlier in this loop, so a later hex's terrain does not paint over the line.
      for (int side = 0; side < 3; ++side) {
        if (!FGeo.AdjacentHexLegal(column, row, static_cast<THexsideRange>(side), across)) continue;
        // Side k runs from corner k + 4 to corner k + 5, modulo 6: side 0 from 4 to 5, side 1 from
        // 5 to 0, side 2 from 0 to 1.
        TPoint start = p[(side + 4) % 6];
        TPoint end = p[(side + 5) % 6];
        // The top row's west sides reach the window's top edge.
        if (side == 0 && row == FGeo.FirstRow()) end.y -= FGeo.BeforeZoom(2);
        DrawBorder(column, row, across.x, across.y, side, start, end);
      }
    }
  }
}

// Draws the layers from the bottom up: base terrain, alpine sides, coast or river picture, forts
// and straits, weather, control flag, then shores, rails and icons. What comes later covers what
// came before, so the order of the steps matters.
void TGameMapPaint::DrawHex(int Column, int Row) {
  FColumn = Column;
  FRow = Row;
  const TWeatherTypes weather = FMap.GetHexWeather(Column, Row);
  const TTerrainTypes terrain = FMap.GetTerrain(Column, Row);
  const bool badWeather = FDisplay.WeatherSwitch && weather != TWeatherTypes::wFine;
  // The base picture.
  std::string base;
  if (terrain == teClear) {
    // Yields Clear1 to Clear6, so that neighbouring clear hexes differ. Column 7, row 5 gives 1 +
    // 3 + 1, "Clear5".
    base = "Clear" + std::to_string(Column % 3 + 3 * (Row % 2) + 1);
  } else if (terrain == teSea && badWeather) {
    // Bad weather replaces the sea's base picture: rain and snow give rough seas, storm and
    // blizzard a typhoon. Other terrain keeps its base and gets a weather picture on top further
    // down.
    base = weather == TWeatherTypes::wRain || weather == TWeatherTypes::wSnow ? "Rough Seas"
                                                                              : "Typhoon";
  } else {
    base = kPaintTerrainNames[static_cast<std::size_t>(terrain)];
  }
  FPainter.DrawPicture(TerrainPicture(base), 0, 0);
  DrawAlpine();
  // Relies on the enum's order, where sea and lake come before teClear.
  const bool land = terrain >= teClear;
  // Reset for every hex, because one object paints them all and the shore code below reads both
  // flags.
  FCoastalPage = false;
  FRiverLakePicture = false;
  if (land) {
    // A coastal hex is drawn whole from its page's cell; a hex crossed by
    // rivers or lake shores gets its river picture over its terrain.
    const int page = FMap.GetCoastalBMPage(Column, Row);
    const int index = FMap.GetBitmapIndex(Column, Row);
    if (page >= 1) {
      const int bmRow = FMap.GetCoastalBMRow(Column, Row);
      // Cells are laid out on the page like hexes on the map: odd rows are shifted right by 68,
      // and rows start 114 apart although a cell is 152 high, so neighbouring rows overlap by 38.
      // A cell in row 3 and column 2 starts at x = 2 * kHexWidth + 68 and spans y from 342 to 494.
      const int x = FMap.GetCoastalBMColumn(Column, Row) * kHexWidth + (bmRow % 2 != 0 ? 68 : 0);
      const int y = bmRow * 114;
      FPainter.DrawPicturePart(CoastalPagePicture(page), {x, y, x + kHexWidth, y + 152}, 0, 0);
      FCoastalPage = true;
    } else if (FMap.GetRiverLakeHex(Column, Row) && index > 0) {
      FPainter.DrawPicture(RiverLakePictureName(index), 0, 0);
      FRiverLakePicture = true;
    }
    // The picture just drawn lies over the alpine sides drawn earlier, so they are drawn again on
    // top.
    if (FCoastalPage || FRiverLakePicture) DrawAlpine();
    DrawForts();
    DrawStraits();
  }
  if (terrain != teSea && badWeather) {
    FPainter.DrawPicture(TerrainPicture(kWeatherNames[static_cast<std::size_t>(weather)]), 0, 0);
  }
  if (terrain != teSea && FDisplay.ShowHexControl) {
    const TGovernedArea* control = FMap.GetHexControl(Column, Row);
    if (control && control->ControllingMajorPower()) {
      // The controller's flag, drawn as its counter colour.
      const TSubCountry* sub = control->AsSubCountry();
      // A controller that is not a sub-country gets a white flag.
      const TColor colour = sub ? sub->UnitColors().UnitColor : 0xFFFFFF;
      FPainter.Rectangle({52, 114, 84, 142}, colour, 0, 1);
    }
  }
  if (terrain == teSea) {
    if (FMap.GetHexSeaBox(Column, Row)) DrawSeaBox();
    return;
  }
  const TMapClockPositions clocks(FMap);
  for (int k = 0; k < 6; ++k) {
    const auto side = static_cast<THexsideRange>(k);
    TSmallPoint n;
    if (!FGeo.AdjacentHexLegal(Column, Row, side, n)) continue;
    const THexsideTerrainSet s = FMap.GetHexsideTerrainSet(Column, Row, side);
    const TTerrainTypes t = FMap.GetTerrain(n.x, n.y);
    if (InSet(s, hsCoast) || InSet(s, hsLake) || t == teSea || t == teLake) {
      // True when the neighbour is sea or the side is marked as coast. A side marked both coast
      // and lake therefore counts as sea, and only a pure lake side takes the lake colour.
      const bool seaSide = !(t != teSea && !InSet(s, hsCoast));
      const TColor shore = seaSide ? kSeaShoreColor : kLakeShoreColor;
      // A coastal page shows the hex's shores and a river picture its lake
      // shores; a hex without its picture gets them as bands.
      const bool lakeShore = t == teLake || InSet(s, hsLake);
      if (!FCoastalPage && ((lakeShore && !FRiverLakePicture) || seaSide)) {
        // The clip is set again for each band, because the NoClip after an earlier band also
        // lifted the one PaintHexes had set. It keeps just the inner half of the line, about 11 of
        // its 23 units.
        ClipCurrentHex();
        const THexPoints& p = FGeo.HexPts();
        FPainter.Line(p[(k + 4) % 6], p[(k + 5) % 6], shore, 23);
        FPainter.NoClip();
      }
      if (seaSide) DrawSeaAreaSpurs(0, k);
    }
    if (FDisplay.ShowRailLines && (InSet(s, hsRail) || InSet(s, hsRoad) || InSet(s, hsBurmaRoad))) {
      // The line runs from the hex's clock point, asked only for a side
      // that has one.
      int crossing = 100;
      int clock = 0;
      CalcLabelClockPosition(Column, Row, k, clock, crossing, clocks);
      DrawRailSide(k, ClockPoint(clock), s, n);
    }
  }
  // A second pass, so that the shore bands of the first loop cannot cover these spurs.
  for (int k = 0; k < 6; ++k) {
    if (FMap.GetHexSpineTerrain(Column, Row, static_cast<THexsideRange>(k), hsCoast)) {
      DrawSeaAreaSpurs(1, k);
    }
  }
  DrawIcons();
}

bool TGameMapPaint::SeaHex(TSmallPoint H) const {
  return FMap.GetTerrain(H.x, H.y) == teSea;
}

TCoastalData TGameMapPaint::SeaAreaList(TSmallPoint H) const {
  return FMap.GetAdjacentSeaAreaData(H.x, H.y);
}

// At least one of the two hexes must be sea, as DrawBorder ensures. Two sea hexes are divided when
// their sea areas differ; a land hex and a sea hex are divided when the land hex is not listed as
// adjacent to that sea area.
bool TGameMapPaint::SeaBorder(TSmallPoint A, TSmallPoint B) const {
  const bool seaA = SeaHex(A);
  const bool seaB = SeaHex(B);
  if (seaA && seaB) return FMap.GetHexSeaArea(A.x, A.y) != FMap.GetHexSeaArea(B.x, B.y);
  const TSmallPoint land = seaA ? B : A;
  const TSmallPoint sea = seaA ? A : B;
  const TSeaAreaTable* areas = FMap.SeaAreas();
  const std::uint8_t id = FMap.GetHexSeaArea(sea.x, sea.y);
  // With no table, or an id beyond its end, the side counts as a border.
  if (!areas || id >= areas->Count()) return true;
  return !FMap.GetAdjacentToSeaAreaMap(land.x, land.y, *areas->GetItem(id));
}

// Two coastal hexes are divided when they have no adjacent sea area in common. Lists {3, 5} and
// {5} share area 5, so there is no border; an empty list shares nothing and gives one.
bool TGameMapPaint::CoastBorder(TSmallPoint A, TSmallPoint B) const {
  const TCoastalData a = SeaAreaList(A);
  const TCoastalData b = SeaAreaList(B);
  for (int i = 0; i < a.AdjacentTotal; ++i) {
    for (int j = 0; j < b.AdjacentTotal; ++j) {
      if (a.Adjacent[i] == b.Adjacent[j]) return false;
    }
  }
  return true;
}

// Tells a border inside one home country from one between countries; DrawBorder draws the inner
// kind thinner in most cases. A hex without a country has no inner border.
bool TGameMapPaint::InnerBorder(int Column, int Row, int AColumn, int ARow) const {
  const TGovernedArea* a = FMap.GetHexCountry(Column, Row);
  const TGovernedArea* b = FMap.GetHexCountry(AColumn, ARow);
  if (!a || !b) return false;
  const auto subOf = [](const TGovernedArea* x, const TGovernedArea* y) {
    return x->IsExactly(TCountryClass::SubCountry) && x->HomeCountry() == y->HomeCountry() &&
           (y->IsExactly(TCountryClass::SubCountry) || x->Parent() == y);
  };
  // subOf looks at its first argument as the sub-country, so both orders are tried.
  if (subOf(a, b) || subOf(b, a)) return true;
  const CountryState* countries = FMap.Countries();
  if (!countries) return false;
  const TMajorCountry* vichy = countries->Major(TMajorCountries::mcVichyFrance);
  const TMajorCountry* france = countries->Major(TMajorCountries::mcFrance);
  const TScenarioType scenario = FSession.setup.scenario;
  // France and Vichy France count as one country while Vichy is not a legal country, except in
  // these two scenarios.
  return vichy && france && !vichy->LegalCountry() && scenario != TScenarioType::scBarbarossa &&
         scenario != TScenarioType::scGuadalcanal &&
         ((a == vichy && b == france) || (a == france && b == vichy));
}

// Draws a short sea-area line from the corner where Side meets D, back along Side. D must be the
// side just after or just before Side. It is drawn only if D is a coast or faces sea, and the
// hexes on both sides of Side each touch exactly one sea area, a different one each. FColumn and
// FRow must be set first, as DrawBorder does.
void TGameMapPaint::DrawBorderSpur(int Side, int D, TPoint StartPt, TPoint EndPt) {
  TSmallPoint across;
  if (!FGeo.AdjacentHexLegal(FColumn, FRow, static_cast<THexsideRange>(D), across)) return;
  if (!FMap.GetHexsideTerrain(FColumn, FRow, static_cast<THexsideRange>(D), hsCoast) &&
      !SeaHex(across)) {
    return;
  }
  TSmallPoint neighbour;
  if (!FGeo.AdjacentHexLegal(FColumn, FRow, static_cast<THexsideRange>(Side), neighbour)) return;
  const TCoastalData mine =
      SeaAreaList({static_cast<std::int16_t>(FColumn), static_cast<std::int16_t>(FRow)});
  const TCoastalData theirs = SeaAreaList(neighbour);
  if (mine.AdjacentTotal != 1 || theirs.AdjacentTotal != 1 ||
      mine.Adjacent[0] == theirs.Adjacent[0]) {
    return;
  }
  // With m = 11, side 0 gets a vertical spur of 27 units, and sides 1 and 2 a slanted one of 24
  // across and 15 up or down, about 28 long. Any Side other than 0 or 1 is treated as side 2.
  const int m = 11;
  TPoint from{};
  TPoint offset{};
  const bool next = D == (Side + 1) % 6;
  switch (Side) {
    case 0:
      from = next ? EndPt : StartPt;
      offset = next ? TPoint{0, 3 * (m - 2)} : TPoint{0, -3 * (m - 2)};
      break;
    case 1:
      from = next ? EndPt : StartPt;
      offset = next ? TPoint{3 * (3 - m), 3 * (m - 6)} : TPoint{3 * (m - 3), 3 * (6 - m)};
      break;
    default:
      from = next ? EndPt : StartPt;
      offset = next ? TPoint{3 * (3 - m), 3 * (6 - m)} : TPoint{3 * (m - 3), 3 * (m - 6)};
      break;
  }
  FPainter.Line(from, {from.x + offset.x, from.y + offset.y}, kSeaAreaColor, 7);
}

// Picks one kind of line for the side, trying river, alpine, coast and plain country border in
// that order between non-sea hexes, and a sea-area border where either hex is sea. A side left
// without a line may get a thin outline, and a weather zone line goes on last.
void TGameMapPaint::DrawBorder(int Column, int Row, int AColumn, int ARow, int Side, TPoint StartPt,
                               TPoint EndPt) {
  FColumn = Column;
  FRow = Row;
  const TSmallPoint hex{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
  const TSmallPoint other{static_cast<std::int16_t>(AColumn), static_cast<std::int16_t>(ARow)};
  const TTerrainTypes t1 = FMap.GetTerrain(Column, Row);
  const TTerrainTypes t2 = FMap.GetTerrain(AColumn, ARow);
  const THexsideTerrainSet s =
      FMap.GetHexsideTerrainSet(Column, Row, static_cast<THexsideRange>(Side));
  const bool alpine = InSet(s, hsAlpine);
  bool drawn = false;
  bool differentLand = false;
  bool seaAreaBorder = false;
  // Recording the line in drawn keeps the thin outline below from being laid over it.
  const auto line = [&](TPoint a, TPoint b, TColor colour, int width) {
    FPainter.Line(a, b, colour, width);
    drawn = true;
  };
  if (t1 != teSea && t2 != teSea) {
    bool coast = false;
    if (InSet(s, hsCoast)) {
      coast = CoastBorder(hex, other);
    } else {
      DrawBorderSpur(Side, (Side + 1) % 6, StartPt, EndPt);
      DrawBorderSpur(Side, (Side + 5) % 6, StartPt, EndPt);
    }
    const bool same = FMap.GetHexCountry(Column, Row) == FMap.GetHexCountry(AColumn, ARow);
    differentLand = !same;
    const bool inner = !same && InnerBorder(Column, Row, AColumn, ARow);
    // A river becomes a line only when this hex has neither a coastal page nor a bitmap index.
    const bool river = FMap.GetCoastalBMPage(Column, Row) == 0 &&
                       FMap.GetBitmapIndex(Column, Row) == 0 && InSet(s, hsRiver);
    if (river) {
      if (same) {
        line(StartPt, EndPt, kRiverColor, 5);
      } else if (inner) {
        line(StartPt, EndPt, kRiverColor, 5);
        // The narrower purple line leaves a unit of blue showing on each side, which marks a river
        // on an inner border.
        line(StartPt, EndPt, kRiverBorderColor, 3);
      } else {
        line(StartPt, EndPt, kRiverBorderColor, 5);
      }
    } else if (alpine) {
      // The alpine pictures show a side inside one country.
      if (same) {
        // Nothing is drawn here, but setting the flag also suppresses the thin outline.
        drawn = true;
      } else {
        line(StartPt, EndPt, kCountryBorderColor, inner ? 5 : 7);
      }
    } else if (coast) {
      line(StartPt, EndPt, kSeaAreaColor, 7);
      if (!same) {
        // The country colour covers only the middle half, so the sea-area colour stays visible at
        // both ends. An inner border, 3 wide on a line of 7, also leaves it visible along the
        // edges.
        line(QuarterOf(StartPt, EndPt, 1), QuarterOf(StartPt, EndPt, 3), kCountryBorderColor,
             inner ? 3 : 7);
      }
    } else if (!same) {
      line(StartPt, EndPt, kCountryBorderColor, inner ? 5 : 7);
    }
  } else if (SeaBorder(hex, other)) {
    line(StartPt, EndPt, kSeaAreaColor, 7);
    seaAreaBorder = true;
  }
  if (!drawn && FDisplay.ZoomLevel > 1) {
    const bool coastal = FMap.GetCoastalBMPage(Column, Row) >= 1 || t1 == teSea || t2 == teSea;
    FPainter.Line(StartPt, EndPt, coastal ? kCoastOutlineColor : kLandOutlineColor, 1);
  }
  if (FMap.GetWeatherZone(Column, Row) != FMap.GetWeatherZone(AColumn, ARow)) {
    // Over a country or sea-area border the weather line takes the middle half, so that the border
    // still shows at the ends.
    if (differentLand || seaAreaBorder) {
      FPainter.Line(QuarterOf(StartPt, EndPt, 1), QuarterOf(StartPt, EndPt, 3),
                    kWeatherZoneBorderColor, 3);
    } else {
      FPainter.Line(StartPt, EndPt, kWeatherZoneBorderColor, 3);
    }
  }
}

// Numbers 1 to 12 are the hours of a clock face, with 12 straight up, at fixed fractions of the
// hex's size from its centre. Numbers 13 to 24 form a second ring, and anything else, 0 included,
// gives the centre. The points belong to the geometry's current hex.
TPoint TGameMapPaint::ClockPoint(int N) const {
  const TPoint c = FGeo.HexMidPt();
  const int w = kHexWidth;
  const int h = FGeo.FullHexHeight();
  const THexPoints& mids = FGeo.HexMidPts();
  const THexPoints& corners = FGeo.HexPts();
  switch (N) {
    case 1:
      return {c.x + w / 8, c.y - h / 4};
    case 2:
      return {c.x + w / 3, c.y - h / 6};
    case 3:
      return {c.x + w / 3, c.y};
    case 4:
      return {c.x + w / 3, c.y + h / 6};
    case 5:
      return {c.x + w / 8, c.y + h / 4};
    case 6:
      return {c.x, c.y + h / 3};
    case 7:
      return {c.x - w / 8, c.y + h / 4};
    case 8:
      return {c.x - w / 3, c.y + h / 6};
    case 9:
      return {c.x - w / 3, c.y};
    case 10:
      return {c.x - w / 3, c.y - h / 6};
    case 11:
      return {c.x - w / 8, c.y - h / 4};
    case 12:
      return {c.x, c.y - h / 3};
    default:
      break;
  }
  if (N >= 13 && N <= 24) {
    // The inner ring, clockwise from one o'clock: side midpoints and corners
    // in turn, from the NE side.
    const int i = N - 13;
    // 13 takes mids[2], the NE side, 14 corners[1], 15 mids[3], and so on round to 24 with
    // corners[0]. The result is halfway between the centre and that target.
    const TPoint target = i % 2 == 0 ? mids[(i / 2 + 2) % 6] : corners[(i / 2 + 1) % 6];
    return Mid(c, target);
  }
  return c;
}

}  // namespace veltrana
