// The game stack viewers: the stack an entry shows and the items it makes
// of it, the unit data panel that follows, held repaints, saved selections,
// the captions of units at sea, the transport lines and the unit menu.
//
// World: the stack test world (a German land hex, a sea area whose boxes
// lie in row 60) with a game in set-up; units made per test.

#include <gtest/gtest.h>

#include "../units/stack_fixture.h"
#include "game/krov_game.h"
#include "panels/game_stack_viewer.h"
#include "panels/units_in_hex.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "world/sea_area.h"

namespace veltrana {
namespace game_stack_viewer_test {

using namespace testing;

// Ties one viewer entry of the session to a control and a unit data panel that the tests can read
// directly. Units are put into the entry's stack, and the results are read from control and panel.
class GameStackViewerTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    SetPhase(TPhase::pSetup);
  }
  TUnitPanels& panels() { return UnitPanelsOf(session()); }
  // Entry 40 (the pool form's) bound to a fresh control and panel.
  TGameStackViewer& Bound() {
    // Until a test calls this, control and panel are not tied to the entry. Entry 40 is the same
    // object on each call, so the reference returned is the session's own and not a copy.
    TGameStackViewer& v = panels().GetItem(40);
    v.AssignServerAndUnitData(&control, &panel);
    return v;
  }
  TStackViewer control{TStackViewerKind::Sts, 300};
  TUnitData panel;
};

TEST_F(GameStackViewerTest, TheTableHoldsSixtyNineEntriesInTheirOrder) {
  for (int i = 0; i < kGameStackViewerCount; ++i) EXPECT_EQ(panels().GetItem(i).GSVIndex, i);
  EXPECT_EQ(GameStackViewerName(0), "AirAttackPerforming");
  EXPECT_EQ(GameStackViewerName(23), "MainUnitFilter");
  EXPECT_EQ(GameStackViewerName(kUnitsInHexViewer), "UnitsInHex");
  EXPECT_EQ(GameStackViewerName(68), "NavalMoveTest");
  // Indices run from 0 to 68, so 69 is the first one past the end; it gives an empty name instead
  // of failing.
  EXPECT_EQ(GameStackViewerName(69), "");
}

TEST_F(GameStackViewerTest, TheSharedEmptyMapStackCountsAsNone) {
  TGameStackViewer& v = Bound();
  // The empty map stack is shared, so a viewer must not register on it. It stores null instead,
  // which leaves the view count at 0 and the change handler unset.
  v.SetSVStack(&stacks().EmptyMapStack);
  EXPECT_EQ(v.SVStack(), nullptr);
  EXPECT_EQ(control.Count(), 0);
  EXPECT_EQ(stacks().EmptyMapStack.ViewCount(), 0);
  EXPECT_EQ(stacks().EmptyMapStack.OnChanged(), nullptr);
}

