// The unit selection dialog: what Execute gives for none, one and several
// candidates (AutoSelect, the start row, multiple selection within its
// limits, Cancel and its pruning of the stack, ReadOnly), the clamping of
// the selection limits, what the form shows of the pointed unit, and the
// Vichy French and kamikaze handlers.

#include "game/unit_dialog.h"

#include <gtest/gtest.h>

#include "game/session.h"
#include "units/stack_fixture.h"

namespace veltrana {
namespace unit_dialog_test {

// Each test fills the session's candidate stack, runs Execute and reads the outcome from that same
// stack and from the dialog. The script in messages().unitDialogScript plays the player, and it
// must be set before Execute, which runs it while the form is open.
class UnitDialog : public testing::StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    for (int i = 0; i < 3; ++i) units.push_back(Infantry());
  }
  // A reference to the session's own vector: assigning to it gives the dialog its candidates, and
  // after Execute it holds what the dialog kept.
  std::vector<TUnit*>& Candidates() { return session().view.DialogUnitStack; }
  // Kept apart from Candidates(), so a test can still name a unit after the dialog has pruned the
  // stack.
  std::vector<TUnit*> units;
};

TEST_F(UnitDialog, NoCandidateGivesFalseWithoutAForm) {
  TUnitDialog dialog(session());
  EXPECT_FALSE(dialog.Execute());
  EXPECT_FALSE(dialog.Cancelled()) << "nothing else changes";
  EXPECT_EQ(messages().unitDialogsShown, 0);
}

TEST_F(UnitDialog, OneCandidateWithAutoSelectIsChosenUnshown) {
  TUnitDialog dialog(session());
  Candidates() = {units[0]};
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Selected, units[0]);
  EXPECT_FALSE(dialog.Cancelled());
  EXPECT_EQ(Candidates(), (std::vector<TUnit*>{units[0]}));
  EXPECT_EQ(messages().unitDialogsShown, 0);

  // Without AutoSelect the form shows; the close box is Cancel.
  dialog.AutoSelect = false;
  // The first Execute left units[0] here. Without this reset the null check below could not show
  // that Cancel chooses nothing.
  dialog.Selected = nullptr;
  messages().unitDialogScript = [](TUnitDlg& form) { form.CancelButClick(); };
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(dialog.Cancelled());
  EXPECT_EQ(dialog.Selected, nullptr);
  EXPECT_EQ(Candidates(), (std::vector<TUnit*>{units[0]}))
      << "single selection keeps the current row's unit; the result says no";
  EXPECT_EQ(messages().unitDialogsShown, 1);
}

TEST_F(UnitDialog, SingleSelectionStartsOnSelectedAndKeepsTheCurrentRow) {
  TUnitDialog dialog(session());
  Candidates() = units;
  // Selected works both ways: the start row going in, the chosen unit coming out.
  dialog.Selected = units[1];
  messages().unitDialogScript = [&](TUnitDlg& form) {
    EXPECT_FALSE(form.MultiSelect);
    EXPECT_EQ(form.CurrentRow, 1) << "the row of Selected";
    EXPECT_TRUE(form.OKEnabled());
    EXPECT_EQ(dialog.SelCount(), 1);
    form.StackViewerClick(2);
    form.OKButClick();
  };
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Selected, units[2]);
  EXPECT_EQ(Candidates(), (std::vector<TUnit*>{units[2]}));
  EXPECT_EQ(dialog.SelCount(), 0) << "no form now";
}

