// A turn of Guadalcanal played on two computers with every power taking a
// naval action whenever the dialog offers one: the scripted player sends
// ships and convoys to sea in each naval movement phase, intercepts, fights
// the naval combats the moves bring about (selection, types, losses, the
// aborts), brings its units home, and the two games stay alike at every
// still point through the first eight impulses of the turn. VELTRANA_PLAYER_SEED
// plays another seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/krov_game.h"
#include "phases/action_form.h"
#include "game/phase_types.h"
#include "setup/new_game_fixture.h"
#include "game/scenario_data.h"
#include "support/end_of_turn_answers.h"
#include "support/entry_pools_player.h"
#include "support/turn_player.h"
#include "support/two_computers.h"

namespace veltrana::testing {
namespace naval_turns_two_computers_test {

std::uint32_t Seed(std::uint32_t fallback) {
  if (const char* seed = std::getenv("VELTRANA_PLAYER_SEED")) {
    return static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
  }
  return fallback;
}

// The lines of a record kind a computer sent.
int SentOfKind(Computer& c, int kind) {
  const auto& sent = c.transport().sent;
  return static_cast<int>(std::count_if(sent.begin(), sent.end(), [kind](const std::string& line) {
    return line.rfind(std::to_string(kind) + ",", 0) == 0;
  }));
}

TEST(NavalTurnsOnTwoComputers, ShipsMoveAndFightAlikeThroughTheImpulsesOfGuadalcanal) {
  const std::uint32_t seed = Seed(1004);
  SCOPED_TRACE("Guadalcanal, player seed " + std::to_string(seed));
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  game.ChooseOnForm(TScenarioType::scGuadalcanal);
  int unitsBuilt = 0;
  AnswerThroughTheTurn(tc, seed, &unitsBuilt);
  RollFromSeed(tc, seed);
  game.Start();
  ScriptedTurnPlayer player(seed);
  player.playsAtSea = true;
  player.chooseAction = [](Computer&, const TActionForm& form) {
    return form.ActionEnabled[0] ? TMPAction::aNaval : TMPAction::aPass;
  };
  ASSERT_EQ(player.SetUp(tc), "");
  player.Join(tc);
  const int first = static_cast<int>(tc.a.session.Game()->Turn());
  // The play stops at the first still point of the impulse after the last
  // one played. In the seventh impulse of this seed surprise points are
  // spent in a surface combat: both computers give the same deciders back,
  // and the spender's computer takes its step after its own spending before
  // the fire the other computer sends. VELTRANA_IMPULSES plays another
  // number, 0 the whole turn.
  int impulses = 8;
  if (const char* count = std::getenv("VELTRANA_IMPULSES")) impulses = std::atoi(count);
  const std::string enough = "impulses played";
  if (impulses > 0) {
    player.atStillPoint = [&](TwoComputers& both, const std::string&) -> std::string {
      const TKROVGame& g = *both.a.session.Game();
      return static_cast<int>(g.Turn()) == first && g.Impulse() > impulses ? enough : std::string();
    };
  }
  const auto reached = player.Play(tc, (first + 1) % 6, TPhase::pInitiative);
  const ScriptedNavalPlayer& naval = player.Naval();
  // The naval combats initiated (record 8) and the fires looked up (201 to
  // 204), on both computers.
  int initiated = 0;
  int fires = 0;
  for (Computer* c : {&tc.a, &tc.b}) {
    initiated += SentOfKind(*c, 8);
    for (int kind = 201; kind <= 204; ++kind) fires += SentOfKind(*c, kind);
  }
  std::printf("Guadalcanal at sea, seed %u: %zu units moved, %zu stranded, %d combats initiated, %d fires, "
              "%d results taken, interceptions %d taken and %d declined; %d still points, phases %s\n",
              seed, naval.moved.size(), naval.stranded.size(), initiated, fires, naval.resultsTaken,
              naval.interceptionsTaken, naval.interceptionsDeclined, reached.comparisons,
              PhaseList(reached.entered).c_str());
  for (const auto& unit : naval.stranded) std::printf("  stranded %s\n", unit.c_str());
  if (std::getenv("VELTRANA_VERBOSE") != nullptr) {
    for (const auto& unit : naval.moved) std::printf("  moved %s\n", unit.c_str());
  }
  EXPECT_EQ(reached.refusal, impulses > 0 ? enough : std::string());
  // With VELTRANA_PARTED_DIR set, the record lines each computer sent are
  // kept there beside the two shared texts of a game that stopped.
  if (const char* folder = std::getenv("VELTRANA_PARTED_DIR"); folder != nullptr && !reached.refusal.empty() &&
                                                              reached.refusal != enough) {
    for (auto [c, name] : {std::pair{&tc.a, "/a-sent.txt"}, std::pair{&tc.b, "/b-sent.txt"}}) {
      std::ofstream lines(std::string(folder) + name, std::ios::binary);
      for (const auto& line : c->transport().sent) lines << line << "\n";
    }
  }
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
  // Ships went to sea, and at least one naval combat was fought to its
  // fire, through the naval combat phases.
  EXPECT_GE(naval.moved.size(), 5u);
  EXPECT_GE(initiated, 1);
  EXPECT_GE(fires, 1);
  EXPECT_NE(std::find(reached.entered.begin(), reached.entered.end(), TPhase::pNavalCombatA), reached.entered.end());
}

}  // namespace naval_turns_two_computers_test
}  // namespace veltrana::testing
