// Naval interception: a German task force in sea area 3 where a British
// cruiser may search for it. The search is rolled before its record; the
// owner's questions come at its next control step, never inside an effect.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game/deciders.h"
#include "units/moving_stack.h"
#include "movement/move_execution.h"
#include "units/moving_stack_table.h"
#include "units/unit_locations.h"
#include "game/digressions.h"
#include "support/land_combats.h"
#include "phases/impulse_fixture.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "game/game_subphases.h"
#include "phases/naval_interception.h"
#include "phases/naval_interception_form.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_naval_combat.h"
#include "recordlog/records_try_moves.h"
#include "recordlog/records_unit_move.h"
#include "recordlog/records_units.h"
#include "savegame/saved_game.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "tables/undo_data.h"
#include "world/coast.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace {

using enum TDigression;
using enum TDigressionReturns;
using enum TPhase;
using enum TUnitType;

// The German port kLand lies on sea area 3.
void PortOnSeaAreaThree(Session& session) {
  TSeaArea& area = *session.seaAreas->GetItem(kSeaArea);
  area.LegalSeaArea = true;
  area.AdjacentPorts().SetMap(session.map.get());
  area.AdjacentPorts().Add(kLand);
  TCoastalData coast;
  coast.Column = kLand.x;
  coast.Row = kLand.y;
  coast.AdjacentTotal = 1;
  coast.Adjacent[0] = kSeaArea;
  session.map->SetAdjacentSeaAreaData(kLand.x, kLand.y, coast);
}

// The boxes of sea area 3: the Axis's in row 61, the Allies' in row 60.
constexpr TSmallPoint kAxisBox0{38, 61};
constexpr TSmallPoint kAxisBox2{40, 61};
constexpr TSmallPoint kAlliedBox0{38, 60};

class NavalInterception : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(pNavalMovement);
    SetDeciderGroup(session(), MajorSetOf(MC::mcGermany), major(MC::mcGermany));
    german = Ship(utCruiser, fixture::Germany, kAxisBox0);
    british = Ship(utCruiser, fixture::UnitedKingdom, kAlliedBox0);
    area().InterceptionUnit[1] = static_cast<std::uint16_t>(british->ID);
  }
  TSeaArea& area() { return *session().seaAreas->GetItem(kSeaArea); }
  // Record 564 as the try of the German move makes it.
  void Intercepted(bool StartedAtSea) {
    TRL_NvIc record;
    record.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
    record.SA = kSeaArea;
    record.Section = 0;
    record.StartedAtSea = StartedAtSea;
    record.Units.push_back({static_cast<std::uint16_t>(german->ID), 2, 2});
    record.Count = 1;
    MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  }
  // The search as record 174 carries it.
  void Searched(std::int32_t Number, std::int32_t Modifier, std::uint8_t Roll) {
    TRL_NIAt record;
    record.CNum = static_cast<std::uint8_t>(MC::mcCommonwealth);
    record.UNum = static_cast<std::uint16_t>(british->ID);
    record.SeaArea = kSeaArea;
    record.SearchNumber = Number;
    record.DieMod = Modifier;
    record.Roll = Roll;
    record.Succeeded = Number >= Roll + Modifier;
    MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  }
  TMovingStack* taskForce() { return stacks().CurrentMovingStack(); }
  void Step() { CentralControl(session()); }
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& m : messages().Shown()) texts.push_back(m.text);
    return texts;
  }
  TNavalUnit* german = nullptr;
  TNavalUnit* british = nullptr;
};

TEST_F(NavalInterception, TheTaskForceWaitsWhileTheEnemyInTheSeaAreaDecides) {
  Intercepted(false);
  EXPECT_EQ(Count("564"), 1);
  EXPECT_EQ(Count("588"), 1);
  ASSERT_TRUE(game().DigressionInProgress);
  EXPECT_EQ(game().CurrentDigression, static_cast<std::uint8_t>(digNavalInterception));
  EXPECT_EQ(game().DigNIReturn, static_cast<std::uint8_t>(drNavalMovePhase));
  EXPECT_EQ(game().DigNIMajorPowersToDecide, MajorSetOf(MC::mcCommonwealth));
  EXPECT_EQ(game().DigNISavedMP, major(MC::mcGermany));
  ASSERT_NE(taskForce(), nullptr);
  EXPECT_TRUE(taskForce()->UnitInStack(german));
  EXPECT_TRUE(taskForce()->InterceptAsked);
  EXPECT_EQ(german->MPUsed(), 2);
  ASSERT_FALSE(shell().gameDialogs.empty());
  EXPECT_EQ(shell().gameDialogs.back(), 25);
}

// Search number 7 and modifier 1: a roll of 7 does not find the task
// force. The failure is shown and the master ends the interception.
TEST_F(NavalInterception, ASearchRollAboveNumberLessModifierFails) {
  Intercepted(false);
  messages().ClearShown();
  Searched(7, 1, 7);
  EXPECT_FALSE(session().control.NIIntercepted);
  const std::vector<std::string> shown = Shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(),
            "Interception of Germany's units in Sea 3 failed.  Search # = 7.  Die mod = 1.  "
            "Die roll = 7.");
  EXPECT_EQ(Count("68"), 1) << "the master's";
  EXPECT_FALSE(session().GRL().Record<TRL_NIDo>().NIIntercepted);
}

