// The moving stack table and the control of a move: which unit stands for a
// stack, when units are picked up one at a time, what Backspace and Esc may
// do and do, putting a stack back, the pushes and pops of naval
// interceptions with their deciders, and the move kept across a US entry
// action.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "game/deciders.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "game/game_subphases.h"
#include "game/options.h"
#include "game/state_digest.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "units/moving_stack_table.h"
#include "game/supply_tables.h"
#include "movement/unit_actions_by_phase.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_toggles.h"
#include "recordlog/records_units.h"
#include "game/setup_groups.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit_stacks.h"

namespace veltrana {
namespace move_control_test {

using namespace testing;
using MC = TMajorCountries;
using enum TMoveResult;

constexpr std::uint8_t kSolitaireMode = 0;
constexpr std::uint8_t kInternetMode = 2;

// Only the hex varies between calls; the placement and the turn are fixed, which is enough for
// units that already stand on the map.
TUnitLocation At(TSmallPoint hex) {
  return {TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb};
}

// Two players' game with the stack world and an empty unit table.
void BuildMoveGame(Computer& c, std::uint8_t mode, std::int32_t localPlayer = 0) {
  // Makes c's session the current one until the function returns. The two-computer fixture calls
  // this once per computer, so each game has to be built under its own scope.
  SessionScope scope(c.session);
  BuildTwoPlayerGame(c, mode, localPlayer);
  // Replaces the session's unit table before the stack world is built. Two computers built this
  // way start from equally empty tables, which Both() relies on when it returns one ID for two
  // units.
  c.session.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(c.session);
  // Land movement is the phase a test starts in; one that depends on another phase calls
  // BypassPhase again.
  c.session.Game()->BypassPhase(TPhase::pLandMovement);
}

// A transport carrying a unit: the links both ways.
void Carry(TUnit& transport, TUnit& cargo) {
  // The types and links are written directly, without a loading procedure, so a test that needs
  // either unit on the map or in a stack still has to put it there itself.
  transport.SetTransType(TTransType::trtyIng1);
  transport.SetTransLink(1, &cargo);
  cargo.SetTransType(TTransType::trtyBy1);
  cargo.SetTransLink(1, &transport);
}

// One computer with one session. Build has to come first in a test, because the accessors below
// dereference stacks that exist only once the world is built.
class MoveControl : public GameTest {
 protected:
  void Build(std::uint8_t mode) { BuildMoveGame(computer, mode); }
  TUnitStacks& stacks() { return UnitStacks(session()); }
  TMovingStack& moving() { return *stacks().MovingStack; }
  TMovingStackTable& table() { return *stacks().MovingStackTable; }
  // The corps is not placed. Tests follow with Place, or add it straight to a stack where only the
  // stack's own answer matters.
  TLandUnit* Corps(TCountryID country = fixture::Germany) {
    return new TLandUnit("Corps", false, country, TUnitType::utInfantry, 1941);
  }
  TNavalUnit* Ship(TUnitType type, TCountryID country = fixture::Germany) {
    return new TNavalUnit("Ship", country, type, 1940);
  }
  static void Place(TUnit& u, TSmallPoint hex) { u.MoveInto(At(hex), false); }
  // Picks the unit up from where it stands, as the map does.
  void PickUp(TUnit& U) {
    // The location is read before the unit moves, since afterwards it stands in the moving stack
    // and no longer on its hex. It is set only while the stack is empty, so a second pick-up keeps
    // the point of the first.
    if (moving().Count() == 0) moving().PickUpPoint = GetUnitLocationFull(U);
    U.MoveToMovingStack(false);
  }
};

// --- The stack's own answers ------------------------------------------------------------

TEST_F(MoveControl, FirstMovingUnitStandsForTheStack) {
  Build(kSolitaireMode);
  TMovingStack stack(false);
  // An empty stack answers null, so a caller has to check before using the unit.
  EXPECT_EQ(stack.FirstMovingUnit(), nullptr);

  TNavalUnit* transport = Ship(TUnitType::utNavalTransport);
  TLandUnit* cargo = Corps();
  Carry(*transport, *cargo);
  // One unit, even aboard a transport, stands for itself.
  stack.Add(cargo);
  EXPECT_EQ(stack.FirstMovingUnit(), cargo);
  // The cargo first, the transport second: the transport.
  stack.Add(transport);
  // Position does not decide here: the cargo is at index 0 and the transport at index 1, yet the
  // transport is returned because the cargo is linked as carried.
  EXPECT_EQ(stack.FirstMovingUnit(), transport);
  // Only units aboard: the first of them.
  TNavalUnit* otherTransport = Ship(TUnitType::utNavalTransport);
  TLandUnit* otherCargo = Corps();
  Carry(*otherTransport, *otherCargo);
  // Both units in this stack are aboard a transport, but neither transport is in it. With no
  // carrier to prefer, the answer falls back to index 0.
  TMovingStack aboard(false);
  aboard.Add(cargo);
  aboard.Add(otherCargo);
  EXPECT_EQ(aboard.FirstMovingUnit(), cargo);
}

TEST_F(MoveControl, SingleMoveByPhaseDigressionAndSubphase) {
  Build(kSolitaireMode);
  // One game state and the expected answer. The digression is an int so that -1 can mean that none
  // is in progress, which the stored byte cannot express.
  struct Case {
    TPhase phase;
    int digression;  // -1 none
    TAirSubPhase air;
    std::uint8_t navalSub;
    bool single;
  };
  using enum TPhase;
  using enum TAirSubPhase;
  constexpr int kNone = -1;
  const auto relocate = static_cast<int>(TDigression::digRelocate);
  const auto overrun = static_cast<int>(TDigression::digOverrun);
  const auto support = static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportA);
  const auto search = static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspSearch);
  // A digression outranks the phase: rail movement is single, but not during an overrun, while
  // land movement becomes single during a relocation. In a ground strike the air subphase decides,
  // so AspAntiAirD is single and AspAttack is not. The air subphase does not make naval movement
  // single, and in naval combat the naval subphase decides.
  const Case cases[] = {
      {pRailMovement, kNone, AspNone, 0, true},
      {pRailMovement, overrun, AspNone, 0, false},
      {pRailMovement, relocate, AspNone, 0, true},
      {pLandMovement, kNone, AspNone, 0, false},
      {pLandMovement, relocate, AspNone, 0, true},
      {pNavalAir, kNone, AspNone, 0, true},
      {pFactoryDestruction, kNone, AspNone, 0, true},
      {pGroundStrike, kNone, AspAntiAirD, 0, true},
      {pGroundStrike, kNone, AspAttack, 0, false},
      {pNavalMovement, kNone, AspAntiAirA, 0, false},
      {pNavalCombatA, kNone, AspNone, support, true},
      {pNavalCombatA, kNone, AspNone, search, false},
  };
  for (const Case& c : cases) {
    // The same game serves all rows, so phase, digression and both subphases are written every
    // round; a value left from the row before could otherwise decide the answer.
    TKROVGame& g = game();
    g.BypassPhase(c.phase);
    g.DigressionInProgress = c.digression != kNone;
    // With no digression the byte is 0, which may itself be a valid digression value;
    // DigressionInProgress is what tells the two apart.
    g.CurrentDigression = static_cast<std::uint8_t>(c.digression == kNone ? 0 : c.digression);
    g.FAirSubPhase = static_cast<std::uint8_t>(c.air);
    g.FNCSubPhase = c.navalSub;
    // SingleMove is static and reads the session alone, so no stack has to be filled first.
    EXPECT_EQ(TMovingStack::SingleMove(session()), c.single)
        << static_cast<int>(c.phase) << " " << c.digression;
  }
}

