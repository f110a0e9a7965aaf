#pragma once
// What the unit rules ask of the world map: terrain and weather of a hex, its
// hexsides, forts, surprise, air distances and the factories of a hex. The
// world map answers once a game's map is loaded (TUnitTable::Map). Until
// then the neutral answers below stand: clear land in fine weather, with no
// hexside features, no fort, no surprise, no factory.

#include <cstdint>
#include <string>

#include "tables/small_point.h"
#include "world/hexside.h"
#include "world/map_queries.h"
#include "world/terrain_types.h"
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
  // The colour of the factory numbered Index at the hex: 1 red, 2 blue,
  // 3 green, 0 none.
  virtual std::uint8_t GetFactorySingleType(TSmallPoint Hex, std::int32_t Index) const = 0;
  // The city of the country with that name; kNoHex when none.
  virtual TSmallPoint FindCityInCountry(const std::string& Name, std::uint8_t Country) const = 0;
};

// The neutral map that stands while no world map is loaded.
class TNeutralUnitMap : public TUnitMapQueries {
 public:
  TGovernedArea* GetHexCountry(TSmallPoint) const override { return nullptr; }
  TGovernedArea* GetHexHomeCountry(TSmallPoint) const override { return nullptr; }
  std::uint8_t GetHexCountryID(TSmallPoint) const override { return 255; }
  TMajorCountry* GetHexControlMajorPower(TSmallPoint) const override { return nullptr; }
  std::string GetCityPortNameProper(TSmallPoint) const override { return {}; }
  TMajorCountry* LocalMajorPower() const override { return nullptr; }
  TTerrainTypes GetWeatherTerrain(TSmallPoint) const override { return TTerrainTypes::teClear; }
  TWeatherTypes GetHexWeather(TSmallPoint) const override { return TWeatherTypes::wFine; }
  THexsideTerrainSet GetWeatherHexsideTerrainSet(TSmallPoint, THexsideRange) const override {
    return 0;
  }
  bool GetWeatherIcedIn(TSmallPoint) const override { return false; }
  bool GetFortHexside(TSmallPoint, TSmallPoint) const override { return false; }
  bool SurprisedHex(TSmallPoint, const TUnit*) const override { return false; }
  std::uint16_t AirDistance(TSmallPoint From, TSmallPoint To, std::uint16_t Limit,
                            std::uint8_t) const override {
    const std::uint16_t d = HexDistance(From, To);
    return d <= Limit ? d : static_cast<std::uint16_t>(Limit + 1);
  }
  std::uint8_t GetFactorySingleType(TSmallPoint, std::int32_t) const override { return 0; }
  TSmallPoint FindCityInCountry(const std::string&, std::uint8_t) const override { return kNoHex; }
};

// The session's world map for the unit rules, or the neutral map.
const TUnitMapQueries& UnitMap();

}  // namespace veltrana
