// The United States' entry: the actions that bring markers, the pools and
// their dialog, the options and their costs. A Global War game on the small
// country fixture with the dice picked by hand; the United States is neutral
// to every Axis power.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "countries/delayed_entry_actions.h"
#include "countries/entry_pool_form.h"
#include "countries/political_state.h"
#include "countries/us_entry.h"
#include "countries/us_entry_actions.h"
#include "countries/us_entry_option_rules.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_units.h"
#include "recordlog/records_us_entry.h"
#include "countries/country_fixture.h"
#include "countries/minor_country.h"
#include "support/entry_pools_player.h"
#include "support/game_fixture.h"
#include "game/main_form_services.h"

namespace veltrana {
namespace us_entry_test {

using namespace testing;
using enum TUSEntryAction;
using enum TEntryMoves;
using MC = TMajorCountries;

class USEntryTest : public GameTest {
 protected:
  void SetUp() override {
    Build(0);
    session().view.options.PickDice = true;
    ASSERT_TRUE(USEntryNeeded(session()));
  }
  TUSEntry& entry() { return *USEntry(session()); }
  TPoliticalState& politics() { return Politics(session()); }
  void Rolls(std::initializer_list<int> rolls) {
    for (int roll : rolls) messages().ExpectNumber("dice.number", roll);
  }
  std::string LastMessage() {
    return messages().Shown().empty() ? std::string() : messages().Shown().back().text;
  }
  std::int32_t Entries() { return session().GRL().GRLEntryNum; }
  TCountryID Named(const char* name) {
    return static_cast<TCountryID>(countries().AllCountries.Find(name));
  }
  CountryState& countries() { return *session().countries; }
  // The United States' player sits here, with its pools dialog.
  std::shared_ptr<TEntryPoolForm> USForm(TEntryPoolTask task) {
    game().FLocalMajorPower = major(MC::mcUnitedStates);
    auto form = std::make_shared<TEntryPoolForm>(session());
    form->Task = task;
    session().view.entryPoolForm = form;
    form->FormShow(true);
    return form;
  }
  void Markers(TEntryPool& pool, std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t v : values) pool.Add(v);
  }
};

// A value of 12: one marker for certain, a second on a roll of 1 or 2; the
// markers wait as a pools task with the United States deciding alone.
TEST_F(USEntryTest, AnActionOfTwelveGivesOneMarkerAndASecondOnALowRoll) {
  struct Case {
    int roll;
    std::int32_t markers;
    const char* report;
  };
  for (const Case& c : {Case{1, 2, "2 US Entry chits added (die roll = 1)."},
                        Case{2, 2, "2 US Entry chits added (die roll = 2)."},
                        Case{3, 1, "1 US Entry chit added (die roll = 3)."}}) {
    SCOPED_TRACE(c.roll);
    politics().EntryActionTaken.fill(false);
    entry().ActionTask = {};
    Rolls({c.roll});
    USEntryAction(session(), eaIndoChina);
    EXPECT_EQ(LastMessage(),
              std::string("US Entry Action: Japan occupies French Indo-China.  ") + c.report);
    EXPECT_TRUE(politics().Taken(eaIndoChina));
    ASSERT_TRUE(entry().ActionTask.Open);
    EXPECT_EQ(entry().ActionTask.Pools.TotalMovesJ, c.markers);
    EXPECT_EQ(entry().ActionTask.Pools.LegalMoves, EntryMoveBit(leDrawJE));
    EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcUnitedStates));
  }
}

TEST_F(USEntryTest, AnActionOfThreeOnARollOfFourGivesNothingButIsTaken) {
  Rolls({4});
  USEntryAction(session(), eaNeutrality);
  EXPECT_EQ(LastMessage(),
            "US Entry Action: Japan and USSR sign neutrality pact.  0 US Entry chits added (die "
            "roll = 4).");
  EXPECT_FALSE(entry().ActionTask.Open);
  EXPECT_EQ(EntryPoolForm(session()), nullptr);
  EXPECT_TRUE(politics().Taken(eaNeutrality));
  // Taken, it no longer counts: the sender writes nothing more.
  const std::int32_t before = Entries();
  USEntryAction(session(), eaNeutrality);
  EXPECT_EQ(Entries(), before);
}