TEST_F(MoveControl, BackspaceIsAllowedWhereUnitsHaveNowhereToGo) {
  Build(kSolitaireMode);
  TMovingStack stack(true);
  // An empty stack refuses even mvNoAbortPort, the result that is enough by itself once a unit is
  // held, as the second row below shows.
  EXPECT_FALSE(stack.CanUseBackspace(session(), mvNoAbortPort));

  TLandUnit* corps = Corps();
  stack.Add(corps);
  struct Case {
    TMoveResult res;
    TPhase phase;
    int digression;
    bool allowed;
  };
  using enum TPhase;
  const auto overrun = static_cast<int>(TDigression::digOverrun);
  const auto rtb = static_cast<int>(TDigression::digReturnToBase);
  // mvNoAbortPort and mvNoRelocateHex allow Backspace with no digression. mvForeignCommitment
  // allows it only in the rows with an overrun or a return to base in progress: plain land
  // movement refuses it, land movement within an overrun accepts it.
  const Case cases[] = {
      {mvOK, pLandMovement, -1, false},
      {mvNoAbortPort, pLandMovement, -1, true},
      {mvNoRelocateHex, pLandMovement, -1, true},
      {mvForeignCommitment, pLandMovement, -1, false},
      {mvForeignCommitment, pLandMovement, overrun, true},
      {mvForeignCommitment, pNavalMovement, rtb, true},
      {mvStackingNoCoop, pReturnToBaseA, -1, false},  // a German unit first
  };
  for (const Case& c : cases) {
    game().BypassPhase(c.phase);
    game().DigressionInProgress = c.digression >= 0;
    game().CurrentDigression = static_cast<std::uint8_t>(c.digression >= 0 ? c.digression : 0);
    EXPECT_EQ(stack.CanUseBackspace(session(), c.res), c.allowed) << static_cast<int>(c.res);
  }
  game().DigressionInProgress = false;
  // This flag overrides the move result: mvOK was refused in the first row and is accepted here
  // with the same corps. It is lowered again so that it cannot colour later checks.
  stack.NoValidAirRTBHex = true;
  EXPECT_TRUE(stack.CanUseBackspace(session(), mvOK));
  stack.NoValidAirRTBHex = false;

  // A Vichy French unit first in a return to base with no cooperation.
  TMovingStack vichy(true);
  // Order matters, since the first unit is the one looked at. The German corps added second is the
  // one that was refused with the same result when it stood alone in pReturnToBaseA.
  vichy.Add(Corps(fixture::VichyFrance));
  vichy.Add(corps);
  game().BypassPhase(pReturnToBaseD);
  EXPECT_TRUE(vichy.CanUseBackspace(session(), mvStackingNoCoop));
  // Being Vichy French is not enough by itself; the result must also be the lack of cooperation.
  EXPECT_FALSE(vichy.CanUseBackspace(session(), mvOK));

  // A naval stack without naval values: whatever the answer.
  TMovingStack naval(true);
  naval.Add(Ship(TUnitType::utCruiser));
  game().BypassPhase(pNavalMovement);
  // Even mvOK, which a land stack refuses without NoValidAirRTBHex, is accepted for this cruiser.
  for (TMoveResult res : {mvOK, mvStackingNoCoop, mvForeignCommitment}) {
    EXPECT_TRUE(naval.CanUseBackspace(session(), res));
  }
}

