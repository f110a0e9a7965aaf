#pragma once
// The weather of the map: six zones, each with one weather at a time.

#include <cstdint>

namespace veltrana {

enum class TWeatherTypes : std::uint8_t { wFine, wRain, wStorm, wSnow, wBlizzard };

enum class TWeatherZones : std::uint8_t {
  wzArctic,
  wzNTemperate,
  wzMediterranean,
  wzNMonsoon,
  wzSMonsoon,
  wzSTemperate,
};

inline constexpr int kWeatherZoneCount = 6;

}  // namespace veltrana
