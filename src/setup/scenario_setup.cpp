/*
 * Turns the stored set-up list of the major power now setting up into calls on the group builders.
 * ScenarioSetup finds the list by scenario and power and walks its stretch of the shared group
 * array in order. MakesGroup drops the records that belong to another run, and BuildGroup cuts a
 * record's texts and unit designators out of the shared tables and picks the builder. The session
 * carries the state between them: which China is setting up, and whether Japanese militia may come
 * from any country.
 */
#include "setup/scenario_setup.h"

#include <string>
#include <vector>

#include "countries/alignment_records.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "setup/scenario_setup_lists_data.h"
#include "game/setup_groups.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Without a game the answer is false, so the ordinary groups are made.
bool PartisansSubPhase(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Phase() == TPhase::pSetup && game->FSetupSubPhase == 2;
}

// Whether this run of the set-up makes the group.
bool MakesGroup(const Session& session, const TSetupListGroup& group) {
  // With the rule off this stays false even in sub-phase 2, so partisan groups are never made and
  // the others are. Groups of no special branch are made in both of China's runs.
  const bool partisansOnly = OptionOn(TOptionalRule::Partisans) && PartisansSubPhase(session);
  switch (group.Branch) {
    case TSetupListBranch::sbrPartisan:
      return partisansOnly;
    case TSetupListBranch::sbrNationalist:
      return !partisansOnly && !session.setup.SettingUpCommunistChina;
    case TSetupListBranch::sbrCommunist:
      return !partisansOnly && session.setup.SettingUpCommunistChina;
    default:
      return !partisansOnly;
  }
}

// The country lists name two places the world knows otherwise: Free France
// is the country France (the lists exclude Vichy France beside it), and
// Gibraltar is a port, which admits the group as its city.
void BuildCountryGroup(Session& session, std::vector<std::string> Names,
                       const std::vector<std::string>& Units) {
  std::string city;
  const TCountryTable& all = Countries().AllCountries;
  std::vector<std::string> countries;
  for (std::string& name : Names) {
    if (name == "Free France") name = "France";
    const bool excluded = name.starts_with("NOT ");
    std::int32_t column = 0, row = 0;
    // Only the first name that is no country but is a city somewhere on the map becomes the city.
    // A second one stays among the countries, where AddCountryCitySetupGroup fails to find it and
    // makes no group.
    if (!excluded && city.empty() && all.FindData(name) == nullptr && session.map != nullptr &&
        session.map->FindCityInCountry(name, kNoCountryID, column, row, false)) {
      city = name;
      continue;
    }
    countries.push_back(name);
  }
  // A single empty name stands for "no countries", the form AddCitySetupGroup passes too.
  if (countries.empty()) countries.emplace_back();
  AddCountryCitySetupGroup(session, countries, city, "", Units);
}

void BuildGroup(Session& session, const TSetupListGroup& group) {
  // The record stores a start and a count: TextFirst 10 with TextCount 2 copies entries 10 and 11.
  const std::vector<std::string> texts(kSetupListTexts + group.TextFirst,
                                       kSetupListTexts + group.TextFirst + group.TextCount);
  const std::vector<std::string> units(
      kSetupListDesignators + group.DesignatorFirst,
      kSetupListDesignators + group.DesignatorFirst + group.DesignatorCount);
  // A text the record lacks reads as empty, so a city group with one text is looked up in any
  // country.
  const auto text = [&texts](std::size_t i) { return i < texts.size() ? texts[i] : std::string(); };
  switch (group.Builder) {
    case TSetupListBuilder::sbCountries:
      return BuildCountryGroup(session, texts, units);
    case TSetupListBuilder::sbCity:
      return AddCitySetupGroup(session, text(0), text(1), units);
    case TSetupListBuilder::sbPorts:
      return AddPortsSetupGroup(session, text(0), units);
    case TSetupListBuilder::sbProduction:
      return AddProductionSetupGroup(session, group.Turn, group.Year, group.FaceDown, units);
    case TSetupListBuilder::sbConstructionPool:
      return AddConstructionPoolGroup(session, units);
    case TSetupListBuilder::sbRepairPool:
      return AddRepairPoolGroup(session, units);
    case TSetupListBuilder::sbTransferPool:
      return AddTransferPoolGroup(session, units);
    case TSetupListBuilder::sbKind:
      return AddLocationSetupGroup(session, static_cast<TSetupLocationType>(group.Kind), units);
  }
}

}  // namespace

void ScenarioSetup(Session& session) {
  const TMajorCountry* power = SetupCountryNow(session);
  if (power == nullptr) return;
  const TSetupList* list = FindSetupList(session.setup.scenario, power->Value);
  if (list == nullptr) return;
  if (list->JapaneseMilitiaAnyCountry) session.setup.JapaneseMilitiaAnyCountry = true;
  // The tray is built on the Commonwealth's computer alone: the record that
  // follows the units' own records marks them added on every computer.
  if (list->PolishUnits) AddPolishUnitsToForcePool(session);
  for (int i = 0; i < list->GroupCount; ++i) {
    const TSetupListGroup& group = kSetupListGroups[list->GroupFirst + i];
    if (!MakesGroup(session, group)) continue;
    // The units are parsed inside BuildGroup, so the flag must change before the call and be back
    // on for the groups that follow.
    if (group.MilitiaFromFormosaOnly) session.setup.JapaneseMilitiaAnyCountry = false;
    BuildGroup(session, group);
    if (group.MilitiaFromFormosaOnly) session.setup.JapaneseMilitiaAnyCountry = true;
  }
}

}  // namespace veltrana
