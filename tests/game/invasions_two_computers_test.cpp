// Invasions made by the scripted player in a game played on two computers
// from its set-up: Anna's computer (the originator) holds the Axis, Ben's
// the Allies. The power takes a combined action the first time it is asked
// while at war; in its naval movement it loads a land unit onto a transport
// in port from the transport's unit menu and sails to a sea area beside a
// coast a power at war with it holds, and in the invasion phase the unit goes
// ashore there. The games are compared at every still point to the first one
// after the invasion phase, and the records that carried it travel from the
// computer that made them to the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "countries/country_table.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/krov_game.h"
#include "phases/action_form.h"
#include "game/phase_types.h"
#include "setup/new_game_fixture.h"
#include "units/unit.h"
#include "support/focused_play.h"
#include "support/scripted_player.h"
#include "support/turn_actions.h"
#include "support/turn_player.h"
#include "support/two_computers.h"

namespace veltrana::testing {
namespace invasions_two_computers_test {

// The power takes a combined action each time it is asked while at war
// with another major power; every other power passes.
auto InvadesWhenAtWar(TMajorCountries power, int& asked) {
  return [power, &asked](Computer& c, const TActionForm& form) {
    if (ScriptedTurnPlayer::LocalPowerName(c) != MajorPowerName(power)) return TMPAction::aPass;
    const TMajorCountry& invader = *c.session.countries->Major(power);
    bool atWar = false;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* other = c.session.countries->Major(static_cast<TMajorCountries>(mc));
      atWar = atWar || (other != nullptr && other != &invader && invader.GetRelations(other->ID) == TRelations::crWar);
    }
    if (!atWar || !form.ActionEnabled[3]) return TMPAction::aPass;
    ++asked;
    return TMPAction::aCombined;
  };
}

struct TInvasion {
  const char* name;
  TScenarioType scenario;
  TMajorCountries power;
  std::uint32_t seed;
};

void PrintTo(const TInvasion& invasion, std::ostream* out) { *out << invasion.name; }

class InvasionsOnTwoComputers : public ::testing::TestWithParam<TInvasion> {};

// The power loads a unit, sails and invades within its first impulses; the
// play stops at the first still point after the invasion phase of the
// impulse of the first invasion. The invading unit stands on the same
// coastal hex on both computers, invading, the games alike. In Lebensraum
// (seed 1005) Italy's Trieste goes ashore at Valletta, Malta; the invader's
// computer alone asks whether the hex's notional defender is in supply, and
// that question leaves the supply flags as it found them; the landing gives
// Italy the empty hex, so Italy's computer asks whether the notional unit
// counts.
TEST_P(InvasionsOnTwoComputers, LoadSailAndGoAshoreAlike) {
  const TInvasion invasion = GetParam();
  SCOPED_TRACE(std::string(invasion.name) + ", player seed " + std::to_string(invasion.seed));
  FocusedPlay play(invasion.seed);
  TwoComputers& tc = play.tc;
  ScriptedTurnPlayer& player = play.player;
  play.Start(invasion.scenario);
  ASSERT_EQ(player.SetUp(tc), "");
  player.Join(tc);
  // The invader's computer asks whether the notional unit of the empty hex
  // counts: it does, so the unit stays ashore invading.
  const bool axis = tc.a.session.countries->Major(invasion.power)->Side() == TSides::sdAxis;
  (axis ? tc.a : tc.b).messages().ExpectYesNo("notional.include", true);
  int asked = 0;
  player.chooseAction = InvadesWhenAtWar(invasion.power, asked);
  player.playsAtSea = true;
  player.playsOnLand = true;
  player.Naval().loadPercent = 100;
  const std::string over = "the unit is ashore";
  int invadedIn = -1;
  player.atStillPoint = [&](TwoComputers& both, const std::string&) -> std::string {
    const TKROVGame& g = *both.a.session.Game();
    if (invadedIn < 0 && !player.Naval().invasions.empty()) invadedIn = g.Impulse();
    if (invadedIn >= 0 && (g.Impulse() != invadedIn || g.Phase() > TPhase::pInvasion)) return over;
    return {};
  };
  const int turn = static_cast<int>(tc.a.session.Game()->Turn());
  const auto reached = player.Play(tc, (turn + 1) % 6, TPhase::pInitiative);
  const ScriptedNavalPlayer& naval = player.Naval();
  for (const auto& unit : naval.loaded) std::printf("  loaded %s\n", unit.c_str());
  for (const auto& unit : naval.sailedLoaded) std::printf("  sailed %s\n", unit.c_str());
  for (const auto& unit : naval.invasions) std::printf("  invaded %s\n", unit.c_str());
  std::printf("  %d combats resolved; phases %s\n", player.landMover.resolved, Ordinals(reached.entered).c_str());
  EXPECT_EQ(reached.refusal, over);
  ASSERT_GT(asked, 0) << "the power was never asked for its action";
  ASSERT_FALSE(naval.loaded.empty()) << "no unit loaded";
  ASSERT_FALSE(naval.invasions.empty()) << "no invasion";
  const std::string invader = tc.a.session.countries->Major(invasion.power)->Name();
  for (const auto& line : naval.invasions) EXPECT_EQ(line.rfind(invader, 0), 0u) << line;
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));
  // Some land unit invades on both computers; every land unit stands where
  // the other computer has it, none of them left in hand.
  int invading = 0;
  for (std::int32_t id = 0; id < tc.a.session.gameUnits->Count(); ++id) {
    const TUnit* a = tc.a.session.gameUnits->GetItem(id);
    const TUnit* b = tc.b.session.gameUnits->GetItem(id);
    ASSERT_NE(b, nullptr);
    if (!a->IsLandUnit() || !a->OnMap) continue;
    EXPECT_EQ(a->Hex(), b->Hex()) << a->GetName();
    EXPECT_EQ(a->AtSea, b->AtSea) << a->GetName();
    EXPECT_FALSE(a->OnTheMove) << a->GetName();
    EXPECT_EQ(a->SeaInvading(), b->SeaInvading()) << a->GetName();
    invading += a->SeaInvading() && !a->AtSea;
  }
  EXPECT_GT(invading, 0) << "no unit ashore invading";
}

using enum TMajorCountries;

INSTANTIATE_TEST_SUITE_P(
    Scenarios, InvasionsOnTwoComputers,
    ::testing::Values(TInvasion{"LebensraumItaly", TScenarioType::scLebensraum, mcItaly, 1005}),
    [](const ::testing::TestParamInfo<TInvasion>& info) { return std::string(info.param.name); });

}  // namespace invasions_two_computers_test
}  // namespace veltrana::testing