// SelectCountMax 3 with two candidates: multiple selection, at most two.
TEST_F(UnitDialog, MultipleSelectionTakesItsLimitsFromTheCandidates) {
  TUnitDialog dialog(session());
  // The maximum has to come first. A new dialog's maximum is 1, so a minimum of 2 set before it
  // would be held to 1.
  dialog.SetSelectCountMax(3);
  dialog.SetSelectCountMin(2);
  Candidates() = {units[0], units[1]};
  messages().unitDialogScript = [&](TUnitDlg& form) {
    EXPECT_TRUE(form.MultiSelect);
    EXPECT_EQ(form.SCountMax, 2);
    EXPECT_EQ(form.SCountMin, 2);
    EXPECT_FALSE(form.OKEnabled()) << "none selected";
    form.StackViewerClick(0);
    EXPECT_EQ(dialog.SelCount(), 1);
    // One unit is selected and the limits are 2 to 2, so the form stays open and the script goes
    // on with it.
    form.OKButClick();
    EXPECT_FALSE(form.Closed) << "OK refused outside the limits";
    form.StackViewerClick(1);
    EXPECT_TRUE(form.OKEnabled());
    form.OKButClick();
  };
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(Candidates(), (std::vector<TUnit*>{units[0], units[1]}));

  // A minimum of 2 with one candidate needs that one.
  TUnitDialog one(session());
  one.SetSelectCountMax(2);
  one.SetSelectCountMin(2);
  one.AutoSelect = false;
  Candidates() = {units[2]};
  messages().unitDialogScript = [&](TUnitDlg& form) {
    // With one candidate both limits of 2 come down to 1. That makes it a single selection with
    // row 0 already current, so OK works without a click.
    EXPECT_EQ(form.SCountMin, 1);
    EXPECT_FALSE(form.MultiSelect);
    form.OKButClick();
  };
  EXPECT_TRUE(one.Execute());
  EXPECT_EQ(one.Selected, units[2]);
}

TEST_F(UnitDialog, CancelStillPrunesTheUnselectedUnitsLastToFirst) {
  TUnitDialog dialog(session());
  dialog.SetSelectCountMax(3);
  Candidates() = units;
  messages().unitDialogScript = [](TUnitDlg& form) {
    form.StackViewerClick(0);
    form.StackViewerClick(2);
    form.CancelButClick();
  };
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(dialog.Cancelled());
  // Row 1 was never clicked, so its unit is gone although the answer was Cancel. A caller that
  // still needs the full stack afterwards must keep its own copy.
  EXPECT_EQ(Candidates(), (std::vector<TUnit*>{units[0], units[2]}));
}

TEST_F(UnitDialog, ReadOnlyOnlyShowsTheUnits) {
  TUnitDialog dialog(session());
  dialog.SetReadOnly(true);
  // Set on purpose: a read-only form neither starts on this unit nor hands it back, and Selected
  // ends as null.
  dialog.Selected = units[1];
  Candidates() = units;
  messages().unitDialogScript = [](TUnitDlg& form) {
    EXPECT_EQ(form.CurrentRow, -1) << "no current row";
    form.StackViewerClick(1);
    EXPECT_EQ(form.CurrentRow, -1);
    form.OKButClick();
  };
  // True here means only that OK was pressed, so a caller may not take Selected as set.
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Selected, nullptr);
  EXPECT_EQ(Candidates(), units) << "the stack stays";
}

TEST_F(UnitDialog, TheSelectionLimitsKeepTheirOrder) {
  TUnitDialog dialog(session());
  // Each setter holds its own value to the other limit and leaves that limit alone: 4 becomes 1
  // here, and the later maximum of 2 becomes 3.
  dialog.SetSelectCountMin(4);
  EXPECT_EQ(dialog.SelectCountMin(), 1) << "not above the maximum";
  dialog.SetSelectCountMax(5);
  dialog.SetSelectCountMin(3);
  dialog.SetSelectCountMax(2);
  EXPECT_EQ(dialog.SelectCountMax(), 3) << "not below the minimum";
  EXPECT_EQ(dialog.SelectCountMin(), 3);
}

