/*
 * Colours the five world pictures hex by hex and tells their observers. A change arrives as a
 * notice, GlobeHexColour works out the hex's colour for one picture from the session's map and
 * units, and ChangeHexColor fills the square, draws its borders and calls the observers.
 * Whole-picture passes take the observers out first and report once at the end instead of once per
 * hex. PixelsPerHex, DoubleSize, ConvoyCountry and ResourceMP steer the colouring, so pixels
 * painted before one of them changes stay as they were until their hexes are coloured again.
 */
#include "mapview/globe_pictures.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "mapview/map_windows.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

// Does no range check, unlike SetPixel, so X and Y must lie inside the picture. The three bytes go
// back into one TColor with red lowest: bytes E6, 9F, 00 give 0x009FE6.
TColor TGlobePicture::Pixel(int X, int Y) const {
  const std::size_t i = (static_cast<std::size_t>(Y) * kGlobePictureWidth + X) * 3;
  return static_cast<TColor>(Pixels[i]) | (static_cast<TColor>(Pixels[i + 1]) << 8) |
         (static_cast<TColor>(Pixels[i + 2]) << 16);
}

void TGlobePicture::SetPixel(int X, int Y, TColor Colour) {
  if (X < 0 || Y < 0 || X >= kGlobePictureWidth || Y >= kGlobePictureHeight) return;
  const std::size_t i = (static_cast<std::size_t>(Y) * kGlobePictureWidth + X) * 3;
  Pixels[i] = static_cast<std::uint8_t>(Colour & 0xFF);
  Pixels[i + 1] = static_cast<std::uint8_t>((Colour >> 8) & 0xFF);
  Pixels[i + 2] = static_cast<std::uint8_t>((Colour >> 16) & 0xFF);
}