// A record 379 of a taken invasion of the United Kingdom changes nothing,
// not even the message; a 379 whose chance came without its roll is refused.
TEST_F(USEntryTest, ASecondInvasionOfTheUKAndAnActionWithoutItsRollChangeNothing) {
  const auto apply = [&](TUSEntryAction action, int roll) {
    if (roll > 0) {
      TRL_EARo r;
      r.Byte1 = static_cast<std::uint8_t>(action);
      r.Byte2 = static_cast<std::uint8_t>(roll);
      r.Bool1 = true;
      MakeGRLRecord(session(), r, TGRLTransaction::New, true);
    }
    TRL_EACh record;
    record.Action = static_cast<std::uint8_t>(action);
    record.MajPow = kNoCountryID;
    record.CNum = kNoCountryID;
    record.ActionValue = {-1, -1};
    MakeGRLRecord(session(), record, TGRLTransaction::Same, true);
  };
  apply(eaUKInvaded, 9);
  EXPECT_TRUE(politics().Taken(eaUKInvaded));
  const std::size_t shown = messages().Shown().size();
  const auto task = entry().ActionTask.Pools.TotalMovesG;
  apply(eaUKInvaded, 1);
  EXPECT_EQ(messages().Shown().size(), shown);
  EXPECT_EQ(entry().ActionTask.Pools.TotalMovesG, task);

  apply(eaGibraltar, 0);
  EXPECT_FALSE(politics().Taken(eaGibraltar));
  EXPECT_EQ(messages().Shown().size(), shown);
}

// An Axis alignment outside Siam goes to the Germany/Italy pool, once for
// each country.
TEST_F(USEntryTest, AnAxisAlignmentCountsOncePerCountry) {
  const TCountryID spain = Named("Spain");
  ASSERT_NE(spain, kNoCountryID);
  EXPECT_EQ(EntryActionPool(session(), eaAxisMinorAlign, kNoCountryID, spain),
            TUSEntryTarget::usetGermanyItaly);
  Rolls({9});
  USEntryActionForCountry(session(), eaAxisMinorAlign, spain);
  EXPECT_TRUE(politics().AxisMinorAlignSet.test(spain));
  EXPECT_FALSE(politics().Taken(eaAxisMinorAlign));
  const std::int32_t before = Entries();
  USEntryActionForCountry(session(), eaAxisMinorAlign, spain);
  EXPECT_EQ(Entries(), before);
  Rolls({9});
  USEntryActionForCountry(session(), eaAxisMinorAlign, Named("Poland"));
  EXPECT_GT(Entries(), before);
}

// Siam aligned by the Axis threatens in the Pacific: its marker goes to the
// Japan pool, and only once.
TEST_F(USEntryTest, SiamsAxisAlignmentFillsTheJapanPoolOnce) {
  const TCountryID siam = AddNamedCountry<TMinorCountry>(countries(), "Siam")->ID;
  Rolls({1});
  USEntryActionForCountry(session(), eaAxisMinorAlign, siam);
  EXPECT_TRUE(politics().AxisMinorAlignSet.test(siam));
  ASSERT_TRUE(entry().ActionTask.Open);
  EXPECT_EQ(entry().ActionTask.Pools.TotalMovesJ, 1);
  EXPECT_EQ(entry().ActionTask.Pools.TotalMovesG, 0);
  EXPECT_EQ(entry().ActionTask.Pools.LegalMoves, EntryMoveBit(leDrawJE));
  const std::int32_t before = Entries();
  USEntryActionForCountry(session(), eaAxisMinorAlign, siam);
  EXPECT_EQ(Entries(), before);
}

TEST_F(USEntryTest, TheShortageOfAValueOf35FallsWithTheMarkersInThePool) {
  for (auto [markers, level] : {std::pair{2, 2}, std::pair{3, 1}, std::pair{4, 0}}) {
    SCOPED_TRACE(markers);
    entry().EntryPool[0] = {};
    for (int i = 0; i < markers; ++i) entry().EntryPool[0].Add(1);
    EXPECT_EQ(USEntryPoolShortage(session(), eaUSSRGermany, kNoCountryID, kNoCountryID), level);
  }
}

