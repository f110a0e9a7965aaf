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
#include <vector>

#include "game/krov_game.h"
#include "game/phase_control.h"
#include "movement/move_control.h"
#include "movement/move_execution.h"
#include "movement/move_results.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "setup/setup_tray.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "ui/end_phase.h"
#include "units/land_unit.h"
#include "units/unit.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana::testing {
namespace setup_tray_two_computers_test {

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

// Where a player presses for a unit in hand, in the order tried.
using HexesFor = std::function<std::vector<TSmallPoint>(Session&, const TUnit&)>;

std::vector<TSmallPoint> Cities(Session& s, const TUnit&) {
  std::vector<TSmallPoint> hexes;
  const TSiteList& cities = s.map->CityList();
  for (std::int32_t i = 0; i < cities.Count(); ++i) {
    if (const TSite* city = cities.GetItem(i)) hexes.push_back(city->Location);
  }
  return hexes;
}

// The hexes within Radius of Centre, nearest first: where a player looks
// once the tray has centred the map on a group.
std::vector<TSmallPoint> Around(TSmallPoint Centre, int Radius) {
  std::vector<TSmallPoint> hexes{Centre};
  std::set<std::pair<int, int>> seen{{Centre.x, Centre.y}};
  for (std::size_t from = 0, ring = 1; ring <= static_cast<std::size_t>(Radius); ++ring) {
    const std::size_t end = hexes.size();
    for (; from < end; ++from) {
      for (THexsideRange side = 0; side < 6; ++side) {
        TSmallPoint next;
        if (TMap::AdjacentHexLegal(hexes[from].x, hexes[from].y, side, next) &&
            seen.insert({next.x, next.y}).second) {
          hexes.push_back(next);
        }
      }
    }
  }
  return hexes;
}

// The Soviet player's start line: each corps or army goes to the front
// (German or Rumanian) that holds fewer of them so far, on a Soviet hex that
// lies on that front alone, as the start-line rule itself reads the hexes
// (the other front, then a city, when no hex of it takes the unit);
// everything else goes to the cities.
class SovietStartLine {
 public:
  std::vector<TSmallPoint> operator()(Session& s, const TUnit& unit) {
    if (!CorpsOrArmy(unit)) return Cities(s, unit);
    if (german_.empty()) Gather(s);
    const bool toGermans = onGermanFront_ <= onRumanianFront_;
    std::vector<TSmallPoint> hexes = toGermans ? german_ : rumanian_;
    for (const auto& more : {toGermans ? rumanian_ : german_, Cities(s, unit)}) {
      hexes.insert(hexes.end(), more.begin(), more.end());
    }
    return hexes;
  }
  void Dropped(Session& s, const TUnit& unit) {
    if (!CorpsOrArmy(unit)) return;
    const TStartLineFronts fronts = USSRStartLineFronts(s, unit.Column(), unit.Row());
    onGermanFront_ += fronts.German ? 1 : 0;
    onRumanianFront_ += fronts.Rumanian ? 1 : 0;
  }
  int OnGermanFront() const { return onGermanFront_; }
  int OnRumanianFront() const { return onRumanianFront_; }

 private:
  static bool CorpsOrArmy(const TUnit& unit) {
    const auto* land = dynamic_cast<const TLandUnit*>(&unit);
    return land != nullptr && !land->IsDivision();
  }
  void Gather(Session& s) {
    const TMajorCountry* ussr = s.countries->Major(MC::mcUSSR);
    for (std::int16_t row = 0; row < kMapRows; ++row) {
      for (std::int16_t column = 0; column < kMapColumns; ++column) {
        if (s.map->GetHexControlMajorCountry(column, row) != ussr) continue;
        const TStartLineFronts fronts = USSRStartLineFronts(s, column, row);
        if (fronts.German == fronts.Rumanian) continue;
        (fronts.German ? german_ : rumanian_).push_back(TSmallPoint{column, row});
      }
    }
  }
  std::vector<TSmallPoint> german_;
  std::vector<TSmallPoint> rumanian_;
  int onGermanFront_ = 0;
  int onRumanianFront_ = 0;
};

// The player at a computer takes units of its tray into hand, one
// line at a time (clicked until the unit is in hand), and presses the first
// hex that takes the unit of those Where gives, then of those around the
// hex the tray centred the map on; after each drop
// the other computer applies what it received and the games are compared.
// Dropped hears of each unit set up. The units placed.
using DroppedUnit = std::function<void(Session&, const TUnit&)>;
std::vector<const TUnit*> PlaceByClicks(TwoComputers& tc, Computer& c, std::size_t wanted,
                                        const HexesFor& where = Cities,
                                        const DroppedUnit& dropped = {}) {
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
    TSmallPoint centre = kNoHex;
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
      if (unit != nullptr && tray->SelectedGroup() != nullptr) {
        centre = tray->SelectedGroup()->CenterMapHex(true);
      }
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
    std::vector<TSmallPoint> hexes = where(s, *unit);
    if (centre != kNoHex) {
      const auto near = Around(centre, 8);
      hexes.insert(hexes.end(), near.begin(), near.end());
    }
    for (const TSmallPoint hex : hexes) {
      PressMoveTo(s, hex.x, hex.y, keys);
      if (unit->OnMap) break;
    }
    if (!unit->OnMap) {
      CancelStackMove(s);
      continue;
    }
    if (dropped) dropped(s, *unit);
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

// Both Barbarossa set-ups placed by clicks: the USSR's on its start line on
// Ben's computer, then Germany's on Anna's; the games are compared after
// every drop and whenever a tray has closed.
TEST(SetupTrayOnTwoComputers, BarbarossaPlacedByClicksOnBothTraysStaysAlike) {
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  SovietStartLine line;
  const auto soviets = PlaceTheUSSRByClicks(game, line);
  ASSERT_GE(soviets.size(), 3u);
  EXPECT_EQ(SetupFormOf(tc.b.session)->Groups.size(), 0u);
  EXPECT_GE(line.OnGermanFront(), 10);
  EXPECT_GE(line.OnRumanianFront(), 10);
  EndSetUp(tc.b);

  // Germany's tray opens on Anna's computer once Ben's records are in.
  ASSERT_TRUE(StepUntil(tc, [&] { return ShownTray(tc.a, MC::mcGermany) != nullptr; }));
  EXPECT_EQ(SetupFormOf(tc.b.session), nullptr);
  ExpectAlike(tc, "the USSR's tray closed");
  const auto germans = PlaceByClicks(tc, tc.a, 1000);
  ASSERT_GE(germans.size(), 3u);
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