void TGlobePicture::Fill(int X, int Y, int Width, int Height, TColor Colour) {
  const int x1 = std::max(X, 0);
  const int y1 = std::max(Y, 0);
  // Only the part inside the picture is written. At 4 pixels per hex, column 359 of an odd row
  // starts at x = 1438, so x2 is cut from 1442 to 1440 and two pixel columns are filled; FillHex
  // paints the other two at x = 0. A rectangle wholly outside leaves a loop with no steps.
  const int x2 = std::min(X + Width, kGlobePictureWidth);
  const int y2 = std::min(Y + Height, kGlobePictureHeight);
  const auto r = static_cast<std::uint8_t>(Colour & 0xFF);
  const auto g = static_cast<std::uint8_t>((Colour >> 8) & 0xFF);
  const auto b = static_cast<std::uint8_t>((Colour >> 16) & 0xFF);
  for (int y = y1; y < y2; ++y) {
    std::uint8_t* p = Pixels.data() + (static_cast<std::size_t>(y) * kGlobePictureWidth + x1) * 3;
    for (int x = x1; x < x2; ++x, p += 3) {
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
  }
}

TGlobePictures* GlobePicturesOf(Session& S) {
  return S.view.mapWindows ? S.view.mapWindows->Globe.get() : nullptr;
}

TGlobePictures& CreateGlobePictures(Session& S) {
  TMapWindows& windows = MapWindowsOf(S);
  if (!windows.Globe) {
    windows.Globe = std::make_unique<TGlobePictures>();
    // Without a map the new pictures stay all zero bytes, which is black, until something rebuilds
    // them. Later calls return the same pictures and do not colour them again.
    if (S.map) RebuildTerrainMap(S, *windows.Globe);
  }
  return *windows.Globe;
}

void FreeGlobePictures(Session& S) {
  // Pointers from GlobePicturesOf and references from CreateGlobePictures dangle after this. The
  // observers are held as plain pointers and are not deleted.
  if (S.view.mapWindows) S.view.mapWindows->Globe.reset();
}

TColor GlobeTerrainColour(const TMap& M, int C, int R, bool DoubleSize) {
  if (DoubleSize) return M.GlobeHexColor(C, R);
  // The remainder keeps the index inside the colour table whatever terrain value the map returns.
  return kGlobeTerrainColors[static_cast<std::size_t>(M.GetTerrain(C, R)) % kGlobeTerrainColors.size()];
}

namespace {

bool AxisPower(const TMajorCountry& P) { return P.Side() == TSides::sdAxis; }
bool AlliedPower(const TMajorCountry& P) { return P.Side() == TSides::sdAllied; }

// The viewpoint counts the hex's controller P: its own power, its side, or
// every power (ResourceMatches for the resource viewpoint).
bool ViewpointCounts(int V, const TMajorCountry& P, bool ResourceMatches) {
  if (V >= 0 && V <= 8) return static_cast<int>(P.Value) == V;
  if (V == kViewpointActiveAxis) return AxisPower(P);
  if (V == kViewpointActiveAllied) return AlliedPower(P);
  if (V == kViewpointResource) return ResourceMatches;
  return V == kViewpointNone;
}

// The production count is asked first, because the fallback walks the whole resource list looking
// for an oil point at this very hex.
bool OilHex(const TMap& M, int C, int R) {
  if (M.GetOilTargetProductionCount(C, R) > 0) return true;
  for (std::int32_t i = 0; i < M.FResourceList.Count(); ++i) {
    const TSite* site = M.FResourceList.GetItem(i);
    if (site != nullptr && site->ClassKind() == TSiteClass::OilPointResource &&
        site->Location.x == C && site->Location.y == R) {
      return true;
    }
  }
  return false;
}

// The first matching rule wins: sea, no controller, factory, oil, mine, then the plain background.
// Oil therefore hides mines in the same hex.
TColor ProductionColour(Session& S, const TGlobePictures& G, int C, int R) {
  const TMap& M = *S.map;
  if (M.SeaHex(C, R)) return GlobeTerrainColour(M, C, R, G.DoubleSize);
  const TMajorCountry* P = M.GetHexControlMajorCountry(C, R);
  if (P == nullptr) return kGlobeWhite;
  const int v = G.ConvoyCountry;
  const TMajorCountry* resourceMP =
      M.Countries() != nullptr ? M.Countries()->Major(static_cast<TMajorCountries>(G.ResourceMP)) : nullptr;
  TColor base = kGlobeWhite;
  if (v == kViewpointResource) {
    // For the resource viewpoint the background is white only on the side of ResourceMP; if that
    // power can't be found, all controlled land without a mark of its own is grey.
    base = resourceMP != nullptr && resourceMP->Side() == P->Side() ? kGlobeWhite : kGlobeGrey;
  } else if ((v >= 0 && v <= 3) || v == kViewpointActiveAxis) {
    // Viewpoints 0 to 3 and the active Axis grey out Allied land, while 4 to 8 and the active
    // Allied grey out Axis land. With kViewpointNone neither branch applies and the background
    // stays white.
    if (AlliedPower(*P)) base = kGlobeGrey;
  } else if ((v >= 4 && v <= 8) || v == kViewpointActiveAllied) {
    if (AxisPower(*P)) base = kGlobeGrey;
  }
  const TFactoryHex* factory = M.FFactoryList.Search(C, R);
  // Passing true lets the resource viewpoint show factories of every power, while its oil and
  // mines below must belong to ResourceMP itself.
  if (factory != nullptr && ViewpointCounts(v, *P, true)) {
    const std::int32_t production = M.FFactoryList.GetFactoryProductionCount(C, R);
    const int usable = factory->UsableCount;
    if (production > 0 && usable == 0) return kGlobeFactoryProducing;
    if (production > 0 && usable > 0) return kGlobeFactoryBoth;
    if (production == 0 && usable > 0) return kGlobeFactoryUsable;
    // A counted factory that neither produces nor is usable ends here, so oil or mines in its hex
    // are not shown. A factory the viewpoint does not count falls through to the oil and mine
    // test.
    return base;
  }
  const bool oil = OilHex(M, C, R);
  const bool mine = !oil && M.FPermResourceList.GetMines(C, R) > 0;
  if ((oil || mine) && ViewpointCounts(v, *P, P == resourceMP)) return oil ? kGlobeOil : kGlobeMine;
  return base;
}

TColor UnitsColour(Session& S, const TGlobePictures& G, int C, int R) {
  (void)G;
  if (S.map->SeaHex(C, R)) return kGlobeSeaUnits;
  if (!S.unitStacks || !S.unitStacks->UnitStackTable) return kGlobeWhite;
  const TMapStack* stack = S.unitStacks->UnitStackTable->GetItem(C, R);
  return stack != nullptr ? stack->StackColor(false) : kGlobeWhite;
}

// The border pixels of each hexside, from the hex's top-left pixel.
struct TBorderPixels {
  std::array<TPoint, 2> At;
  int Count;
};
// Indexed by hexside, starting at the left edge and going clockwise. Where Count is 1 the second
// point is only padding and is not drawn.
constexpr std::array<TBorderPixels, 6> kBorders2{{{{{{0, 0}, {0, 1}}}, 2},
                                                  {{{{0, 0}, {0, 0}}}, 1},
                                                  {{{{1, 0}, {0, 0}}}, 1},
                                                  {{{{1, 0}, {1, 1}}}, 2},
                                                  {{{{1, 1}, {0, 0}}}, 1},
                                                  {{{{0, 1}, {0, 0}}}, 1}}};
// All these pixels lie on the rim of the 4 by 4 square, so the middle four, (1, 1) to (2, 2),
// always keep the hex's own colour.
constexpr std::array<TBorderPixels, 6> kBorders4{{{{{{0, 1}, {0, 2}}}, 2},
                                                  {{{{0, 0}, {1, 0}}}, 2},
                                                  {{{{2, 0}, {3, 0}}}, 2},
                                                  {{{{3, 1}, {3, 2}}}, 2},
                                                  {{{{3, 3}, {2, 3}}}, 2},
                                                  {{{{1, 3}, {0, 3}}}, 2}}};

bool SameLandCountry(Session& S, const TGovernedArea* A, const TGovernedArea* B) {
  if (A == nullptr || B == nullptr) return false;
  if (A == B) return true;
  // Two subcountries, or a country and its parent, count as one land only when they also share a
  // home country.
  const bool related = (A->IsExactly(TCountryClass::SubCountry) && B->IsExactly(TCountryClass::SubCountry)) ||
                       A->Parent() == B || B->Parent() == A;
  if (related && A->HomeCountry() == B->HomeCountry()) return true;
  const CountryState* countries = S.map->Countries();
  if (countries == nullptr) return false;
  const TMajorCountry* vichy = countries->Major(TMajorCountries::mcVichyFrance);
  const TMajorCountry* france = countries->Major(TMajorCountries::mcFrance);
  const TScenarioType scenario = S.setup.scenario;
  // Vichy France and France merge, in either order, while Vichy is not a legal country, except in
  // the two scenarios named here.
  return vichy != nullptr && france != nullptr && !vichy->LegalCountry() &&
         scenario != TScenarioType::scBarbarossa && scenario != TScenarioType::scGuadalcanal &&
         ((A == vichy && B == france) || (A == france && B == vichy));
}

// Each hex draws only the half of a border that lies in its own square; the neighbour draws the
// other half when it is coloured itself. A change that adds or removes a border therefore needs
// both hexes coloured again.
void DrawBorders(Session& S, const TGlobePictures& G, TGlobePicture& BM, int C, int R) {
  const int P = G.PixelsPerHex;
  const TPoint at = GlobeHexToPixel(C, R, P);
  const auto& table = P == 2 ? kBorders2 : kBorders4;
  for (int side = 0; side < 6; ++side) {
    TSmallPoint across;
    if (!TMap::AdjacentHexLegal(C, R, static_cast<THexsideRange>(side), across)) continue;
    if (!GlobeBorderBetween(S, C, R, across.x, across.y)) continue;
    for (int i = 0; i < table[static_cast<std::size_t>(side)].Count; ++i) {
      const TPoint d = table[static_cast<std::size_t>(side)].At[static_cast<std::size_t>(i)];
      // At 4 pixels per hex the right half of column 359 in odd rows wraps round: 1438 + 2 = 1440
      // becomes x = 0, matching the spill painted by FillHex.
      BM.SetPixel((at.x + d.x) % kGlobePictureWidth, at.y + d.y, kGlobeBorder);
    }
  }
}

void FillHex(const TGlobePictures& G, TGlobePicture& BM, int C, int R, TColor Colour) {
  const int P = G.PixelsPerHex;
  const TPoint at = GlobeHexToPixel(C, R, P);
  BM.Fill(at.x, at.y, P, P, Colour);
  if ((R & 1) != 0 && C == kMapColumns - 1) BM.Fill(0, at.y, P / 2, P, Colour);
}

}  // namespace

bool GlobeBorderBetween(Session& S, int C, int R, int AC, int AR) {
  const TMap& M = *S.map;
  const bool seaA = M.SeaHex(C, R);
  const bool seaB = M.SeaHex(AC, AR);
  if (seaA != seaB) return false;
  // Only the low seven bits name the area, so 0x85 and 0x05 are the same one and get no border.
  // Land hexes pass this test too, before their countries are compared.
  if ((M.GetHexSeaArea(C, R) & 0x7F) == (M.GetHexSeaArea(AC, AR) & 0x7F)) return false;
  if (!seaA && SameLandCountry(S, M.GetHexCountry(C, R), M.GetHexCountry(AC, AR))) return false;
  return true;
}

TColor GlobeHexColour(Session& S, const TGlobePictures& G, int MapID, int C, int R) {
  const TMap& M = *S.map;
  switch (MapID) {
    case gmWeather:
      return M.WeatherColor(C, R);
    case gmTerrain:
      return GlobeTerrainColour(M, C, R, G.DoubleSize);
    case gmUnits:
      return UnitsColour(S, G, C, R);
    case gmControl:
      return M.SeaHex(C, R) ? GlobeTerrainColour(M, C, R, G.DoubleSize) : M.HexControlColor(C, R);
    default:
      return ProductionColour(S, G, C, R);
  }
}

void ChangeHexColor(Session& S, TGlobePictures& G, int MapID, int C, int R, TColor HexColor,
                    bool RedrawMap) {
  if (!TMap::LegalHex(C, R) || MapID < 0 || MapID >= kGlobeMapCount) return;
  TGlobePicture& BM = G.Maps[static_cast<std::size_t>(MapID)];
  // The fill must come before the borders, since it paints over the whole square, old borders
  // included.
  FillHex(G, BM, C, R, HexColor);
  DrawBorders(S, G, BM, C, R);
  // The loop runs over the live set, so an observer must not remove itself from Observers inside
  // GlobeHexChanged.
  for (TGlobePictureObserver* o : G.Observers) o->GlobeHexChanged(MapID, C, R, RedrawMap);
}

void ChangeTerrain(Session& S, TGlobePictures& G, int C, int R) {
  if (!S.map) return;
  for (const int id : {gmWeather, gmTerrain, gmUnits, gmControl, gmProduction}) {
    ChangeHexColor(S, G, id, C, R, GlobeHexColour(S, G, id, C, R), true);
  }
}

void RebuildTerrainMap(Session& S, TGlobePictures& G) {
  if (!S.map) return;
  const TWaitCursor wait(S);
  G.ProductionCountry = G.ConvoyCountry;
  // With the set empty, the ChangeHexColor calls below reach nobody, and each display gets a
  // single GlobeRebuilt instead. The set is put back whole afterwards, so an observer registered
  // in between would be lost.
  const std::set<TGlobePictureObserver*> observers = std::move(G.Observers);
  G.Observers.clear();
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) ChangeTerrain(S, G, c, r);
  }
  G.Observers = observers;
  for (TGlobePictureObserver* o : G.Observers) o->GlobeRebuilt();
}

