#pragma once
// The weather of the game: the weather of each of the six zones, the roll
// in force, the modifier the next roll takes and how far the impulse number
// moves at the end of each impulse. One per session; it changes only through
// the weather record (91), whose effect looks the roll up in the weather
// table of the current turn.
//
// The object is itself the zones' weather, an array by TWeatherZones, so the
// map's queries read it as a plain array.

#include <array>
#include <cstdint>

#include "tables/game_date.h"
#include "world/weather_types.h"

namespace veltrana {

class TWeather : public std::array<TWeatherTypes, kWeatherZoneCount> {
 public:
  TWeather() : std::array<TWeatherTypes, kWeatherZoneCount>{} {}

  // The zones' weather (FCurrent).
  const std::array<TWeatherTypes, kWeatherZoneCount>& Current() const { return *this; }
  std::array<TWeatherTypes, kWeatherZoneCount>& Current() { return *this; }

  // 1 to 4: added to the impulse number at the end of each impulse.
  std::uint8_t FImpulseAdvance = 1;
  // The roll in force, 1 to 12; 0 before the first roll.
  std::uint8_t FRoll = 0;
  // 0 to 3: added to the next weather die.
  std::uint8_t FModifier = 0;
};

inline constexpr int kWeatherRolls = 12;
inline constexpr std::uint8_t kMaxWeatherModifier = 3;

// One entry of the weather table: the impulse advance, the modifier for the
// next roll and the weather of the six zones, in the order the weather
// record carries the table's eight bytes.
struct TWeatherTableEntry {
  std::uint8_t ImpulseAdvance = 1;
  std::uint8_t Modifier = 0;
  std::array<TWeatherTypes, kWeatherZoneCount> Zones{};
};

// The entry of a turn and a roll (1 to 12; outside that, the nearest row).
const TWeatherTableEntry& WeatherTableEntry(TTurn Turn, int Roll);

// The names shown for the weather types ("Fine" .. "Blizzard") and for the
// zones ("Arctic" .. "S. Temperate").
const char* WeatherName(TWeatherTypes Weather);
const char* WeatherZoneName(TWeatherZones Zone);

}  // namespace veltrana