// While the main window holds the actions, the sender only queues them;
// the hold's end sends them in their order, each with its roll.
TEST_F(USEntryTest, HeldActionsGoOutInOrderWhenTheHoldEnds) {
  SetDelayEntryActions(session(), true);
  const std::int32_t before = Entries();
  USEntryAction(session(), eaMarshalls);
  USEntryAction(session(), eaNeutrality);
  EXPECT_EQ(Entries(), before);
  ASSERT_EQ(session().delayedEntryActions->Items.size(), 2u);
  EXPECT_FALSE(politics().Taken(eaMarshalls));
  Rolls({9, 9});
  SetDelayEntryActions(session(), false);
  EXPECT_TRUE(politics().Taken(eaMarshalls));
  EXPECT_TRUE(politics().Taken(eaNeutrality));
  EXPECT_EQ(session().GRL().Record<TRL_EACh>().Action, static_cast<std::uint8_t>(eaNeutrality));
  EXPECT_TRUE(session().delayedEntryActions->Items.empty());
}

// An action met on the master in the effect of a record another computer
// sent (a capture by the other side's move) writes nothing there, where no
// record goes out: it goes, roll first, once that record is applied; a
// hold keeps it until the hold ends.
TEST_F(USEntryTest, AnActionInTheEffectOfAReceivedRecordGoesOnceItIsApplied) {
  const std::int32_t before = Entries();
  session().GRL().ReceivedGRLDepth = 1;
  USEntryAction(session(), eaMarshalls);
  SendEntryActionsOfReceivedRecord(session());
  EXPECT_EQ(Entries(), before);
  EXPECT_FALSE(politics().Taken(eaMarshalls));
  session().GRL().ReceivedGRLDepth = 0;
  SetDelayEntryActions(session(), true);
  SendEntryActionsOfReceivedRecord(session());
  EXPECT_FALSE(politics().Taken(eaMarshalls)) << "held";
  session().view.delayEntryActionsCount = 0;
  Rolls({9});
  SendEntryActionsOfReceivedRecord(session());
  EXPECT_TRUE(politics().Taken(eaMarshalls));
  EXPECT_EQ(session().GRL().Record<TRL_EACh>().Action, static_cast<std::uint8_t>(eaMarshalls));
  EXPECT_TRUE(session().delayedEntryActions->Items.empty());
}

TEST_F(USEntryTest, PoolTotalsWeighTheOtherSidesPoolInWholeNumbers) {
  Markers(entry().EntryPool[0], {6, 6, 6, 2});
  Markers(entry().EntryPool[1], {4, 5});
  EXPECT_EQ(USEntryPoolTotal(session(), TUSEntryTarget::usetGermanyItaly, false), 35);
  EXPECT_EQ(USEntryPoolTotal(session(), TUSEntryTarget::usetJapan, false), 24);
  session().setup.scenario = TScenarioType::scDayOfInfamy;
  EXPECT_EQ(USEntryPoolTotal(session(), TUSEntryTarget::usetGermanyItaly, false), 40);
  // No Germany/Italy option there, whatever the pools hold.
  EXPECT_EQ(CanChooseOption(session(), TUSEntryOption::useEastCoastEscorts), 1);
}

TEST_F(USEntryTest, WarAppropriationsInTheTurnOfTheGearUpGiveCodeSix) {
  Markers(entry().EntryPool[0], {6, 6, 6, 6, 6, 6});
  Markers(entry().EntryPool[1], {6, 6, 6, 6, 6, 6});
  Markers(entry().TensionPool[0], {6, 6, 6});
  Markers(entry().TensionPool[1], {6, 6, 6});
  EXPECT_EQ(CanChooseOption(session(), TUSEntryOption::useWarAppropriations), 0);
  entry().GearUpThisTurn = true;
  EXPECT_EQ(CanChooseOption(session(), TUSEntryOption::useWarAppropriations), 6);
  entry().TensionPool[1] = {};
  EXPECT_EQ(CanChooseOption(session(), TUSEntryOption::useWarAppropriations), 2);
}

TEST_F(USEntryTest, ATensionOf13CostsTwoMarkersOnThreeAndOneOnFour) {
  Rolls({3, 4});
  EXPECT_EQ(TensionNeeded(session(), TUSEntryOption::useWarAppropriations, 0), 2);
  EXPECT_EQ(TensionNeeded(session(), TUSEntryOption::useWarAppropriations, 0), 1);
}

