#pragma once
// The view of a detailed map window as a screen layout or a map view keeps
// it: the hex in its middle, its zoom level, the size of its unit pictures
// and its seven display switches.

#include <cstdint>

#include "platform/view_settings.h"
#include "tables/small_point.h"

namespace veltrana {

// A detailed map window's zoom level, 0 to 7.
using TZoomRange = std::uint8_t;

struct TMapSettings {
  TSmallPoint MSCenterHex{0, 0};
  TZoomRange MSZoom = 0;
  TUnitResolution MSResolution = TUnitResolution::urLow;
  bool MSHexControl = false;
  bool MSText = false;
  bool MSUnits = false;
  bool MSMoves = false;
  bool MSRailLines = false;
  bool MSWeather = false;
  bool MSWeatherZones = false;
  friend bool operator==(const TMapSettings&, const TMapSettings&) = default;
};

}  // namespace veltrana