// A roll of 6 finds it (7 >= 6 + 1); a task force that started at sea
// fights through unasked at its owner's next step.
TEST_F(NavalInterception, AFoundTaskForceThatStartedAtSeaFightsThroughUnasked) {
  Intercepted(true);
  messages().ClearShown();
  Searched(7, 1, 6);
  EXPECT_TRUE(session().control.NIIntercepted);
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().front(),
            "Interception of Germany's units in Sea 3 succeeded.  Search # = 7.  Die mod = 1.  "
            "Die roll = 6.");
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcGermany));
  EXPECT_EQ(Count("176"), 0) << "nothing is asked inside the record";
  messages().ExpectNumber("interception.choose_section_box", 0);
  Step();
  EXPECT_TRUE(messages().questionTexts.empty());
  EXPECT_EQ(Count("176"), 1);
  // The combat of sea area 3 follows, the searcher's roll kept for its side.
  const TNavalCombatHex* combat = CurrNavalCombat(session());
  ASSERT_NE(combat, nullptr);
  EXPECT_EQ(combat->NCHSeaArea, &area());
  EXPECT_EQ(combat->SearchRoll[1], 6);
  EXPECT_TRUE(combat->SubsAsked[1]);
  EXPECT_EQ(combat->NCInitiatingSide, TSides::sdAllied);
  EXPECT_EQ(game().FNCSubPhase, static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportA));
  EXPECT_EQ(Count("68"), 0) << "the interception ends with its combat";
}

// Dialog 25 opens for the searching power with the task force, the British
// units and the roll needed. With an enemy submarine there, "&Intercept"
// asks whether to commit it: Cancel keeps the dialog, Yes searches with it.
TEST_F(NavalInterception, TheDialogAsksToCommitSubmarinesAndItsCloseSearches) {
  Ship(utSubmarine, fixture::UnitedKingdom, kAlliedBox0);
  Intercepted(false);
  // Held as the view holds it: the session lets go once it closes.
  const std::shared_ptr<TNavalInterceptionForm> held = session().view.navalInterception;
  ASSERT_NE(held, nullptr);
  TNavalInterceptionForm& form = *held;
  EXPECT_EQ(form.Caption,
            "Decide whether or not to intercept enemy naval units (" +
                major(MC::mcCommonwealth)->Name() + ").");
  EXPECT_EQ(form.MovingUnitsText, "Units moving to Sea 3:");
  EXPECT_EQ(form.MovingUnits, std::vector<TUnit*>{german});
  EXPECT_EQ(form.SeaAreaUnits.size(), 2u) << "the cruiser and the submarine";
  EXPECT_TRUE(form.CommitVisible);
  EXPECT_EQ(form.InterceptText.rfind("Intercept the moving naval units?  You need to roll ", 0),
            0u);

  messages().ExpectQuestion("interception.commit_subs", platform::YesNoCancel::Cancel);
  form.YesClick();
  EXPECT_FALSE(form.Closed());
  EXPECT_EQ(Count("174"), 0);

  messages().ExpectQuestion("interception.commit_subs", platform::YesNoCancel::Yes);
  form.YesClick();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(session().view.navalInterception, nullptr);
  ASSERT_EQ(Count("174"), 1);
  EXPECT_TRUE(session().GRL().Record<TRL_NIAt>().CommitSubs);
}

// Not intercepting is the power's Done; the last Done ends the interception.
TEST_F(NavalInterception, TheDialogsDoNotInterceptIsThePowersDone) {
  Intercepted(false);
  ASSERT_NE(session().view.navalInterception, nullptr);
  session().view.navalInterception->NoClick();
  EXPECT_EQ(Count("174"), 0);
  EXPECT_EQ(Count("14"), 1);
  EXPECT_EQ(Count("68"), 1);
}

// The search is rolled on the deciding computer before its record, which
// carries the roll; the rolled comparison is the record's.
TEST_F(NavalInterception, TheSearchIsRolledBeforeItsRecord) {
  Intercepted(false);
  ASSERT_EQ(game().LocalMajorPower(), major(MC::mcCommonwealth));
  session().view.options.PickDice = true;
  messages().ExpectNumber("dice.number", 4);
  DecideNavalInterception(session(), true);
  ASSERT_EQ(Count("174"), 1);
  const TRL_NIAt& searched = session().GRL().Record<TRL_NIAt>();
  EXPECT_EQ(searched.Roll, 4);
  EXPECT_EQ(searched.UNum, british->ID);
  EXPECT_EQ(searched.Succeeded, searched.SearchNumber >= 4 + searched.DieMod);
  ASSERT_FALSE(messages().numberRequests.empty());
  EXPECT_EQ(messages().numberRequests.front().prompt, "Interception Search in Sea 3 (Allied):");
}

// Without a standing interception unit the searching player chooses the
// unit that initiates: with one candidate only a confirmation. Record 8
// marks it on every computer before the search's 174, which names it; the
// roll at the needed number succeeds and one above fails.
TEST_F(NavalInterception, WithoutAStandingUnitThePlayerConfirmsTheOnlyInitiatorBeforeTheSearch) {
  area().InterceptionUnit[1] = 8191;
  Place(*british, {42, 60});  // Allied box 4: search number 4
  Intercepted(false);
  const std::int32_t need = area().SearchNumber(TSides::sdAllied, false) -
                            area().SASearchRollModifier(TSides::sdAllied, taskForce(), false);
  ASSERT_GE(need, 1);
  ASSERT_LE(need, 9);
  session().view.options.PickDice = true;
  messages().ExpectQuestion("naval_combat.only_initiator", platform::YesNoCancel::Yes);
  messages().ExpectNumber("dice.number", need);
  DecideNavalInterception(session(), true);
  const std::vector<std::string> all = kinds();
  const auto marked = std::find(all.begin(), all.end(), "8");
  const auto searched = std::find(all.begin(), all.end(), "174");
  ASSERT_NE(marked, all.end());
  ASSERT_NE(searched, all.end());
  EXPECT_LT(marked, searched);
  EXPECT_TRUE(british->Interception());
  const TRL_NIAt& record = session().GRL().Record<TRL_NIAt>();
  EXPECT_EQ(record.UNum, british->ID);
  EXPECT_TRUE(record.Succeeded) << "a roll of " << need;
}

