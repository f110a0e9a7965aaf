#pragma once
// A computer with the shipped world and units, a game in its set-up phase
// of a scenario, and the units in their starting pools until the political
// set-up places them: available units (year not after the start, built) in
// the force pool, the others in the future force pool; land units with a
// reserve kind in the reserve pool, but reserves where the scenario gives
// the power its reserves. Each major power holds its own sub-countries'
// units, and the ships that change hands when the scenario starts have
// changed hands.

#include <gtest/gtest.h>

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/scenario_data.h"
#include "game/setup_groups.h"
#include "support/session_fixture.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/unit_data_files.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map_loader.h"
#include "support/test_paths.h"

namespace veltrana::testing {

inline void PlaceStartingPools(Session& s) {
  const std::uint16_t start = s.setup.currentScenario.StartYear;
  TUnitTable& units = *s.gameUnits;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    TUnit* u = units.GetItem(i);
    if (u == nullptr) continue;
    TUnitPlacement place = u->Year() <= start && !u->NotBuilt() ? TUnitPlacement::upForcePool
                                                                : TUnitPlacement::upFutureForcePool;
    const auto* land = dynamic_cast<const TLandUnit*>(u);
    if (land != nullptr && land->Reserve() != TLandReserve::lrNone) {
      const TMajorCountry* power = u->ControllingMajorPower();
      const bool reserves =
          power != nullptr &&
          s.setup.currentScenario.Reserves[static_cast<std::size_t>(power->Value)] != 0;
      place = land->Reserve() == TLandReserve::lrReserve && reserves ? TUnitPlacement::upForcePool
                                                                     : TUnitPlacement::upReserve;
    }
    u->MoveIntoPool(place, TTurn::tJanFeb);
  }
}

inline void HoldOwnSubCountries(Session& s) {
  const TCountryTable& all = s.countries->AllCountries;
  for (int i = 0; i < all.Count(); ++i) {
    TGovernedArea* area = all.GetItem(i);
    if (area == nullptr || !area->IsExactly(TCountryClass::SubCountry)) continue;
    if (TMajorCountry* major = area->Parent() ? area->Parent()->AsMajorCountry() : nullptr) {
      major->SetRelations(area->ID, TRelations::crForcePool);
    }
  }
}

// The Italian ships Germany's list names, which change hands when Decline
// and Fall starts.
inline void TransferItaliansOfDeclineAndFall(Session& s) {
  if (s.setup.scenario != TScenarioType::scDeclineAndFall) return;
  TCountryTable& all = s.countries->AllCountries;
  const TGovernedArea* germany = s.countries->Major(TMajorCountries::mcGermany);
  TSubCountry* italy = all.FindData("Italy")->AsSubCountry();
  for (const char* name : {"Impero", "Taranto", "Conte di Cavour"}) {
    if (TUnit* ship = italy->CUnits().FindNamedUnit(name)) ship->SetCountry(germany->ID);
  }
}

// The French ships that change hands when a scenario starts: the Béarn to
// the United States from Missed the Bus on; the fleet Vichy France takes
// over in Missed the Bus and the three scenarios after it; the ships Germany
// and Italy hold in the last two. France's lists may not name them.
inline void TransferFrenchShips(Session& s) {
  using enum TScenarioType;
  using MC = TMajorCountries;
  const TScenarioType sc = s.setup.scenario;
  TSubCountry* france = s.countries->Major(MC::mcFrance);
  const auto give = [&](std::initializer_list<const char*> names, MC to) {
    TMajorCountry* power = s.countries->Major(to);
    power->SetRelations(power->ID, TRelations::crForcePool);
    for (const char* name : names) {
      if (TUnit* ship = france->CUnits().FindNamedUnit(name)) ship->SetCountry(power->ID);
    }
  };
  const bool vichy =
      sc == scMissedTheBus || sc == scLebensraum || sc == scWakingGiant || sc == scBruteForce;
  if (vichy || sc == scDarkness || sc == scDeclineAndFall) give({"Béarn"}, MC::mcUnitedStates);
  if (vichy) {
    give({"Strasbourg", "Algérie", "Marseillaise", "Gloire", "Gascogne", "Provence", "Dunkerque",
          "Richelieu", "Jean Bart", "Colbert", "Dupleix", "Foch", "Suffren", "Duquesne", "Tourville",
          "La Galissonnière", "Jean de Vienne", "Georges Leygues", "Montcalm", "Émile Bertin",
          "Primauguet"},
         MC::mcVichyFrance);
  }
  if (sc == scDarkness) {
    give({"Gascogne", "Dupleix"}, MC::mcGermany);
    give({"Strasbourg", "La Galissonnière", "Jean de Vienne"}, MC::mcItaly);
  }
  if (sc == scDeclineAndFall) give({"Gascogne", "La Galissonnière", "Jean de Vienne"}, MC::mcGermany);
}

// False (with a failure) when the world or the units do not load.
inline bool LoadShippedScenario(Computer& computer, TScenarioType scenario) {
  Session& s = computer.session;
  const std::string folder = std::string(VELTRANA_DATA) + "/..";
  computer.scripted.program().programFolder = folder;
  s.setup.scenario = scenario;
  s.setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(scenario)];
  s.setup.legalMajorCountries = s.setup.currentScenario.StartingLegalMajorCountries;
  s.setup.legalCountries.set();
  if (!LoadMapCSVFiles(s, StandardMapPath(s))) {
    ADD_FAILURE() << "the shipped world does not load";
    return false;
  }
  s.control.CreatingNewGame = true;
  CreateUnitStacks(s);
  if (!LoadGameUnits(s, folder)) {
    ADD_FAILURE() << "the shipped units do not load";
    return false;
  }
  s.gameUnits->PostProcess();
  s.control.CreatingNewGame = false;
  TKROVGame& game = s.CreateGame();
  game.BypassDate(TDate(s.setup.currentScenario.StartTurn, s.setup.currentScenario.StartYear));
  game.BypassPhase(TPhase::pSetup);
  game.FSetupSubPhase = 1;
  PlaceStartingPools(s);
  HoldOwnSubCountries(s);
  TransferItaliansOfDeclineAndFall(s);
  TransferFrenchShips(s);
  return true;
}

// The major power sets up now, with its scrap dialog shown or not; its tray
// is empty.
inline void SettingUp(Session& s, TMajorCountries mc, bool scrapOffered = true) {
  TKROVGame& game = *s.Game();
  const auto& order = s.setup.currentScenario.RegSetupOrder;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == static_cast<std::uint8_t>(mc))
      game.SetupOrderIndex = static_cast<std::uint8_t>(i);
  }
  s.setup.ScrapDialogOpened[static_cast<std::size_t>(mc)] = scrapOffered;
  SetupGroups(s).Clear();
}

class ShippedSetupTest : public SessionTest {
 protected:
  bool LoadScenario(TScenarioType scenario) { return LoadShippedScenario(computer, scenario); }
  void SettingUp(TMajorCountries mc, bool scrapOffered = true) {
    testing::SettingUp(session(), mc, scrapOffered);
  }
  TMajorCountry& Power(TMajorCountries mc) { return *session().countries->Major(mc); }
  TSetupGroups& Groups() { return SetupGroups(session()); }
};

}  // namespace veltrana::testing
