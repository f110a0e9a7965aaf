#pragma once
// What one map control is asked to show: its own display switches, the view
// settings of the main window that every map window reads, and the markers
// that the rules put on hexes.

#include <cstdint>
#include <optional>
#include <vector>

#include "countries/unit_colors.h"
#include "platform/view_settings.h"
#include "tables/small_point.h"

namespace veltrana {

struct TMapDisplay {
  // The control's switches.
  bool ShowRailLines = true;
  bool ShowText = true;
  bool ShowWeather = false;
  bool ShowWeatherZone = false;
  bool ShowHexControl = false;
  bool ShowUnits = true;
  TColor IllegalHexColor = 0;
  // The main window's view settings: the zoom level 0..7 and the weather
  // switch, which governs the weather pictures in every map window.
  int ZoomLevel = 4;
  bool WeatherSwitch = false;
  // Of the screen the labels' font sizes are reckoned for.
  int PixelsPerInch = 96;
  // How much of a counter the map shows.
  TUnitResolution UnitResolution = TUnitResolution::urHigh;
};

// A land combat as the markers show it.
struct TLandCombatMark {
  TSmallPoint Hex{};
  // Bit i: the combat is fought across hexside i.
  std::uint8_t Hexsides = 0;
  bool Invasion = false;
  bool Paradropping = false;  // a unit of the combat is paradropping
  bool Invading = false;      // a unit is invading and not paradropping
  bool HQA = false;
  // Where the defending headquarters stands (its pick-up hex while it moves).
  std::optional<TSmallPoint> HQD;
};

// The hexes the rules mark. Their owners fill them; an empty list marks none.
struct TMapMarkers {
  TSmallPoint CombatHex{-1, -1};
  std::vector<TSmallPoint> Overstacked;
  // In the reorganisation phase every overstacked map stack is marked.
  bool MarkOverstackedStacks = false;
  // The hex whose fort hexsides are being chosen, shown in that window's map.
  std::optional<TSmallPoint> FortHex;
  std::vector<TLandCombatMark> LandCombats;
  std::vector<TSmallPoint> NotionalHexes;
};

}  // namespace veltrana