TEST_F(NavalInterception, ARollOneAboveTheNeededNumberFails) {
  area().InterceptionUnit[1] = 8191;
  Place(*british, {42, 60});  // Allied box 4: search number 4
  Intercepted(false);
  const std::int32_t need = area().SearchNumber(TSides::sdAllied, false) -
                            area().SASearchRollModifier(TSides::sdAllied, taskForce(), false);
  ASSERT_LE(need, 9);
  session().view.options.PickDice = true;
  messages().ExpectQuestion("naval_combat.only_initiator", platform::YesNoCancel::Yes);
  messages().ExpectNumber("dice.number", need + 1);
  DecideNavalInterception(session(), true);
  ASSERT_EQ(Count("174"), 1);
  EXPECT_FALSE(session().GRL().Record<TRL_NIAt>().Succeeded);
}

// No to the confirmation chooses no unit: the power is done, unsearched,
// and a single combat left in the list goes on every computer with the
// Done.
TEST_F(NavalInterception, NoInitiatorChosenIsThePowersDoneAndClearsASingleCombat) {
  area().InterceptionUnit[1] = 8191;
  Place(*british, {42, 60});  // Allied box 4: search number 4
  Intercepted(false);
  NavalCombats(session()).Add(std::make_unique<TNavalCombatHex>(session(), &area(), false, 0));
  messages().ExpectQuestion("naval_combat.only_initiator", platform::YesNoCancel::No);
  DecideNavalInterception(session(), true);
  EXPECT_EQ(Count("8"), 0);
  EXPECT_EQ(Count("174"), 0);
  EXPECT_EQ(Count("14"), 1);
  EXPECT_EQ(NavalCombats(session()).Count(), 0);
}

// A fight-through takes the task force into the record's box, whose number
// its ships not aboard a transport pay in movement points.
TEST_F(NavalInterception, AFightThroughMovesTheTaskForceToTheRecordsBox) {
  Intercepted(false);
  Searched(7, 1, 3);
  TRL_NIFi record;
  record.CNum = static_cast<std::uint8_t>(MC::mcGermany);
  record.Hex = kAxisBox2;
  record.Roll = 3;
  // The searcher has gone home: the box the task force leaves holds no
  // enemy ship, so the move costs only what the task force had used.
  Place(*british, kLand);
  german->SetMPUsed(2);
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_EQ(german->MPUsed(), 2 + 2);
  ASSERT_NE(CurrNavalCombat(session()), nullptr);
  EXPECT_EQ(CurrNavalCombat(session())->SearchRoll[1], 3);
  EXPECT_EQ(Count("68"), 0);
  // Nobody is left to fight the task force: the combat ends at its search,
  // and with it the interception.
  for (int i = 0; i < 8 && Count("68") == 0; ++i) Step();
  EXPECT_EQ(Count("196"), 1);
  EXPECT_EQ(Count("183"), 0) << "no search without committed units";
  EXPECT_EQ(Count("68"), 1) << "the master ends it: found, not stopped";
  EXPECT_TRUE(session().GRL().Record<TRL_NIDo>().NIIntercepted);
  EXPECT_FALSE(session().GRL().Record<TRL_NIDo>().NIStopped);
}

// A task force that fought through in box 2 and then stops is taken up from
// box 2, where it stands on every computer, not from the box it arrived in:
// its move to the box its owner stops in starts there.
TEST_F(NavalInterception, AStopAfterAFightThroughMovesFromTheBoxFoughtIn) {
  Intercepted(false);
  Searched(7, 1, 3);
  Place(*british, kLand);
  TRL_NIFi fight;
  fight.CNum = static_cast<std::uint8_t>(MC::mcGermany);
  fight.Hex = kAxisBox2;
  fight.Roll = 3;
  MakeGRLRecord(session(), fight, TGRLTransaction::New, true);
  ASSERT_EQ(german->Hex(), kAxisBox2);
  for (int i = 0; i < 8 && Count("68") == 0; ++i) Step();
  ASSERT_EQ(Count("68"), 1);
  // With no movement left it stops unasked, in the box its owner picks.
  messages().ExpectNumber("interception.choose_section_box", 0);
  Step();
  ASSERT_EQ(Count("175"), 1);
  ASSERT_EQ(Count("578"), 1);
  const TRL_TNM& move = session().GRL().Record<TRL_TNM>();
  EXPECT_EQ((TSmallPoint{static_cast<std::int16_t>(move.FromColumn), static_cast<std::int16_t>(move.FromRow)}),
            kAxisBox2);
  EXPECT_EQ(german->Hex(), kAxisBox0);
}

// A task force of a cruiser and a transport with a corps aboard sails from
// the German port into sea area 3 by the real move (578, 340, 564); the
// British search finds it; its owner chooses to fight through in box 2.
// Leaving a box of a sea area that holds enemy ships uses all 7 movement
// points; the box's 2 more leave that at 7 rather than wrapping round to 1.
TEST_F(NavalInterception, AFightThroughChosenAfterTheRealMoveCostsTheBoxOnTopOfTheMove) {
  PortOnSeaAreaThree(session());
  Place(*german, kLand);
  TNavalUnit* transport = Ship(utNavalTransport, fixture::Germany, kLand);
  TLandUnit* cargo = Infantry(fixture::Germany, kLand);
  transport->SetTransType(TTransType::trtyIng1);
  transport->SetTransLink(1, cargo);
  cargo->SetTransType(TTransType::trtyBy1);
  cargo->SetTransLink(1, transport);
  Place(*british, {40, 60});  // Allied box 2

  TMovingStack& hand = *stacks().MovingStack;
  hand.PickUpPoint = MapLocationFull(kLand);
  for (TUnit* u : std::array<TUnit*, 3>{german, transport, cargo}) u->MoveToMovingStack(false);
  hand.SetStackValues(false, false);
  MoveTo(session(), {kAxisBox0.x, kAxisBox0.y, true, false, true, false});
  ASSERT_EQ(Count("564"), 1) << "the move is intercepted";
  ASSERT_TRUE(game().DigressionInProgress);
  ASSERT_EQ(german->MPUsed(), 1);
  ASSERT_EQ(transport->MPUsed(), 1);
  const std::uint8_t cargoUsed = cargo->MPUsed();

  session().view.options.PickDice = true;
  messages().ExpectNumber("dice.number", 1);
  DecideNavalInterception(session(), true);
  ASSERT_EQ(Count("174"), 1);
  ASSERT_TRUE(session().GRL().Record<TRL_NIAt>().Succeeded);
  messages().ExpectYesNo("interception.fight_through", true);
  messages().ExpectNumber("interception.choose_section_box", 2);
  Step();
  ASSERT_EQ(Count("176"), 1);
  EXPECT_EQ(session().GRL().Record<TRL_NIFi>().Hex, kAxisBox2);
  EXPECT_EQ(german->MPUsed(), 7);
  EXPECT_EQ(transport->MPUsed(), 7);
  EXPECT_EQ(cargo->MPUsed(), cargoUsed) << "aboard a transport";
  EXPECT_EQ(Count("68"), 0) << "its naval combat comes first";
  ASSERT_NE(CurrNavalCombat(session()), nullptr);
}