void ChangeCountrySeaArea(Session& S, TGlobePictures& G, int C, int R) {
  // The neighbours are coloured too because their squares hold the other half of each shared
  // border.
  ChangeTerrain(S, G, C, R);
  for (int side = 0; side < 6; ++side) {
    TSmallPoint across;
    if (TMap::AdjacentHexLegal(C, R, static_cast<THexsideRange>(side), across)) {
      ChangeTerrain(S, G, across.x, across.y);
    }
  }
}

void ChangeCountries(Session& S, TGlobePictures& G, const std::set<int>& IDs) {
  if (!S.map) return;
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      if (!S.map->SeaHex(c, r) && IDs.contains(S.map->GetHexCountryID(c, r))) {
        // Inside a country a hex is coloured again for each of its neighbours as well, up to seven
        // times in all. The result is the same, since colours come from the map and not from
        // earlier pixels.
        ChangeCountrySeaArea(S, G, c, r);
      }
    }
  }
}

namespace {
// The pictures are looked up on every call, so a notice that comes before they are made, or after
// they are freed, does nothing.
void Recolour(Session& S, int MapID, int C, int R) {
  TGlobePictures* G = GlobePicturesOf(S);
  if (G == nullptr || !S.map || !TMap::LegalHex(C, R)) return;
  ChangeHexColor(S, *G, MapID, C, R, GlobeHexColour(S, *G, MapID, C, R), true);
}
}  // namespace

