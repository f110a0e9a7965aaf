// The Units-in-Hex window driven by scripted pointer sequences: following
// the hex under the pointer, sea areas, locking and unlocking, the side and
// section filters, its size; the main window's unit data panel as the
// pointer moves over a hex; and, on two computers, that pointing and
// locking write no record.
//
// World: the stack test world. kLand holds two German corps and a French
// one; a German cruiser sails in sea area 3 (rows 58 to 63).

#include <gtest/gtest.h>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "mapview/map_area_table.h"
#include "mapview/map_windows.h"
#include "recordlog/grl_state.h"
#include "support/two_computers.h"
#include "panels/game_stack_viewer.h"
#include "ui/unit_cycling.h"
#include "panels/unit_texts.h"
#include "panels/units_in_hex.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"

namespace veltrana {
namespace units_in_hex_test {

using namespace testing;

// A sea hex without units, in the same sea area as the cruiser's hex, so that what the window
// shows here comes from the area and not from the hex.
constexpr TSmallPoint kEmptySea{10, 59};

// Opens the window over a known world and drives it through the calls that the pointer and the
// buttons would make. One call of Point feeds both the window and the main window's panel, so the
// tests can check either after it.
class UnitsInHexTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    SetPhase(TPhase::pSetup);
    GermanyActsForThePhasingAxis();
    for (TUnit* u : {static_cast<TUnit*>(Infantry()), static_cast<TUnit*>(Infantry()),
                     static_cast<TUnit*>(Infantry(fixture::France))}) {
      u->MoveToLocation(At(kLand));
    }
    cruiser = Ship(TUnitType::utCruiser);
    cruiser->MoveToLocation(At(kSea));
    // The command toggles. This call opens the window; a later one hides it but keeps the form, so
    // form() can still be used on a hidden window.
    AUnitsInHexExecute(session());
  }
  // The form is destroyed here, while the session it belongs to still exists. form() must not be
  // called after this.
  void TearDown() override { UnitPanelsOf(session()).UnitsInHexForm.reset(); }
  TUnitsInHexForm& form() { return *UnitPanelsOf(session()).UnitsInHexForm; }
  TUnitData& mainPanel() { return UnitPanelsOf(session()).UniversalUnitData; }
  // The units the window shows after its side and section filters. An index into this stack need
  // not match an index into the hex's own stack.
  TUnitStack& shown() { return *form().Viewer().SVStack(); }
  void Point(TSmallPoint hex, TMouseShift shift = {}) {
    ShowHexStatusUnits(session(), hex.x, hex.y, shift);
  }

  TStackViewer& control() { return form().StackViewerUPanel; }
  TNavalUnit* cruiser = nullptr;
};

TEST_F(UnitsInHexTest, ItFollowsThePointerAndShowsTheHexsSummary) {
  Point(kLand);
  EXPECT_EQ(shown().Count(), 3);
  EXPECT_EQ(control().Count(), 3);
  EXPECT_EQ(control().Rows(), 2);
  EXPECT_EQ(form().LastColumn, kLand.x);
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // caption begins with the text.
  EXPECT_EQ(form().Caption.rfind("Units in Hex: ", 0), 0u);
  // Pointing with no button held: the summary of the stack.
  EXPECT_EQ(mainPanel().Page(), TUnitDataPage::Summary);

  const int refills = form().Refills;
  Point(kLand);
  EXPECT_EQ(form().Refills, refills);  // the same hex rebuilds nothing
}

TEST_F(UnitsInHexTest, OpenedOverTheMapItShowsTheHexUnderThePointerAtOnce) {
  AUnitsInHexExecute(session());  // the command closes the open window
  ASSERT_FALSE(form().Visible);
  // Nothing is pointed at in this test. The window has to take its hex from HexUnderCursor when it
  // opens.
  MapWindowsOf(session()).HexUnderCursor = kLand;
  AUnitsInHexExecute(session());
  ASSERT_TRUE(form().Visible);
  EXPECT_EQ(shown().Count(), 3);
}

TEST_F(UnitsInHexTest, AnEmptySeaHexShowsItsSeaAreasShips) {
  Point(kEmptySea);
  ASSERT_EQ(shown().Count(), 1);
  EXPECT_EQ(shown().GetItem(0), cruiser);
  EXPECT_TRUE(form().LastStackSeaArea);
  // At sea the window remembers the area rather than the hex, which is why moving on to column 11
  // below causes no refill.
  EXPECT_EQ(form().LastSeaArea, kSeaArea);
  EXPECT_EQ(form().Caption.rfind("Units in Hex: Sea 3", 0), 0u) << form().Caption;
  const int refills = form().Refills;
  Point({11, 59});  // the same sea area
  EXPECT_EQ(form().Refills, refills);
}

