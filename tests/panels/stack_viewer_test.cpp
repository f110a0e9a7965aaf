// The stack viewer control: cell sizes of the twelve kinds, the size the
// control takes whatever it is asked, the properties that switch each other
// off, and the right-click that asks for the unit menu.

#include <gtest/gtest.h>

#include "panels/stack_viewer.h"

namespace veltrana {
namespace stack_viewer_test {

using K = TStackViewerKind;

// The fixed cell size expected for one kind, and whether a viewer of that kind has a horizontal
// scroll bar without being told.
struct CellCase {
  K kind;
  int cellHeight, cellWidth;
  bool hScrollBar;
};

TEST(StackViewer, EachKindHasItsCellSize) {
  // Within a family, the 5 kinds add 12 to both sides of the plain cell and the 6 kinds add 24:
  // Str is 64 x 50, Str5 76 x 62, Str6 88 x 74.
  const CellCase cases[] = {
      {K::Sta5, 67, 67, true}, {K::Sta6, 79, 79, true}, {K::Str, 64, 50, true},
      {K::Str5, 76, 62, true}, {K::Str6, 88, 74, true}, {K::Sts, 71, 55, true},
      {K::Sts5, 83, 67, true}, {K::Sts6, 95, 79, true}, {K::Spa, 50, 50, true},
      {K::Spa5, 62, 62, true}, {K::Spa6, 74, 74, true}, {K::Min, 48, 48, false},
  };
  for (const CellCase& c : cases) {
    const TStackViewer v(c.kind, 400);
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(v.EffectiveHeight, c.cellHeight);
    EXPECT_EQ(v.EffectiveWidth, c.cellWidth);
    EXPECT_EQ(v.ShowHScrollBar(), c.hScrollBar);
  }
}

// The width is cut down to whole cells and the height follows from the rows, so the 999 asked for
// here has no effect. Of 400, the 4 is taken off first; 396 / 67 leaves five cells.
TEST(StackViewer, TheSizeAskedForBecomesWholeCells) {
  TStackViewer v(K::Sts5, 0, true, 4, 17, 17);
  v.SetBounds(10, 20, 400, 999);
  EXPECT_EQ(v.Width(), 339);  // 4 + 67 x 5
  EXPECT_EQ(v.Columns(), 5);
  EXPECT_EQ(v.Left(), 10);
  EXPECT_EQ(v.Height(), 83 + 4 + 17);
  v.SetRows(2);
  // Two rows of 83 and the 4 make 170; the scroll bar's 17 is added once, not per row.
  EXPECT_EQ(v.Height(), 170 + 17);

  // Without a parent the list is a plain single column.
  TStackViewer alone(K::Min, 200, false);
  // 200 holds four whole cells of 48. The width gets no extra 4 here, though the height does: 48 +
  // 4 = 52.
  EXPECT_EQ(alone.Width(), 192);
  EXPECT_EQ(alone.Columns(), 0);
  EXPECT_EQ(alone.Height(), 52);

  // A vertical scroll bar: one column, the bar beside it.
  TStackViewer tall(K::Min, 0);
  tall.SetShowVScrollBar(true);
  tall.SetBounds(0, 0, 100, 0);
  EXPECT_EQ(tall.Columns(), 1);
  // 100 less 4 is exactly two cells of 48, and the bar's 17 comes on top, so the control ends up
  // wider than asked: 117.
  EXPECT_EQ(tall.Width(), 4 + 48 * 2 + 17);
}

TEST(StackViewer, RowsStayWithinWhatTheConnectionsAllow) {
  TStackViewer v(K::Sts, 300);
  v.SetRows(0);
  EXPECT_EQ(v.Rows(), 1);
  v.SetShowTransportConnections(true);
  v.SetRows(5);
  EXPECT_EQ(v.Rows(), 2);
  v.SetShowTransportConnections(false);
  v.SetRows(5);
  EXPECT_EQ(v.Rows(), 5);
  // Connections switched on cut the rows to 2.
  v.SetShowTransportConnections(true);
  EXPECT_EQ(v.Rows(), 2);
}

TEST(StackViewer, CaptionsDamageAndSectionsSwitchEachOtherOff) {
  TStackViewer v(K::Sts, 300);
  v.SetShowDamage(true);
  v.SetShowStrings(true);
  EXPECT_TRUE(v.ShowStrings());
  EXPECT_FALSE(v.ShowDamage());
  EXPECT_TRUE(v.ShowSection());  // left alone
  v.SetShowDamage(true);
  EXPECT_FALSE(v.ShowStrings());
  v.SetShowStrings(true);
  // The section was still on, so it goes off first; otherwise the next call would not be a change
  // from off to on.
  v.SetShowSection(false);
  v.SetShowSection(true);
  EXPECT_FALSE(v.ShowStrings());
}

TEST(StackViewer, AnEmptyViewerIsReadOnlyWhateverItIsAsked) {
  TStackViewer v(K::Sts, 300);
  v.SetReadOnly(false);
  EXPECT_TRUE(v.ListReadOnly());
  v.AddItem(0);
  // The wish is given again once there is an item, because the answer depends on both the wish and
  // the list being non-empty.
  v.SetReadOnly(false);
  EXPECT_FALSE(v.ListReadOnly());
  v.SetReadOnly(true);
  EXPECT_TRUE(v.ListReadOnly());
  EXPECT_TRUE(v.ReadOnlyWish());
}

TEST(StackViewer, OnlyTheRightButtonAloneOnACellAsksForTheUnitMenu) {
  TStackViewer v(K::Sts, 300);
  TStackViewer::TPopupRequest popup;
  v.PopupRequest = &popup;
  int menus = 0;
  v.OnUnitMenuPopup = [&menus](TStackViewer&) { ++menus; };
  v.AddItem(4);
  v.AddItem(7);

  TMouseShift shiftRight = TMouseShift::RightOnly();
  shiftRight.Shift = true;
  TMouseShift left;
  left.Left = true;
  struct Case {
    TMouseShift shift;
    int item;
  };
  // The items have indexes 0 and 1, so the first two presses fail by their buttons alone, and the
  // last two by their index: 2 is just past the end and -1 is no cell. The buttons are recorded
  // even for a refused press.
  for (const Case& c : {Case{shiftRight, 0}, Case{left, 1}, Case{TMouseShift::RightOnly(), 2},
                        Case{TMouseShift::RightOnly(), -1}}) {
    v.MouseDown(c.shift, c.item, {5, 5});
    EXPECT_EQ(v.MouseButtonShift, c.shift);
  }
  EXPECT_EQ(menus, 0);
  EXPECT_EQ(popup.Viewer, nullptr);

  v.MouseDown(TMouseShift::RightOnly(), 1, {300, 40});
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(popup.Viewer, &v);
  EXPECT_EQ(popup.ItemIndex, 1);
  EXPECT_EQ(popup.ScreenPos, (TScreenPoint{300, 40}));
  // The request carries the index of the cell, not the unit; the viewer turns index 1 into item 7.
  EXPECT_EQ(v.GetItem(popup.ItemIndex), 7);
}

TEST(StackViewer, UpdateModeHoldsRepaintsUntilTheOutermostLeave) {
  TStackViewer v(K::Sts, 300);
  const int before = v.Repaints;
  // Two calls nest, so the first EndUpdate must stay silent and the second makes one repaint for
  // both added items.
  v.BeginUpdate();
  v.BeginUpdate();
  v.AddItem(0);
  v.AddItem(1);
  v.EndUpdate();
  EXPECT_EQ(v.Repaints, before);
  v.EndUpdate();
  EXPECT_EQ(v.Repaints, before + 1);
}

}  // namespace stack_viewer_test
}  // namespace veltrana
