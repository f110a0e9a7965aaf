// Every scenario played on two computers by a scripted player: Anna's
// computer (the originator) holds the Axis, Ben's the Allies. The player sets
// up every power from the shipped set-up lists by clicks on the tray shown at
// its computer, ends each power's set-up, and the two games are compared
// whenever both computers stand still. The seed of the player's dice, and of
// the game's dice on both computers, comes from VELTRANA_PLAYER_SEED when
// set (a run that parts is replayed from it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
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
#include "support/end_of_turn_answers.h"
#include "support/entry_pools_player.h"
#include "support/restore_both.h"
#include "support/scripted_player.h"
#include "support/temp_folder.h"
#include "support/turn_player.h"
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

class EveryScenarioOnTwoComputers : public ::testing::TestWithParam<int> {};

// The set-up of every power, tray after tray, on the computer of its player,
// with the optional rules the start form opens with: every unit of every
// list there to be placed (no "… not available." box on either computer)
// and placed, the games alike after each tray, and the set-up ends in the
// initiative phase of the first turn.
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
  RollFromSeed(tc, seed);
  game.Start();
  ScriptedTurnPlayer player(seed);
  const std::string stopped = player.SetUp(tc);
  for (const auto& box : player.notAvailable) ADD_FAILURE() << "set-up box: " << box;
  ASSERT_EQ(stopped, "");
  for (Computer* c : {&tc.a, &tc.b}) {
    EXPECT_EQ(c->session.Game()->Phase(), TPhase::pInitiative);
  }
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
}

