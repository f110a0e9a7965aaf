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
#include <cstdlib>
#include <string>

#include "countries/country_table.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/krov_game.h"
#include "phases/action_form.h"
#include "game/phase_types.h"
#include "recordlog/records_air_combat.h"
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

// The power takes the air action the first time it is asked while at war
// with another major power (combined where air is not offered); every
// other choice is a pass.
const std::string kMissionOver = "the mission is over";

// The play stops at the first still point after the mission's phase once
// planes went out and none is in the air any more.
auto StopsWhenTheMissionIsOver(const ScriptedTurnPlayer& player, TPhase phase) {
  return [&player, phase](TwoComputers& both, const std::string&) -> std::string {
    Session& s = both.a.session;
    SessionScope scope(s);
    if (player.air.flown.empty() || s.Game()->Phase() <= phase || s.Game()->Phase() >= TPhase::pEndOfAction) {
      return {};
    }
    bool aloft = false;
    for (std::int32_t id = 0; id < s.gameUnits->Count(); ++id) {
      const TUnit* u = s.gameUnits->GetItem(id);
      aloft = aloft || (u->IsAirUnit() && u->OnMap && u->Flying());
    }
    return aloft ? std::string() : kMissionOver;
  };
}

auto FliesOnce(TMajorCountries power, bool& chosen) {
  return [power, &chosen](Computer& c, const TActionForm& form) {
    if (chosen || ScriptedTurnPlayer::LocalPowerName(c) != MajorPowerName(power)) return TMPAction::aPass;
    const TMajorCountry& flier = *c.session.countries->Major(power);
    bool atWar = false;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* other = c.session.countries->Major(static_cast<TMajorCountries>(mc));
      atWar = atWar || (other != nullptr && other != &flier && flier.GetRelations(other->ID) == TRelations::crWar);
    }
    if (!atWar) return TMPAction::aPass;
    chosen = true;
    if (form.ActionEnabled[1]) return TMPAction::aAir;
    return form.ActionEnabled[3] ? TMPAction::aCombined : TMPAction::aPass;
  };
}

// A mission a power flies in Barbarossa, and the record kind of its
// resolution, which the master makes and the other computer applies.
struct TMission {
  const char* name;
  TScenarioType scenario;
  TMajorCountries power;
  TPhase phase;
  int resolved;
};

class AirMissionsOnTwoComputers : public ::testing::TestWithParam<TMission> {};

// Barbarossa: the power flies the mission in its first impulse. The planes
// go out from its player's computer, the master resolves the attack (its record
// travels) and both computers apply it; every plane that went is on the
// ground again, at the same hex on both, and the games stay alike through
// the rest of the impulse.
TEST_P(AirMissionsOnTwoComputers, FlownInThePowersFirstImpulse) {
  const TMission mission = GetParam();
  PlayedGame played(mission.scenario, 1001);
  TwoComputers& tc = played.tc;
  ScriptedTurnPlayer& player = played.player;
  ASSERT_EQ(player.SetUp(tc), "");
  player.Join(tc);
  bool chosen = false;
  player.chooseAction = FliesOnce(mission.power, chosen);
  player.fliesMissions = true;
  player.air.missions = {mission.phase};
  player.atStillPoint = StopsWhenTheMissionIsOver(player, mission.phase);
  const int turn = static_cast<int>(tc.a.session.Game()->Turn());
  const auto reached = player.Play(tc, (turn + 1) % 6, TPhase::pInitiative);
  EXPECT_EQ(reached.refusal, kMissionOver);
  for (const auto& plane : player.air.flown) std::printf("  flown %s\n", plane.c_str());
  for (const auto& plane : player.air.returned) std::printf("  home %s\n", plane.c_str());
  SessionScope scope(tc.a.session);
  ASSERT_TRUE(chosen) << "the power was never asked for its action";
  ASSERT_FALSE(player.air.flown.empty()) << "no plane flew; phases " << Ordinals(reached.entered);
  const std::string flier = tc.a.session.countries->Major(mission.power)->Name();
  for (const auto& plane : player.air.flown) {
    EXPECT_EQ(plane.rfind(flier, 0), 0u) << plane;
    EXPECT_NE(plane.find("(phase " + std::to_string(static_cast<int>(mission.phase)) + ")"), std::string::npos)
        << plane;
  }
  EXPECT_TRUE(player.air.stranded.empty()) << player.air.stranded.front();
  EXPECT_GE(SentOfKind(tc.a, mission.resolved) + SentOfKind(tc.b, mission.resolved), 1)
      << "the attack was resolved and sent";
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));
  // Every plane is on the ground, where the other computer has it.
  for (std::int32_t id = 0; id < tc.a.session.gameUnits->Count(); ++id) {
    const TUnit* a = tc.a.session.gameUnits->GetItem(id);
    const TUnit* b = tc.b.session.gameUnits->GetItem(id);
    ASSERT_NE(b, nullptr);
    if (!a->IsAirUnit() || !a->OnMap) continue;
    EXPECT_FALSE(a->Flying()) << a->GetName();
    EXPECT_EQ(a->Hex(), b->Hex()) << a->GetName();
  }
}

// A mission whose bombers fly without fighters: the defender intercepts
// it, and the attacker answers with the fighters it kept at home.
struct TCountered {
  const char* name;
  TScenarioType scenario;
  TMajorCountries power;
  TPhase phase;
  std::uint32_t seed;
};

void PrintTo(const TCountered& mission, std::ostream* out) { *out << mission.name; }

