#pragma once
// What the main window's view commands show on every map window: rail lines
// and roads, texts, weather zones, units and their picture size, weather,
// control, moves and the zoom level.

#include <cstdint>

namespace veltrana {

enum class TUnitResolution : std::uint8_t { urLow, urMedium, urHigh };

struct TViewSettings {
  bool ShowRail = true;
  bool ShowText = true;
  bool ShowWeatherZones = false;
  bool ShowUnits = true;
  TUnitResolution UnitResolution = TUnitResolution::urHigh;
  bool ShowWeather = false;
  bool ShowControl = false;
  bool ShowMoves = false;
  // 0 to 7.
  int ZoomLevel = 4;
  friend bool operator==(const TViewSettings&, const TViewSettings&) = default;
};

}  // namespace veltrana
