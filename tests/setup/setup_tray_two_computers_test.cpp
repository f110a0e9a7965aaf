// Barbarossa set up on two computers by the players' own clicks on their
// trays: Ben's USSR on b, the computer that sets up first, then Anna's
// Germany on a. Each player takes lines of the tray into hand, presses a
// city where they may be set up, and ends the power's set-up with End
// Phase. The games stay alike whenever both computers stand still: after
// each drop has reached the other computer, and after each tray has closed.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "countries/country_state.h"
#include "game/krov_game.h"
#include "game/phase_control.h"
#include "movement/move_control.h"
#include "movement/move_execution.h"
#include "units/move_results.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "game/setup_tray.h"
#include "support/text_difference.h"
#include "support/scripted_player.h"
#include "support/two_computers.h"
#include "ui/end_phase.h"
#include "units/land_unit.h"
#include "units/unit.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/site.h"

namespace veltrana::testing {
namespace setup_tray_two_computers_test {

using MC = TMajorCountries;

void ExpectAlike(TwoComputers& tc, const std::string& when) { ExpectComputersAlike(tc, when); }

// The tray shown on a computer for the power, if any.
TSetupForm* ShownTray(Computer& c, MC power) {
  TSetupForm* tray = ShownTrayOf(c);
  return tray != nullptr && c.session.Game()->LocalMajorPower() == c.session.countries->Major(power)
             ? tray
             : nullptr;
}

// The player places up to wanted units of the tray shown at the computer,
// pressing first the hexes Where gives, and the games are compared after
// every drop.
std::vector<const TUnit*> PlaceByClicks(TwoComputers& tc, Computer& c, std::size_t wanted,
                                        const SetupHexes& where =
                                            [](Session& s, const TUnit&) { return WorldCities(s); },
                                        const SetupDropped& dropped = {}) {
  ScriptedSetupPlayer player(1);
  return player.PlaceTray(tc, c, wanted, where, dropped).placed;
}

void EndSetUp(Computer& c) { ScriptedSetupPlayer::EndSetUp(c); }

template <class Done>
bool StepUntil(TwoComputers& tc, Done&& done) {
  return StepBothUntil(tc, std::forward<Done>(done));
}

// Starts Barbarossa on both computers; the USSR sets up first, on Ben's
// computer, its whole tray dropped by clicks on its start line.
std::vector<const TUnit*> PlaceTheUSSRByClicks(TwoComputerGame& game, SovietStartLine& line) {
  TwoComputers& tc = game.tc;
  game.ChooseOnForm(TScenarioType::scBarbarossa);
  game.Start();
  if (!StepUntil(tc, [&] { return ShownTray(tc.b, MC::mcUSSR) != nullptr; })) {
    ADD_FAILURE() << "the USSR's tray never opened";
    return {};
  }
  EXPECT_EQ(ShownTray(tc.a, MC::mcGermany), nullptr);
  ExpectAlike(tc, "the USSR's tray shown");
  return PlaceByClicks(
      tc, tc.b, 1000, [&](Session& s, const TUnit& u) { return line(s, u); },
      [&](Session& s, const TUnit& u) { line.Dropped(s, u); });
}

// The USSR's whole tray dropped by clicks on Ben's computer: after every
// drop Anna's computer, which applied the placement records, holds the same
// game.
TEST(SetupTrayOnTwoComputers, TheUSSRPlacedByClicksStaysAlikeOnBoth) {
  TwoComputerGame game;
  SovietStartLine line;
  EXPECT_GE(PlaceTheUSSRByClicks(game, line).size(), 3u);
}

// The units of the list whose hexes lie in the named country.
int StandingIn(Session& s, const std::vector<const TUnit*>& units, std::string_view country) {
  const TGovernedArea* area = s.countries->AllCountries.FindData(country);
  int n = 0;
  for (const TUnit* u : units) n += s.map->GetHexCountry(u->Column(), u->Row()) == area ? 1 : 0;
  return n;
}

// Both Barbarossa set-ups placed by clicks: the USSR's on its start line on
// Ben's computer, which faces the Germans from Eastern Poland, then
// Germany's on Anna's, whose player presses Königsberg first; the games are
// compared after every drop and whenever a tray has closed.
TEST(SetupTrayOnTwoComputers, BarbarossaPlacedByClicksOnBothTraysStaysAlike) {
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  SovietStartLine line;
  const auto soviets = PlaceTheUSSRByClicks(game, line);
  ASSERT_GE(soviets.size(), 3u);
  EXPECT_EQ(SetupFormOf(tc.b.session)->Groups.size(), 0u);
  EXPECT_GE(line.OnGermanFront(), 10);
  EXPECT_GE(line.OnRumanianFront(), 10);
  EXPECT_GE(StandingIn(tc.b.session, soviets, "Eastern Poland"), 5);
  EndSetUp(tc.b);

  // Germany's tray opens on Anna's computer once Ben's records are in.
  ASSERT_TRUE(StepUntil(tc, [&] { return ShownTray(tc.a, MC::mcGermany) != nullptr; }));
  EXPECT_EQ(SetupFormOf(tc.b.session), nullptr);
  ExpectAlike(tc, "the USSR's tray closed");
  const auto germans = PlaceByClicks(tc, tc.a, 1000, [](Session& s, const TUnit&) {
    std::vector<TSmallPoint> hexes{s.map->NamedPlaces->Of("Königsberg")};
    const std::vector<TSmallPoint> cities = WorldCities(s);
    hexes.insert(hexes.end(), cities.begin(), cities.end());
    return hexes;
  });
  ASSERT_GE(germans.size(), 3u);
  EXPECT_GE(StandingIn(tc.a.session, germans, "East Prussia"), 1);
  EXPECT_EQ(SetupFormOf(tc.a.session)->Groups.size(), 0u);
  EndSetUp(tc.a);

  // The set-up ends on both computers.
  ASSERT_TRUE(StepUntil(tc, [&] {
    return tc.a.session.Game()->Phase() != TPhase::pSetup &&
           tc.b.session.Game()->Phase() != TPhase::pSetup && SetupFormOf(tc.a.session) == nullptr;
  }));
  ExpectAlike(tc, "Germany's tray closed");
  for (Computer* c : {&tc.a, &tc.b}) {
    SessionScope scope(c->session);
    for (const auto* placedUnits : {&soviets, &germans}) {
      for (const TUnit* u : *placedUnits) {
        const TUnit* same = c->session.gameUnits->GetItem(u->ID);
        ASSERT_NE(same, nullptr);
        EXPECT_TRUE(same->OnMap) << u->GetName();
        EXPECT_EQ(same->Hex(), u->Hex()) << u->GetName();
      }
    }
  }
}

}  // namespace setup_tray_two_computers_test
}  // namespace veltrana::testing
