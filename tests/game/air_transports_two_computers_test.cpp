// Air transports flown with a unit aboard by the scripted player, in a game
// played on two computers from its set-up: Anna's computer (the originator)
// holds the Axis, Ben's the Allies. The power takes a combined action the
// first time it is asked while at war; in its land movement a land unit goes
// into the hex of one of its air transports, and in the air transport phase
// the plane loads it from its unit menu and flies it. The games are compared
// at every still point, and the records travel from the computer that made
// them to the other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
namespace air_transports_two_computers_test {

struct TCarry {
  const char* name;
  TScenarioType scenario;
  TMajorCountries power;
  std::uint32_t seed;
};

void PrintTo(const TCarry& carry, std::ostream* out) { *out << carry.name; }

class AirTransportsOnTwoComputers : public ::testing::TestWithParam<TCarry> {};

// A unit is brought under the plane, loaded and flown; the play stops at
// the first still point after the air transport phase in which a loaded
// plane flew. Both computers hold the same game, every plane on the ground.
TEST_P(AirTransportsOnTwoComputers, ALoadedTransportFliesAlike) {
  const TCarry carry = GetParam();
  SCOPED_TRACE(std::string(carry.name) + ", player seed " + std::to_string(carry.seed));
  FocusedPlay play(carry.seed);
  TwoComputers& tc = play.tc;
  ScriptedTurnPlayer& player = play.player;
  play.Start(carry.scenario, {}, [](Computer& c) {
    ScriptedAirPlayer::AcknowledgeAirAttacks(c);
    ScriptedAirPlayer::LandAirTransportedUnits(c);
  });
  ASSERT_EQ(play.SetUpFor(carry.power), "");
  player.fliesMissions = true;
  player.air.missions = {TPhase::pAirTransport};
  player.air.bringsCargo = true;
  const std::string flown = "a loaded transport flew";
  const auto carried = [&] { return play.FlewIn(TPhase::pAirTransport); };
  player.atStillPoint = [&](TwoComputers& both, const std::string&) -> std::string {
    const TKROVGame& g = *both.a.session.Game();
    return carried() && g.Phase() > TPhase::pAirTransport ? flown : std::string();
  };
  const int turn = static_cast<int>(tc.a.session.Game()->Turn());
  const auto reached = player.Play(tc, (turn + 1) % 6, TPhase::pInitiative);
  play.PrintAirPlay(reached);
  EXPECT_EQ(reached.refusal, flown);
  ASSERT_FALSE(player.air.broughtUnder.empty()) << "no unit brought under a transport";
  ASSERT_TRUE(carried()) << "no loaded transport flew";
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));
  // Every plane and land unit stands where the other computer has it, and
  // is aboard there as here.
  EXPECT_EQ(UnitPlaces(tc.a, AirOrLandUnit), UnitPlaces(tc.b, AirOrLandUnit));
}

using enum TMajorCountries;

INSTANTIATE_TEST_SUITE_P(
    Scenarios, AirTransportsOnTwoComputers,
    ::testing::Values(TCarry{"DarknessGermany", TScenarioType::scDarkness, mcGermany, 1008},
                      TCarry{"DarknessItaly", TScenarioType::scDarkness, mcItaly, 1008}),
    [](const ::testing::TestParamInfo<TCarry>& info) { return std::string(info.param.name); });

}  // namespace air_transports_two_computers_test
}  // namespace veltrana::testing