// Stopping: record 175 from the owner, the move cannot be undone.
TEST_F(NavalInterception, AStoppedTaskForceCannotUndoItsMove) {
  Intercepted(false);
  Searched(7, 1, 3);
  messages().ExpectYesNo("interception.fight_through", false);
  messages().ExpectNumber("interception.choose_section_box", 0);
  Step();
  EXPECT_EQ(Count("175"), 1);
  EXPECT_EQ(Count("68"), 1);
  EXPECT_FALSE(german->CanUndo(false));
  EXPECT_FALSE(game().DigressionInProgress);
}

// Nobody searches: a task force that did not start at sea and has nothing
// left to move stops without a question.
TEST_F(NavalInterception, NobodySearchingAndNothingLeftToMoveStopsUnasked) {
  german->SetMPUsed(4);
  german->SetRangeUsed(8);
  Intercepted(false);
  german->SetMPUsed(4);
  german->SetRangeUsed(8);
  DecideNavalInterception(session(), false);  // the Commonwealth declines
  EXPECT_EQ(Count("14"), 1);
  EXPECT_EQ(Count("68"), 1);
  const TRL_NIDo& done = session().GRL().Record<TRL_NIDo>();
  EXPECT_FALSE(done.NIAttempted);
  messages().ExpectNumber("interception.choose_section_box", 0);
  Step();
  EXPECT_TRUE(messages().listRequests.empty()) << "no continue question";
  EXPECT_EQ(Count("175"), 1);
}

// An interception where no enemy can search ends at once with the master's
// record 68, all false, rather than waiting for a Done nobody can press.
TEST_F(NavalInterception, WithNobodyToDecideItEndsAtOnce) {
  british->OnMap = false;
  UnitStacks(session()).SeaAreaStack(kSeaArea)->DeleteUnit(british);
  Intercepted(true);
  EXPECT_EQ(Count("68"), 1);
  EXPECT_FALSE(game().DigressionInProgress);
}

// The drop-off: chosen units make their own naval move; none chosen, the
// whole stack goes on.
TEST_F(NavalInterception, TheDropOffMovesTheChosenUnitsOnTheirOwn) {
  TNavalUnit* second = Ship(utCruiser, fixture::Germany, kAxisBox0);
  TRL_NvIc record;
  record.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
  record.SA = kSeaArea;
  record.Units = {{static_cast<std::uint16_t>(german->ID), 1, 1},
                  {static_cast<std::uint16_t>(second->ID), 1, 1}};
  record.Count = 2;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  DecideNavalInterception(session(), false);
  ASSERT_EQ(Count("68"), 1);
  messages().ExpectChoice("interception.continue_moving", 1);  // drop some off
  Step();
  ASSERT_EQ(Count("591"), 1);
  messages().ExpectChoices("move.drop_off", std::vector<int>{0});
  messages().ExpectNumber("interception.choose_section_box", 0);
  Step();
  EXPECT_EQ(Count("591"), 2);
  EXPECT_EQ(Count("578"), 1) << "the dropped unit's own move";
  const TMovingStack& moving = *stacks().MovingStack;
  EXPECT_EQ(moving.Count(), 1);
  EXPECT_FALSE(game().DigressionInProgress);
}

// An interception inside a naval combat abort whose interrupted move was one
// of the phase itself (occasion 0) ends as an interception of the naval
// movement phase.
TEST_F(NavalInterception, InsideAnAbortOfThePhasesMoveItEndsAsThePhases) {
  Intercepted(true);
  ASSERT_EQ(stacks().MovingStackTable->NavalMovementOccasion(0),
            TNavalMovementOccasions::NMOCurrentPhase);
  game().DigNIReturn = static_cast<std::uint8_t>(drNavalCombatAbort);
  DecideNavalInterception(session(), false);
  EXPECT_EQ(Count("68"), 1);
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_EQ(game().DigNIReturn, static_cast<std::uint8_t>(drNavalMovePhase));
}

// Inside an overrun digression an interception returns to the overrun:
// nobody searches, the task force is in hand again to go on from the sea
// area, and the overrun digression is the current one again.
TEST_F(NavalInterception, InsideAnOverrunItReturnsToTheOverrun) {
  SetDigressionInProgress(session(), true);
  game().CurrentDigression = static_cast<std::uint8_t>(digOverrun);
  Intercepted(false);
  ASSERT_EQ(game().DigNIReturn, static_cast<std::uint8_t>(drOverrun));
  ASSERT_EQ(stacks().MovingStackTable->NavalMovementOccasion(0),
            TNavalMovementOccasions::NMOOverrun);
  DecideNavalInterception(session(), false);
  EXPECT_EQ(Count("68"), 1);
  EXPECT_TRUE(game().DigressionInProgress);
  EXPECT_EQ(game().CurrentDigression, static_cast<std::uint8_t>(digOverrun));
  const TMovingStack& hand = *stacks().MovingStack;
  EXPECT_TRUE(hand.UnitInStack(german));
  EXPECT_TRUE(hand.StartedAtSea);
}

