#pragma once
// Where the units of one set-up group may be placed, and the caption under
// which the tray shows the group.

#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "tables/game_date.h"

namespace veltrana {

class Session;

enum class TSetupLocationType : std::uint8_t {
  lAny,
  lAnyControlledNotEnemyZOC,
  lAligned,
  lEurope,
  lEuropeAsia,
  lEuropeNoMed,
  lEuropeMed,
  lEuropeUSAEastCoast,
  lPacific,
  lAmerica,
  lPacificAmerica,
  lPacificAsia,
  lPacificUSA,
  lPacificUSAChina,
  lPacificUSAWestCoast,
  lAfrica,
  lUSAEuropePacific,
  lUSAWestCoast,
  lUSAEastCoast,
  lCountryCity,
  lPorts,
  lConstructionPool,
  lRepairPool,
  lProduction,
  lReplacement,
  lPartisan,
  lCommunist,
  lSpecificHex,
  lWarlordHex,
  lTransferPool,
  lEuropeNotRumania,
  lFascistTide,
};

inline constexpr int kSetupLocationTypeCount = 32;

// One country of a country list: Named when the list named it (not only
// admitted as a dependent), Allowed when units may set up there.
struct TSetupCountryInfo {
  TCountryID Country = 0;
  bool Named = false;
  bool Allowed = false;
  friend bool operator==(const TSetupCountryInfo&, const TSetupCountryInfo&) = default;
};

// A location is copied by value into its stack and the location table. Each
// kind reads only its own fields.
struct TSetupLocation {
  TSetupLocationType LType = TSetupLocationType::lAny;
  // lCountryCity and lAligned: the first CountryCount entries are the list.
  // A city-only location keeps the country of the city's hex in entry 0
  // while CountryCount stays 0.
  std::uint8_t CountryCount = 0;
  std::vector<TSetupCountryInfo> CountryInfo;
  std::string CityName;
  TCountryID CityCountry = kNoCountryID;
  // lPorts.
  std::uint8_t SeaAreaID = 0;
  // lProduction.
  TTurn Turn = TTurn::tJanFeb;
  bool FaceDown = false;
  std::uint16_t ArrivalYear = 0;
  // lSpecificHex and lWarlordHex.
  std::int32_t SpecificColumn = 0;
  std::int32_t SpecificRow = 0;
};

// The caption of Loc in the tray; empty for a group that is never shown. For
// lCountryCity it also drops from Loc's list every entry that is not allowed.
std::string SetupLocationText(Session& session, TSetupLocation& Loc);

}  // namespace veltrana