TEST_F(UnitsInHexTest, AnEmptyLandHexUnlocksAndEmpties) {
  form().SetLockedStack(kLand.x, kLand.y);
  EXPECT_TRUE(form().Locked());
  EXPECT_TRUE(form().LockedImageVisible);
  EXPECT_EQ(form().LockedStack().Count(), 3);
  // Locked, the pointer moves on without it.
  Point(kOtherLand);
  EXPECT_EQ(shown().Count(), 3);
  // The same hex as the pointer's move just before, but with the last argument true the call gets
  // past the lock. As the hex is empty, the lock is dropped and the window cleared.
  form().SetUIHStack(kOtherLand.x, kOtherLand.y, true);
  EXPECT_FALSE(form().Locked());
  EXPECT_FALSE(form().LockedImageVisible);
  EXPECT_EQ(shown().Count(), 0);
  EXPECT_EQ(form().Caption, "Units in Hex");
  EXPECT_EQ(mainPanel().Page(), TUnitDataPage::Blank);
}

TEST_F(UnitsInHexTest, TheLockedHexsLastUnitLeavingUnlocks) {
  form().SetLockedStack(kLand.x, kLand.y);
  // Each move takes a unit out of this stack, so the loop keeps moving item 0 until one of the
  // three is left. Counting an index upwards would skip units.
  TMapStack& hex = *grid().GetItem(kLand.x, kLand.y);
  while (hex.Count() > 1) hex.GetItem(0)->MoveToLocation(At(kOtherLand));
  // The window is told of the moves by this call. One unit is still in the hex, so the lock holds;
  // after the last one has left, the same call releases it.
  form().UnitsMoved();
  EXPECT_TRUE(form().Locked());
  EXPECT_EQ(shown().Count(), 1);
  hex.GetItem(0)->MoveToLocation(At(kOtherLand));
  form().UnitsMoved();
  EXPECT_FALSE(form().Locked());
  EXPECT_EQ(shown().Count(), 0);
}

TEST_F(UnitsInHexTest, OneSideIsAlwaysShown) {
  Point(kLand);
  form().CAxisClick(false);
  EXPECT_EQ(shown().Count(), 1);  // the French corps
  // Hiding the Allies too would leave neither side, so the Axis is switched on again and the count
  // goes from the one French corps to the two German ones.
  form().CAlliedClick(false);
  EXPECT_TRUE(form().CAxis);
  EXPECT_FALSE(form().CAllied);
  EXPECT_EQ(shown().Count(), 2);
  // The main window's panel names the side still shown.
  form().StackViewerEnter();
  EXPECT_EQ(mainPanel().Content().Text("SFilterL"), " Filter: Axis ");
}

TEST_F(UnitsInHexTest, ASectionHidesOtherSectionsShipsButKeepsLandUnits) {
  cruiser->SetSection(2);
  TLandUnit* corps = Infantry();
  // The index runs against the section number: 5 stands for section 0 and 3 for section 2. The
  // cruiser is in section 2, so it fails this choice and passes the later one.
  form().GSeaSectionClick(5);  // "0"
  EXPECT_FALSE(form().Passes(*cruiser, true));
  EXPECT_TRUE(form().Passes(*corps, true));
  form().GSeaSectionClick(3);  // "2"
  EXPECT_TRUE(form().Passes(*cruiser, true));
}

TEST_F(UnitsInHexTest, AClickOnTheWindowsViewerCanOnlyTakeAUnitOutOfTheSelection) {
  Point(kLand);
  control().SelectItem(1, true);
  // Click acts on ItemIndex, so that is set first. Item 1 was selected and loses its selection;
  // item 0 was not, and a click must not select it.
  control().ItemIndex = 1;
  control().Click();
  EXPECT_FALSE(control().IsSelected(1));
  control().ItemIndex = 0;
  control().Click();
  EXPECT_FALSE(control().IsSelected(0));
}