TEST_F(MoveControl, EscNeedsAStackWhoseMoveCanStillBeCancelled) {
  Build(kSolitaireMode);
  TMovingStack stack(true);
  // With nothing held there is no move to cancel, although none of the three flags below is set.
  EXPECT_FALSE(stack.CanUseEsc());
  stack.Add(Corps());
  EXPECT_TRUE(stack.CanUseEsc());
  // Each flag is raised alone and lowered before the next, so each is shown to block Esc by itself
  // and not only in combination.
  for (bool TMovingStack::*flag :
       {&TMovingStack::DroppedOff, &TMovingStack::InterceptAsked, &TMovingStack::LoadedInPort}) {
    stack.*flag = true;
    EXPECT_FALSE(stack.CanUseEsc());
    stack.*flag = false;
  }
}

TEST_F(MoveControl, TheStatusLineNamesTheKeysThatHelp) {
  Build(kSolitaireMode);
  TLandUnit* corps = Corps();
  Place(*corps, kLand);
  PickUp(*corps);
  // The hint combines two independent answers, whether Backspace is allowed for this result and
  // whether Esc still is, which gives four texts. The leading space lets the hint follow directly
  // after a message.
  EXPECT_EQ(RefusedMoveKeyHint(session(), mvNoAbortPort),
            " (Backspace destroys unit(s); Esc cancels move.)");
  EXPECT_EQ(RefusedMoveKeyHint(session(), mvOK), " (Esc cancels move).");
  // Raising InterceptAsked takes Esc away. Backspace remains for mvNoAbortPort, and for mvOK
  // neither key helps, so the hint is an empty string.
  moving().InterceptAsked = true;
  EXPECT_EQ(RefusedMoveKeyHint(session(), mvNoAbortPort), " (Backspace destroys unit(s))");
  EXPECT_EQ(RefusedMoveKeyHint(session(), mvOK), "");
}

TEST_F(MoveControl, TheFirstPickUpSetsTheCursors) {
  Build(kSolitaireMode);
  TLandUnit* first = Corps();
  TLandUnit* second = Corps();
  Place(*first, kLand);
  Place(*second, kLand);
  // Cleared after both units are placed, so that the count below covers the pick-ups alone.
  views().Clear();
  PickUp(*first);
  PickUp(*second);
  // Another moving stack's units change no cursor.
  stacks().WorkingMovingStacks[0]->Add(first);
  // Two pick-ups and one addition to a working stack give one notice: the cursors change when the
  // moving stack goes from empty to held, not with each unit.
  EXPECT_EQ(std::count(views().notices.begin(), views().notices.end(), "UpdateCursors"), 1);
}

TEST_F(MoveControl, WaitingForTheMoveToFinishRunsTheProgram) {
  Build(kSolitaireMode);
  // The stack is not moving and no pump has been added yet, so this call has to return at once.
  moving().WaitForNotMoving();
  moving().SetStackMoving(true);
  int pumped = 0;
  // The pump stands in for the program's event loop. Runs 1 and 2 leave the stack moving because 1
  // and 2 are below 3; run 3 sets it to false, and the wait ends with pumped at 3.
  events().AddPump([&] {
    moving().SetStackMoving(++pumped < 3);
    return true;
  });
  moving().WaitForNotMoving();
  EXPECT_EQ(pumped, 3);
}

// --- Putting a stack back, Backspace and Esc ----------------------------------------------

TEST_F(MoveControl, CancellingPutsTheUnitsBackWithoutARecord) {
  Build(kSolitaireMode);
  TLandUnit* first = Corps();
  TLandUnit* second = Corps();
  TLandUnit* stays = Corps();
  // The order of placing gives indices 0, 1 and 2 to first, stays and second. Picking up 0 and 2
  // leaves only the middle unit, so simply appending the returned units would give the wrong
  // order.
  Place(*first, kLand);
  Place(*stays, kLand);
  Place(*second, kLand);
  // Movement already used before the pick-up has to survive the cancel; the check below expects 2,
  // not 0.
  first->SetMPUsed(2);
  PickUp(*first);
  PickUp(*second);
  ASSERT_EQ(moving().Count(), 2);
  ASSERT_EQ(first->UnitPlace(), TUnitPlacement::upMoving);
  // Taken after the pick-ups, so an unchanged number later shows that the cancel itself added no
  // entry to the record log.
  const std::int32_t entry = session().GRL().GRLEntryNum;
  views().Clear();

  CancelStackMove(session(), true);
  EXPECT_EQ(session().GRL().GRLEntryNum, entry);
  EXPECT_EQ(moving().Count(), 0);
  const TMapStack& hex = *stacks().UnitStackTable->GetItem(kLand.x, kLand.y);
  ASSERT_EQ(hex.Count(), 3);
  // Each back in its place: the stack reads as before the pick-up.
  EXPECT_EQ(hex.GetItem(0), first);
  EXPECT_EQ(hex.GetItem(1), stays);
  EXPECT_EQ(hex.GetItem(2), second);
  EXPECT_FALSE(first->OnTheMove);
  EXPECT_EQ(first->MPUsed(), 2);
  // The session-wide flag must not stay raised after the cancel, or later moves would still look
  // like part of it.
  EXPECT_FALSE(session().view.cancellingMove);
  // The held stack is hidden before any other view notice, and the last hex redrawn is the one
  // that got its units back.
  EXPECT_EQ(views().notices.front(), "HideMovingStack");
  EXPECT_EQ(views().redrawnHexes.back(), (ScriptedViews::Hex{kLand.x, kLand.y}));

  // Nothing to put back: nothing happens.
  views().Clear();
  CancelStackMove(session());
  EXPECT_TRUE(views().notices.empty());
}