TEST_F(UnitDialog, ThePointedShipShowsWhatItCarries) {
  TLandUnit* corps = CorpsAboard(TUnitType::utNavalTransport);
  TUnit* transport = corps->GetTransLink(1);
  TUnitDialog dialog(session());
  dialog.UnitPicture = units[0];
  Candidates() = {units[0], transport};
  messages().unitDialogScript = [&](TUnitDlg& form) {
    EXPECT_EQ(form.PrimaryUnit, units[0]);
    EXPECT_EQ(form.SelectedUnit, units[0]) << "row 0 at first";
    EXPECT_EQ(form.TransportedUnit1, nullptr);
    // Pointing is enough, no click is needed. The ship carries one corps, which fills the first
    // place and leaves the second null.
    form.RowHover(1);
    EXPECT_EQ(form.SelectedUnit, transport);
    EXPECT_EQ(form.TransportedUnit1, corps);
    EXPECT_EQ(form.TransportedUnit2, nullptr);
    form.CancelButClick();
  };
  dialog.Execute();
}

// The caption counts the distance between selected and max: 3 against 2 gives "1 less unit". A
// distance of 0 reads as "more", and only 1 takes the singular.
TEST(UnitDialogCaption, TheVichyHandlerSaysHowManyMoreOrLess) {
  struct Case {
    int selected;
    int max;
    const char* caption;
  };
  const Case cases[] = {
      {3, 2, "You have selected 3 units.  You must Select 1 less unit."},
      {1, 2, "You have selected 1 unit.  You must Select 1 more unit."},
      {2, 2, "You have selected 2 units.  You must Select 0 more units."},
      {0, 3, "You have selected 0 units.  You must Select 3 more units."},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectedUnitsCaption(c.selected, c.max), c.caption);
}

TEST_F(UnitDialog, TheVichyHandlerFollowsEveryClick) {
  TUnitDialog dialog(session());
  dialog.SetSelectCountMax(2);
  dialog.OnUnitSelected = [&dialog](TUnitDialog& sender, TUnit* unit, bool selected) {
    dialog.MoveFrenchUnitsUnitSelected(sender, unit, selected);
  };
  Candidates() = units;
  messages().unitDialogScript = [&](TUnitDlg& form) {
    EXPECT_EQ(dialog.ChangingCaption(), "You have selected 0 units.  You must Select 2 more units.");
    // The third click goes past the maximum of 2 and is still accepted. Clicking row 2 again takes
    // it back to 2, within the limits for OK.
    for (int row : {0, 1, 2}) form.StackViewerClick(row);
    EXPECT_EQ(dialog.ChangingCaption(), "You have selected 3 units.  You must Select 1 less unit.");
    form.StackViewerClick(2);
    form.OKButClick();
  };
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.ChangingCaption(), "You have selected 2 units.  You must Select 0 more units.");
}

// A click on the only bomber switches it between chosen and not.
TEST_F(UnitDialog, TheKamikazeHandlerSwitchesTheOnlyBomber) {
  TUnitDialog dialog(session());
  // With AutoSelect on, the only candidate would be chosen without a form, and there would be
  // nothing to click.
  dialog.AutoSelect = false;
  dialog.OnUnitSelected = [&dialog](TUnitDialog& sender, TUnit* unit, bool selected) {
    dialog.SelectUnselectUnit(sender, unit, selected);
  };
  Candidates() = {units[0]};
  dialog.KamikazeToggle = false;
  messages().unitDialogScript = [](TUnitDlg& form) {
    EXPECT_EQ(form.CurrentRow, 0);
    // The current row goes 0, -1, 0, -1 over the three clicks, so OK is pressed with no row
    // current.
    form.StackViewerClick(0);
    EXPECT_EQ(form.CurrentRow, -1) << "the second call takes it away";
    form.StackViewerClick(0);
    EXPECT_EQ(form.CurrentRow, 0);
    form.StackViewerClick(0);
    form.OKButClick();
  };
  EXPECT_TRUE(dialog.Execute()) << "OK with the only unit";
  // True can come with an empty stack, so a caller has to look at the stack as well as the result.
  EXPECT_TRUE(Candidates().empty()) << "but it was not chosen";
}

}  // namespace unit_dialog_test
}  // namespace veltrana
