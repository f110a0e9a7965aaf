// Planes carried at sea by the scripted player, in a game played on two
// computers from its set-up: Anna's computer (the originator) holds the Axis,
// Ben's the Allies. The power takes a combined action each time it is asked
// while at war; in its naval movement a transport in a port where a plane
// stands takes the plane aboard from the transport's unit menu ("Load ...")
// and sails (no land unit is loaded). The games are compared at every still
// point to the end of the next turn, saved and restored on the way, and the
// records travel from the computer that made them to the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
#include "support/restore_both.h"
#include "support/scripted_player.h"
#include "support/turn_actions.h"
#include "support/turn_player.h"
#include "support/two_computers.h"

namespace veltrana::testing {
namespace naval_transported_planes_two_computers_test {

struct TCarriedPlane {
  const char* name;
  TScenarioType scenario;
  TMajorCountries power;
  std::uint32_t seed;
};

void PrintTo(const TCarriedPlane& carried, std::ostream* out) { *out << carried.name; }

class NavalTransportedPlanesOnTwoComputers : public ::testing::TestWithParam<TCarriedPlane> {};

// A plane goes aboard a transport in port and the transport sails; the
// play goes on to the initiative two turns on with the games alike at every
// still point, and the plane ashore again once its transport is in port.
// Every unit stands where the other computer has it, aboard there as here.
TEST_P(NavalTransportedPlanesOnTwoComputers, APlaneAboardSailsAlike) {
  const TCarriedPlane carried = GetParam();
  SCOPED_TRACE(std::string(carried.name) + ", player seed " + std::to_string(carried.seed));
  FocusedPlay play(carried.seed);
  TwoComputers& tc = play.tc;
  ScriptedTurnPlayer& player = play.player;
  play.Start(carried.scenario);
  ASSERT_EQ(play.SetUpFor(carried.power), "");
  player.playsAtSea = true;
  player.Naval().loadPercent = 100;
  player.Naval().planesOnly = true;
  // Both players save and restore, and play on from the restored games, at
  // the first still point where they may with a plane aboard a transport at
  // sea, and at the first one in a later turn than the loading: each
  // restored game saves as the one it came from.
  int loadedIn = -1;
  bool restoredAtSea = false;
  bool restoredLater = false;
  player.atStillPoint = [&](TwoComputers& both, const std::string& still) -> std::string {
    const TKROVGame& g = *both.a.session.Game();
    if (loadedIn < 0 && !player.Naval().sailedLoaded.empty()) loadedIn = static_cast<int>(g.Turn());
    if (loadedIn < 0 || !BothMaySave(both)) return {};
    bool atSea = false;
    SessionScope scope(both.a.session);
    for (std::int32_t id = 0; id < both.a.session.gameUnits->Count(); ++id) {
      const TUnit* u = both.a.session.gameUnits->GetItem(id);
      atSea = atSea || (u != nullptr && u->IsAirUnit() && u->OnMap && u->AtSea && u->AboardTransport() &&
                        u->TransportedByWhom() != nullptr && u->TransportedByWhom()->IsNavalUnit());
    }
    const bool later = static_cast<int>(g.Turn()) != loadedIn;
    if (later ? restoredLater : (restoredAtSea || !atSea)) return {};
    (later ? restoredLater : restoredAtSea) = true;
    return play.SaveAndRestore(both, later ? "Later" : "AtSea", still);
  };
  const int turn = static_cast<int>(tc.a.session.Game()->Turn());
  const auto reached = player.Play(tc, (turn + 2) % 6, TPhase::pInitiative, 800000);
  EXPECT_TRUE(restoredAtSea) << "not restored with a plane aboard at sea";
  EXPECT_TRUE(restoredLater) << "not restored in the turn after";
  EXPECT_EQ(play.changedByRestore, "");
  const ScriptedNavalPlayer& naval = player.Naval();
  for (const auto& unit : naval.loaded) std::printf("  loaded %s\n", unit.c_str());
  for (const auto& unit : naval.sailedLoaded) std::printf("  sailed %s\n", unit.c_str());
  for (const auto& unit : naval.moved) std::printf("  moved %s\n", unit.c_str());
  std::printf("  phases %s\n", Ordinals(reached.entered).c_str());
  EXPECT_EQ(reached.refusal, "");
  const std::string carrier = tc.a.session.countries->Major(carried.power)->Name();
  bool planeLoaded = false;
  for (const auto& line : naval.loaded) {
    planeLoaded = planeLoaded || (line.rfind(carrier, 0) == 0 && line.find("(plane)") != std::string::npos);
  }
  EXPECT_TRUE(planeLoaded) << "no plane loaded";
  EXPECT_FALSE(naval.sailedLoaded.empty()) << "no loaded transport sailed";
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));
  EXPECT_EQ(UnitPlaces(tc.a), UnitPlaces(tc.b));
}

using enum TMajorCountries;

INSTANTIATE_TEST_SUITE_P(
    Scenarios, NavalTransportedPlanesOnTwoComputers,
    ::testing::Values(TCarriedPlane{"GuadalcanalJapan", TScenarioType::scGuadalcanal, mcJapan, 1001}),
    [](const ::testing::TestParamInfo<TCarriedPlane>& info) { return std::string(info.param.name); });

}  // namespace naval_transported_planes_two_computers_test
}  // namespace veltrana::testing