TEST_F(MoveControl, EscDoesNothingOnceTheMoveCannotBeCancelled) {
  Build(kSolitaireMode);
  TLandUnit* corps = Corps();
  Place(*corps, kLand);
  PickUp(*corps);
  const std::int32_t entry = session().GRL().GRLEntryNum;
  // A refused Esc must change nothing: it returns false and the corps stays held. Each flag is
  // lowered again so that the next one is tried alone.
  for (bool TMovingStack::*flag : {&TMovingStack::DroppedOff, &TMovingStack::InterceptAsked}) {
    moving().*flag = true;
    EXPECT_FALSE(EscMovingStack(session()));
    EXPECT_EQ(moving().Count(), 1);
    moving().*flag = false;
  }
  // No cancel flag is set now, so the refusal comes from the stack still being in motion.
  moving().SetStackMoving(true);
  EXPECT_FALSE(EscMovingStack(session()));
  moving().SetStackMoving(false);
  // Compared before the successful Esc, so it covers the refused attempts alone.
  EXPECT_EQ(session().GRL().GRLEntryNum, entry);
  EXPECT_TRUE(EscMovingStack(session()));
  EXPECT_EQ(moving().Count(), 0);
  EXPECT_TRUE(corps->OnMap);
}

TEST_F(MoveControl, BackspaceAsksBeforeDestroying) {
  Build(kSolitaireMode);
  TLandUnit* corps = Corps();
  Place(*corps, kLand);
  PickUp(*corps);
  // Not allowed: not asked.
  EXPECT_FALSE(BackspaceMovingStack(session(), mvOK));
  // The answer no leaves the unit held. The key is the one for a single unit; with two units held
  // the question below uses another key.
  messages().ExpectYesNo("move.destroy_unit", false);
  EXPECT_FALSE(BackspaceMovingStack(session(), mvNoRelocateHex));
  EXPECT_EQ(moving().Count(), 1);
  // The question names the kind of unit held; an aircraft gives a different wording, as the test
  // with two computers shows.
  EXPECT_EQ(messages().questionTexts.back(), "Destroy the land unit?");

  TLandUnit* second = Corps();
  Place(*second, kLand);
  PickUp(*second);
  messages().ExpectYesNo("move.destroy_all_units", true);
  EXPECT_TRUE(BackspaceMovingStack(session(), mvNoRelocateHex));
  EXPECT_EQ(moving().Count(), 0);
  // Destroyed units move to DestroyedStack rather than vanishing, so both can still be looked up
  // there.
  EXPECT_TRUE(stacks().DestroyedStack->UnitInStack(corps));
  EXPECT_TRUE(stacks().DestroyedStack->UnitInStack(second));
  // Both units were destroyed, but the record read here is the one for second, so the expected
  // text uses that unit's name and its owner's.
  const TRL_UDes& destroyed = session().GRL().Record<TRL_UDes>();
  EXPECT_EQ(destroyed.Reason,
            "  There was no valid hex for " + second->ViewName() + ", belonging to " +
                major(MC::mcGermany)->GetName() + ", and its owner chose to destroy it.");
}

TEST_F(MoveControl, BackspaceInThePartisanPhaseTakesPartisansOutOfTheirGroup) {
  Build(kSolitaireMode);
  TSetupGroups& groups = SetupGroups(session());
  // The group is created with number 1, the same value given to each partisan's setup group index
  // below; the two have to agree for a partisan to be found in its group.
  groups.SetupStackTable.push_back(std::make_unique<TSetupStack>(TSetupLocation{}, 1));
  TSetupStack& group = *groups.SetupStackTable.back();
  std::vector<TLandUnit*> partisans;
  for (int k = 0; k < 2; ++k) {
    auto* partisan = new TLandUnit("Partisan", false, fixture::Poland, TUnitType::utPartisan, 1941);
    Place(*partisan, kLand);
    partisan->SetSetupGroupIndex(1);
    // The qualified call runs the base class's Add even if TSetupStack declares its own, so the
    // unit simply joins the list.
    group.TUnitStack::Add(partisan);
    partisans.push_back(partisan);
  }
  for (TLandUnit* partisan : partisans) PickUp(*partisan);
  game().BypassPhase(TPhase::pPartisan);
  // The move result passed below is mvOK, which would refuse Backspace; this flag is what lets it
  // through.
  moving().NoValidAirRTBHex = true;
  messages().ExpectYesNo("move.destroy_all_units", true);
  EXPECT_TRUE(BackspaceMovingStack(session(), mvOK));
  EXPECT_EQ(moving().Count(), 0);
  // Destroying a partisan in this phase has to empty its setup group too, and it ends up as
  // upRemoved, whereas the test above finds its corps in DestroyedStack.
  EXPECT_EQ(group.Count(), 0);
  for (TLandUnit* partisan : partisans) {
    EXPECT_EQ(partisan->UnitPlace(), TUnitPlacement::upRemoved);
  }
}

// --- Two computers ------------------------------------------------------------------------

void Settle(TwoComputers& net) {
  // Handling a message on one computer can queue another for the other, so the loop ends only when
  // both have nothing waiting at the same moment.
  while (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) > 0) {
    if (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
    if (TwoComputers::Waiting(net.a) > 0) TwoComputers::Step(net.a);
  }
}