TEST_F(GameStackViewerTest, ALoneUnitFillsThePanelAndTheSameStackAgainRebuildsNothing) {
  TGameStackViewer& v = Bound();
  TUnitStack one, two, none;
  TLandUnit* a = Infantry();
  one.Add(a);
  two.Add(Infantry());
  two.Add(Infantry());

  v.SetSVStack(&one);
  EXPECT_EQ(panel.Page(), TUnitDataPage::Land);
  EXPECT_EQ(panel.OldUnitID, a->ID);
  EXPECT_EQ(one.ViewCount(), 1);
  // Taken after the first assignment, so that equality below proves the second assignment of the
  // same stack did no repaint.
  const int repaints = control.Repaints;
  v.SetSVStack(&one);
  EXPECT_EQ(control.Repaints, repaints);

  // With two units there is no single one to show, so the panel goes blank. Moving to another
  // stack also withdraws the viewer from the old one: its view count returns to 0 and its handler
  // is removed.
  v.SetSVStack(&two);
  EXPECT_EQ(panel.Page(), TUnitDataPage::Blank);
  EXPECT_EQ(control.Items, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(one.ViewCount(), 0);
  EXPECT_EQ(one.OnChanged(), nullptr);
  // Going back to the lone unit first means the panel has something to lose when the empty stack
  // follows.
  v.SetSVStack(&one);
  v.SetSVStack(&none);
  EXPECT_EQ(panel.Page(), TUnitDataPage::Blank);
  EXPECT_TRUE(control.ListReadOnly());
  // The three stacks are locals while the viewer entry belongs to the session, so the entry is
  // moved to its own stack before they are destroyed.
  v.SetSVStack(&v.OwnStack());
}

TEST_F(GameStackViewerTest, ItemsAreTheStackIndicesOfTheUnitsThatPass) {
  TGameStackViewer& v = Bound();
  TLandUnit* a = Infantry();
  TNavalUnit* ship = Ship(TUnitType::utCruiser);
  TLandUnit* b = Infantry();
  // The filter leaves the stack alone and affects the items. The units sit at stack indices 0, 1
  // and 2, the ship at 1 fails, and the items become 0 and 2.
  v.SetSVFilter([](const TUnit& U) { return U.IsLandUnit(); });
  for (TUnit* u : {static_cast<TUnit*>(a), static_cast<TUnit*>(ship), static_cast<TUnit*>(b)}) {
    v.OwnStack().Add(u);
  }
  EXPECT_EQ(control.Items, (std::vector<std::int32_t>{0, 2}));
  // Item 1 holds stack index 2, which is b. SVStackIndexOf works on the stack itself, so it finds
  // the filtered ship at 1 and gives -1 for a unit that was not added.
  EXPECT_EQ(v.ItemUnit(1), b);
  EXPECT_EQ(v.SVStackIndexOf(ship), 1);
  EXPECT_EQ(v.SVStackIndexOf(Infantry()), -1);
}

TEST_F(GameStackViewerTest, AHeldUpdateRepaintsOnceAndReportsNoPointerMoves) {
  TGameStackViewer& v = Bound();
  v.OwnStack().Add(Infantry());
  int moves = 0;
  control.OnMoveOverUnit = [&moves](TStackViewer&, std::int32_t) { ++moves; };
  const int before = control.Repaints;
  // Holds are counted: two calls with true need two with false. The first release leaves the
  // repaint count as it was, and the second makes one repaint for both added units. Pointer moves
  // are dropped while a hold lasts.
  v.SetUpdatingStack(true);
  v.SetUpdatingStack(true);
  v.OwnStack().Add(Infantry());
  v.OwnStack().Add(Infantry());
  v.SVDoMoveOverItem(0);
  EXPECT_EQ(moves, 0);
  v.SetUpdatingStack(false);
  EXPECT_EQ(control.Repaints, before);
  v.SetUpdatingStack(false);
  EXPECT_EQ(control.Repaints, before + 1);
  EXPECT_EQ(control.Count(), 3);
  v.SVDoMoveOverItem(0);
  EXPECT_EQ(moves, 1);
}

TEST_F(GameStackViewerTest, RestoringASelectionWhoseCurrentUnitLeftLeavesNoCurrentItem) {
  TGameStackViewer& v = Bound();
  TLandUnit* a = Infantry();
  TLandUnit* b = Infantry();
  TLandUnit* c = Infantry();
  for (TUnit* u : {static_cast<TUnit*>(a), static_cast<TUnit*>(b), static_cast<TUnit*>(c)}) {
    v.OwnStack().Add(u);
  }
  control.SelectItem(0, true);
  control.SelectItem(2, true);
  // The current item is b, which is not among the selected ones, so removing it tests the current
  // item and the selection separately.
  control.ItemIndex = 1;
  v.SVSaveSelected();
  int changes = 0;
  control.OnStackChanged = [&changes](TStackViewer&) { ++changes; };
  v.OwnStack().DeleteUnit(b);
  // Set back to zero because deleting the unit may itself report a change; what counts is the
  // single report from the restore.
  changes = 0;
  v.SVRestoreSelected();
  EXPECT_EQ(changes, 1);
  // The saved state is matched by unit and not by position. With b gone nothing can be current,
  // while a stays at 0 and c, saved at 2, is found again at 1.
  EXPECT_EQ(control.ItemIndex, -1);
  EXPECT_TRUE(control.IsSelected(0));
  EXPECT_TRUE(control.IsSelected(1));  // c, now at index 1
}

TEST_F(GameStackViewerTest, AUnitAtSeaIsCaptionedWithItsSectionAndTheWeathersModifier) {
  TNavalUnit* ship = Ship(TUnitType::utCruiser);
  Place(*ship, kSea);
  const TSeaArea& area = *session().seaAreas->GetItem(kSeaArea);
  // The modifier depends on the weather in the area's zone, so the weather is fixed here to make
  // the captions predictable.
  session().weather[static_cast<std::size_t>(area.WeatherZone)] = TWeatherTypes::wFine;
  struct Case {
    TSectionRange section;
    const char* caption;
  };
  // The section number comes first and the modifier follows in brackets; section 0 shows a dash
  // where the others show a number.
  for (const Case& c : {Case{1, "1 (-2)"}, Case{0, "0 (-)"}, Case{4, "4 (0)"}}) {
    ship->SetSection(c.section);
    EXPECT_EQ(SectionCaption(session(), *ship), c.caption);
  }
}

TEST_F(GameStackViewerTest, ACellsCaptionShrinksUntilItFitsFourPixelsInside) {
  TGameStackViewer& v = Bound();
  control.SetShowStrings(true);
  v.OwnStack().Add(Infantry());
  control.Strings = {"A very long caption indeed"};
  const TCellRect cell{0, 0, control.EffectiveWidth, control.EffectiveHeight};
  const TCellDrawing d = SVDoDrawItem(session(), control, 0, cell, false);
  ASSERT_TRUE(d.Draw);
  EXPECT_EQ(d.Caption, "A very long caption indeed");
  // Measured again in the same font at the size the drawing chose, so the check holds for whatever
  // size the shrinking stopped at, provided it is 2 or more.
  const int width = session().TextMeasurer().TextWidth({"Arial", d.CaptionSize, false}, d.Caption);
  EXPECT_LE(width, cell.Right - 4);
  EXPECT_GE(d.CaptionSize, 2);
  EXPECT_EQ(d.H, 7);
  EXPECT_EQ(d.CaptionY, 48 + 7 - 1);
  // Past the stack nothing is drawn.
  EXPECT_FALSE(SVDoDrawItem(session(), control, 1, cell, false).Draw);
}

// One row of the table: rows, first and last go straight to TransportStrokeKind, kind is the
// expected result, and what names the case in a failure.
struct StrokeCase {
  const char* what;
  int rows;
  bool first, last;
  int kind;
};

TEST_F(GameStackViewerTest, TheTransportLinesOfACellByItsPlaceAndItsLinks) {
  // A corps aboard a transport that carries only it, and that transport.
  TLandUnit* corps = CorpsAboard(TUnitType::utNavalTransport);
  // The transport is reached through the corps' own link, so both tables look at the two ends of
  // the same pair.
  TUnit* transport = corps->GetTransLink(1);
  const StrokeCase aboard[] = {
      {"aboard, one row", 1, true, true, 8},
      {"aboard, own first link set", 2, true, false, 8},
  };
  for (const StrokeCase& c : aboard) {
    EXPECT_EQ(TransportStrokeKind(*corps, c.rows, c.first, c.last), c.kind) << c.what;
  }
  const StrokeCase carrying[] = {
      // The corps links back to its transport.
      {"carrying, one row", 1, true, true, 9},
      {"carrying, first of two rows", 2, true, false, 1},
      {"carrying, last of two rows", 2, false, true, 7},
  };
  for (const StrokeCase& c : carrying) {
    EXPECT_EQ(TransportStrokeKind(*transport, c.rows, c.first, c.last), c.kind) << c.what;
  }
  // A unit with no transport link gives -1, and TransportStrokeLines turns -1 into an empty list,
  // so such a cell gets no lines.
  EXPECT_EQ(TransportStrokeKind(*Infantry(), 2, true, false), -1);

  const TCellRect r{100, 10, 155, 81};
  // The strokes start at height 36, 7 pixels in from a side: 155 - 7 = 148 on the right, 100 + 7 =
  // 107 on the left. Kind 8 ends on the right edge, while kind 4 runs one pixel past the left
  // edge, to 99.
  EXPECT_EQ(TransportStrokeLines(8, r, 7, 48), (std::vector<TCellLine>{{148, 36, 155, 36}}));
  EXPECT_EQ(TransportStrokeLines(4, r, 7, 48), (std::vector<TCellLine>{{107, 36, 99, 36}}));
  EXPECT_EQ(TransportStrokeLines(0, r, 7, 48),
            (std::vector<TCellLine>{{107, 36, 104, 36}, {104, 36, 104, 9}}));
  EXPECT_EQ(TransportStrokeLines(7, r, 7, 48),
            (std::vector<TCellLine>{{148, 36, 150, 36}, {150, 36, 150, 11}, {150, 11, 152, 9}}));
  EXPECT_TRUE(TransportStrokeLines(-1, r, 7, 48).empty());
}

TEST_F(GameStackViewerTest, TheUnitMenuTakesTheUnitTheItemStandsFor) {
  TGameStackViewer& v = Bound();
  TLandUnit* a = Infantry();
  TNavalUnit* ship = Ship(TUnitType::utCruiser);
  TLandUnit* b = Infantry();
  v.SetSVFilter([](const TUnit& U) { return U.IsLandUnit(); });
  for (TUnit* u : {static_cast<TUnit*>(a), static_cast<TUnit*>(ship), static_cast<TUnit*>(b)}) {
    v.OwnStack().Add(u);
  }
  // Item 1 is the second infantry, at stack index 2.
  control.MouseDown(TMouseShift::RightOnly(), 1, {40, 50});
  ASSERT_EQ(shell().popupMenus.size(), 1u);
  EXPECT_EQ(shell().popupMenus[0][1].Caption, "Rename '" + b->DisplayName() + "'...");
  EXPECT_EQ(panels().PopupUnit, b);
  EXPECT_EQ(panels().PopupViewerIndex, 40);
  EXPECT_EQ(panels().Popup.ItemIndex, -1);
  EXPECT_TRUE(panels().UnitMenuFromPointer);

  // A unit in the set-up tray's placing states opens none.
  a->SetSetupStatus(5);
  control.MouseDown(TMouseShift::RightOnly(), 0, {1, 1});
  // The count stays at 1, the menu from the first click, so this click added none.
  EXPECT_EQ(shell().popupMenus.size(), 1u);
}

TEST_F(GameStackViewerTest, AChangeReachesOnlyTheEntriesThatShowItsUnits) {
  TGameStackViewer& v = Bound();
  TStackViewer other(TStackViewerKind::Sts, 300);
  TUnitData otherPanel;
  TGameStackViewer& w = panels().GetItem(41);
  w.AssignServerAndUnitData(&other, &otherPanel);
  TLandUnit* shared = Infantry();
  v.OwnStack().Add(shared);
  ShowUnitData(session(), otherPanel, shared);
  const int quiet = other.Repaints;
  v.OwnStack().Add(Infantry());
  // The other panel shows the shared unit, but its viewer's stack is still empty. The viewer's
  // stack decides whether a change reaches it, so the panel keeps its land page.
  EXPECT_EQ(other.Repaints, quiet);
  EXPECT_EQ(otherPanel.Page(), TUnitDataPage::Land);

  w.OwnStack().Add(shared);
  // The first viewer now holds two units, so the shared one is put on its panel by hand to give
  // the change something to clear.
  ShowUnitData(session(), panel, shared);
  // Read after the shared unit was added to the second stack, so a repaint caused by that step is
  // not counted.
  const int before = control.Repaints;
  w.OwnStack().Add(Infantry());
  // The other viewer shows a unit of the changed stack: it repaints, and
  // its panel lets go of what it showed.
  EXPECT_GT(control.Repaints, before);
  EXPECT_EQ(panel.Page(), TUnitDataPage::Blank);
}

TEST_F(GameStackViewerTest, AFreedGameLeavesNoUnitInAnyViewerOrPanel) {
  TGameStackViewer& v = Bound();
  TLandUnit* a = Infantry();
  v.OwnStack().Add(a);
  ShowUnitData(session(), panel, a);
  // This panel is not the one bound to entry 40, so it checks that freeing the game also clears a
  // panel outside the bound pair.
  ShowUnitData(session(), panels().UniversalUnitData, a);
  session().FreeGame();
  EXPECT_EQ(v.OwnStack().Count(), 0);
  EXPECT_EQ(control.Count(), 0);
  EXPECT_EQ(panel.Page(), TUnitDataPage::Blank);
  EXPECT_FALSE(panels().UniversalUnitData.ViewingUnit);
}

}  // namespace game_stack_viewer_test
}  // namespace veltrana
