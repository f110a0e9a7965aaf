/*
 * Describes each scenario by one constant row, found by using its TScenarioType value as an index
 * into ScenarioTable().
 */
#pragma once
// The fixed data of the eleven scenarios.

#include <array>
#include <cstdint>
#include <string_view>

#include "countries/country_types.h"
#include "tables/game_date.h"

namespace veltrana {

// The order is the row order: scBarbarossa is 0 and scGlobalWar 10, so moving a name without its
// row pairs scenarios with the wrong data.
enum class TScenarioType : std::uint8_t {
  scBarbarossa,
  scGuadalcanal,
  scFascistTide,
  scDayOfInfamy,
  scMissedTheBus,
  scLebensraum,
  scWakingGiant,
  scBruteForce,
  scDarkness,
  scDeclineAndFall,
  scGlobalWar,
};

inline constexpr int kScenarioCount = 11;

// iNone is 2, the middle value, so a zeroed field means iAxis2 and not the absence of a bonus.
enum class TInitiativeBonus : std::uint8_t { iAxis2, iAxis1, iNone, iAllied1, iAllied2 };

// The side that has the initiative (sdAxis or sdAllied).
using TInitiativeSides = TSides;

struct TScenarioData {
  // A view that does not own its characters: the text must outlive every copy of the row.
  std::string_view Name;
  std::uint8_t MaxPlayers;
  std::uint8_t Maps;
  TMajorCountrySet StartingLegalMajorCountries;
  std::uint8_t TotalCountries;
  std::uint8_t PartisanSetupCountries;
  TInitiativeSides Initiative;
  TInitiativeBonus InitiativeBonus;
  TSides StartingSide;
  std::array<std::uint8_t, 9> Intelligence;
  std::uint8_t WeatherMod;
  std::uint8_t WeatherRoll;
  std::uint16_t StartYear;
  TTurn StartTurn;
  std::uint16_t EndYear;
  TTurn EndTurn;
  std::array<std::uint8_t, 9> RegSetupOrder;
  std::array<std::uint8_t, 9> PBEMSetupOrder;
  std::array<std::uint8_t, 3> PartisanSetupOrder;
  std::array<std::uint8_t, 9> Reserves;
  std::array<std::uint8_t, 9> Objectives;
};

// The eleven rows in TScenarioType order.
const std::array<TScenarioData, kScenarioCount>& ScenarioTable();

}  // namespace veltrana
