#pragma once
// A game of "Global War" on the small country fixture, with two players:
// Anna commands the Axis (Germany, Italy, Japan), Ben the Allies (China, the
// Commonwealth, France, the United States, the USSR). Anna sits at this
// computer; Germany is the local major power and Anna decides.

#include <string>

#include "countries/country_data_files.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/setup_record_effects.h"
#include "recordlog/grl_state.h"
#include "setup/setup_phase.h"
#include "support/session_fixture.h"
#include "support/test_paths.h"

namespace veltrana::testing {

// The game stands in the major powers' set-up with Setter setting up.
inline void StandInSetupOf(Session& session, TMajorCountries Setter) {
  TKROVGame& game = *session.Game();
  game.BypassPhase(TPhase::pSetup);
  game.FSetupSubPhase = static_cast<std::uint8_t>(TSetupSubPhase::suspMajorPowers);
  const auto& order = SetupOrder(session);
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == static_cast<std::uint8_t>(Setter)) {
      game.SetupOrderIndex = static_cast<std::uint8_t>(i);
      return;
    }
  }
}

inline std::filesystem::path GameCountryFixtureFolder() {
  return std::filesystem::path(VELTRANA_FIXTURES) / "countries";
}

inline constexpr TMajorCountrySet kAnnasPowers =
    MajorSetOf(TMajorCountries::mcGermany, TMajorCountries::mcItaly, TMajorCountries::mcJapan);
inline constexpr TMajorCountrySet kBensPowers =
    MajorSetOf(TMajorCountries::mcChina, TMajorCountries::mcCommonwealth, TMajorCountries::mcFrance,
               TMajorCountries::mcUnitedStates, TMajorCountries::mcUSSR);

// Builds the game on a computer; its session must be current.
inline void BuildTwoPlayerGame(Computer& computer, std::uint8_t mode, std::int32_t localPlayer = 0,
                               TScenarioType scenario = TScenarioType::scGlobalWar) {
  Session& s = computer.session;
  s.GRL().GameMode = mode;
  s.setup.scenario = scenario;
  SetScenarioDirectories(s);
  s.setup.legalCountries.set();
  LoadSessionCountries(s, GameCountryFixtureFolder());
  CreatePlayerTable(s);
  auto* anna = new TPlayer("Anna", false, false);
  anna->FID = 1;
  anna->FCountrySet = kAnnasPowers;
  anna->SetTeamLeader(true);
  auto* ben = new TPlayer("Ben", false, mode == 3);
  ben->FID = 2;
  ben->FCountrySet = kBensPowers;
  ben->SetTeamLeader(true);
  s.players->Add(anna);
  s.players->Add(ben);
  s.view.localPlayerIndex = localPlayer;
  // As a new game ranks them: the first of each side leads it.
  s.countries->SetRankedCountries();
  s.countries->LinkPlayersToMPs(s.players.get());
  TKROVGame& game = s.CreateGame();
  game.BypassDate(TDate(s.setup.currentScenario.StartTurn, s.setup.currentScenario.StartYear));
  game.FEndDate = TDate(s.setup.currentScenario.EndTurn, s.setup.currentScenario.EndYear);
  game.BypassPhase(TPhase::pLending);
  s.control.NoGameActive = false;
  TPlayer* local = s.players->GetItem(localPlayer);
  game.FLocalMajorPower =
      s.countries->Major(localPlayer == 0 ? TMajorCountries::mcGermany : TMajorCountries::mcUSSR);
  game.FDeciderP = local;
  game.DeciderPChangedOnce = true;
  game.FDeciderMP = game.FLocalMajorPower->Value;
}

class GameTest : public SessionTest {
 protected:
  void Build(std::uint8_t mode, TScenarioType scenario = TScenarioType::scGlobalWar) {
    BuildTwoPlayerGame(computer, mode, 0, scenario);
  }

  TKROVGame& game() { return *session().Game(); }
  TMajorCountry* major(TMajorCountries mc) { return session().countries->Major(mc); }
  TPlayer* player(int index) { return session().players->GetItem(index); }
  int playerIndex(const TPlayer* p) { return session().players->IndexOfPlayer(p); }
};

}  // namespace veltrana::testing