// The scenarios whose shipped lists set up whole, one seed each (a few
// seconds a scenario; Darkness and Decline and Fall hold the German-Soviet
// start line and add the Commonwealth's Polish units on one computer;
// Missed the Bus and Lebensraum set up Germany's group in Vichy France;
// in Waking Giant and Brute Force the German player covers the Soviet start
// line first from the hexes beside the most of its unguarded hexes).
std::vector<int> ScenariosToPlay() {
  using enum TScenarioType;
  std::vector<int> played;
  for (int s = 0; s < kScenarioCount; ++s) {
    const auto scenario = static_cast<TScenarioType>(s);
    const bool whole = scenario == scBarbarossa || scenario == scGuadalcanal ||
                       scenario == scFascistTide || scenario == scDayOfInfamy ||
                       scenario == scMissedTheBus || scenario == scLebensraum ||
                       scenario == scDarkness || scenario == scDeclineAndFall ||
                       scenario == scGlobalWar || scenario == scWakingGiant ||
                       scenario == scBruteForce;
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

// The first turn played whole on two computers by the scripted player,
// through the reinforcement phase that opens the second: the games alike at
// every still point, no rule met that is not built yet, and each reached
// phase entered on both computers alike. Guadalcanal plays in CI (the
// smallest world of the scenarios that set up whole); the others play with
// VELTRANA_ALL_SCENARIOS set and print how far they get.
class ScenarioTurnsOnTwoComputers : public ::testing::TestWithParam<int> {};

TEST_P(ScenarioTurnsOnTwoComputers, PlayTheFirstTurnIntoTheSecond) {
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
  AnswerTurnQuestions(tc.a);
  AnswerTurnQuestions(tc.b);
  int unitsBuilt = 0;
  AnswerEndOfTurnDialogs(tc.a, seed, &unitsBuilt);
  AnswerEndOfTurnDialogs(tc.b, seed + 1, &unitsBuilt);
  PlayEntryPoolsDialogs(tc.a);
  PlayEntryPoolsDialogs(tc.b);
  RollFromSeed(tc, seed);
  game.Start();
  ScriptedTurnPlayer player(seed);
  ASSERT_EQ(player.SetUp(tc), "");
  player.Join(tc);
  const int first = static_cast<int>(tc.a.session.Game()->Turn());
  // In the middle of each turn both players save the game and restore it,
  // and play on from the restored games: at the first still point of the
  // weather of an impulse, and at the first still point from the break-down
  // phase on where a player may save, if there is one (without Divisions the break-down and reform phases end at
  // once; VELTRANA_RESTORE_PHASES, the phases' ordinals, names others in
  // place of both). Each restored game saves as the game it was saved from.
  TempFolder folder;
  std::vector<std::string> restoredAt;
  std::string changedByRestore;
  std::set<std::pair<int, TPhase>> restoredPhases;
  std::set<TPhase> restorePhases;
  bool restoredLate = false;
  if (const char* phases = std::getenv("VELTRANA_RESTORE_PHASES")) {
    std::istringstream list(phases);
    for (int phase = 0; list >> phase;) restorePhases.insert(static_cast<TPhase>(phase));
  }
  player.atStillPoint = [&](TwoComputers& both, const std::string& still) -> std::string {
    const TKROVGame& g = *both.a.session.Game();
    const std::pair<int, TPhase> here{static_cast<int>(g.Turn()), g.Phase()};
    const bool late = here.first != first || here.second >= TPhase::pBreakDown;
    const bool wanted = restorePhases.empty() ? (here.second == TPhase::pWeather || late)
                                              : restorePhases.contains(here.second);
    if (!wanted || !BothMaySave(both)) return {};
    if (restorePhases.empty()) {
      if (late ? restoredLate : restoredPhases.contains(here)) return {};
      restoredLate = restoredLate || late;
    } else if (restoredPhases.contains(here)) {
      return {};
    }
    restoredPhases.insert(here);
    restoredAt.push_back(still);
    const BothRestored restore = SaveAndRestoreBoth(both, folder, "MidTurn" + std::to_string(restoredAt.size()));
    if (!restore.changed.empty() && changedByRestore.empty()) {
      changedByRestore = "the restore at " + still + ":" + restore.changed;
    }
    return restore.failure;
  };
  // VELTRANA_TURNS plays more turns than the one (to the initiative of the
  // turn that many turns on).
  const char* turnsAsked = std::getenv("VELTRANA_TURNS");
  const int turns = turnsAsked != nullptr ? std::max(1, std::atoi(turnsAsked)) : 1;
  const auto reached = player.Play(tc, (first + turns) % 6, TPhase::pInitiative, 400000 * turns);
  if (restorePhases.empty()) {
    EXPECT_TRUE(restoredPhases.contains({first, TPhase::pWeather})) << "not restored in an impulse's weather";
  }
  for (const TPhase phase : restorePhases) {
    EXPECT_TRUE(restoredPhases.contains({first, phase})) << "not restored in phase " << static_cast<int>(phase);
  }
  std::printf("%s: turn %d phase %d after %d still points; phases %s%s%s\n", ScenarioName(scenario).c_str(),
              reached.turn, static_cast<int>(reached.phase), reached.comparisons,
              Ordinals(reached.entered).c_str(), reached.refusal.empty() ? "" : "; stopped: ",
              reached.refusal.c_str());
  // What a rerun from the same seed must print alike: the records made and
  // the game they made.
  std::printf("  %d records, game digest %016llx\n", static_cast<int>(tc.a.session.GRL().GRLEntryNum),
              static_cast<unsigned long long>(TwoComputers::Digest(tc.a)));
  // The record kinds the two computers sent each other (a line's first
  // field), with how many of each.
  std::map<int, int> kindsSent;
  for (Computer* c : {&tc.a, &tc.b}) {
    for (const auto& line : c->transport().sent) ++kindsSent[std::atoi(line.c_str())];
  }
  std::string kinds;
  for (const auto& [kind, count] : kindsSent) kinds += " " + std::to_string(kind) + "x" + std::to_string(count);
  std::printf("  record kinds sent:%s\n", kinds.c_str());
  for (const auto& still : restoredAt) std::printf("  restored at %s\n", still.c_str());
  // Where the phases after the impulses pass without a still point where a
  // player may save (Guadalcanal, without Divisions), there is no late one.
  if (restorePhases.empty() && !restoredLate) std::printf("  no restore after the impulses\n");
  // A restored game saves as the game it was saved from.
  EXPECT_EQ(changedByRestore, "") << "a restore changed the game";
  std::printf("  %zu reinforcements placed\n", player.placedReinforcements.size());
  for (const auto& unit : player.unplacedReinforcements) std::printf("  unplaced %s\n", unit.c_str());
  std::printf("  %zu units returned to base, %d units built in production\n", player.Mover().moved.size(),
              unitsBuilt);
  std::printf("  lending dialogs shown %d and %d, agreements made %d and %d\n", player.Lending(0)->shown,
              player.Lending(1)->shown, player.Lending(0)->agreementsMade, player.Lending(1)->agreementsMade);
  for (const auto& unit : player.Mover().stranded) std::printf("  stranded %s\n", unit.c_str());
  EXPECT_EQ(reached.refusal, "");
  // The stand-ins a played turn still passes by, each left to the work that
  // builds its rule: the foreign troop commitment test after movement and
  // combat. Each other one met is named once, with what it was asked (a
  // dialog of the end of the turn not built yet by its number: 36 the oil's
  // use, 46 the production planning).
  const std::set<std::string> stillPassedBy{"TKROVGame.CheckFTCCompliance"};
  std::set<std::string> met;
  for (Computer* c : {&tc.a, &tc.b}) {
    for (const auto& call : c->standIns().calls) {
      if (stillPassedBy.contains(call.rule)) continue;
      std::string asked = call.rule;
      for (const auto& arg : call.args) asked += " " + arg;
      if (met.insert(asked).second) ADD_FAILURE() << "a stand-in was met: " << asked;
    }
  }
}

// A run is replayed from its seed: Guadalcanal played twice from the same
// seed through the initiative and the weather of the first impulse, the
// rolls that decide how the turn goes, makes the same game with the same
// records.
TEST(ScenarioTurnsFromASeed, PlayAlikeFromTheSameSeed) {
  const auto playToTheFirstAction = [] {
    TwoComputerGame game;
    TwoComputers& tc = game.tc;
    game.ChooseOnForm(TScenarioType::scGuadalcanal);
    AnswerTurnQuestions(tc.a);
    AnswerTurnQuestions(tc.b);
    PlayEntryPoolsDialogs(tc.a);
    PlayEntryPoolsDialogs(tc.b);
    RollFromSeed(tc, 1001);
    game.Start();
    ScriptedTurnPlayer player(1001);
    EXPECT_EQ(player.SetUp(tc), "");
    player.Join(tc);
    const int turn = static_cast<int>(tc.a.session.Game()->Turn());
    const auto reached = player.Play(tc, turn, TPhase::pChooseAction);
    EXPECT_EQ(reached.refusal, "");
    return std::pair{TwoComputers::Digest(tc.a), tc.a.transport().sent};
  };
  const auto first = playToTheFirstAction();
  const auto second = playToTheFirstAction();
  EXPECT_EQ(first.first, second.first);
  // The first record line sent otherwise, if any.
  const auto [one, other] = std::mismatch(first.second.begin(), first.second.end(), second.second.begin(),
                                          second.second.end());
  EXPECT_TRUE(one == first.second.end() && other == second.second.end())
      << "line " << (one - first.second.begin()) << ": " << (one != first.second.end() ? *one : "(none)")
      << " | " << (other != second.second.end() ? *other : "(none)");
}

std::vector<int> ScenariosToPlayTurns() {
  std::vector<int> played;
  for (int s = 0; s < kScenarioCount; ++s) {
    if (static_cast<TScenarioType>(s) == TScenarioType::scGuadalcanal ||
        std::getenv("VELTRANA_ALL_SCENARIOS") != nullptr) {
      played.push_back(s);
    }
  }
  return played;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTurnsOnTwoComputers, ::testing::ValuesIn(ScenariosToPlayTurns()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = ScenarioName(static_cast<TScenarioType>(info.param));
                           std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                           return name;
                         });

}  // namespace whole_turns_two_computers_test
}  // namespace veltrana::testing