// A return to base started during an interception gives the interception
// back once its Done is in.
TEST_F(NavalInterception, AReturnToBaseInsideItGivesItBack) {
  Intercepted(false);
  Plane(TUnitType::utFighter, fixture::UnitedKingdom, kLand)->MoveToReturnToBaseStack(false);
  StartDigression(session(), digReturnToBase, drNavalMovePhase);
  ASSERT_TRUE(game().DigRTBInsideNI);
  ASSERT_EQ(game().CurrentDigression, static_cast<std::uint8_t>(digReturnToBase));
  MajorPowerDone(session());
  EXPECT_EQ(Count("67"), 1);
  EXPECT_TRUE(game().DigressionInProgress);
  EXPECT_EQ(game().CurrentDigression, static_cast<std::uint8_t>(digNavalInterception));
}

// --- Two computers -----------------------------------------------------------------------

// A computer's saved game, less what only it holds.
std::string SavedTextOf(Computer& c) {
  SessionScope scope(c.session);
  return SharedSavedGameText(c.session);
}

// Anna's German cruiser sails into sea area 3, where Ben's British cruiser
// may search for it.
class NavalInterceptionOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    german = net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      c.session.Game()->BypassPhase(pNavalMovement);
      auto* cruiser = new TNavalUnit("Hipper", fixture::Germany, utCruiser, 1940);
      cruiser->SetMove(4);
      cruiser->SetRange(8);
      cruiser->MoveInto({TUnitPlacement::upOnMap, kAxisBox0.x, kAxisBox0.y, TTurn::tJanFeb},
                        false);
      auto* british = new TNavalUnit("Ajax", fixture::UnitedKingdom, utCruiser, 1940);
      british->MoveInto({TUnitPlacement::upOnMap, kAlliedBox0.x, kAlliedBox0.y, TTurn::tJanFeb},
                        false);
      c.session.seaAreas->GetItem(kSeaArea)->InterceptionUnit[1] =
          static_cast<std::uint16_t>(british->ID);
      return static_cast<std::uint16_t>(cruiser->ID);
    });
    // Each computer's try of the move makes record 564 itself, unsent.
    net.OnBoth([this](Computer& c) {
      const TSendGRLScope quiet(c.session, false);
      TRL_NvIc record;
      record.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
      record.SA = kSeaArea;
      record.Units.push_back({german, 1, 1});
      record.Count = 1;
      MakeGRLRecord(c.session, record, TGRLTransaction::New, true);
    });
    net.Settle();
  }
  std::uint16_t german = 0;
  TwoComputers net;
};

