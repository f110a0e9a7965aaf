#pragma once
// Which countries a conquest step takes, by whom, whether completely, and
// who controls each country's hexes afterwards: found from the whole map
// (who holds the cities, ports, factories and capitals, whose garrison
// stands where) and the countries' own state.

#include <array>
#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

class Session;

// A major power's value, or none.
inline constexpr std::uint8_t kNoMajorPower = 9;

// The counts of one country over the map, each per major power too.
struct TConquestTally {
  std::uint16_t CityPorts = 0;
  std::uint16_t EnemyCityPorts = 0;
  std::array<std::uint16_t, kMajorCountryCount> CityPortsByMP{};
  std::uint16_t Points = 0;
  std::uint16_t EnemyPoints = 0;
  std::array<std::uint16_t, kMajorCountryCount> PointsByMP{};
  std::array<std::uint16_t, kMajorCountryCount> GarrisonByMP{};
  std::uint16_t Hexes = 0;
  std::uint16_t EnemyHexes = 0;
  std::array<std::uint16_t, kMajorCountryCount> HexesByMP{};
};

struct TConquestFindings {
  // Per country id: the conquering major power and the major power that will
  // control the country's hexes (kNoMajorPower for none).
  std::array<std::uint8_t, 256> ConquerorOf{};
  std::array<std::uint8_t, 256> NewControllerOf{};
  // The countries whose conquest is complete.
  TCountrySet ConqueredSet;
  // The major powers completely conquered, by value.
  std::uint16_t CompletelyConqueredMPs = 0;
  std::array<TConquestTally, 256> Tallies{};
};

// Looks at the whole map. Changes no hex, but marks complete conquests of
// major powers and reconquests of liberated countries, and makes the
// minor countries aligned with a reconquered country neutral (their units
// to the force pool, with the news shown).
void CalculateConquered(Session& session, TConquestFindings& Findings);

}  // namespace veltrana