// A first pick that moves markers counts two picks for its side, so that
// no further option of that side can be picked this turn.
TEST_F(USEntryTest, AFirstPickWithMarkersUsesUpTheSidesPicks) {
  game().FLocalMajorPower = major(MC::mcUnitedStates);
  PlayEntryPoolsDialogs(computer);
  Markers(entry().EntryPool[0], {6, 6, 6});
  Rolls({1, 0});  // the tension's chance, then the marker moved
  SendEntryOptionChoice(session(), TUSEntryOption::useEastCoastEscorts, 0);
  EXPECT_EQ(game().EntryChitsG, 2);
  EXPECT_EQ(entry().TensionPool[0].Count(), 1);
  EXPECT_EQ(CanChooseOption(session(), TUSEntryOption::useEastCoastEscorts), 3);
}

TEST_F(USEntryTest, DeclaringWarOnAMajorPowerIsNeverMarkedNorAnnounced) {
  ChooseOption(session(), TUSEntryOption::useUSDeclareWar);
  EXPECT_EQ(politics().OptionsChosen & USEntryOptionBit(TUSEntryOption::useUSDeclareWar), 0u);
  EXPECT_TRUE(messages().Shown().empty());
  ChooseOption(session(), TUSEntryOption::useChineseBuildAC);
  EXPECT_EQ(LastMessage(), "The US entry option \"Chinese build aircraft\" was chosen.");
}

TEST_F(USEntryTest, ADrawOfThreeDrawsThreeHidesTheButtonAndEnablesOK) {
  TEntryPoolTask task;
  task.LegalMoves = EntryMoveBit(leDrawGE);
  task.TotalMovesG = 3;
  auto form = USForm(task);
  EXPECT_EQ(form->Caption(leDrawGE), "Draw (3)");
  EXPECT_TRUE(form->ButtonVisible(leDrawGE));
  EXPECT_FALSE(form->OKEnabled);
  Rolls({1, 5, 9});
  form->ButtonClick(leDrawGE);
  EXPECT_EQ(entry().EntryPool[0].Count(), 3);
  EXPECT_EQ(form->Task.TotalMovesG, 0);
  EXPECT_FALSE(form->ButtonVisible(leDrawGE));
  EXPECT_TRUE(form->OKEnabled);
}

// An optional move with a budget of 3 and two markers moves both; the move
// can go no further with moves left, so the United States can never declare
// war on Germany and Italy: record 99, once.
TEST_F(USEntryTest, AnOptionalMoveEmptiesThePoolAndRecordsTheNeverOnce) {
  Markers(entry().EntryPool[0], {2, 5});
  TEntryPoolTask task;
  task.LegalMoves = EntryMoveBit(leMoveGEGT) | EntryMoveBit(leNone);
  task.TotalMovesG = 3;
  task.Optional = true;
  auto form = USForm(task);
  const std::int32_t before = Entries();
  Rolls({0, 0});
  form->ButtonClick(leMoveGEGT);
  EXPECT_EQ(entry().EntryPool[0].Count(), 0);
  EXPECT_EQ(entry().TensionPool[0].Count(), 2);
  EXPECT_FALSE(form->ButtonVisible(leMoveGEGT));
  EXPECT_TRUE(politics().USCannotDeclareWarGermanyItaly);
  // Each index roll is a record of its own: two rolls, two moves, one 99.
  EXPECT_EQ(Entries(), before + 5);
  form->ButtonClick(leNone);  // the last move; the 99 is not written again
  EXPECT_EQ(Entries(), before + 6);
}

TEST_F(USEntryTest, DontMoveCountsEachOfItsRecordsAgainstGermanyItalyFirst) {
  Markers(entry().EntryPool[0], {3});
  Markers(entry().EntryPool[1], {3});
  TEntryPoolTask task;
  task.LegalMoves = EntryMoveBit(leMoveGEGT) | EntryMoveBit(leMoveJEJT) | EntryMoveBit(leNone);
  task.TotalMovesG = 2;
  task.TotalMovesJ = 1;
  task.Optional = true;
  auto form = USForm(task);
  EXPECT_EQ(form->Caption(leNone), "Don't Move (3)");
  const std::int32_t before = Entries();
  form->ButtonClick(leNone);
  EXPECT_EQ(Entries(), before + 2);
  EXPECT_EQ(session().GRL().Record<TRL_MSel>().MarkerKind, 12);
  EXPECT_EQ(form->Task.TotalMovesG, 0);
  EXPECT_EQ(form->Task.TotalMovesJ, 1);
}

