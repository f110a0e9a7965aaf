// The air reserves dialog: the units it lists, a pilot per click with the
// records it makes, the two ways the last click closes it, the question
// before leaving pilots unassigned, and its opening by the reinforcement
// phase through the dialog manager.

#include "phases/air_reserves_form.h"

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/air_unit.h"
#include "phases/reinforcement_dialog_fixture.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "units/unit_stack.h"
#include "game/dialog_manager.h"

namespace veltrana {
namespace air_reserves_form_test {

using MC = TMajorCountries;
namespace fixture = testing::fixture;

// These tests drive the dialog directly, without a window: a test puts air units into the reserve
// pool, opens the form, clicks its methods and then compares the form's list with the units, the
// major power's pilot count and the messages shown. Pilots live on the major power, so they have
// to be set before the form is shown. The last two tests replace the usual opening: one gives the
// form its own pilots and group for the set-up, the other lets the dialog manager create it.
class AirReserves : public testing::ReinforcementDialogTest {
 protected:
  // Sets Germany's pilots first, then builds and shows a new form, whose listing happens in
  // FormShow. A second call replaces the form held by the fixture, so a reference from an earlier
  // call must not be used after it.
  TAirReservesForm& Open(std::uint16_t pilots) {
    major(MC::mcGermany)->AvailablePilots = pilots;
    form = std::make_shared<TAirReservesForm>(session());
    form->FormShow();
    return *form;
  }
  std::shared_ptr<TAirReservesForm> form;
};

TEST_F(AirReserves, ListsTheLocalPowersAirUnitsWaitingForPilots) {
  TAirUnit* first = InReserve();
  // Two units that must stay off the list: an Italian aircraft, wrong by its country, and below it
  // an infantry corps, wrong by its type.
  InReserve(fixture::Italy);
  auto* corps = Infantry();
  corps->MoveInto(Pool(TUnitPlacement::upReserve), false);
  TAirUnit* second = InReserve(fixture::Germany, TUnitType::utLandAir);
  // Set before opening, so that the check further down proves that showing the form clears it.
  first->SetOutOfSupply(true);
  TAirReservesForm& f = Open(2);
  // The pool's order.
  std::vector<TUnit*> expected;
  // The expected list is read from the pool rather than written as first, second, because the
  // order of creation need not be the pool's order.
  const TUnitStack& pool = *stacks().ReservePoolStack;
  for (std::int32_t i = 0; i < pool.Count(); ++i) {
    if (pool.GetItem(i) == first || pool.GetItem(i) == second) expected.push_back(pool.GetItem(i));
  }
  EXPECT_EQ(f.Units, expected);
  EXPECT_EQ(f.SelectedRow, 0);
  EXPECT_EQ(f.Rows()[1], f.Units[1]->ViewName() + "  No Pilot");
  EXPECT_FALSE(first->OutOfSupply()) << "each listed unit is recorded supplied";
  EXPECT_EQ(f.PilotsText(), "2");
  EXPECT_TRUE(f.ReinforcementsVisible());
  EXPECT_TRUE(f.OKEnabled());
  // A width of 700 is raised to 966, while 1200 is already wide enough and stays as it is.
  EXPECT_EQ(TAirReservesForm::ResizedWidth(700), 966);
  EXPECT_EQ(TAirReservesForm::ResizedWidth(1200), 1200);
}

// Three units share two pilots, so the pilots run out first: 2, then 1, then 0 with one unit still
// waiting.
TEST_F(AirReserves, APilotPutsTheUnitIntoProductionAndTheLastPilotCloses) {
  InReserve();
  InReserve();
  InReserve();
  TAirReservesForm& f = Open(2);
  ASSERT_EQ(f.Units.size(), 3u);
  // A copy, because the form's own list shrinks with each pilot given and its indexes shift.
  const std::vector<TUnit*> listed = f.Units;
  auto* second = static_cast<TAirUnit*>(listed[1]);
  auto* third = static_cast<TAirUnit*>(listed[2]);
  f.SelectRow(1);
  f.BAssignPilotClick();
  EXPECT_TRUE(second->Pilot());
  EXPECT_FALSE(second->InReservePool) << "into production";
  EXPECT_EQ(major(MC::mcGermany)->AvailablePilots, 1);
  EXPECT_EQ(f.Units, (std::vector<TUnit*>{listed[0], third}));
  // Taking row 1 out of three leaves two rows, and index 1 now means the former third unit. The
  // next click therefore gives it the pilot without a new selection.
  EXPECT_EQ(f.SelectedRow, 1) << "the row at the former index";
  EXPECT_FALSE(f.Closed());
  f.BAssignPilotClick();
  EXPECT_TRUE(third->Pilot());
  EXPECT_EQ(major(MC::mcGermany)->AvailablePilots, 0);
  EXPECT_TRUE(f.Closed()) << "a unit is left but no pilot";
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text, "There are no more pilots.");
  EXPECT_FALSE(static_cast<TAirUnit*>(listed[0])->Pilot());
}

// The opposite ending: one unit and three pilots, so the units run out first, two pilots remain
// and the message is a different one.
TEST_F(AirReserves, TheLastUnitClosesTheDialog) {
  TAirUnit* only = InReserve();
  TAirReservesForm& f = Open(3);
  f.BAssignPilotClick();
  EXPECT_TRUE(only->Pilot());
  EXPECT_TRUE(f.Closed());
  EXPECT_EQ(messages().Shown().back().text, "There are no more air units in the reserve pool.");
  EXPECT_EQ(major(MC::mcGermany)->AvailablePilots, 2);
}

TEST_F(AirReserves, LeavingWithPilotsToGiveIsAskedFirst) {
  InReserve();
  TAirReservesForm& f = Open(1);
  // The scripted answer has to be in place before the click that asks. Answering no keeps the
  // dialog open with its unit and pilot untouched, so the same form can be asked again.
  messages().ExpectYesNo(air_reserves_ids::kMorePilots, false);
  f.OKClick();
  EXPECT_FALSE(f.Closed());
  EXPECT_EQ(messages().questionTexts.back(), "There are more pilots to assign.  Continue anyway?");
  messages().ExpectYesNo(air_reserves_ids::kMorePilots, true);
  f.OKClick();
  EXPECT_TRUE(f.Closed());
  // Nothing is asked while the game closes.
  TAirReservesForm& g = Open(1);
  // No answer is scripted for this click, although a unit and a pilot are still there as in the
  // first half.
  session().control.ClosingGame = true;
  g.OKClick();
  EXPECT_TRUE(g.Closed());
}

// In the set-up the dialog lists the air units of its group, carrier
// planes left out, counts its own pilots, keeps OK off, and each pilot
// sends its unit into the stack of the group chosen in the set-up tray.
TEST_F(AirReserves, InTheSetUpAPilotSendsTheUnitToTheTraysChosenGroup) {
  TAirUnit* listed = InReserve();
  // Each unit left out fails on one point: this one is in group 2, while the carrier plane shares
  // group 1 with the listed unit and differs by its type.
  TAirUnit* otherGroup = InReserve();
  TAirUnit* carrierPlane = InReserve(fixture::Germany, TUnitType::utCarrierAir);
  for (TAirUnit* U : {listed, carrierPlane}) U->SetSetupGroupIndex(1);
  otherGroup->SetSetupGroupIndex(2);
  session().Game()->BypassPhase(TPhase::pSetup);
  session().setup.ScrapDialogOpened.fill(true);
  TSetupGroups& groups = SetupGroups(session());
  // The tray's chosen entry, index 0, and this stack at index 0 belong together: the assigned unit
  // is looked for in this stack below.
  groups.SetupStackTable.push_back(std::make_unique<TSetupStack>(TSetupLocation{}, 1));
  groups.SetupForm = std::make_unique<TSetupForm>(session());
  groups.SetupForm->Groups.push_back("Group 1");
  groups.SetupForm->GroupsItemIndex = 0;
  // Five here against the form's own two shows which count the dialog displays.
  major(MC::mcGermany)->AvailablePilots = 5;
  form = std::make_shared<TAirReservesForm>(session());
  // Both values must be set before FormShow, which builds the list from the group. That is why the
  // form is made here and not through Open.
  form->ARPilots = 2;
  form->ARGroup = 1;
  form->FormShow();
  EXPECT_EQ(form->Units, (std::vector<TUnit*>{listed}));
  EXPECT_FALSE(form->OKEnabled());
  EXPECT_EQ(form->PilotsText(), "2");

  form->BAssignPilotClick();
  EXPECT_TRUE(listed->Pilot());
  EXPECT_TRUE(listed->Picked());
  // One click lowers both counts, the form's from 2 to 1 and the power's from 5 to 4.
  EXPECT_EQ(form->ARPilots, 1);
  EXPECT_EQ(major(MC::mcGermany)->AvailablePilots, 4);
  EXPECT_TRUE(groups.SetupStackTable[0]->UnitInStack(listed));
  EXPECT_EQ(listed->UnitPlace(), TUnitPlacement::upSetup);
  EXPECT_TRUE(form->Closed());
  EXPECT_EQ(messages().Shown().back().text, "There are no more air units in the reserve pool.");
  // The tray form was built on this test's session, so it is released before the fixture is torn
  // down.
  groups.SetupForm.reset();
}

// The phase opens it through the manager; its closing moves the power on
// to placing its units and lets the control step go.
TEST_F(AirReserves, TheManagerOpensItWithThePowersPilotsAndMovesThePhaseOn) {
  InReserve();
  InReserve();
  major(MC::mcGermany)->AvailablePilots = 2;
  TKROVGame& g = *session().Game();
  g.ModelessFormActive = 1;
  // The fake runs in place of the dialog while OpenGameDialog is still at work. The form has to be
  // reached through the view, since the manager made it and the fixture's own pointer stays empty.
  shell().dialogFakes[TAirReservesForm::kDialogNumber] = [this] {
    TAirReservesForm& f = *session().view.airReservesForm;
    EXPECT_EQ(f.ARPilots, 2);
    EXPECT_EQ(f.ARGroup, 0);
    EXPECT_EQ(f.Units.size(), 2u);
    f.BAssignPilotClick();
    // The second click uses up both units and pilots, which closes the form without OK or a
    // question.
    f.BAssignPilotClick();
    return 1;
  };
  OpenGameDialog(session(), TAirReservesForm::kDialogNumber);
  EXPECT_EQ(session().view.airReservesForm, nullptr) << "freed on closing";
  EXPECT_EQ(g.ModelessFormActive, 0);
  EXPECT_EQ(g.PendingReinforceSubPhase, static_cast<std::uint8_t>(TReinforceSubPhase::RspPlaceUnits));
}

}  // namespace air_reserves_form_test
}  // namespace veltrana