// Two complete games, one for each player, joined by a transport. The tests act on net.a alone and
// then check that net.b has followed.
class MoveKeysOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildMoveGame(net.a, kInternetMode, 0);
    BuildMoveGame(net.b, kInternetMode, 1);
    // Anna decides, on both computers.
    net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
    net.GoOnline();
    // Equal digests at the start mean that a difference found later comes from the test's own
    // action.
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  // The same unit on both computers, at the hex.
  template <class U, class... Args>
  std::uint16_t Both(TSmallPoint hex, Args... args) {
    // Each unit is created under its own computer's scope. The ID returned is the one from net.b,
    // and it fits net.a as well because both tables are filled in the same order.
    std::uint16_t id = 0;
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      auto* unit = new U(args...);
      unit->MoveInto(At(hex), false);
      id = static_cast<std::uint16_t>(unit->ID);
    }
    return id;
  }
  // Looks the ID up in the given computer's own table, so the same ID yields a different object on
  // each; the ID has to exist there, as the result is dereferenced.
  TUnit& On(Computer& c, std::uint16_t id) { return *c.session.gameUnits->GetItem(id); }
  TwoComputers net;
};

TEST_F(MoveKeysOnTwoComputers, EscClearsTheOverrunMarkOnBoth) {
  const std::uint16_t id =
      Both<TLandUnit>(kLand, "Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
  // Only a unit in supply overruns.
  for (Computer* c : {&net.a, &net.b}) On(*c, id).SetOutOfSupply(false);
  {
    SessionScope scope(net.a.session);
    // Recorded on net.a alone; net.b learns of the mark when Settle delivers the record.
    RecordOverrun(net.a.session, On(net.a, id), true);
  }
  Settle(net);
  ASSERT_TRUE(On(net.b, id).Overrunning());
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    TMovingStack& moving = *UnitStacks(net.a.session).MovingStack;
    moving.PickUpPoint = GetUnitLocationFull(On(net.a, id));
    On(net.a, id).MoveToMovingStack(false);
    // Unlike a plain cancel, which adds no entry, this Esc has to undo something the other
    // computer already knows, so the change must reach net.b as well.
    EXPECT_TRUE(EscMovingStack(net.a.session));
  }
  Settle(net);
  EXPECT_FALSE(On(net.a, id).Overrunning());
  EXPECT_FALSE(On(net.b, id).Overrunning());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

TEST_F(MoveKeysOnTwoComputers, BackspaceLosesTheUnitAndItsPilotOnce) {
  for (Computer* c : {&net.a, &net.b}) {
    // Switched on for both before the aircraft is built, so that both games run under the same
    // rules when the pilot is counted.
    c->session.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Pilots)] = true;
  }
  const std::uint16_t id = Both<TAirUnit>(kLand, "Bf 109", 1940, TUnitType::utFighter,
                                          fixture::Germany, TUnitEntry::EnterTable);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // Remembers how many messages had gone out, so that only those caused by Backspace are examined
  // further down.
  const std::int32_t sentBefore = static_cast<std::int32_t>(net.a.transport().sent.size());
  {
    SessionScope scope(net.a.session);
    TMovingStack& moving = *UnitStacks(net.a.session).MovingStack;
    moving.PickUpPoint = GetUnitLocationFull(On(net.a, id));
    On(net.a, id).MoveToMovingStack(false);
    moving.NoValidAirRTBHex = true;
    net.a.messages().ExpectYesNo("move.destroy_unit", true);
    EXPECT_TRUE(BackspaceMovingStack(net.a.session, mvOK));
    EXPECT_EQ(net.a.messages().questionTexts.back(), "Destroy the Air unit?");
  }
  Settle(net);
  std::vector<std::string> sent(net.a.transport().sent.begin() + sentBefore,
                                net.a.transport().sent.end());
  // Exactly two messages, in this order. Searching with rfind from position 0 can match only at
  // the very start, so each check is a test of the prefix.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].rfind("150,", 0), 0u) << sent[0];
  EXPECT_EQ(sent[1].rfind("56,", 0), 0u) << sent[1];
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_TRUE(UnitStacks(c->session).DestroyedStack->UnitInStack(&On(*c, id)));
    // Record 150's effect counts the pilot against Germany on each computer.
    EXPECT_EQ(c->session.countries->Major(TMajorCountries::mcGermany)->Pilots_Lost_This_Turn, 1);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// --- The table of pushed stacks -------------------------------------------------------------