// Ben declines to search and Anna keeps moving. The task force, the start,
// the Done, the end and the answer are alike on both computers.
TEST_F(NavalInterceptionOnTwoComputers, TheDoneTheEndAndTheAnswerAreAlikeOnBoth) {
  net.OnBoth([](Computer& c) {
    EXPECT_TRUE(c.session.Game()->DigressionInProgress);
    EXPECT_EQ(c.session.Game()->DigNIMajorPowersToDecide, MajorSetOf(MC::mcCommonwealth));
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "after 588";
  ASSERT_FALSE(net.b.shell().gameDialogs.empty());
  EXPECT_EQ(net.b.shell().gameDialogs.back(), 25) << "Ben decides";
  // Nobody searches: Anna's computer asks her at its next step after the
  // end, outside any record, and her answer (591) reaches Ben's computer.
  net.a.messages().ExpectChoice("interception.continue_moving", 0);
  {
    SessionScope scope(net.b.session);
    DecideNavalInterception(net.b.session, false);
  }
  net.Settle();
  EXPECT_TRUE(net.b.session.control.DropOffDone);
  EXPECT_TRUE(net.b.session.control.DropOffAnswer) << "the entire stack keeps moving";
  net.OnBoth([](Computer& c) { EXPECT_FALSE(c.session.Game()->DigressionInProgress); });
  // Only Anna's computer holds the task force in hand again.
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
}

// Ben searches and rolls 10 on his own computer, before the record: the
// search fails. Both computers show the failure with the record's figures,
// and the master computer ends the interception with its 68. Anna then
// stops her task force where it is.
TEST_F(NavalInterceptionOnTwoComputers, AFailedSearchIsShownOnBothAndTheMasterEndsIt) {
  net.b.session.view.options.PickDice = true;
  net.b.messages().ExpectNumber("dice.number", 10);
  net.a.messages().ClearShown();
  net.b.messages().ClearShown();
  // Not found, Anna is asked whether to go on; she stops in box 0.
  net.a.messages().ExpectChoice("interception.continue_moving", 2);
  net.a.messages().ExpectNumber("interception.choose_section_box", 0);
  {
    SessionScope scope(net.b.session);
    DecideNavalInterception(net.b.session, true);
  }
  net.Settle();
  const TRL_NIAt& searched = net.a.session.GRL().Record<TRL_NIAt>();
  ASSERT_EQ(searched.Roll, 10) << "the roll travels in the record";
  ASSERT_FALSE(searched.Succeeded);
  const std::string failed = "Interception of Germany's units in Sea 3 failed.  Search # = " +
                             std::to_string(searched.SearchNumber) +
                             ".  Die mod = " + std::to_string(searched.DieMod) +
                             ".  Die roll = 10.";
  std::uint8_t master = 0;
  int masters = 0;
  net.OnBoth([&master, &masters](Computer& c) {
    if (!IsMasterComputer(c.session)) return;
    ++masters;
    master = static_cast<std::uint8_t>(c.session.Game()->LocalMajorPower()->Value);
  });
  ASSERT_EQ(masters, 1);
  net.OnBoth([&failed, master](Computer& c) {
    std::vector<std::string> shown;
    for (const auto& m : c.messages().Shown()) shown.push_back(m.text);
    EXPECT_NE(std::find(shown.begin(), shown.end(), failed), shown.end());
    const TRL_NIDo& done = c.session.GRL().Record<TRL_NIDo>();
    EXPECT_EQ(done.By, master) << "the master's 68";
    EXPECT_TRUE(done.NIAttempted);
    EXPECT_FALSE(done.NIIntercepted);
    EXPECT_NE(c.session.control.InterceptionQuestion,
              static_cast<std::uint8_t>(TInterceptionQuestion::iqFightThrough));
  });
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "after 174 and 68";
  // Anna's computer asks her at its next step; her stop (175) ends it.
  TwoComputers::Step(net.a);
  net.Settle();
  net.OnBoth([](Computer& c) {
    EXPECT_EQ(c.session.GRL().Record<TRL_NISt>().CNum, static_cast<std::uint8_t>(MC::mcGermany));
    EXPECT_FALSE(c.session.Game()->DigressionInProgress);
  });
  const std::string savedA = SavedTextOf(net.a);
  const std::string savedB = SavedTextOf(net.b);
  EXPECT_EQ(savedA, savedB) << "after 175: " << FirstDifference(savedA, savedB, "a", "b");
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "after 175";
}

// Anna's German task force is intercepted; Ben declines to search. Her
// computer asks her at its next step, outside any record, and her answer
// goes to Ben's. Both keep the same game after every decision and after
// the move goes on.
class InterceptedMoveOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      c.session.Game()->BypassPhase(pNavalMovement);
      PortOnSeaAreaThree(c.session);
      for (const char* name : {"Hipper", "Emden"}) {
        auto* cruiser = new TNavalUnit(name, fixture::Germany, utCruiser, 1940);
        cruiser->SetMove(4);
        cruiser->SetRange(8);
        cruiser->MoveInto({TUnitPlacement::upOnMap, kAxisBox0.x, kAxisBox0.y, TTurn::tJanFeb},
                          false);
        if (&c == &net.a) ships.push_back(static_cast<std::uint16_t>(cruiser->ID));
      }
      auto* british = new TNavalUnit("Ajax", fixture::UnitedKingdom, utCruiser, 1940);
      british->MoveInto({TUnitPlacement::upOnMap, 40, 60, TTurn::tJanFeb}, false);
      c.session.seaAreas->GetItem(kSeaArea)->InterceptionUnit[1] =
          static_cast<std::uint16_t>(british->ID);
      return 0;
    });
  }
  TUnit* Unit(Computer& c, std::size_t Index) {
    return c.session.gameUnits->GetItem(ships[Index]);
  }
  static std::string TextOf(Computer& c) { return SavedTextOf(c); }
  void SettleAndCompare(const char* After) {
    net.Settle();
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
        << "after " << After << ": " << FirstDifference(TextOf(net.a), TextOf(net.b), "a", "b");
  }
  // Anna's two cruisers sail from port into sea area 3, where the British
  // may intercept: the move's effect makes record 564 on each computer
  // alike, unsent. Ben's dialog 25 opens, and he declines.
  void SailAndDecline() {
    net.OnBoth([this](Computer& c) {
      const TSendGRLScope quiet(c.session, false);
      TRL_NvIc record;
      record.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
      record.SA = kSeaArea;
      for (std::uint16_t ship : ships) record.Units.push_back({ship, 1, 1});
      record.Count = 2;
      MakeGRLRecord(c.session, record, TGRLTransaction::New, true);
    });
    SettleAndCompare("564 and 588");
    net.OnBoth([](Computer& c) {
      EXPECT_TRUE(c.session.Game()->DigressionInProgress);
      EXPECT_EQ(c.session.Game()->CurrentDigression,
                static_cast<std::uint8_t>(digNavalInterception));
    });
    EXPECT_EQ(net.a.session.view.navalInterception, nullptr) << "only Ben decides";
    ASSERT_NE(net.b.session.view.navalInterception, nullptr);
    SessionScope scope(net.b.session);
    net.b.session.view.navalInterception->NoClick();
  }
  // Anna takes the cruisers she holds on to box 1 of the same sea area;
  // both stand there on both computers.
  void SailOnToBoxOne() {
    {
      SessionScope scope(net.a.session);
      net.a.messages().ExpectNumber("move.choose_naval_section_box", 1);
      MoveTo(net.a.session, {kAxisBox0.x, kAxisBox0.y, true, false, false, false});
    }
    SettleAndCompare("the move going on");
    net.OnBoth([this](Computer& c) {
      EXPECT_EQ(Unit(c, 0)->Hex(), (TSmallPoint{39, 61}));
      EXPECT_EQ(Unit(c, 1)->Hex(), (TSmallPoint{39, 61}));
    });
  }
  std::vector<std::uint16_t> ships;
  TwoComputers net;
};

TEST_F(InterceptedMoveOnTwoComputers, KeepingTheWholeStackMovingStaysAlikeOnBoth) {
  net.a.messages().ExpectChoice("interception.continue_moving", 0);
  SailAndDecline();
  net.Settle();
  // Anna holds her task force in hand again, on her computer only, as any
  // stack picked up: the games are compared once her move is made.
  EXPECT_TRUE(net.b.session.control.DropOffAnswer) << "the entire stack keeps moving";
  net.OnBoth([](Computer& c) { EXPECT_FALSE(c.session.Game()->DigressionInProgress); });
  const TMovingStack& hand = *UnitStacks(net.a.session).MovingStack;
  ASSERT_EQ(hand.Count(), 2) << "Anna holds her task force again";
  EXPECT_EQ(UnitStacks(net.b.session).MovingStack->Count(), 0);

  // She takes it on to box 1 of the same sea area.
  SailOnToBoxOne();
}

