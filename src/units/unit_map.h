#pragma once
// What the unit rules ask of the world map: terrain and weather of a hex, its
// hexsides, forts, surprise, air distances and the factories of a hex. The
// session's world map (TMap) answers them.

#include <cstdint>
#include <string>

#include "tables/small_point.h"
#include "world/factory_list.h"
#include "world/hex_grid.h"
#include "world/map_queries.h"
#include "world/map_types.h"
#include "world/weather_types.h"

namespace veltrana {

class TUnit;

class TUnitMapQueries : public TMapQueries {
 public:
  // The terrain as the weather shows it (a frozen lake reads as clear, a
  // frozen swamp as forest).
  virtual TTerrainTypes GetWeatherTerrain(TSmallPoint Hex) const = 0;
  virtual TWeatherTypes GetHexWeather(TSmallPoint Hex) const = 0;
  virtual THexsideTerrainSet GetWeatherHexsideTerrainSet(TSmallPoint Hex,
                                                         THexsideRange Hexside) const = 0;
  virtual bool GetWeatherIcedIn(TSmallPoint Hex) const = 0;
  // A fort on the hexside between the attacker's and the defender's hex
  // that belongs to the defender.
  virtual bool GetFortHexside(TSmallPoint AHex, TSmallPoint DHex) const = 0;
  // The units in the hex count as surprised by SUnit in this phase.
  virtual bool SurprisedHex(TSmallPoint Hex, const TUnit* SUnit) const = 0;
  // The air distance for the country's aircraft; Limit + 1 when the target
  // lies beyond Limit.
  virtual std::uint16_t AirDistance(TSmallPoint From, TSmallPoint To, std::uint16_t Limit,
                                    std::uint8_t Country) const = 0;
  // The colour of the factory numbered Index at the hex.
  virtual TSingleFactoryTypes GetFactorySingleType(TSmallPoint Hex, std::int32_t Index) const = 0;
  // How many aircraft may stand in the hex, before the bonus of its stack.
  virtual std::uint8_t AirStackingLimits(TSmallPoint Hex) const = 0;
  // The city of the country with that name; kNoHex when none.
  virtual TSmallPoint FindCityInCountry(const std::string& Name, std::uint8_t Country) const = 0;
};

// The session's world map. A rule that reads the map before one is loaded
// is a fault of its caller: std::logic_error.
const TUnitMapQueries& UnitMap();

}  // namespace veltrana