TEST_F(UnitsInHexTest, TheWindowKeepsItsLeastWidthAndMostHeight) {
  struct Case {
    int width, height, newWidth, newHeight, buttons;
    const char* close;
  };
  // The width is raised to at least 490 and the height cut to at most 232, so 400 by 300 becomes
  // 490 by 232 while 520 by 200 stays as it is. At 520 the buttons are still 40 wide with the
  // short caption; at 600 they are 60 wide with the full one.
  for (const Case& c : {Case{400, 300, 490, 232, 40, "&C"}, Case{520, 200, 520, 200, 40, "&C"},
                        Case{600, 232, 600, 232, 60, "&Close"}}) {
    // FormResize corrects the size through its arguments, so it gets copies and the case keeps the
    // size asked for.
    int w = c.width, h = c.height;
    form().FormResize(w, h);
    EXPECT_EQ(w, c.newWidth);
    EXPECT_EQ(h, c.newHeight);
    EXPECT_EQ(form().ButtonWidth, c.buttons);
    EXPECT_EQ(form().CloseCaption, c.close);
  }
  EXPECT_EQ(form().HelpLeft, 422);
}

TEST_F(UnitsInHexTest, TheMainPanelShowsALoneUnitOrTheFirstForThePickingKeys) {
  TLandUnit* alone = Infantry();
  alone->MoveToLocation(At(kOtherLand));
  Point(kOtherLand);
  EXPECT_EQ(mainPanel().OldUnitID, alone->ID);

  TMapStack& hex = *grid().GetItem(kLand.x, kLand.y);
  TMouseShift leftShift, rightOnly = TMouseShift::RightOnly(), ctrlLeft;
  leftShift.Left = leftShift.Shift = true;
  ctrlLeft.Left = ctrlLeft.Ctrl = true;
  // Shift with the left button, or the right button alone, shows the hex's first unit. Ctrl with
  // the left button, tried after the loop, gives the summary.
  for (TMouseShift s : {leftShift, rightOnly}) {
    // Pointing elsewhere first puts the lone corps on the panel. Otherwise the second round would
    // find the expected unit already there and prove nothing.
    Point({kOtherLand.x, kOtherLand.y});
    Point(kLand, s);
    EXPECT_EQ(mainPanel().OldUnitID, hex.GetItem(0)->ID);
  }
  Point(kLand, ctrlLeft);
  EXPECT_EQ(mainPanel().Page(), TUnitDataPage::Summary);
}

TEST_F(UnitsInHexTest, PointingAtACounterShowsItsUnitAndOffTheCountersTheSummary) {
  Point(kLand);
  // The number is an index into the units shown, and -1 stands for the pointer being off the
  // counters.
  form().MoveOverUnit(1);
  EXPECT_EQ(mainPanel().OldUnitID, shown().GetItem(1)->ID);
  form().MoveOverUnit(-1);
  EXPECT_EQ(mainPanel().Page(), TUnitDataPage::Summary);
}

TEST_F(UnitsInHexTest, ARightClickOnNextCountsWhileTheWindowIsUpAndFree) {
  TPlayer player{"Anna", false, false};
  // The major power holds a pointer to a local player, so it is set back to null before the test
  // ends.
  major(TMajorCountries::mcGermany)->Player = &player;
  SetCurrSelectedHex(session(), kLand);
  struct Case {
    const char* what;
    bool locked, hidden, counted;
  };
  for (const Case& c : {Case{"locked", true, false, false}, Case{"hidden", false, true, false},
                        Case{"up and free", false, false, true}}) {
    if (c.locked) form().SetLockedStack(kLand.x, kLand.y);
    if (c.hidden) AUnitsInHexExecute(session());
    // Switched on by hand in each round, so that finding it off afterwards shows that this click
    // did the work.
    session().view.previousNextEnabled = true;
    UnitsInHexPreviousNextRightClick(session(), true);
    // Previous and Next are fixed anew (off, with no map window) only when
    // the click counted.
    EXPECT_EQ(session().view.previousNextEnabled, !c.counted) << c.what;
    // Undoes the round's state for the next one: the lock is dropped, or a second call of the
    // toggling command brings the window back.
    if (c.locked) form().ClearLockedStack();
    if (c.hidden) AUnitsInHexExecute(session());
  }
  major(TMajorCountries::mcGermany)->Player = nullptr;
}