TEST_F(MoveControl, NestedPopsGiveBackTheDecidersOfEachPush) {
  Build(kSolitaireMode);
  TMajorCountry* germany = major(MC::mcGermany);
  TMajorCountry* italy = major(MC::mcItaly);
  // A push stores an occasion, a group of deciders and one power. New stacks go in at index 0, so
  // after the second push the overrun is at 0 and the current phase has moved to 1.
  table().AddMovingStack(TNavalMovementOccasions::NMOCurrentPhase, MajorSetOf(MC::mcGermany),
                         germany);
  table().AddMovingStack(TNavalMovementOccasions::NMOOverrun,
                         MajorSetOf(MC::mcItaly, MC::mcJapan), italy);
  EXPECT_EQ(table().Count(), 2);
  EXPECT_EQ(table().NavalMovementOccasion(0), TNavalMovementOccasions::NMOOverrun);
  EXPECT_EQ(table().NavalMovementOccasion(1), TNavalMovementOccasions::NMOCurrentPhase);
  EXPECT_EQ(stacks().CurrentMovingStack(), table().GetItem(0));
  // Deciders and skipped powers are changed to values that neither push holds together, so what
  // the pop restores can only come from the pushed stack.
  SetDeciderGroup(session(), MajorSetOf(MC::mcJapan), major(MC::mcJapan));
  game().SkippedMajorPowers = MajorSetOf(MC::mcGermany);

  // Takes the overrun entry off the top. Its group becomes both the deciders and the powers that
  // still need to decide, Italy becomes the local power, and Germany is dropped from the skipped
  // powers.
  table().PopNavalMovingStack(session(), true);
  EXPECT_EQ(game().DigNISavedMPG, MajorSetOf(MC::mcItaly, MC::mcJapan));
  EXPECT_EQ(game().DigNISavedMP, italy);
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcItaly, MC::mcJapan));
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcItaly, MC::mcJapan));
  EXPECT_EQ(game().SkippedMajorPowers, 0);
  EXPECT_EQ(game().LocalMajorPower(), italy);

  table().PopNavalMovingStack(session(), true);
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcGermany));
  EXPECT_EQ(game().LocalMajorPower(), germany);
  EXPECT_EQ(table().Count(), 0);
  EXPECT_EQ(stacks().CurrentMovingStack(), nullptr);
  // An empty table pops nothing.
  table().PopNavalMovingStack(session(), true);
  // Germany is left over from the pop before; popping an empty table changes no decider and does
  // not fail.
  EXPECT_EQ(game().LocalMajorPower(), germany);
}

TEST_F(MoveControl, TwentyFivePushesNestAndPopInReverse) {
  Build(kSolitaireMode);
  const MC powers[] = {MC::mcGermany, MC::mcItaly, MC::mcJapan};
  // The pushed stacks are the game's, which every computer keeps alike.
  const std::uint64_t before = StateDigest(session());
  for (int k = 0; k < 25; ++k) {
    const MC mc = powers[k % 3];
    TMovingStack& pushed =
        table().AddMovingStack(TNavalMovementOccasions::NMOOverrun, MajorSetOf(mc), major(mc));
    EXPECT_EQ(&pushed, table().GetItem(0));
  }
  ASSERT_EQ(table().Count(), 25);
  // The digest covers the pushed stacks, so two computers whose tables differ would be noticed.
  EXPECT_NE(StateDigest(session()), before);
  // Here k is the number of stacks left, and the top one was pushed in round k - 1. For k = 25
  // that is 24 % 3 = 0, Germany; for k = 24 it is 23 % 3 = 2, Japan.
  for (int k = 25; k >= 1; --k) {
    const MC mc = powers[(k - 1) % 3];
    EXPECT_EQ(table().MPBeforeNavalIntercept(k), major(mc));
    table().PopNavalMovingStack(session(), true);
    EXPECT_EQ(game().DigNISavedMP, major(mc)) << k;
  }
  EXPECT_EQ(table().Count(), 0);
}

TEST_F(MoveControl, AnInternetPopForTheOtherSidePassesNoSinglePower) {
  Build(kInternetMode);
  // Germany, of Anna's Axis, is this computer's power; the task force is
  // the Commonwealth's, of Ben's Allies.
  TMajorCountry* commonwealth = major(MC::mcCommonwealth);
  for (bool ownSide : {false, true}) {
    // Set again each round, because the pop can change the deciding player.
    game().FDeciderP = player(0);
    TMovingStack& force = table().AddMovingStack(TNavalMovementOccasions::NMOCurrentPhase,
                                                 MajorSetOf(MC::mcCommonwealth), commonwealth);
    force.Add(Ship(TUnitType::utCruiser, fixture::UnitedKingdom));
    // The only difference between the rounds. The cruiser, the group and the pushed power stay the
    // same, so the side of MovingCountry decides whether the single power is handed over.
    force.MovingCountry = ownSide ? major(MC::mcGermany) : commonwealth;
    table().PopNavalMovingStack(session(), true);
    EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcCommonwealth));
    // Handing the Commonwealth over would make Ben the deciding player.
    EXPECT_EQ(game().DeciderP(), ownSide ? player(1) : player(0)) << ownSide;
  }
}

// Online each computer pushes the task force with its own local major
// power; the deciders a pop saves into the game (and the shared saved-game
// text) are alike on both: the first power of the kept group.
TEST_F(MoveControl, AnInternetPopSavesTheSameDecidersWhicheverPowerPushed) {
  Build(kInternetMode);
  // The USSR is not in the pushed group of Germany and Italy. Saving the pushing power would give
  // two different results, while the first power of the group gives Germany both times.
  for (MC pushedBy : {MC::mcGermany, MC::mcUSSR}) {
    TMovingStack& force = table().AddMovingStack(TNavalMovementOccasions::NMOCurrentPhase,
                                                 MajorSetOf(MC::mcGermany, MC::mcItaly), major(pushedBy));
    force.Add(Ship(TUnitType::utCruiser));
    force.MovingCountry = major(MC::mcGermany);
    table().PopNavalMovingStack(session(), true);
    EXPECT_EQ(game().DigNISavedMPG, MajorSetOf(MC::mcGermany, MC::mcItaly));
    EXPECT_EQ(game().DigNISavedMP, major(MC::mcGermany)) << static_cast<int>(pushedBy);
  }
}