// The cruiser Anna drops off stops in the box she picks with it (box 2),
// keeping the movement it used coming here; the rest goes on.
TEST_F(InterceptedMoveOnTwoComputers, DroppedOffUnitsMakeTheirOwnMoveAndTheRestGoesOn) {
  net.a.messages().ExpectChoice("interception.continue_moving", 1);
  net.a.messages().ExpectChoices("move.drop_off", std::vector<int>{0});
  net.a.messages().ExpectNumber("interception.choose_section_box", 2);
  SailAndDecline();
  net.Settle();
  // Ajax has gone home: the sea area holds no enemy ship, whose presence
  // would use up the movement of a ship leaving it.
  net.OnBoth([](Computer& c) {
    const std::uint16_t ajax = c.session.seaAreas->GetItem(kSeaArea)->InterceptionUnit[1];
    c.session.gameUnits->GetItem(ajax)->MoveInto(
        {TUnitPlacement::upReserve, 0, 0, TTurn::tJanFeb}, false);
  });
  // Anna's computer asks which units to drop off at its next control step.
  TwoComputers::Step(net.a);
  net.Settle();
  net.OnBoth([](Computer& c) { EXPECT_FALSE(c.session.Game()->DigressionInProgress); });
  const TMovingStack& hand = *UnitStacks(net.a.session).MovingStack;
  ASSERT_EQ(hand.Count(), 1) << "the rest goes on";
  EXPECT_EQ(UnitStacks(net.b.session).MovingStack->Count(), 0);
  TUnit* dropped = Unit(net.a, 0);
  TUnit* going = Unit(net.a, 1);
  if (!hand.UnitInStack(going)) std::swap(dropped, going);
  EXPECT_TRUE(hand.UnitInStack(going));
  const TRL_TNM& own = net.b.session.GRL().Record<TRL_TNM>();
  ASSERT_EQ(own.Units.size(), 1u);
  EXPECT_EQ(own.Units.front().UNum, dropped->ID) << "the dropped cruiser's own move";
  net.OnBoth([dropped](Computer& c) {
    const TUnit& ship = *c.session.gameUnits->GetItem(static_cast<std::int32_t>(dropped->ID));
    EXPECT_EQ(ship.Hex(), kAxisBox2) << "the box Anna picked";
    EXPECT_EQ(ship.MPUsed(), 1) << "what it used coming here";
  });

  // The rest sails on to box 1.
  {
    SessionScope scope(net.a.session);
    net.a.messages().ExpectNumber("move.choose_naval_section_box", 1);
    MoveTo(net.a.session, {kAxisBox0.x, kAxisBox0.y, true, false, false, false});
  }
  SettleAndCompare("the rest going on");
  net.OnBoth([dropped](Computer& c) {
    EXPECT_FALSE(c.session.gameUnits->GetItem(static_cast<std::int32_t>(dropped->ID))->Disrupted())
        << "a ship dropped off at sea is not out of supply";
  });
  EXPECT_EQ(net.b.session.gameUnits->GetItem(static_cast<std::int32_t>(going->ID))->Hex(),
            (TSmallPoint{39, 61}));
}

TEST_F(InterceptedMoveOnTwoComputers, WithNoneChosenToDropOffTheWholeTaskForceGoesOn) {
  net.a.messages().ExpectChoice("interception.continue_moving", 1);
  net.a.messages().ExpectChoices("move.drop_off", std::vector<int>{});
  SailAndDecline();
  net.Settle();
  TwoComputers::Step(net.a);
  net.Settle();
  net.OnBoth([](Computer& c) { EXPECT_FALSE(c.session.Game()->DigressionInProgress); });
  const TMovingStack& hand = *UnitStacks(net.a.session).MovingStack;
  ASSERT_EQ(hand.Count(), 2) << "both cruisers go on";
  net.OnBoth([this](Computer& c) {
    EXPECT_FALSE(Unit(c, 0)->Disrupted());
    EXPECT_FALSE(Unit(c, 1)->Disrupted());
  });
  SailOnToBoxOne();
}

// Overrun in their port, Anna's cruisers sail into sea area 3 by the real
// move, and her computer waits there while Ben decides. He declines: the
// end of the interception, applied during her wait, hands them back to her
// to go on from the sea area. They stay in her hand, picked up, rather
// than being dropped from it still on the move; she takes them back into
// the port, and both games are alike.
TEST_F(InterceptedMoveOnTwoComputers, AfterAnOverrunTheTaskForceHandedBackDuringTheWaitStaysInHand) {
  net.OnBoth([this](Computer& c) {
    for (std::size_t i = 0; i < ships.size(); ++i) {
      Unit(c, i)->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
      UnitStacks(c.session).RebaseStack.Add(Unit(c, i));
    }
    SetDigressionInProgress(c.session, true);
    c.session.Game()->CurrentDigression = static_cast<std::uint8_t>(digOverrun);
  });
  // Ben declines as soon as his dialog opens, while Anna's computer waits.
  net.a.events().AddPump([this] {
    const std::shared_ptr<TNavalInterceptionForm> form = net.b.session.view.navalInterception;
    if (form == nullptr) return false;
    SessionScope scope(net.b.session);
    form->NoClick();
    return true;
  });
  TMovingStack& hand = *UnitStacks(net.a.session).MovingStack;
  {
    SessionScope scope(net.a.session);
    hand.PickUpPoint = MapLocationFull(kLand);
    for (std::size_t i = 0; i < ships.size(); ++i) Unit(net.a, i)->MoveToMovingStack(false);
    hand.SetStackValues(false, false);
    MoveTo(net.a.session, {kAxisBox0.x, kAxisBox0.y, true, false, true, false});
  }
  net.Settle();
  ASSERT_EQ(net.b.session.GRL().Record<TRL_NIDo>().By, static_cast<std::uint8_t>(MC::mcCommonwealth))
      << "Ben's end of the interception";
  net.OnBoth([](Computer& c) {
    EXPECT_EQ(c.session.Game()->CurrentDigression, static_cast<std::uint8_t>(digOverrun));
  });
  ASSERT_EQ(hand.Count(), 2) << "Anna holds her cruisers again";
  EXPECT_TRUE(hand.UnitsStillMoving);
  EXPECT_EQ(UnitStacks(net.b.session).MovingStack->Count(), 0);
  EXPECT_EQ(Unit(net.b, 0)->Hex(), kAxisBox0);

  {
    SessionScope scope(net.a.session);
    MoveTo(net.a.session, {kLand.x, kLand.y, false, false, false, false});
  }
  SettleAndCompare("the move back into the port");
  EXPECT_EQ(hand.Count(), 0);
  net.OnBoth([this](Computer& c) {
    for (std::size_t i = 0; i < ships.size(); ++i) {
      EXPECT_FALSE(Unit(c, i)->OnTheMove);
      EXPECT_EQ(Unit(c, i)->Hex(), kLand);
    }
  });
}