TEST_F(UnitsInHexTest, TheViewerHoldsStillWhileUnitsChangeAndWhileTheSelectedHexIsCentred) {
  Point(kLand);
  TGameStackViewer& viewer = form().Viewer();
  // Nested changes: only the outermost release lets the viewer go.
  UnitsInHexChanging(session(), true);
  UnitsInHexChanging(session(), true);
  EXPECT_TRUE(viewer.UpdatingStack());
  const int repaints = control().Repaints;
  UnitsInHexChanging(session(), false);
  EXPECT_TRUE(viewer.UpdatingStack());
  EXPECT_EQ(control().Repaints, repaints);
  UnitsInHexChanging(session(), false);
  EXPECT_FALSE(viewer.UpdatingStack());
  // Two nested changes end in a single repaint, made at the outermost release.
  EXPECT_EQ(control().Repaints, repaints + 1);

  TPlayer player{"Anna", false, false};
  major(TMajorCountries::mcGermany)->Player = &player;
  bool heldWhileRedrawn = false;
  // The hold is over by the time the centring call returns, so it is sampled during the redraw.
  // The callback refers to locals of this test and is therefore removed right after use.
  views().stackRedrawn = [&](int, int) { heldWhileRedrawn = viewer.UpdatingStack(); };
  SetCurrSelectedHex(session(), kLand);
  CenterOnCurrSelectedHex(session());
  views().stackRedrawn = nullptr;
  major(TMajorCountries::mcGermany)->Player = nullptr;
  EXPECT_TRUE(heldWhileRedrawn);
  EXPECT_FALSE(viewer.UpdatingStack());

  // A hidden window is not held, and its release does not go below none.
  AUnitsInHexExecute(session());
  UnitsInHexChanging(session(), true);
  EXPECT_FALSE(viewer.UpdatingStack());
  UnitsInHexChanging(session(), false);
  EXPECT_FALSE(viewer.UpdatingStack());
}

// The main window's panel shows its unit as it is now whenever the map
// draws the unit's stack again (a move taken back, the next unit of a new
// phase centred), not only when the pointer moves on.
TEST_F(UnitsInHexTest, TheMainPanelShowsItsUnitAsItIsNowWhenTheMapDrawsItAgain) {
  CreateMapAreaTable(session());
  TMapAreaTable& maps = *MapAreaTableOf(session());
  TUnit* unit = grid().GetItem(kLand.x, kLand.y)->GetItem(0);
  unit->SetSelectable(true);
  ShowUnitData(session(), mainPanel(), unit);
  // A copy, since redrawing replaces the panel's content and the old status is needed for the
  // comparisons.
  const std::vector<TStatusText> available = mainPanel().Content().Status;
  ASSERT_FALSE(available.empty());
  unit->SetSelectable(false);
  // Changing the unit does not touch the texts already shown. This makes sure that the difference
  // found below comes from the redraw.
  ASSERT_EQ(mainPanel().Content().Status, available);
  ASSERT_TRUE(maps.RedrawStack(kLand.x, kLand.y));
  EXPECT_NE(mainPanel().Content().Status, available);
  EXPECT_EQ(mainPanel().OldUnitID, unit->ID);
  unit->SetSelectable(true);
  maps.RedrawUnits();
  EXPECT_EQ(mainPanel().Content().Status, available);
  // The map area table was made for this test alone; the reference to it must not be used after
  // this.
  FreeMapAreaTable(session());
}

TEST(UnitsInHexOnTwoComputers, PointingAndLockingWriteNoRecord) {
  TwoComputers net;
  net.GoOnline();
  const auto build = [](Computer& c) {
    SessionScope scope(c.session);
    StartStackWorldGame(c.session);
    for (int i = 0; i < 2; ++i) {
      auto* u = new TLandUnit("Inf", false, fixture::Germany, TUnitType::utInfantry, 1941);
      u->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    }
  };
  // Both computers build the same world, so their digests match at the start and a later
  // difference can only come from the window.
  build(net.a);
  build(net.b);
  const std::uint64_t before = TwoComputers::Digest(net.a);
  ASSERT_EQ(before, TwoComputers::Digest(net.b));
  // Counted after going online and building the world, so that earlier traffic is left out.
  const std::size_t lines = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    Session& s = net.a.session;
    TUnitPanels& p = UnitPanelsOf(s);
    AUnitsInHexExecute(s);
    ShowHexStatusUnits(s, kLand.x, kLand.y, {});
    p.UnitsInHexForm->SetLockedStack(kLand.x, kLand.y);
    p.UnitsInHexForm->CAxisClick(false);
    p.UnitsInHexForm->MoveOverUnit(0);
    p.UnitsInHexForm->ClearLockedStack();
    p.UnitsInHexForm.reset();
  }
  net.Settle();
  // The count catches anything sent, and the digests catch a change of state on either computer
  // even if nothing was sent.
  EXPECT_EQ(net.a.transport().sent.size(), lines);
  EXPECT_EQ(TwoComputers::Digest(net.a), before);
  EXPECT_EQ(TwoComputers::Digest(net.b), before);
}

}  // namespace units_in_hex_test
}  // namespace veltrana