void GlobeUnitsMapHexColor(Session& S, int C, int R) { Recolour(S, gmUnits, C, R); }

// A change of control changes what the production picture shows too.
void GlobeControlMapHexColor(Session& S, int C, int R) {
  Recolour(S, gmControl, C, R);
  Recolour(S, gmProduction, C, R);
}

void GlobeWeatherMapHexColor(Session& S, int C, int R) { Recolour(S, gmWeather, C, R); }

// Uses the present ConvoyCountry and ResourceMP, so set them before calling. ProductionCountry is
// left alone; only RebuildTerrainMap records it.
void GlobeRefreshProductionMap(Session& S) {
  TGlobePictures* G = GlobePicturesOf(S);
  if (G == nullptr || !S.map) return;
  const std::set<TGlobePictureObserver*> observers = std::move(G->Observers);
  G->Observers.clear();
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      ChangeHexColor(S, *G, gmProduction, c, r, GlobeHexColour(S, *G, gmProduction, c, r), true);
    }
  }
  G->Observers = observers;
  for (TGlobePictureObserver* o : G->Observers) o->GlobeRebuilt();
}

void GlobeChangeDisplayedCountry(Session& S, int CountryID) {
  TGlobePictures* G = GlobePicturesOf(S);
  if (G == nullptr) return;
  ChangeCountries(S, *G, {CountryID});
  // The country's units may stand anywhere, and count now for another power.
  GlobeUnitsControllersChanged(S);
}

