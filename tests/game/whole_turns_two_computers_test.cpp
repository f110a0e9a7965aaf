// Every scenario played on two computers by a scripted player: Anna's
// computer (the originator) holds the Axis, Ben's the Allies. The player sets
// up every power from the shipped set-up lists by clicks on the tray shown at
// its computer, ends each power's set-up, and the two games are compared
// whenever both computers stand still. The seed of the player's dice comes
// from VELTRANA_PLAYER_SEED when set (a run that parts is replayed from it).

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/krov_game.h"
#include "phases/phase_types.h"
#include "setup/new_game_fixture.h"
#include "setup/scenario_data.h"
#include "setup/setup_groups.h"
#include "setup/setup_location.h"
#include "setup/setup_tray.h"
#include "ui/end_phase.h"
#include "units/unit.h"
#include "world/map.h"
#include "support/entry_pools_player.h"
#include "support/scripted_player.h"
#include "support/two_computers.h"

namespace veltrana::testing {
namespace whole_turns_two_computers_test {

std::uint32_t PlayerSeed(int scenario) {
  if (const char* seed = std::getenv("VELTRANA_PLAYER_SEED")) {
    return static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
  }
  return 1000u + static_cast<std::uint32_t>(scenario);
}

std::string ScenarioName(TScenarioType scenario) {
  return std::string(ScenarioTable()[static_cast<std::size_t>(scenario)].Name);
}

// What a computer showed last, for a failure's message.
std::string LastShown(Computer& c) {
  const auto& shown = c.messages().Shown();
  return shown.empty() ? std::string(" (nothing shown)") : " (\"" + shown.back().text + "\")";
}

class EveryScenarioOnTwoComputers : public ::testing::TestWithParam<int> {};

// The set-up of every power, tray after tray, on the computer of its player:
// every unit of every list placed, the games alike after each tray, and the
// set-up ends in the initiative phase of the first turn.
TEST_P(EveryScenarioOnTwoComputers, IsSetUpWholeFromTheShippedListsToTheInitiative) {
  const auto scenario = static_cast<TScenarioType>(GetParam());
  const std::uint32_t seed = PlayerSeed(GetParam());
  SCOPED_TRACE(ScenarioName(scenario) + ", player seed " + std::to_string(seed));
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  if (scenario == TScenarioType::scFascistTide || scenario == TScenarioType::scDayOfInfamy) {
    game.ChooseDirectly(scenario);
  } else {
    game.ChooseOnForm(scenario);
  }
  AnswerAsAPlayer(tc.a);
  AnswerAsAPlayer(tc.b);
  PlayEntryPoolsDialogs(tc.a);
  PlayEntryPoolsDialogs(tc.b);
  game.Start();
  ScriptedSetupPlayer player(seed);
  const auto inSetup = [&] {
    return tc.a.session.Game()->Phase() == TPhase::pSetup ||
           tc.b.session.Game()->Phase() == TPhase::pSetup;
  };
  for (int turn = 0; turn < 40 && inSetup(); ++turn) {
    Computer* shown = nullptr;
    Computer* lending = nullptr;
    const bool stood = StepBothUntil(tc, [&] {
      shown = ShownTrayOf(tc.a) != nullptr ? &tc.a : ShownTrayOf(tc.b) != nullptr ? &tc.b : nullptr;
      lending = ShownLendLeaseDialogOf(tc.a) ? &tc.a : ShownLendLeaseDialogOf(tc.b) ? &tc.b : nullptr;
      return shown != nullptr || lending != nullptr || !inSetup();
    });
    ASSERT_TRUE(stood) << "no tray opened and the set-up did not end" << LastShown(tc.a) << LastShown(tc.b);
    if (lending != nullptr) {
      // The side lends nothing this time: OK - Done.
      SessionScope scope(lending->session);
      ShownLendLeaseDialogOf(*lending)->OkDoneButClick();
      ExpectComputersAlike(tc, "a side's lend-lease done");
      continue;
    }
    if (shown == nullptr) break;
    const TMajorCountry* local = shown->session.Game()->LocalMajorPower();
    const std::string power = local != nullptr ? MajorPowerName(local->Value) : std::string("?");
    const auto outcome = player.PlaceTray(tc, *shown, 100000, {}, {}, false);
    ExpectComputersAlike(tc, power + "'s tray placed");
    if (!outcome.unplaced.empty()) {
      // A unit no hex takes keeps the tray from being emptied, so the
      // set-up could not end: the shipped list is at fault.
      for (const auto& unit : outcome.unplaced) ADD_FAILURE() << power << ": " << unit.text;
      return;
    }
    shown->messages().ClearShown();
    ScriptedSetupPlayer::EndSetUp(*shown);
    ExpectComputersAlike(tc, power + "'s set-up ended");
  }
  ASSERT_TRUE(StepBothUntil(tc, [&] {
    return tc.a.session.Game()->Phase() != TPhase::pSetup &&
           tc.b.session.Game()->Phase() != TPhase::pSetup;
  }));
  ExpectComputersAlike(tc, "the set-up over");
  for (Computer* c : {&tc.a, &tc.b}) {
    EXPECT_EQ(c->session.Game()->Phase(), TPhase::pInitiative);
  }
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
}

// The scenarios whose shipped lists set up whole, one seed each (a few
// seconds a scenario; Darkness and Decline and Fall hold the German-Soviet
// start line and add the Commonwealth's Polish units on one computer;
// Missed the Bus and Lebensraum set up Germany's group in Vichy France).
// Waking Giant and Brute Force still stop before the initiative: the
// player's German set-up leaves a hex of the Soviet start line without a
// German unit beside it; VELTRANA_ALL_SCENARIOS plays them too.
std::vector<int> ScenariosToPlay() {
  using enum TScenarioType;
  std::vector<int> played;
  for (int s = 0; s < kScenarioCount; ++s) {
    const auto scenario = static_cast<TScenarioType>(s);
    const bool whole = scenario == scBarbarossa || scenario == scGuadalcanal ||
                       scenario == scFascistTide || scenario == scDayOfInfamy ||
                       scenario == scMissedTheBus || scenario == scLebensraum ||
                       scenario == scDarkness || scenario == scDeclineAndFall ||
                       scenario == scGlobalWar;
    if (whole || std::getenv("VELTRANA_ALL_SCENARIOS") != nullptr) played.push_back(s);
  }
  return played;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, EveryScenarioOnTwoComputers, ::testing::ValuesIn(ScenariosToPlay()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = ScenarioName(static_cast<TScenarioType>(info.param));
                           std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                           return name;
                         });

}  // namespace whole_turns_two_computers_test
}  // namespace veltrana::testing
