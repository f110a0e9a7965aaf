// The moving stack: its counts and flags, the value search each game state
// asks for (the searches of other rules refuse by name), its copy and
// clearing, the naval move limits, and the overrun unit with nowhere to go,
// which a query only reports and a step of the deciding computer loses once,
// through records both computers apply alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/state_digest.h"
#include "units/moving_stack.h"
#include "movement/unit_actions_by_phase.h"
#include "standins/rule_not_built.h"
#include "support/shared_game_text.h"
#include "support/two_computers.h"
#include "units/air_unit.h"
#include "units/special_unit.h"

namespace veltrana {
namespace {

using namespace testing;
using enum TUnitType;

// Adds builders for one unit of each kind to the stack fixture, all German. A test states only the
// values it checks, and the defaults stand for the rest.
class MovingStackTest : public StackTest {
 protected:
  TLandUnit* Land(TUnitType type = utInfantry, bool division = false) {
    return new TLandUnit("Land", division, fixture::Germany, type, 1941);
  }
  TAirUnit* Air(TUnitType type = utFighter) {
    return new TAirUnit("Air", 1941, type, fixture::Germany);
  }
  // Move and range are set here so that the limits a stack derives from its ships can be worked
  // out from the call alone; a ship made without them has 4 and 4.
  TNavalUnit* Naval(TUnitType type, std::uint8_t move = 4, std::uint8_t range = 4) {
    TNavalUnit* ship = Ship(type);
    ship->SetMove(move);
    ship->SetRange(range);
    return ship;
  }
  // Links both ends through slot 1, so that the cargo can be traced to its transport and the
  // transport to its cargo. The link does not put either unit in a stack; a test adds the ones it
  // wants there.
  static void Load(TUnit& Transport, TUnit& Cargo) {
    Transport.SetTransType(TTransType::trtyIng1);
    Transport.SetTransLink(1, &Cargo);
    Cargo.SetTransType(TTransType::trtyBy1);
    Cargo.SetTransLink(1, &Transport);
  }
};

// Fills one stack with units of many kinds and runs the value search three times over it: fresh,
// with more movement used than the ships have, and in the rail phase. The expected totals come
// from the units added here, so a unit added to the stack changes them.
TEST_F(MovingStackTest, SetStackValuesCountsWhatTheStackCarries) {
  SetOption(TOptionalRule::FlyingBoats, true);
  SetOption(TOptionalRule::SavingResources, true);
  SetPhase(TPhase::pNavalMovement);
  TMovingStack stack(false);
  TLandUnit* moved = Land();
  stack.Add(Land());
  stack.Add(moved);
  stack.Add(Land(utInfantry, true));
  stack.Add(Air());
  // The flying boat is an air unit too: it counts once in TotalFlyingBoats and again among the 2
  // of TotalAirUnits.
  TAirUnit* boat = Air(utNavalAir);
  boat->SetFlyingBoat(true);
  stack.Add(boat);
  TNavalUnit* convoy = Naval(utConvoy);
  convoy->SetConvoy(3);
  stack.Add(convoy);
  TNavalUnit* cruiser = Naval(utCruiser, 5, 6);
  cruiser->SetMPUsed(2);
  cruiser->SetRangeUsed(1);
  stack.Add(cruiser);
  stack.Add(new TOilPoints(fixture::Germany, 2));
  stack.Add(new TBuildPoints(fixture::Germany, 1));

  // The first argument is CheckOnly, the second ForceAdjacent. A full computation in this state
  // answers false, so what it found is read from the stack's fields below and not from the return
  // value.
  EXPECT_FALSE(stack.SetStackValues(false, true));
  EXPECT_TRUE(stack.ForcedAdjacent);
  EXPECT_TRUE(stack.Moving());
  // The division is counted here as well as in TotalDivisions: two full units and one division
  // make 3.
  EXPECT_EQ(stack.TotalLandUnits, 3);
  EXPECT_EQ(stack.TotalDivisions, 1);
  EXPECT_EQ(stack.TotalAirUnits, 2);
  EXPECT_EQ(stack.TotalFlyingBoats, 1);
  EXPECT_EQ(stack.TotalConvoy, 3);
  EXPECT_EQ(stack.TotalNavalUnits, 3) << "a cruiser and three convoy points";
  // Saved points are summed by their amount, not by the number of units: one oil unit of 2 gives
  // 2.
  EXPECT_EQ(stack.TotalOilPoints, 2);
  EXPECT_EQ(stack.TotalBuildPoints, 1);
  EXPECT_EQ(stack.TotalMilitiaUnits, 0);
  EXPECT_FALSE(stack.IsConvoyOnly);
  EXPECT_TRUE(stack.FirstMove());
  // The slowest ship's current movement (the cruiser's 3 of 5) less the most
  // any ship used.
  EXPECT_EQ(stack.MaxNavalMovement, 1);
  // The convoy's range of 4 is the smallest, and the most range any ship used is the cruiser's 1,
  // so 4 - 1 = 3 is left.
  EXPECT_EQ(stack.MaxNavalRange, 3);
  // Both ships' allowances are now smaller than what the cruiser used. The convoy's 4 less 7 is
  // -3, which an unsigned byte would hold as 253, so the limit has to stop at zero.
  cruiser->SetMPUsed(7);
  cruiser->SetRangeUsed(9);
  // The cruiser's 2 used points left FirstMove true above. Now a land unit has used a point as
  // well, and the stack no longer counts as making its first move.
  moved->SetMPUsed(1);
  stack.SetStackValues(false, false);
  EXPECT_EQ(stack.MaxNavalMovement, 0) << "used past its allowance: none left, not 253";
  EXPECT_EQ(stack.MaxNavalRange, 0);
  EXPECT_FALSE(stack.FirstMove());

  // The rail phase carries no naval or saved points.
  SetPhase(TPhase::pRailMovement);
  // The totals are fields that keep their values between searches, so the search has to run again
  // before they show the new phase.
  stack.SetStackValues(false, false);
  EXPECT_EQ(stack.TotalNavalUnits, 0);
  EXPECT_EQ(stack.TotalConvoy, 0);
  EXPECT_EQ(stack.TotalOilPoints, 0);
  EXPECT_EQ(stack.TotalBuildPoints, 0);
  // After three searches the count is still 3, not 9: each search starts its totals from zero.
  EXPECT_EQ(stack.TotalLandUnits, 3);
}

// Each case fills a fresh stack and reads IsConvoyOnly after a value search. A single unit of
// another kind makes the answer false, and a stack without units gives true because nothing in it
// speaks against it.
TEST_F(MovingStackTest, AConvoyOnlyStackHoldsConvoyKindsAlone) {
  struct Case {
    const char* name;
    std::function<void(TMovingStack&)> fill;
    bool convoyOnly;
  };
  const Case cases[] = {
      {"empty", [](TMovingStack&) {}, true},
      {"a convoy and its escorts", [&](TMovingStack& s) {
         s.Add(Naval(utConvoy));
         s.Add(Naval(utASWEscort));
         s.Add(Naval(utASWCarrier));
       }, true},
      {"a Milchow submarine", [&](TMovingStack& s) {
         TNavalUnit* sub = Naval(utSubmarine);
         // The subtype is all that sets this case apart from the plain submarine below, which
         // makes a stack not convoy-only.
         sub->FSubmarineType = TSubType::subtMilchow;
         s.Add(sub);
       }, true},
      {"a plain submarine", [&](TMovingStack& s) { s.Add(Naval(utSubmarine)); }, false},
      {"a carrier plane aboard an escort carrier", [&](TMovingStack& s) {
         TNavalUnit* carrier = Naval(utASWCarrier);
         TAirUnit* plane = Air(utCarrierAir);
         // A carrier plane follows the kind of ship it is aboard, so the link must be in place
         // before the search runs.
         Load(*carrier, *plane);
         s.Add(carrier);
         s.Add(plane);
       }, true},
      {"a carrier plane aboard a fleet carrier", [&](TMovingStack& s) {
         TAirUnit* plane = Air(utCarrierAir);
         // The carrier is linked but not added, so the plane is alone in the stack. The answer
         // false can only come from the plane or from the ship reached through its link.
         Load(*Naval(utCarrier), *plane);
         s.Add(plane);
       }, false},
      {"a convoy and a cruiser", [&](TMovingStack& s) {
         s.Add(Naval(utConvoy));
         s.Add(Naval(utCruiser));
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMovingStack stack(false);
    c.fill(stack);
    stack.SetStackValues(false, false);
    EXPECT_EQ(stack.IsConvoyOnly, c.convoyOnly);
  }
}

// Runs the value search once for each row of game state and unit. A digression in progress takes
// the place of the phase: the rows with one all stand in land movement, yet their outcome varies
// with the digression and with whether the unit is a ship.
TEST_F(MovingStackTest, EachGameStateAsksItsOwnValueSearch) {
  struct Case {
    const char* name;
    TPhase phase;
    int digression;  // -1 none
    bool ship;
    const char* rule;  // null: nothing to compute; kBuilt: a search that is built
  };
  // The loop compares this pointer by address, not the text behind it. Rows must use the constant
  // itself, because an equal literal written in the table need not have the same address.
  static constexpr const char* kBuilt = "built";
  const Case cases[] = {
      {"set-up", TPhase::pSetup, -1, false, kBuilt},
      {"naval movement", TPhase::pNavalMovement, -1, true, kBuilt},
      {"rail movement", TPhase::pRailMovement, -1, false, kBuilt},
      {"land movement", TPhase::pLandMovement, -1, false, kBuilt},
      {"combat declaration", TPhase::pLandCombatDeclaration, -1, false, kBuilt},
      // Outside the advance after combat nothing is computed.
      {"combat resolution", TPhase::pLandCombatResolution, -1, false, nullptr},
      {"stay at sea", TPhase::pStayAtSeaA, -1, true, kBuilt},
      {"production", TPhase::pProduction, -1, false, nullptr},
      {"relocation", TPhase::pLandMovement, static_cast<int>(TDigression::digRelocate), false,
       kBuilt},
      {"interception", TPhase::pLandMovement,
       static_cast<int>(TDigression::digNavalInterception), true, kBuilt},
      {"overrun ship", TPhase::pLandMovement, static_cast<int>(TDigression::digOverrun), true,
       kBuilt},
      {"overrun land unit", TPhase::pLandMovement, static_cast<int>(TDigression::digOverrun),
       false, nullptr},
      {"return to base, land unit", TPhase::pLandMovement,
       static_cast<int>(TDigression::digReturnToBase), false, nullptr},
      {"fixing overstacking", TPhase::pLandMovement,
       static_cast<int>(TDigression::digFixOverstacking), true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPhase(c.phase);
    session().Game()->DigressionInProgress = c.digression >= 0;
    // A row without a digression holds -1, which would become 255 in the byte. It is stored as 0
    // instead, and DigressionInProgress is false for that row.
    session().Game()->CurrentDigression = static_cast<std::uint8_t>(std::max(c.digression, 0));
    TMovingStack stack(true);
    EXPECT_NO_THROW(stack.SetStackValues(false, false)) << "an empty stack computes nothing";
    EXPECT_FALSE(stack.Moving());
    // The two arms have different pointer types, so one is cast to the base class to give the
    // expression a common type.
    stack.Add(c.ship ? static_cast<TUnit*>(Naval(utCruiser)) : Land());
    if (c.rule == nullptr) {
      // With CheckOnly the answer says whether there is a hex to go to; where no search runs for
      // the state, it has to be false.
      EXPECT_FALSE(stack.SetStackValues(true, false));
    } else if (c.rule == kBuilt) {
      // Only the absence of a refusal is tested here. Whether the lone unit finds a hex depends on
      // the world around it, so the answer is left open.
      EXPECT_NO_THROW(stack.SetStackValues(true, false));
    } else {
      try {
        stack.SetStackValues(true, false);
        ADD_FAILURE() << "computed without the rule";
      } catch (const ERuleNotBuilt& e) {
        EXPECT_NE(std::string(e.what()).find(c.rule), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("SetStackValues"), std::string::npos);
      }
    }
    stack.Clear();
  }
}

TEST_F(MovingStackTest, ACopyKeepsEverythingAndClearingEndsTheMove) {
  TMovingStack stack(true);
  stack.Add(Land());
  stack.PickUpPoint.Column = kLand.x;
  stack.DroppedOff = true;
  stack.InterceptAsked = true;
  stack.MultipleMove = true;
  stack.NoValidAirRTBHex = true;
  TLandHexRecord record;
  record.X = 7;
  record.Y = 8;
  record.MP = 3;
  stack.LandHexList()->Add(record);
  // Several flags are set at once, so this shows that a move in this state cannot be cancelled,
  // not which of them forbids it.
  EXPECT_FALSE(stack.CanCancelMove());

  // The copy starts without hex lists while the source has them, so AssignTo2 must carry over the
  // setting and provide a list as well as its records.
  TMovingStack copy(false);
  stack.AssignTo2(copy);
  EXPECT_EQ(copy.Count(), 1);
  EXPECT_TRUE(copy.UseHexList());
  ASSERT_NE(copy.LandHexList(), nullptr);
  EXPECT_NE(copy.LandHexList(), stack.LandHexList()) << "a list of its own";
  EXPECT_TRUE(copy.LandHexList()->Contains(7, 8));
  EXPECT_EQ(copy.PickUpPoint, stack.PickUpPoint);
  EXPECT_TRUE(copy.DroppedOff);
  EXPECT_TRUE(copy.MultipleMove);

  stack.Clear();
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_TRUE(stack.LandHexList()->Empty());
  EXPECT_FALSE(stack.InterceptAsked);
  EXPECT_FALSE(stack.MultipleMove);
  EXPECT_FALSE(stack.NoValidAirRTBHex);
  EXPECT_TRUE(stack.DroppedOff) << "not a flag that Clear ends";
  // Checked after the source was cleared: had the two stacks shared one list, hex 7,8 would be
  // gone here too.
  EXPECT_TRUE(copy.LandHexList()->Contains(7, 8));
}

// Two cruisers with allowances of 4 and 6 test both limits. AllMustMoveTogether turns on the naval
// moves left to the country, AllMustStop on how far the hex lies along the slowest ship's
// allowance.
TEST_F(MovingStackTest, TheNavalMoveLimitsHoldTheFastShipsWithTheSlowest) {
  SetPhase(TPhase::pNavalMovement);
  TMajorCountry& germany = *major(TMajorCountries::mcGermany);
  // The second entry is the number of naval moves: 5 leaves moves to spare, and the 1 set further
  // down leaves just the last one.
  germany.SetCurrLimits({0, 5, 0, 0, 0});
  TMovingStack stack(true);
  TNavalUnit* slow = Naval(utCruiser, 4, 4);
  TNavalUnit* fast = Naval(utCruiser, 6, 6);
  stack.Add(slow);
  stack.Add(fast);
  stack.SetStackValues(false, false);
  ASSERT_EQ(stack.MaxNavalMovement, 4);
  TUnitLocationFull at;
  at.RefCol = 40;
  at.RefRow = 60;
  EXPECT_FALSE(stack.AllMustMoveTogether(at));
  germany.SetCurrLimits({0, 1, 0, 0, 0});
  EXPECT_TRUE(stack.AllMustMoveTogether(at)) << "the last naval move, not begun";
  // Once both ships carry a move number their naval move has begun, and the last move no longer
  // ties them together.
  fast->SetNavalMoveNumber(1);
  slow->SetNavalMoveNumber(1);
  EXPECT_FALSE(stack.AllMustMoveTogether(at));
  germany.SetCurrLimits({0, 5, 0, 0, 0});

  TNavalHexRecord record;
  record.X = 40;
  record.Y = 60;
  // The record stands at the hex that the location names. Its 3 is one short of the slow cruiser's
  // 4, so both ships may still go on.
  record.DirectMP = 3;
  record.DirectRange = 3;
  stack.NavalHexList()->SetSorted(false);
  stack.NavalHexList()->Add(record);
  EXPECT_FALSE(stack.AllMustStop(at)) << "short of the slowest ship's limit";
  std::int32_t index = 0;
  TNavalHexRecord* stored = nullptr;
  ASSERT_TRUE(stack.NavalHexList()->SearchForData(40, 60, index, stored));
  // The pointer leads into the list, so this write changes the record that AllMustStop looks up.
  // DirectRange stays at 3, which shows that reaching the movement limit alone is enough: 4 of 4
  // for the slow ship, 4 of 6 for the fast one.
  stored->DirectMP = 4;
  EXPECT_TRUE(stack.AllMustStop(at)) << "the fast ship could go on";
  // With both allowances at 4 the ships run out together, and no faster ship has to be held back.
  fast->SetMove(4);
  fast->SetRange(4);
  EXPECT_FALSE(stack.AllMustStop(at));
  session().Game()->DigressionInProgress = true;
  session().Game()->CurrentDigression = static_cast<std::uint8_t>(TDigression::digRelocate);
  EXPECT_FALSE(stack.AllMustStop(at)) << "naval units do not move in a relocation";
  session().Game()->DigressionInProgress = false;
  stack.Clear();
}

// Both computers online, each with the stack world and a German fighter
// on an island field (every hex around it sea), in a digression; the
// fighter on the first computer.
TAirUnit* IslandFighterOnBothComputers(TwoComputers& net) {
  net.GoOnline();
  TAirUnit* fighter = nullptr;
  for (Computer* c : {&net.a, &net.b}) {
    // The units built below are given no session, so the scope has to name the right one while
    // each computer's world is made.
    SessionScope scope(c->session);
    LoadSessionCountries(c->session, CountryFixtureFolder());
    c->session.gameUnits = std::make_unique<TUnitTable>();
    c->session.CreateGame();
    c->session.control.NoGameActive = false;
    c->session.setup.legalMajorCountries = kAllMajorCountries;
    BuildStackWorld(c->session);
    constexpr TSmallPoint kIsland{200, 100};
    c->session.map->SetTerrain(kIsland.x, kIsland.y, TTerrainTypes::teClear);
    c->session.map->SetHexCountryID(kIsland.x, kIsland.y, fixture::Germany);
    auto* plane = new TAirUnit("Bf 109", 1941, utFighter, fixture::Germany);
    plane->MoveInto({TUnitPlacement::upOnMap, kIsland.x, kIsland.y, TTurn::tJanFeb}, false);
    c->session.Game()->DigressionInProgress = true;
    if (c == &net.a) fighter = plane;
  }
  return fighter;
}

// The deciding computer picks up an overrun fighter that has no field to
// rebase to: computing its values changes nothing shared; losing it is one
// step that the other computer follows from its records.
TEST(OverrunUnitWithNowhereToGo, TheQueryOnlyReportsAndTheLossIsOneStepOnBothComputers) {
  TwoComputers net;
  TAirUnit* fighter = IslandFighterOnBothComputers(net);
  for (Computer* c : {&net.a, &net.b}) {
    c->session.Game()->CurrentDigression = static_cast<std::uint8_t>(TDigression::digOverrun);
  }
  // Without equal digests at the start, the comparison at the end would say nothing about the
  // records.
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    TMovingStack& moving = *UnitStacks(net.a.session).MovingStack;
    moving.Add(fighter);
    const std::uint64_t before = TwoComputers::Digest(net.a);
    // The digest would show a change of shared state and the entry number a record written, so the
    // two together show that the search did neither.
    const std::int32_t entries = net.a.session.GRL().GRLEntryNum;
    moving.SetStackValues(false, false);
    EXPECT_EQ(TwoComputers::Digest(net.a), before) << "the values are a query";
    EXPECT_EQ(net.a.session.GRL().GRLEntryNum, entries);
    EXPECT_TRUE(moving.OverrunUnitHasNowhereToGo());
    EXPECT_FALSE(UnitStacks(net.a.session).DestroyedStack->UnitInStack(fighter));

    // The answer tells whether a unit was lost. The loss empties the stack of it, so the second
    // call below finds none and writes no further record.
    EXPECT_TRUE(moving.DestroyOverrunUnitWithNowhereToGo());
    EXPECT_EQ(net.a.session.GRL().GRLEntryNum, entries + 1) << "one record, once";
    EXPECT_TRUE(UnitStacks(net.a.session).DestroyedStack->UnitInStack(fighter));
    EXPECT_FALSE(moving.DestroyOverrunUnitWithNowhereToGo()) << "nothing left to lose";
  }
  // A step on one computer may leave something waiting for the other, so both queues are looked at
  // again on each pass until both are empty.
  while (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) > 0) {
    if (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
    if (TwoComputers::Waiting(net.a) > 0) TwoComputers::Step(net.a);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  SessionScope scope(net.b.session);
  EXPECT_EQ(UnitStacks(net.b.session).DestroyedStack->Count(), 1);
}

// The player takes up an overrun fighter that has no field to rebase to:
// the pick-up loses it at once on the deciding computer, and the other
// computer follows from the records. Taken up in another digression, it
// stays in hand.
TEST(OverrunUnitWithNowhereToGo, ThePickUpLosesItAtOnceAndBothComputersFollow) {
  TwoComputers net;
  TAirUnit* fighter = IslandFighterOnBothComputers(net);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    TKROVGame& game = *net.a.session.Game();
    TMovingStack& moving = *UnitStacks(net.a.session).MovingStack;
    // Set by hand on the first computer only, so no record carries it across. The second is given
    // the same value before the digests are compared.
    game.CurrentDigression = static_cast<std::uint8_t>(TDigression::digOverrun);
    // This one call does the whole sequence the test above takes step by step: it picks the
    // fighter up, finds no field, reports it to the player and loses it.
    ReturnAirUnitToBase(net.a.session, *fighter, false);
    EXPECT_EQ(moving.Count(), 0);
    EXPECT_TRUE(UnitStacks(net.a.session).DestroyedStack->UnitInStack(fighter));
    const auto& shown = net.a.messages().Shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& box) {
      return box.text == "This overrun unit, (Bf 109), has nowhere to go and will be destroyed.";
    }));
  }
  while (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) > 0) {
    if (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
    if (TwoComputers::Waiting(net.a) > 0) TwoComputers::Step(net.a);
  }
  SessionScope scope(net.b.session);
  net.b.session.Game()->CurrentDigression = net.a.session.Game()->CurrentDigression;
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << FirstPartingPart(net.a, net.b);
  EXPECT_EQ(UnitStacks(net.b.session).DestroyedStack->Count(), 1);

  // Only an overrun loses it: taken up in a relocation it stays in hand.
  auto* other = new TAirUnit("Bf 110", 1941, utFighter, fixture::Germany);
  other->MoveInto({TUnitPlacement::upOnMap, 200, 100, TTurn::tJanFeb}, false);
  net.b.session.Game()->CurrentDigression = static_cast<std::uint8_t>(TDigression::digRelocate);
  ReturnAirUnitToBase(net.b.session, *other, false);
  EXPECT_EQ(UnitStacks(net.b.session).MovingStack->Count(), 1);
  EXPECT_FALSE(UnitStacks(net.b.session).DestroyedStack->UnitInStack(other));
}

}  // namespace
}  // namespace veltrana
