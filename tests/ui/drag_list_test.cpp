// The drag list box: a drag moves one item once, the switches that turn
// dragging off, the read-only list, the fixed number of lines, pointer
// tracking and the auto-scroll's pace on an injected clock.

#include "ui/drag_list.h"

#include <gtest/gtest.h>

namespace veltrana {
namespace {

TDragListBox SevenItemList() {
  TDragListBox list;
  list.Items = {"a", "b", "c", "d", "e", "f", "g"};
  list.ItemHeight = 10;
  list.ClientHeight = 70;
  list.SetItemDragEnabled(true);
  return list;
}

TEST(DragListBox, DraggingItemTwoOntoFiveMovesItOnceAndKeepsTheScroll) {
  TDragListBox list = SevenItemList();
  std::vector<std::pair<int, int>> moves;
  list.OnItemMove = [&](int source, int dest) { moves.emplace_back(source, dest); };
  list.MouseDown(5, 25);  // item 2
  EXPECT_TRUE(list.Dragging());
  list.MouseMove(5, 35, 10);
  EXPECT_EQ(list.Cursor, TDragCursor::Drag);
  list.MouseMove(5, 55, 20);
  list.MouseUp(5, 55);  // item 5
  EXPECT_EQ(list.Items, (std::vector<std::string>{"a", "b", "d", "e", "f", "c", "g"}));
  EXPECT_EQ(list.ItemIndex(), 5);
  EXPECT_EQ(list.TopIndex, 0);
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 5}}));
  EXPECT_FALSE(list.Dragging());
  EXPECT_EQ(list.Cursor, TDragCursor::Default);

  // A drop on the dragged item itself, below every item or refused moves
  // nothing; a refused start starts no drag.
  list.MouseDown(5, 15);
  list.MouseMove(5, 17, 5);
  EXPECT_EQ(list.Cursor, TDragCursor::NoDrop);
  list.MouseUp(5, 17);
  list.OnItemDragCheck = [](int, bool& accept) { accept = false; };
  list.MouseDown(5, 15);
  list.MouseUp(5, 45);
  list.OnItemCanDrag = [](int, bool& can) { can = false; };
  list.MouseDown(5, 15);
  EXPECT_FALSE(list.Dragging());
  EXPECT_EQ(moves.size(), 1u);
}

TEST(DragListBox, MultipleSelectionAndSortingSwitchDraggingOffAndBack) {
  for (const auto set : {&TDragListBox::SetMultiSelect, &TDragListBox::SetExtendedSelect, &TDragListBox::SetSorted}) {
    TDragListBox list = SevenItemList();
    (list.*set)(true);
    EXPECT_FALSE(list.ItemDragEnabled());
    list.SetItemDragEnabled(true);
    EXPECT_FALSE(list.MultiSelect() || list.ExtendedSelect() || list.Sorted());
  }
}

TEST(DragListBox, AReadOnlyListShowsNoSelectionAndIsNoTabStop) {
  TDragListBox list = SevenItemList();
  list.SetItemIndex(3);
  list.SetReadOnly(true);
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_FALSE(list.TabStop());
  list.SetTabStop(true);
  EXPECT_FALSE(list.TabStop());
  list.MouseDown(5, 25);
  list.MouseUp(5, 25);
  list.SetItemIndex(4);
  EXPECT_EQ(list.ItemIndex(), -1);
  list.SetReadOnly(false);
  EXPECT_EQ(list.ItemIndex(), 0);
  EXPECT_TRUE(list.TabStop());
}

TEST(DragListBox, FixedLinesSizeTheListAndShowTheBarOnlyWhenItemsAreHidden) {
  TDragListBox list;
  list.ItemHeight = 12;
  list.Items = {"a", "b", "c"};
  list.SetLines(5);
  EXPECT_EQ(list.ClientHeight, 60);
  EXPECT_FALSE(list.VerticalScrollBar());
  list.Items = {"a", "b", "c", "d", "e", "f", "g", "h"};
  EXPECT_TRUE(list.VerticalScrollBar());
  list.SetLines(-7);
  EXPECT_EQ(list.Lines(), -1);

  // The current item is scrolled into view; none leaves the scroll alone.
  list.ClientHeight = 36;
  list.TopIndex = 2;
  list.SetItemIndex(-1);
  EXPECT_EQ(list.TopIndex, 2);
  list.SetItemIndex(7);
  EXPECT_EQ(list.TopIndex, 5);
  list.SetItemIndex(1);
  EXPECT_EQ(list.TopIndex, 1);
}

TEST(DragListBox, MovingAlongAnItemTellsItOnceAndLeavingTellsMinusOne) {
  TDragListBox list = SevenItemList();
  std::vector<int> over;
  list.OnMoveOverItem = [&](int index) { over.push_back(index); };
  for (int y = 30; y < 40; ++y) list.MouseMove(5, y, 0);
  list.MouseLeave();
  EXPECT_EQ(over, (std::vector<int>{3, -1}));
}

// 30 pixels below the list the dragged item scrolls it one line each 70 ms.
TEST(DragListBox, HeldBelowTheListTheDragScrollsALineEverySeventyMilliseconds) {
  TDragListBox list = SevenItemList();
  list.Items.resize(30, "x");
  list.MouseDown(5, 5);
  int scrolled = 0;
  for (int tick = 1000; tick <= 1700; tick += 10) {
    const int before = list.TopIndex;
    list.MouseMove(5, 70 + 29, tick);
    scrolled += list.TopIndex - before;
    EXPECT_TRUE(list.WantsRepeatedMove());
  }
  EXPECT_EQ(scrolled, 11);  // at 1000 and then every 70 ms up to 1700
  list.MouseUp(5, 70 + 29);
  EXPECT_EQ(list.Items.size(), 30u);
}

}  // namespace
}  // namespace veltrana
