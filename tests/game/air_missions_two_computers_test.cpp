// Air missions flown by the scripted player in a game played on two
// computers from its set-up: Anna's computer (the originator) holds the
// Axis, Ben's the Allies. Germany takes an air action in its first impulse
// and flies from it; the planes go out by map presses, the mission is
// resolved, and they fly home. The games are compared at every still
// point, and the mission's records travel from the computer that made
// them to the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "countries/country_table.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/krov_game.h"
#include "phases/action_form.h"
#include "phases/phase_types.h"
#include "setup/new_game_fixture.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "support/end_of_turn_answers.h"
#include "support/entry_pools_player.h"
#include "support/scripted_player.h"
#include "support/turn_player.h"
#include "support/two_computers.h"

namespace veltrana::testing {
namespace air_missions_two_computers_test {

// The lines of a kind a computer sent, by their leading kind number.
int SentOfKind(Computer& c, int kind) {
  const std::string lead = std::to_string(kind) + ",";
  return static_cast<int>(std::count_if(c.transport().sent.begin(), c.transport().sent.end(),
                                        [&](const std::string& line) { return line.rfind(lead, 0) == 0; }));
}

// A scenario set up from the shipped lists on two computers, its player
// joined and the mission windows answered.
struct PlayedGame {
  explicit PlayedGame(TScenarioType scenario, std::uint32_t seed) : player(seed) {
    game.ChooseOnForm(scenario);
    for (Computer* c : {&tc.a, &tc.b}) {
      AnswerTurnQuestions(*c);
      PlayEntryPoolsDialogs(*c);
      ScriptedAirPlayer::AcknowledgeAirAttacks(*c);
    }
    AnswerEndOfTurnDialogs(tc.a, seed);
    AnswerEndOfTurnDialogs(tc.b, seed + 1);
    RollFromSeed(tc, seed);
    game.Start();
  }
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  ScriptedTurnPlayer player;
};

// Germany takes the air action the first time it is asked (combined where
// air is not offered); every other choice is a pass.
auto GermanyFliesOnce(bool& chosen) {
  return [&chosen](Computer& c, const TActionForm& form) {
    if (chosen || ScriptedTurnPlayer::LocalPowerName(c) != MajorPowerName(TMajorCountries::mcGermany)) return TMPAction::aPass;
    chosen = true;
    if (form.ActionEnabled[1]) return TMPAction::aAir;
    return form.ActionEnabled[3] ? TMPAction::aCombined : TMPAction::aPass;
  };
}

// Barbarossa: Germany flies a ground strike in its first impulse. The
// planes go out from Anna's computer, the master rolls the strike's dice
// (record 260) and both computers apply them; every plane that went is on
// the ground again, at the same hex on both, and the games stay alike to
// the first land movement after the mission.
TEST(AirMissionsOnTwoComputers, GermanyFliesAGroundStrikeInItsFirstImpulse) {
  PlayedGame played(TScenarioType::scBarbarossa, 1001);
  TwoComputers& tc = played.tc;
  ScriptedTurnPlayer& player = played.player;
  ASSERT_EQ(player.SetUp(tc), "");
  player.Join(tc);
  bool chosen = false;
  player.chooseAction = GermanyFliesOnce(chosen);
  player.fliesMissions = true;
  player.air.missions = {TPhase::pGroundStrike};
  const int turn = static_cast<int>(tc.a.session.Game()->Turn());
  const auto reached = player.Play(tc, turn, TPhase::pAirRebase);
  EXPECT_EQ(reached.refusal, "");
  for (const auto& plane : player.air.flown) std::printf("  flown %s\n", plane.c_str());
  for (const auto& plane : player.air.returned) std::printf("  home %s\n", plane.c_str());
  SessionScope scope(tc.a.session);
  ASSERT_TRUE(chosen) << "Germany was never asked for its action";
  ASSERT_FALSE(player.air.flown.empty()) << "no plane flew; phases " << Ordinals(reached.entered);
  for (const auto& plane : player.air.flown) {
    EXPECT_EQ(plane.rfind(tc.a.session.countries->Major(TMajorCountries::mcGermany)->Name(), 0), 0u) << plane;
    EXPECT_NE(plane.find("(phase " + std::to_string(static_cast<int>(TPhase::pGroundStrike)) + ")"),
              std::string::npos)
        << plane;
  }
  EXPECT_TRUE(player.air.stranded.empty()) << player.air.stranded.front();
  EXPECT_GE(SentOfKind(tc.a, 260) + SentOfKind(tc.b, 260), 1) << "the strike's dice were rolled and sent";
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));
  // Every German plane is on the ground, where the other computer has it.
  for (std::int32_t id = 0; id < tc.a.session.gameUnits->Count(); ++id) {
    const TUnit* a = tc.a.session.gameUnits->GetItem(id);
    const TUnit* b = tc.b.session.gameUnits->GetItem(id);
    ASSERT_NE(b, nullptr);
    if (!a->IsAirUnit() || !a->OnMap) continue;
    EXPECT_FALSE(a->Flying()) << a->GetName();
    EXPECT_EQ(a->Hex(), b->Hex()) << a->GetName();
  }
}

}  // namespace air_missions_two_computers_test
}  // namespace veltrana::testing
