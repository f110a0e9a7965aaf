// Barbarossa set up on two computers by the players' own clicks on their
// trays: Ben's USSR on b, the computer that sets up first, then Anna's
// Germany on a. Each player takes lines of the tray into hand, presses a
// city where they may be set up, and ends the power's set-up with End
// Phase. The games stay alike whenever both computers stand still: after
// each drop has reached the other computer, and after each tray has closed.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/krov_game.h"
#include "movement/move_control.h"
#include "movement/move_execution.h"
#include "movement/move_results.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "setup/setup_tray.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "ui/end_phase.h"
#include "units/unit.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;

std::string TextOf(Computer& c) {
  SessionScope scope(c.session);
  return SharedSavedGameText(c.session);
}

void ExpectAlike(TwoComputers& tc, const std::string& when) {
  tc.Settle();
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b))
      << when << FirstDifference(TextOf(tc.a), TextOf(tc.b), "a", "b");
}

// The tray shown on a computer for the power, if any.
TSetupForm* ShownTray(Computer& c, MC power) {
  TSetupForm* tray = SetupFormOf(c.session);
  if (tray == nullptr || !tray->Visible) return nullptr;
  return c.session.Game()->LocalMajorPower() == c.session.countries->Major(power) ? tray : nullptr;
}

// The player at a computer takes units of its tray into hand, one
// line at a time (clicked until the unit is in hand), and presses the first
// city where the unit may be set up; after each drop the other computer
// applies what it received and the games are compared. The units placed.
std::vector<const TUnit*> PlaceByClicks(TwoComputers& tc, Computer& c, std::size_t wanted) {
  Session& s = c.session;
  std::vector<const TUnit*> placed;
  std::set<const TUnit*> tried;
  for (int guard = 0; guard < 2000 && placed.size() < wanted; ++guard) {
    SessionScope scope(s);
    TSetupForm* tray = SetupFormOf(s);
    if (tray == nullptr) break;
    TUnit* unit = nullptr;
    std::int32_t line = -1;
    bool air = false;
    // Each group's lines, under both of the tray's land and naval views,
    // and its air units.
    const auto take = [&](const TTrayList& list, bool inAir) {
      for (std::int32_t l = 0; unit == nullptr && l < list.Count(); ++l) {
        TUnit* u = list.Unit(l);
        if (u != nullptr && !tried.contains(u)) {
          unit = u;
          line = l;
          air = inAir;
        }
      }
    };
    for (std::int32_t group = 0;
         unit == nullptr && group < static_cast<std::int32_t>(tray->Groups.size()); ++group) {
      tray->GroupsClick(group);
      take(tray->LandNavalViewer, false);
      if (unit == nullptr) {
        tray->ButLandNavalClick();
        take(tray->LandNavalViewer, false);
      }
      take(tray->AirViewer, true);
    }
    if (unit == nullptr) break;
    tried.insert(unit);
    for (int click = 0; click < 3 && !unit->OnTheMove; ++click) {
      if (air) {
        // An undecided air unit taking one of its group's last slot of its
        // kind asks first; the player confirms.
        if (unit->SetupStatus() == 1 && tray->AirSlotCounts(*unit).first < 2) {
          c.messages().ExpectYesNo("setup.last_air_slot", true);
        }
        tray->AirViewerClick(line, false);
      } else {
        tray->LandNavalViewerClick(line, false);
      }
    }
    if (!unit->OnTheMove) continue;
    TMoveKeys keys;
    keys.ShiftState = TMoveKeys::kLeftButton;
    const TSiteList& cities = s.map->CityList();
    for (std::int32_t i = 0; i < cities.Count() && !unit->OnMap; ++i) {
      if (const TSite* city = cities.GetItem(i)) {
        PressMoveTo(s, city->Location.x, city->Location.y, keys);
      }
    }
    if (!unit->OnMap) {
      CancelStackMove(s);
      continue;
    }
    placed.push_back(unit);
    ExpectAlike(tc, "after " + unit->GetName() + " was dropped");
  }
  return placed;
}

// End Phase as the power whose tray is shown, the player answering yes.
void EndSetUp(Computer& c) {
  SessionScope scope(c.session);
  c.messages().ExpectYesNo(end_phase_ids::kDoneSettingUp, true);
  ADoneCountryExecute(c.session);
  EXPECT_EQ(c.messages().PendingAnswers(), 0u);
}

// Both computers step until Done holds; false when it never did.
template <class Done>
bool StepUntil(TwoComputers& tc, Done&& done) {
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    TwoComputers::Step(tc.b);
    TwoComputers::Step(tc.a);
  }
  return done();
}

// Starts Barbarossa on both computers; the USSR sets up first, on Ben's
// computer, its whole tray dropped by clicks.
std::vector<const TUnit*> PlaceTheUSSRByClicks(TwoComputerGame& game) {
  TwoComputers& tc = game.tc;
  game.ChooseOnForm(TScenarioType::scBarbarossa);
  game.Start();
  if (!StepUntil(tc, [&] { return ShownTray(tc.b, MC::mcUSSR) != nullptr; })) {
    ADD_FAILURE() << "the USSR's tray never opened";
    return {};
  }
  EXPECT_EQ(ShownTray(tc.a, MC::mcGermany), nullptr);
  ExpectAlike(tc, "the USSR's tray shown");
  return PlaceByClicks(tc, tc.b, 1000);
}

// The USSR's whole tray dropped by clicks on Ben's computer: after every
// drop Anna's computer, which applied the placement records, holds the same
// game.
TEST(SetupTrayOnTwoComputers, TheUSSRPlacedByClicksStaysAlikeOnBoth) {
  TwoComputerGame game;
  EXPECT_GE(PlaceTheUSSRByClicks(game).size(), 3u);
}

// Disabled until the drops choose the Soviet start line: they put the units
// on the first city that takes them, so the USSR's End Phase is refused by
// the start-line check (ten corps or armies within two hexes of German
// Poland or East Prussia, ten of Rumania).
TEST(SetupTrayOnTwoComputers, DISABLED_BarbarossaPlacedByClicksOnBothTraysStaysAlike) {
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  const auto soviets = PlaceTheUSSRByClicks(game);
  ASSERT_GE(soviets.size(), 3u);
  EndSetUp(tc.b);

  // Germany's tray opens on Anna's computer once Ben's records are in.
  ASSERT_TRUE(StepUntil(tc, [&] { return ShownTray(tc.a, MC::mcGermany) != nullptr; }));
  EXPECT_EQ(SetupFormOf(tc.b.session), nullptr);
  ExpectAlike(tc, "the USSR's tray closed");
  const auto germans = PlaceByClicks(tc, tc.a, 1000);
  ASSERT_GE(germans.size(), 3u);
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

}  // namespace
}  // namespace veltrana::testing