TEST_F(MoveControl, APopHandsTheTaskForceToTheMovingStack) {
  Build(kInternetMode);
  TNavalUnit* cruiser = Ship(TUnitType::utCruiser);
  TNavalUnit* transport = Ship(TUnitType::utNavalTransport);
  TLandUnit* cargo = Corps();
  TNavalUnit* enemy = Ship(TUnitType::utCruiser, fixture::UnitedKingdom);
  // The casts give the list one element type, which a range-for over a braced list needs.
  for (TUnit* u : {static_cast<TUnit*>(cruiser), static_cast<TUnit*>(transport),
                   static_cast<TUnit*>(enemy)}) {
    u->MoveInto(At(kSea), false);
  }
  Carry(*transport, *cargo);
  cargo->MoveInto(At(kSea), false);
  TMovingStack& force = table().AddMovingStack(TNavalMovementOccasions::NMOCurrentPhase,
                                               MajorSetOf(MC::mcGermany), major(MC::mcGermany));
  // The enemy cruiser sits in the middle, so the pop has to filter unit by unit and cannot just
  // take a leading run.
  for (TUnit* u : {static_cast<TUnit*>(cruiser), static_cast<TUnit*>(enemy),
                   static_cast<TUnit*>(transport), static_cast<TUnit*>(cargo)}) {
    force.Add(u);
  }
  // Set on the pushed stack and expected on the moving stack: the pop carries over the state of
  // the move as well as the units.
  force.StartedAtSea = true;
  table().PopNavalMovingStack(session(), false);
  // Online, this computer takes only its own side's units; a unit aboard a
  // transport comes with it and may not be picked on its own.
  EXPECT_TRUE(moving().UnitInStack(cruiser));
  EXPECT_TRUE(moving().UnitInStack(transport));
  EXPECT_TRUE(moving().UnitInStack(cargo));
  EXPECT_FALSE(moving().UnitInStack(enemy));
  EXPECT_FALSE(cargo->Selectable());
  EXPECT_TRUE(moving().StartedAtSea);
  EXPECT_EQ(table().Count(), 0);
}

// Online, only the computer of the task force's side takes it up when its
// interception ends (inside the record's effect); the other computers
// leave it standing. So the supply rules hear nothing of the pop, and
// nothing of the move that puts it down where it was taken up; a move on
// to another hex is heard, as it is on every computer. Where it was taken
// up is where it stood, whatever hex the hand's pick-up point names (a task
// force that fought through in another box than the one it arrived in,
// stopping in the box it arrived in, moves there on every computer).
TEST_F(MoveControl, ATaskForceTakenUpOnlineTellsSupplyOnlyOfAMoveOn) {
  Build(kInternetMode);
  // The supply flags are prepared by hand here, so that the single convoy's departure is a change
  // the supply rules must hear about.
  SetOption(TOptionalRule::LimitedOverseasSupply, true);
  TSupplyFlags& flags = SupplyTables(session()).Flags;
  flags.SupplyInitialized = true;
  // Germany traces through the sea area by its lone convoy there.
  major(MC::mcGermany)->SeaAreasPureSP[kSeaArea][static_cast<std::size_t>(TPathType::pthBasic)].Status = 1;
  TNavalUnit* convoy = Ship(TUnitType::utConvoy);
  Place(*convoy, kSea);
  // Three columns further on, far enough that the convoy's move there counts as leaving the sea
  // area.
  const TSmallPoint onward{static_cast<std::int16_t>(kSea.x + 3), kSea.y};
  struct Case {
    const char* put;
    TSmallPoint point;  // the hand's pick-up point
    TSmallPoint hex;
    bool heard;
  };
  // In the third case the pick-up point already equals the target. Comparing the move with that
  // point would look like no move at all, yet it must be heard, because the convoy really stood at
  // kSea.
  for (const Case& c : {Case{"back where taken", kSea, kSea, false}, Case{"on", kSea, onward, true},
                        Case{"on to the hand's point", onward, onward, true}}) {
    SCOPED_TRACE(c.put);
    Place(*convoy, kSea);
    // Cleared after Place, since putting the convoy back can itself note a change.
    flags.ClearSupplyChanged();
    TMovingStack& force = table().AddMovingStack(TNavalMovementOccasions::NMOCurrentPhase,
                                                 MajorSetOf(MC::mcGermany), major(MC::mcGermany));
    force.Add(convoy);
    // Holds the record-effect flag up for the rest of the round, so both the pop and the following
    // move run as part of an effect.
    const TFlagScope effect(session().GRL().GRLEffect, true);
    // Set before the pop and, in the third case, deliberately not where the convoy stands.
    moving().PickUpPoint = MapLocationFullForSide(convoy->Side(), c.point);
    table().PopNavalMovingStack(session(), false);
    ASSERT_TRUE(moving().UnitInStack(convoy));
    EXPECT_TRUE(flags.SupplyUpToDate());
    convoy->MoveToLoc(At(c.hex), false);
    EXPECT_EQ(convoy->Hex(), c.hex);
    // When the move is heard, the Axis is marked as having lost a sea area and supply is no longer
    // up to date; otherwise both stay as they were.
    EXPECT_EQ(flags.SeaAreasLost[TSides::sdAxis], c.heard);
    EXPECT_EQ(flags.SupplyUpToDate(), !c.heard);
    // Empties the hand so that the next round's pop starts with nothing held.
    moving().Clear();
  }
}

// A unit the player takes up on the map leaves the supply changes still due
// for the next recompute online, where every computer makes it at the same
// record; on one computer, or inside a record's effect, the pick-up makes it.
struct PickUpSupplyCase {
  const char* name;
  std::uint8_t mode;
  // The value GRLEffect holds during the pick-up; together with the mode it decides whether supply
  // is recomputed.
  bool effect;
  bool recomputed;
};

