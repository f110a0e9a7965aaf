// The naval side of carrying out a move: whether the enemy may intercept a
// task force where it arrives, and the tried naval move (578) that every
// computer checks again before the move itself (340). The stack world's sea
// area 3 has the Allied boxes 0 to 4 in row 60 and the Axis boxes in row 61.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../units/relations_fixture.h"
#include "game/krov_game.h"
#include "movement/moving_stack.h"
#include "movement/naval_interception_offer.h"
#include "movement/naval_move_record_effects.h"
#include "movement/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/record_log_file.h"
#include "recordlog/records_unit_move.h"
#include "standins/rule_not_built.h"
#include "support/logged_lines.h"
#include "support/temp_folder.h"
#include "units/naval_unit.h"

namespace veltrana::testing {
namespace {

using namespace fixture;
using enum TUnitType;

constexpr TSmallPoint AlliedBox(int Section) {
  return {static_cast<std::int16_t>(38 + Section), 60};
}
constexpr TSmallPoint AxisBox(int Section) {
  return {static_cast<std::int16_t>(38 + Section), 61};
}

class NavalMoveTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TakeSides();
    SetPhase(TPhase::pNavalMovement);
    session().GRL().RecordLogFileName = folder.Str() + "/RecordLog.CSV";
    session().GRL().RecordLogOn = true;
    OpenRecordLog(session());
  }
  void TearDown() override { CloseRecordLog(session()); }

  TMovingStack& moving() { return *stacks().MovingStack; }
  TNavalUnit* ShipOf(TUnitType Type, TCountryID Country, std::uint8_t Move = 4) {
    TNavalUnit* ship = Ship(Type, Country);
    ship->SetMove(Move);
    return ship;
  }
  void PickUp(TSmallPoint At, const std::vector<TUnit*>& Units) {
    moving().PickUpPoint = MapLocationFullForSide(TSides::sdAllied, At);
    moving().StartedAtSea = moving().PickUpPoint.AtSea;
    for (TUnit* u : Units) moving().Add(u);
  }
  std::vector<std::string> logged() {
    CloseRecordLog(session());
    std::vector<std::string> lines = LoggedLinesWithoutNumbers(session());
    OpenRecordLog(session());
    return lines;
  }

  TempFolder folder;
};

// --- Whether the enemy may intercept -------------------------------------------------

class NavalInterceptionOfferTest : public NavalMoveTest {
 protected:
  struct Answer {
    bool result;
    bool possible;
    bool droppingOff;
    friend bool operator==(const Answer&, const Answer&) = default;
  };
  // Asked with Possible and DroppingOff both true beforehand.
  Answer Ask(TSmallPoint To, bool EnemyMove, std::int32_t MPUsed = 0) {
    Answer a{false, true, true};
    a.result = NavalInterceptionPossible(moving(), MapLocationFullForSide(TSides::sdAllied, To),
                                         moving().PickUpPoint, a.possible, a.droppingOff, MPUsed,
                                         EnemyMove, TSides::sdAxis);
    return a;
  }
};