TEST_F(USEntryTest, AnotherPlayerSeesCountsAndXAndNoMoves) {
  Markers(entry().EntryPool[0], {2, 5});
  auto form = std::make_shared<TEntryPoolForm>(session());
  form->Task.LegalMoves = EntryMoveBit(leDrawGE);
  form->Task.TotalMovesG = 1;
  form->FormShow(true);
  EXPECT_EQ(form->ListLines(TEntryPoolList::GE), (std::vector<std::string>{"X", "X"}));
  EXPECT_EQ(form->TotalText(TEntryPoolList::GE), "Count: 2");
  EXPECT_EQ(form->TotalText(TEntryPoolList::JT), "Count: 0");
  for (int m = 0; m <= static_cast<int>(leNone); ++m) {
    EXPECT_FALSE(form->ButtonVisible(static_cast<TEntryMoves>(m)));
  }
}

// The pools task of an action: its records 37 count on every computer, and
// when the markers are placed the deciders before it come back.
TEST_F(USEntryTest, TheActionsPoolsTaskEndsWithItsLastMarker) {
  game().FLocalMajorPower = major(MC::mcUnitedStates);
  SetDeciderGroup(session(), kBensPowers, major(MC::mcUnitedStates));
  const TMajorCountrySet deciders = game().DeciderMPGroup();
  Rolls({9});
  USEntryAction(session(), eaIndoChina);  // 12: one marker on a roll of 9
  ASSERT_TRUE(entry().ActionTask.Open);
  TEntryPoolForm* form = EntryPoolForm(session());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->ButtonVisible(leDrawJE));
  Rolls({3});
  form->ButtonClick(leDrawJE);
  EXPECT_EQ(entry().EntryPool[1].Count(), 1);
  EXPECT_FALSE(entry().ActionTask.Open);
  EXPECT_EQ(game().DeciderMPGroup(), deciders);
  EXPECT_TRUE(form->OKEnabled);
}

// A second action while the first one's markers are still being placed
// waits its turn instead of replacing it; the deciders before the first
// come back only when the second is done.
TEST_F(USEntryTest, AnActionDuringAnOpenPoolsTaskWaitsItsTurn) {
  game().FLocalMajorPower = major(MC::mcUnitedStates);
  SetDeciderGroup(session(), kBensPowers, major(MC::mcUnitedStates));
  const TMajorCountrySet deciders = game().DeciderMPGroup();
  Rolls({9});
  USEntryAction(session(), eaIndoChina);  // 12: one Japan marker on a roll of 9
  ASSERT_TRUE(entry().ActionTask.Open);
  OpenUSEntryActionTask(session(), TUSEntryTarget::usetGermanyItaly, 2, false);
  EXPECT_EQ(entry().ActionTask.Pools.TotalMovesJ, 1);
  ASSERT_EQ(entry().WaitingTasks.size(), 1u);
  Rolls({3});
  EntryPoolForm(session())->ButtonClick(leDrawJE);
  ASSERT_TRUE(entry().ActionTask.Open);
  EXPECT_EQ(entry().ActionTask.Pools.TotalMovesG, 2);
  EXPECT_TRUE(entry().WaitingTasks.empty());
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcUnitedStates));
  Rolls({4, 5});
  EntryPoolForm(session())->ButtonClick(leDrawGE);
  EXPECT_EQ(entry().EntryPool[0].Count(), 2);
  EXPECT_FALSE(entry().ActionTask.Open);
  EXPECT_EQ(game().DeciderMPGroup(), deciders);
}

// Markers of an action still to place when a new phase begins: their last
// move leaves the deciders the new phase chose, instead of bringing back
// those of the phase the action came in.
TEST_F(USEntryTest, APoolsTaskEndingInALaterPhaseLeavesThatPhasesDeciders) {
  game().FLocalMajorPower = major(MC::mcUnitedStates);
  game().BypassPhase(TPhase::pDeclareWar);
  SetDeciders(session(), kDecideNobody, nullptr, 0, TSides::sdNone);
  Rolls({9});
  USEntryAction(session(), eaIndoChina);  // 12: one Japan marker on a roll of 9
  ASSERT_TRUE(entry().ActionTask.Open);
  game().BypassPhase(TPhase::pUSEntry);
  SetDeciderMajorPowerIndex(session(), static_cast<int>(MC::mcUnitedStates));
  Rolls({3});
  EntryPoolForm(session())->ButtonClick(leDrawJE);
  EXPECT_FALSE(entry().ActionTask.Open);
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcUnitedStates));
}

}  // namespace us_entry_test
}  // namespace veltrana