// WithParamInterface adds the parameter to a fixture that already derives from a GoogleTest class;
// TestWithParam would bring in a second Test base.
class PickUpSupply : public MoveControl, public ::testing::WithParamInterface<PickUpSupplyCase> {};

TEST_P(PickUpSupply, RecomputesOnlyWhereEveryComputerDoes) {
  const PickUpSupplyCase& c = GetParam();
  Build(c.mode);
  TSupplyFlags& flags = SupplyTables(session()).Flags;
  flags.SupplyInitialized = true;
  flags.SupplyDetermined = true;
  flags.ClearSupplyChanged();
  // Supply is first marked as initialized and determined with nothing changed, so this one note is
  // the only reason it is out of date.
  flags.Note(&TSupplyFlags::LandNetChanged, TSides::sdAxis);
  ASSERT_FALSE(flags.SupplyUpToDate());
  TLandUnit* corps = Corps();
  Place(*corps, kLand);
  corps->SetSelectable(true);
  moving().PickUpPoint = GetUnitLocationFull(*corps);
  const std::int32_t entries = session().GRL().GRLEntryNum;
  {
    const TFlagScope effect(session().GRL().GRLEffect, c.effect);
    // The name speaks of an air unit, but a land corps is passed, and the call picks it up into
    // the moving stack. The scope limits the effect flag to this call.
    ReturnAirUnitToBase(session(), *corps, false);
  }
  ASSERT_TRUE(moving().UnitInStack(corps));
  EXPECT_EQ(flags.SupplyUpToDate(), c.recomputed);
  // Online and outside an effect the change stays due, and the log must not grow either, since the
  // other computers would not have such an entry.
  if (!c.recomputed) {
    EXPECT_EQ(session().GRL().GRLEntryNum, entries) << "no record of this computer alone";
  }
}

// The names become part of the test names, for which GoogleTest accepts no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, PickUpSupply,
                         ::testing::Values(PickUpSupplyCase{"Online", kInternetMode, false, false},
                                           PickUpSupplyCase{"OnlineInAnEffect", kInternetMode, true, true},
                                           PickUpSupplyCase{"OneComputer", kSolitaireMode, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveControl, AUnitLeavesEveryPushedStackWithWhatItCarries) {
  Build(kSolitaireMode);
  TNavalUnit* transport = Ship(TUnitType::utNavalTransport);
  TLandUnit* cargo = Corps();
  TNavalUnit* other = Ship(TUnitType::utCruiser);
  Carry(*transport, *cargo);
  for (int k = 0; k < 2; ++k) {
    TMovingStack& s =
        table().AddMovingStack(TNavalMovementOccasions::NMOOverrun, 0, nullptr);
    s.Add(cargo);
    s.Add(transport);
    s.Add(other);
  }
  // Removing the transport takes its linked cargo along, in every pushed stack and not just the
  // top one: each goes from three units to one.
  table().DeleteUnitFromStacks(*transport);
  table().DeleteUnitFromStacks(*Corps());  // in no stack
  for (int k = 0; k < 2; ++k) {
    // Asserted rather than expected, because GetItem(0) on the next line needs a unit to be there.
    ASSERT_EQ(table().GetItem(k)->Count(), 1);
    EXPECT_EQ(table().GetItem(k)->GetItem(0), other);
  }
}

// --- The move kept across a US entry action --------------------------------------------------

TEST_F(MoveControl, AUSEntryActionKeepsAHeldMoveAside) {
  Build(kSolitaireMode);
  game().BypassPhase(TPhase::pProduction);
  // With nothing held no saved stack is created, so a null SavedMovingStack means that there is no
  // move to resume.
  HoldMoveForUSEntry(session());
  EXPECT_EQ(stacks().SavedMovingStack, nullptr);

  TLandUnit* first = Corps();
  TLandUnit* second = Corps();
  Place(*first, kLand);
  Place(*second, kLand);
  PickUp(*first);
  PickUp(*second);
  // Copied before the hold, as the moving stack is emptied and its pick-up point overwritten
  // below.
  const TUnitLocationFull pickUp = moving().PickUpPoint;
  HoldMoveForUSEntry(session());
  ASSERT_NE(stacks().SavedMovingStack, nullptr);
  EXPECT_EQ(stacks().SavedMovingStack->Count(), 2);
  EXPECT_EQ(moving().Count(), 0);

  // Puts another unit's location into the moving stack, so the original point can only come back
  // from what was saved.
  moving().PickUpPoint = GetUnitLocationFull(*Corps());
  views().Clear();
  // Hands the units back in their old order with their pick-up point, shows the stack again and
  // drops the saved one.
  ResumeMoveAfterUSEntry(session());
  EXPECT_EQ(stacks().SavedMovingStack, nullptr);
  ASSERT_EQ(moving().Count(), 2);
  EXPECT_EQ(moving().GetItem(0), first);
  EXPECT_EQ(moving().GetItem(1), second);
  EXPECT_EQ(moving().PickUpPoint, pickUp);
  EXPECT_NE(std::find(views().notices.begin(), views().notices.end(), "ShowMovingStack"),
            views().notices.end());
  // Nothing kept: nothing handed back.
  ResumeMoveAfterUSEntry(session());
  // A second resume must leave the held move alone: two units, neither cleared nor added twice.
  EXPECT_EQ(moving().Count(), 2);
}

}  // namespace move_control_test
}  // namespace veltrana