TEST_F(NavalInterceptionOfferTest, AnEnemyThatSearchesWellEnoughStopsTheTaskForce) {
  TNavalUnit* enemy = Ship(utCruiser, Germany);
  Place(*enemy, AxisBox(2));
  struct Case {
    const char* what;
    std::function<void()> set;
    TSmallPoint from;
    TSmallPoint to;
    bool enemyMove;
    std::int32_t mpUsed;
    bool possible;
  };
  const Case cases[] = {
      {"from a port into the sea area", [] {}, kLand, AlliedBox(1), true, 0, true},
      {"not chosen as a move the enemy may intercept", [] {}, kLand, AlliedBox(1), false, 0,
       false},
      {"a section change that has not moved", [] {}, AlliedBox(3), AlliedBox(1), true, 0, false},
      {"a section change after moving", [] {}, AlliedBox(3), AlliedBox(1), true, 2, true},
      {"led by a submarine",
       [this] { moving().Insert(0, ShipOf(utSubmarine, UnitedKingdom)); }, kLand, AlliedBox(1),
       true, 0, false},
      {"the enemy searches from section 0 only", [enemy] { Place(*enemy, AxisBox(0)); }, kLand,
       AlliedBox(1), true, 0, false},
      {"an enemy convoy does not fight",
       [enemy] {
         enemy->MoveInto(Pool(TUnitPlacement::upForcePool), false);
         TNavalUnit* convoy = new TNavalUnit("Convoy", Germany, utConvoy, 1940);
         convoy->SetConvoy(1);
         Place(*convoy, AxisBox(2));
       },
       kLand, AlliedBox(1), true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    moving().Clear();
    Place(*enemy, AxisBox(2));
    PickUp(c.from, {ShipOf(utCruiser, UnitedKingdom)});
    c.set();
    const Answer a = Ask(c.to, c.enemyMove, c.mpUsed);
    // An interception that may come ends the dropping off.
    EXPECT_EQ(a, (Answer{c.possible, c.possible, !c.possible}));
  }
}

TEST_F(NavalInterceptionOfferTest, ALandDestinationLeavesBothFlagsAsTheyWere) {
  Place(*Ship(utCruiser, Germany), AxisBox(2));
  PickUp(AlliedBox(1), {ShipOf(utCruiser, UnitedKingdom)});
  EXPECT_EQ(Ask(kLand, true, 3), (Answer{false, true, true}));
}

// --- The tried naval move ----------------------------------------------------------

class TryNavalMoveTest : public NavalMoveTest {
 protected:
  // A move of the ships from kLand to the Allied box of section 1.
  TRL_TNM Tried(const std::vector<TUnit*>& Ships, std::uint8_t NavalMoves) {
    TRL_TNM r;
    r.Player = 2;
    r.ToUnitPlace = 0;
    r.ToColumn = AlliedBox(1).x;
    r.ToRow = AlliedBox(1).y;
    r.FromColumn = kLand.x;
    r.FromRow = kLand.y;
    r.SM = 1;
    r.SaveUndo = true;
    r.MaxMP = 2;
    r.MaxRange = 3;
    r.ClearAffectedUndo = true;
    r.NavalMoves = NavalMoves;
    r.UnitCount = static_cast<std::uint8_t>(Ships.size());
    for (TUnit* u : Ships) r.Units.push_back({static_cast<std::uint16_t>(u->ID), 2, 3});
    return r;
  }
  bool Try(const TRL_TNM& r) {
    session().control.TryMoveSucceeded = false;
    session().control.StackChecked = false;
    MakeGRLRecord(session(), r, TGRLTransaction::New, false);
    EXPECT_TRUE(session().control.StackChecked);
    EXPECT_TRUE(session().control.NavalMoveTried);
    return session().control.TryMoveSucceeded;
  }
  void NavalMovesLeft(MC Power, std::uint8_t Left) {
    TLimits limits = major(Power)->CurrLimits();
    limits.NavalMoves = Left;
    major(Power)->SetCurrLimits(limits);
  }
};

// The United States moves its fleet as a neutral: each move counts against
// the naval moves left to it.
TEST_F(TryNavalMoveTest, ANeutralPowersMoveNeedsTheNavalMovesItCounts) {
  struct Case {
    const char* what;
    MC power;
    std::uint8_t left;
    std::uint8_t counted;
    bool digressing;
    bool holds;
  };
  const Case cases[] = {
      {"enough left", MC::mcUnitedStates, 2, 2, false, true},
      {"one too few", MC::mcUnitedStates, 1, 2, false, false},
      {"unlimited", MC::mcUnitedStates, 255, 9, false, true},
      {"in a digression nothing is counted", MC::mcUnitedStates, 0, 2, true, true},
      {"a power at war is not counted here", MC::mcGermany, 0, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TNavalUnit* ship = ShipOf(utCruiser, c.power == MC::mcGermany ? Germany : UnitedStates);
    Place(*ship, kLand);
    NavalMovesLeft(c.power, c.left);
    session().Game()->DigressionInProgress = c.digressing;
    EXPECT_EQ(Try(Tried({ship}, c.counted)), c.holds);
    EXPECT_EQ(ship->Hex(), c.holds ? AlliedBox(1) : kLand);
  }
}

TEST_F(TryNavalMoveTest, AMoveThatHoldsIsRecordedAsTheMoveOfItsStack) {
  TNavalUnit* cruiser = ShipOf(utCruiser, UnitedStates);
  TNavalUnit* transport = ShipOf(utNavalTransport, UnitedStates);
  Place(*cruiser, kLand);
  Place(*transport, kLand);
  NavalMovesLeft(MC::mcUnitedStates, 3);
  TRL_TNM r = Tried({cruiser, transport}, 2);
  r.EntersVichy = true;
  r.StartedAtSea = true;
  r.LoadedInPort = true;
  ASSERT_TRUE(Try(r));
  const std::string units = "|2," + std::to_string(cruiser->ID) + ",2,3," +
                            std::to_string(transport->ID) + ",2,3|";
  const std::string noHex = "-1,-1,";
  std::string path;
  for (int i = 0; i < 10; ++i) path += noHex;
  const std::vector<std::string> lines = logged();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("578,"));
  // Saved for undo, no straits, started at sea, no rail, no interception, no
  // production; from the port to box 1; no minor port; sentry mode 1, into
  // Vichy, two units, no air distance, two naval moves, loaded in port, the
  // movement and range used, clearing the undo of others, no path.
  EXPECT_EQ(lines[1], "340,0,0,-1,-1,-1,0,0,0,0,54,21,0," + noHex + "0,39,60,0,1,-1,2,0,2,-1,2,3,-1,0," +
                          path + "0," + units);
}

TEST_F(TryNavalMoveTest, ALineNamingAnUnknownUnitIsRefusedWithoutAMove) {
  TNavalUnit* ship = ShipOf(utCruiser, UnitedStates);
  Place(*ship, kLand);
  TRL_TNM r = Tried({ship}, 1);
  r.Units.push_back({4000, 0, 0});
  r.UnitCount = 2;
  EXPECT_FALSE(Try(r));
  EXPECT_TRUE(trace().Has("[ApplyTryNavalMove]: no unit 4000; the move is refused"));
  EXPECT_EQ(ship->Hex(), kLand);
}

TEST_F(TryNavalMoveTest, AnInterceptionThatWouldFollowIsRefusedBeforeTheMove) {
  TNavalUnit* ship = ShipOf(utCruiser, UnitedKingdom);
  Place(*ship, kLand);
  TRL_TNM r = Tried({ship}, 1);
  r.InterceptionPossible = true;
  EXPECT_THROW(Try(r), ERuleNotBuilt);
  EXPECT_EQ(ship->Hex(), kLand);
  EXPECT_EQ(logged().size(), 1u);
}

}  // namespace
}  // namespace veltrana::testing