class CounterInterceptionOnTwoComputers : public ::testing::TestWithParam<TCountered> {};

// The power flies the mission with bombers alone, to a target within an
// interception's reach of one of its fighters; every power asked to
// intercept sends fighters (in Decline and Fall the Western Allies over
// Italy). The attacker is asked for its fighters against
// the interceptors and sends one from its own computer; the air-to-air
// combat is fought on both, and the games are alike once every plane is
// home.
TEST_P(CounterInterceptionOnTwoComputers, TheAttackersFightersMeetTheInterceptors) {
  const TCountered mission = GetParam();
  PlayedGame played(mission.scenario, mission.seed);
  TwoComputers& tc = played.tc;
  ScriptedTurnPlayer& player = played.player;
  ASSERT_EQ(player.SetUp(tc), "");
  player.Join(tc);
  bool chosen = false;
  player.chooseAction = FliesOnce(mission.power, chosen);
  player.fliesMissions = true;
  player.air.missions = {mission.phase};
  player.air.intercepts = true;
  player.air.alwaysIntercepts = true;
  player.air.fightersStayHome = true;
  player.atStillPoint = StopsWhenTheMissionIsOver(player, mission.phase);
  const std::size_t sentBeforeA = tc.a.transport().sent.size();
  const std::size_t sentBeforeB = tc.b.transport().sent.size();
  const int turn = static_cast<int>(tc.a.session.Game()->Turn());
  const auto reached = player.Play(tc, (turn + 1) % 6, TPhase::pInitiative);
  for (const auto& plane : player.air.flown) std::printf("  flown %s\n", plane.c_str());
  for (const auto& plane : player.air.intercepted) std::printf("  intercepted %s\n", plane.c_str());
  for (const auto& plane : player.air.returned) std::printf("  home %s\n", plane.c_str());
  for (const auto& plane : player.air.returnedFromCombat) std::printf("  home from combat %s\n", plane.c_str());
  for (const auto& planes : player.air.unsent) std::printf("  not sent %s\n", planes.c_str());
  for (const auto& plane : player.air.putBack) std::printf("  put back %s\n", plane.c_str());
  std::printf("  asked in order %s\n", player.air.AskedInOrder().c_str());
  EXPECT_EQ(reached.refusal, kMissionOver);
  ASSERT_TRUE(chosen) << "the power was never asked for its action";
  SessionScope scope(tc.a.session);
  const std::string attacker = tc.a.session.countries->Major(mission.power)->Name();
  const auto sentIn = [&](TAirSubPhase sub, bool byAttacker) {
    const std::string in = "/subphase " + std::to_string(static_cast<int>(sub)) + ")";
    return std::any_of(player.air.intercepted.begin(), player.air.intercepted.end(), [&](const std::string& plane) {
      return plane.find(in) != std::string::npos && (plane.rfind(attacker, 0) == 0) == byAttacker;
    });
  };
  EXPECT_TRUE(sentIn(TAirSubPhase::AspInterceptD, false)) << "no interceptor flew";
  EXPECT_TRUE(sentIn(TAirSubPhase::AspInterceptA, true)) << "no fighter flew against the interceptors";
  EXPECT_TRUE(player.air.AskedInSequence()) << player.air.AskedInOrder();
  int combatRounds = 0;
  for (auto [c, from] : {std::pair{&tc.a, sentBeforeA}, std::pair{&tc.b, sentBeforeB}}) {
    for (std::size_t i = from; i < c->transport().sent.size(); ++i) {
      combatRounds += std::atoi(c->transport().sent[i].c_str()) == TRL_ACRd::Kind;
    }
  }
  EXPECT_GT(combatRounds, 0) << "no air-to-air combat fought";
  EXPECT_TRUE(player.air.stranded.empty()) << player.air.stranded.front();
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));
  for (std::int32_t id = 0; id < tc.a.session.gameUnits->Count(); ++id) {
    const TUnit* a = tc.a.session.gameUnits->GetItem(id);
    const TUnit* b = tc.b.session.gameUnits->GetItem(id);
    ASSERT_NE(b, nullptr);
    if (!a->IsAirUnit()) continue;
    EXPECT_EQ(a->OnMap, b->OnMap) << a->GetName();
    if (!a->OnMap) continue;
    EXPECT_FALSE(a->Flying()) << a->GetName();
    EXPECT_EQ(a->Hex(), b->Hex()) << a->GetName();
  }
}

constexpr auto kBarbarossa = TScenarioType::scBarbarossa;
using enum TMajorCountries;

INSTANTIATE_TEST_SUITE_P(
    Scenarios, CounterInterceptionOnTwoComputers,
    ::testing::Values(TCountered{"DeclineAndFallGermanGroundStrike", TScenarioType::scDeclineAndFall, mcGermany,
                                 TPhase::pGroundStrike, 1009}),
    [](const ::testing::TestParamInfo<TCountered>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Scenarios, AirMissionsOnTwoComputers,
    ::testing::Values(
        TMission{"BarbarossaGermanGroundStrike", kBarbarossa, mcGermany, TPhase::pGroundStrike, 260},
        TMission{"BarbarossaGermanStrategicBombing", kBarbarossa, mcGermany, TPhase::pStrategicBombardment, 227},
        TMission{"BarbarossaGermanPortAttack", kBarbarossa, mcGermany, TPhase::pPortAttack, 192}),
    [](const ::testing::TestParamInfo<TMission>& info) { return std::string(info.param.name); });

}  // namespace air_missions_two_computers_test
}  // namespace veltrana::testing
