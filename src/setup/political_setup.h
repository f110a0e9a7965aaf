#pragma once
// The political set-up of a new game: after the map, the countries and the
// units are loaded, the scenario's start is made on every computer alike,
// directly (no question, no record sent, no digression): initiative and
// intelligence, forts, trade agreements and neutrality pacts, the starting
// relations (starting_relations.h), the legal countries (legal_countries.h),
// hex control, the units' starting pools and factories (starting_units.h),
// ships that changed hands, gearing, convoy and hex use, the political
// state and the lend-lease aircraft.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TNewGameWatcher;

// What the set-up's steps share while it runs.
struct TPoliticalSetup {
  explicit TPoliticalSetup(Session& s) : session(s) { HexControlTransfer.fill(kNoCountryID); }
  Session& session;
  // Per country id, the country that takes its hexes over at the start;
  // 255 for none.
  std::array<TCountryID, 256> HexControlTransfer{};
  // The countries whose parent or hex control the starting relations
  // changed.
  TCountrySet ChangedCountries;
};

// The whole political set-up; the watcher hears each step's name before
// it runs. Whatever way it ends, the direct-change flag is cleared and the
// sending of records put back; a failure passes on.
void PoliticalSetup(Session& session, TNewGameWatcher* watcher = nullptr);

// The names of the set-up's steps, in order.
const std::array<std::string_view, 17>& PoliticalSetupSteps();

// The set-up's error messages, shown in the error box.
namespace political_setup_ids {
inline constexpr std::string_view kCountryNotFound = "setup.country_not_found";
inline constexpr std::string_view kIllegalRelation = "setup.illegal_relation";
inline constexpr std::string_view kUnknownScenario = "setup.unknown_scenario";
inline constexpr std::string_view kUnableToTransfer = "setup.unable_to_transfer";
}  // namespace political_setup_ids

// "Country not found: %s." for a name the country table lacks; the
// country otherwise.
TGovernedArea* FindStartingCountry(Session& session, std::string_view Name);

// The steps of the set-up that other files hold.
void SetStartingHexControl(TPoliticalSetup& Setup);
// When China takes part, the cities Communist China starts with become the
// game's list of them (2, or 7 with AddChineseCities); false otherwise.
bool ListCommunistChineseCities(Session& session);
void PlaceStartingUnits(Session& session);
void RemoveStartingFactories(Session& session);
void TransferStartingShips(Session& session);

}  // namespace veltrana
