#pragma once
// The five pictures of the whole world that the global map shows: terrain,
// weather, control, units and production, 1440 x 780 pixels of 24 bits
// (red, green, blue) each. A hex is a square of PixelsPerHex pixels; odd
// rows are shifted half a hex east and their column 359 spills over the
// right edge, the spill repeated at x = 0. The pictures follow every change
// of a hex whether or not a window shows them; the displays that show one
// hear of each hex changed (TGlobePictureObserver). View state only: never
// saved, hashed or sent.

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "countries/unit_colors.h"
#include "world/hex_area_geometry.h"
#include "world/map_types.h"

namespace veltrana {

class Session;
class TMap;

inline constexpr int kGlobePictureWidth = 1440;
inline constexpr int kGlobePictureHeight = 780;
inline constexpr int kGlobeMapCount = 5;

// Which picture: CurrentMapID.
enum TGlobeMapID : std::uint8_t { gmTerrain, gmWeather, gmControl, gmUnits, gmProduction };

// The convoy viewpoints: 0..8 a major power (TMajorCountries order).
inline constexpr int kViewpointActiveAxis = 9;
inline constexpr int kViewpointActiveAllied = 10;
inline constexpr int kViewpointResource = 11;
inline constexpr int kViewpointNone = 12;

// The colours the pictures use, as TColor ($00BBGGRR).
inline constexpr TColor kGlobeWhite = 0xFFFFFF;
inline constexpr TColor kGlobeGrey = 0xC0C0C0;
inline constexpr TColor kGlobeSeaUnits = 0x484848;
inline constexpr TColor kGlobeBorder = 0x000000;
inline constexpr TColor kGlobeFactoryProducing = 0x00FF00;
inline constexpr TColor kGlobeFactoryBoth = 0x009FE6;
inline constexpr TColor kGlobeFactoryUsable = 0x005ED5;
inline constexpr TColor kGlobeOil = 0xFF00FF;
inline constexpr TColor kGlobeMine = 0xA779CC;

struct TGlobePicture {
  TGlobePicture() : Pixels(static_cast<std::size_t>(kGlobePictureWidth) * kGlobePictureHeight * 3, 0) {}
  // Rows of 1440 pixels, three bytes each: red, green, blue.
  std::vector<std::uint8_t> Pixels;
  static constexpr int BytesPerLine = kGlobePictureWidth * 3;
  TColor Pixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor Colour);
  // Fills the rectangle, cut to the picture.
  void Fill(int X, int Y, int Width, int Height, TColor Colour);
  friend bool operator==(const TGlobePicture&, const TGlobePicture&) = default;
};

// A display that shows one of the pictures hears of each hex changed there.
class TGlobePictureObserver {
 public:
  virtual ~TGlobePictureObserver() = default;
  virtual void GlobeHexChanged(int MapID, int Column, int Row, bool RedrawMap) = 0;
  // The pictures were coloured anew whole.
  virtual void GlobeRebuilt() = 0;
  // A convoy of the major power changed.
  virtual void ConvoysChanged(int /*MajorPower*/) {}
};

struct TGlobePictures {
  std::array<TGlobePicture, kGlobeMapCount> Maps;
  // The global map window's size: 4 pixels per hex (double size, objectives
  // marked on the terrain picture) or 2.
  int PixelsPerHex = 4;
  bool DoubleSize = true;
  // The viewpoint the production picture is coloured for, and the major
  // power of the resource viewpoint (11).
  int ConvoyCountry = kViewpointNone;
  int ResourceMP = 0;
  // ProductionCountry: the viewpoint of the last rebuild.
  int ProductionCountry = kViewpointNone;
  std::set<TGlobePictureObserver*> Observers;
};

// The pictures of this computer; null until the global map is made.
TGlobePictures* GlobePicturesOf(Session& S);
// Makes them (coloured whole) unless they exist; frees them.
TGlobePictures& CreateGlobePictures(Session& S);
void FreeGlobePictures(Session& S);

// The top-left pixel of hex (C, R) at P pixels per hex.
inline TPoint GlobeHexToPixel(int C, int R, int P) {
  return {C * P + ((R & 1) != 0 ? P / 2 : 0), R * P};
}

// What each picture shows of a hex.
TColor GlobeTerrainColour(const TMap& M, int C, int R, bool DoubleSize);
TColor GlobeHexColour(Session& S, const TGlobePictures& G, int MapID, int C, int R);
// A border is drawn between the hex and its neighbour across the hexside.
bool GlobeBorderBetween(Session& S, int C, int R, int AC, int AR);

// ChangeHexColor: colours hex (C, R) of one picture with its borders; the
// observers hear of it.
void ChangeHexColor(Session& S, TGlobePictures& G, int MapID, int C, int R, TColor HexColor,
                    bool RedrawMap);
// ChangeTerrain: the hex anew in all five pictures.
void ChangeTerrain(Session& S, TGlobePictures& G, int C, int R);
// RebuildTerrainMap: every hex anew.
void RebuildTerrainMap(Session& S, TGlobePictures& G);
// ChangeCountrySeaArea: the hex and its six neighbours anew; ChangeCountries
// every land hex of those countries.
void ChangeCountrySeaArea(Session& S, TGlobePictures& G, int C, int R);
void ChangeCountries(Session& S, TGlobePictures& G, const std::set<int>& IDs);

// The rules' notices, when the pictures exist (the views pass them on).
void GlobeUnitsMapHexColor(Session& S, int C, int R);
// The units of some major powers changed hands: every land hex with units
// whose colour changed is coloured anew.
void GlobeUnitsControllersChanged(Session& S);
void GlobeControlMapHexColor(Session& S, int C, int R);
void GlobeWeatherMapHexColor(Session& S, int C, int R);
// The production picture coloured anew whole (its displays hear of it as of
// a rebuild).
void GlobeRefreshProductionMap(Session& S);
void GlobeChangeDisplayedCountry(Session& S, int CountryID);
void GlobeRedrawConvoyMap(Session& S, int MajorPower);

}  // namespace veltrana