// A German cruiser without a supply path is moved by record 340 from Anna's
// computer, where she holds it in hand, while on Ben's it stands where she
// took it from. Each judges it at the record's origin, whatever pick-up
// place Anna's hand names: leaving a box at sea it is not out of supply;
// leaving the port it is, and is disorganised on both.
TEST(ShipOnTheMoveOnTwoComputers, IsJudgedOutOfSupplyAtTheRecordsOriginOnBoth) {
  struct Case {
    const char* name;
    TSmallPoint from;
    TSmallPoint to;
    TSmallPoint handPickUp;
    bool disorganised;
  };
  for (const Case& c : {Case{"from a box at sea", kAxisBox0, kAxisBox2, kLand, false},
                        Case{"from the port", kLand, kAxisBox0, kAxisBox0, true}}) {
    SCOPED_TRACE(c.name);
    TwoComputers net;
    const std::int32_t id = net.SameGame([&net, &c](Computer& computer) {
      BuildImpulseGame(computer, 2, &computer == &net.b ? 1 : 0);
      computer.session.Game()->BypassPhase(pNavalMovement);
      PortOnSeaAreaThree(computer.session);
      auto* cruiser = new TNavalUnit("Hipper", fixture::Germany, utCruiser, 1940);
      cruiser->SetMove(4);
      cruiser->SetRange(8);
      cruiser->MoveInto({TUnitPlacement::upOnMap, c.from.x, c.from.y, TTurn::tJanFeb}, false);
      cruiser->SetOutOfSupply(true);
      return cruiser->ID;
    });
    {
      SessionScope scope(net.a.session);
      TUnit& cruiser = *net.a.session.gameUnits->GetItem(id);
      cruiser.MoveToMovingStack(false);
      UnitStacks(net.a.session).MovingStack->PickUpPoint = MapLocationFull(c.handPickUp);
      TRL_UMov move;
      move.StartedAtSea = c.from != kLand;
      move.FromUnitPlace = move.ToUnitPlace = static_cast<std::uint8_t>(TUnitPlacement::upOnMap);
      move.FromColumn = c.from.x;
      move.FromRow = c.from.y;
      move.ToColumn = c.to.x;
      move.ToRow = c.to.y;
      move.UnitCount = 1;
      move.MaxMP = 2;
      move.MaxRange = 2;
      move.Units.push_back({static_cast<std::uint16_t>(id), 2, 2});
      MakeGRLRecord(net.a.session, move, TGRLTransaction::New, true);
    }
    net.Settle();
    net.OnBoth([&](Computer& computer) {
      const TUnit& cruiser = *computer.session.gameUnits->GetItem(id);
      EXPECT_EQ(cruiser.Hex(), c.to);
      EXPECT_EQ(cruiser.Disrupted(), c.disorganised);
    });
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
}

// --- The records ------------------------------------------------------------------------

// A message goes only to the flagged players; every computer notes it as
// shown.
TEST_F(NavalInterception, AMessageFlaggedForOthersIsOnlyNotedAsShown) {
  for (const bool forUs : {false, true}) {
    TRL_Mess record;
    record.PlayersReceiving[0] = forUs;
    record.PlayersReceiving[1] = true;
    record.MessageString = "No US Entry Options were chosen this turn.";
    messages().ClearShown();
    session().control.MessageShown = false;
    MakeGRLRecord(session(), record, TGRLTransaction::New, true);
    EXPECT_TRUE(session().control.MessageShown);
    EXPECT_EQ(Shown().size(), forUs ? 1u : 0u);
  }
}

// Record 591 that names no unit changes nothing of the drop-off stack.
TEST_F(NavalInterception, ADropOffAnswerWithoutUnitsAddsNone) {
  TRL_NDrp record;
  record.DropOffAnswer = true;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_TRUE(session().control.DropOffDone);
  EXPECT_EQ(stacks().DropOffStack.Count(), 0);
}

// Record 587 extends the undo data of a unit that has them.
TEST_F(NavalInterception, AnAffectedUnitExtendsTheUndo) {
  german->Send_Undo_Save(-1, 0, 0, false);
  ASSERT_TRUE(german->UndoData);
  TRL_UAff record;
  record.UNum2 = static_cast<std::uint16_t>(german->ID);
  record.AUnitID = static_cast<std::uint16_t>(british->ID);
  record.AUnitMPUsed = 3;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  ASSERT_TRUE(german->UndoData->UAffected);
  TAffectedUnitRecord affected;
  ASSERT_TRUE(german->UndoData->UAffected->Find(static_cast<std::uint16_t>(british->ID), affected));
  EXPECT_EQ(affected.AMPUsed, 3);
}

// Records 585 and 586 switch an attacker's engineer benefit and the doubled
// attack factors of every unit of its combat.
TEST_F(NavalInterception, TheCombatSwitchesReachTheUnitsOfTheLandCombat) {
  Option(TOptionalRule::CombatEngineers, true);
  TLandUnit* attacker = Infantry(fixture::Germany, kLand);
  TLandUnit* other = Infantry(fixture::Germany, kLand);
  Infantry(fixture::UnitedKingdom, kOtherLand);
  DeclareLandCombat(session(), kOtherLand, {attacker, other});
  TRL_DoubleAttackFactors doubled;
  doubled.UNum = attacker->ID;
  doubled.Value = true;
  MakeGRLRecord(session(), doubled, TGRLTransaction::New, true);
  EXPECT_TRUE(attacker->Doubled());
  EXPECT_TRUE(other->Doubled()) << "every unit of the combat";
  TRL_CEng engineer;
  engineer.UNum = attacker->ID;
  engineer.Value = true;
  MakeGRLRecord(session(), engineer, TGRLTransaction::New, true);
  EXPECT_TRUE(attacker->CombatEngineer());
}

}  // namespace
}  // namespace veltrana::testing