void GlobeUnitsControllersChanged(Session& S) {
  TGlobePictures* G = GlobePicturesOf(S);
  if (G == nullptr || !S.map || !S.countries || !S.unitStacks || !S.unitStacks->UnitStackTable) return;
  const TUnitStackTable& grid = *S.unitStacks->UnitStackTable;
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      const TMapStack* stack = grid.GetItem(c, r);
      // Sea hexes have one fixed colour in the units picture, whoever owns the units there, so
      // they are skipped.
      if (stack == nullptr || stack->SharedEmpty() || S.map->SeaHex(c, r)) continue;
      const TColor colour = stack->StackColor(false);
      const TPoint at = GlobeHexToPixel(c, r, G->PixelsPerHex);
      // Only a hex whose colour changed is painted (its inside pixel tells).
      if (G->Maps[gmUnits].Pixel(at.x + 1, at.y + 1) == colour) continue;
      ChangeHexColor(S, *G, gmUnits, c, r, colour, true);
    }
  }
}

void GlobeRedrawConvoyMap(Session& S, int MajorPower) {
  TGlobePictures* G = GlobePicturesOf(S);
  if (G == nullptr) return;
  // Works on a copy, so ConvoysChanged may add or remove observers without upsetting the loop. One
  // removed meanwhile is still called, so it must not be destroyed before the loop ends.
  const std::set<TGlobePictureObserver*> observers = G->Observers;
  for (TGlobePictureObserver* o : observers) o->ConvoysChanged(MajorPower);
}

}  // namespace veltrana
