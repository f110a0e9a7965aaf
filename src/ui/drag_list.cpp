/*
 * Keeps a list of strings with a current item, a scroll position and mouse dragging, working only
 * with indexes and client pixels. MouseDown picks an item and may start a drag, MouseMove follows
 * the target and scrolls, and MouseUp asks once more before MoveItem reorders the list. Changes of
 * the current item go through SetItemIndex, which applies the read-only and multiple selection
 * rules and may scroll. Item dragging and multiple selection exclude each other, because switching
 * either one on clears the other.
 */
#include "ui/drag_list.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace veltrana {

int TDragListBox::ItemAt(int X, int Y) const {
  if (X < 0 || X >= ClientWidth || Y < 0 || Y >= ClientHeight || ItemHeight <= 0) return -1;
  // With TopIndex 5 and ItemHeight 16, Y = 40 gives 5 + 40 / 16 = 7. A line cut off at the bottom
  // still counts as hit.
  const int index = TopIndex + Y / ItemHeight;
  return index < Count() ? index : -1;
}

int TDragListBox::VisibleLines() const {
  if (FLines != -1) return FLines;
  return ItemHeight > 0 ? ClientHeight / ItemHeight : 0;
}

int TDragListBox::MaxTopIndex() const {
  // At least one line is assumed, so the last item can still become the top one in a very low
  // list. 25 items with 10 whole lines give 15.
  const int whole = ItemHeight > 0 ? std::max(ClientHeight / ItemHeight, 1) : 1;
  return std::max(Count() - whole, 0);
}

bool TDragListBox::VerticalScrollBar() const {
  if (FLines != -1) return FLines < Count();
  return MaxTopIndex() > 0;
}

void TDragListBox::SetItemIndex(int Value) {
  if (FReadOnly) {
    FItemIndex = -1;
  } else if (FMultiSelect) {
    FCaret = Value;
  } else {
    // An index outside the list becomes -1, so SetReadOnly can ask for item 0 even when the list
    // is empty.
    FItemIndex = Value >= -1 && Value < Count() ? Value : -1;
    FCaret = FItemIndex;
  }
  if (FItemAlwaysVisible) MakeItemVisible();
}

void TDragListBox::SetItemDragEnabled(bool Value) {
  FItemDragEnabled = Value;
  if (Value) FMultiSelect = FExtendedSelect = FSorted = false;
}

void TDragListBox::SetMultiSelect(bool Value) {
  FMultiSelect = Value;
  if (Value) FItemDragEnabled = false;
}

void TDragListBox::SetExtendedSelect(bool Value) {
  FExtendedSelect = Value;
  if (Value) FItemDragEnabled = false;
}

void TDragListBox::SetSorted(bool Value) {
  FSorted = Value;
  if (Value) {
    FItemDragEnabled = false;
    // Sorts the present items once, by plain string order, so capitals come before small letters
    // in ASCII.
    std::stable_sort(Items.begin(), Items.end());
  }
}

void TDragListBox::SetItemAlwaysVisible(bool Value) {
  const bool changed = Value != FItemAlwaysVisible;
  FItemAlwaysVisible = Value;
  // Only the change from off to on scrolls; setting it on again leaves TopIndex alone.
  if (changed && Value) MakeItemVisible();
}

void TDragListBox::SetLines(int Value) {
  FLines = std::max(Value, -1);
  if (FLines != -1 && Showing) ClientHeight = ItemHeight * FLines;
}

void TDragListBox::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  FTabStop = !Value;
  // FReadOnly must already hold the new value here, because SetItemIndex branches on it.
  SetItemIndex(Value ? -1 : 0);
}

void TDragListBox::MakeItemVisible() {
  const int current = FMultiSelect ? FCaret : FItemIndex;
  if (current < 0) return;
  // Counting at least one line keeps the sum below from putting the top past the current item.
  // With 10 lines from top 0, item 12 moves the top to 12 - 10 + 1 = 3.
  const int lines = std::max(VisibleLines(), 1);
  if (current < TopIndex) {
    TopIndex = current;
  } else if (current >= TopIndex + lines) {
    TopIndex = current - lines + 1;
  }
}

void TDragListBox::MoveItem(int Source, int Dest) {
  if (Source < 0 || Source >= Count() || Dest < 0 || Dest >= Count()) return;
  const int top = TopIndex;
  std::string item = std::move(Items[static_cast<std::size_t>(Source)]);
  // Dest is the final index in both directions, since the insert follows the erase: in A B C D,
  // moving 1 to 3 gives A C D B, and 3 to 1 gives A D B C.
  Items.erase(Items.begin() + Source);
  Items.insert(Items.begin() + Dest, std::move(item));
  // The marks travel with their items only when there is one for each item; otherwise they are
  // just resized below.
  if (FMultiSelect && static_cast<int>(Selected.size()) == Count()) {
    const bool was = Selected[static_cast<std::size_t>(Source)];
    Selected.erase(Selected.begin() + Source);
    Selected.insert(Selected.begin() + Dest, was);
  }
  const bool always = FItemAlwaysVisible;
  // Scrolling is held off while the index changes, and TopIndex is put back, so the list doesn't
  // jump under the pointer.
  FItemAlwaysVisible = false;
  SetItemIndex(Dest);
  FItemAlwaysVisible = always;
  TopIndex = top;
  if (FMultiSelect) {
    Selected.resize(Items.size());
    Selected[static_cast<std::size_t>(Dest)] = true;
  }
  if (OnItemMove) OnItemMove(Source, Dest);
}

void TDragListBox::DoMoveOverItem(int Index) {
  if (Index == FLastMoveIndex) return;
  // Stored before the event, so a handler that reads LastMoveIndex gets the new item.
  FLastMoveIndex = Index;
  if (OnMoveOverItem) OnMoveOverItem(Index);
}

void TDragListBox::SelectAll() {
  if (FMultiSelect && Count() > 0) Selected.assign(Items.size(), true);
}

void TDragListBox::DeselectAll() {
  if (FMultiSelect && Count() > 0) Selected.assign(Items.size(), false);
}

void TDragListBox::DeleteSelectedItem() {
  if (FItemIndex < 0 || FItemIndex >= Count()) return;
  const int at = FItemIndex;
  Items.erase(Items.begin() + at);
  if (static_cast<int>(Selected.size()) > at) Selected.erase(Selected.begin() + at);
  // The item that slides into the gap becomes current, or the new last one: deleting index 4 of 5
  // gives min(4, 3) = 3.
  SetItemIndex(Items.empty() ? -1 : std::min(at, Count() - 1));
}

std::string TDragListBox::SelectedItem() const {
  return FItemIndex >= 0 && FItemIndex < Count() ? Items[static_cast<std::size_t>(FItemIndex)] : std::string();
}

int TDragListBox::Find(const std::string& Text) const {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  for (int i = 0; i < Count(); ++i) {
    const std::string& item = Items[static_cast<std::size_t>(i)];
    // std::equal reads as many characters from the item as Text has, so shorter items must be
    // passed over first. An empty Text matches the first item.
    if (item.size() < Text.size()) continue;
    if (std::equal(Text.begin(), Text.end(), item.begin(), [&](char a, char b) { return lower(a) == lower(b); })) {
      return i;
    }
  }
  return -1;
}

void TDragListBox::GotoItem(const std::string& Text) {
  const int found = Find(Text);
  if (found >= 0) SetItemIndex(found);
}

void TDragListBox::MouseDown(int X, int Y) {
  // The list's own press selects, unless read-only.
  const int under = ItemAt(X, Y);
  if (!FReadOnly && under >= 0) {
    if (FMultiSelect) {
      // Items can be changed directly, so the marks are brought to the same length before one is
      // toggled.
      Selected.resize(Items.size());
      Selected[static_cast<std::size_t>(under)] = !Selected[static_cast<std::size_t>(under)];
    }
    SetItemIndex(under);
  }
  if (!FItemDragEnabled) return;
  FDraggedItem = under;
  if (under < 0) return;
  bool canDrag = true;
  if (OnItemCanDrag) OnItemCanDrag(under, canDrag);
  if (!canDrag) return;
  const int top = TopIndex;
  const bool always = FItemAlwaysVisible;
  FItemAlwaysVisible = false;
  if (!FReadOnly) SetItemIndex(under);
  FItemAlwaysVisible = always;
  TopIndex = top;
  FDragStartTime = 0;
  FDragStartX = X;
  FDragStartY = Y;
  FDragStarted = false;
  FTarget = -1;
  FDragging = true;
  FOutside = false;
}

void TDragListBox::MouseMove(int X, int Y, int Tick) {
  const int under = ItemAt(X, Y);
  if (!FDragging) {
    DoMoveOverItem(under);
    return;
  }
  FOutside = under < 0;
  // Runs before the early return below, so that a repeated move at the same point keeps scrolling.
  if (under < 0) AutoScroll(Y, Tick);
  // An unchanged target isn't checked again. Scrolling can change the target under a still
  // pointer, as it is an item index.
  if ((!FDragStarted && X == FDragStartX && Y == FDragStartY) || under == FTarget) return;
  FDragStarted = true;
  FTarget = under;
  bool accept = under != -1 && under != FDraggedItem;
  if (accept && OnItemDragCheck) OnItemDragCheck(FTarget, accept);
  Cursor = accept ? TDragCursor::Drag : TDragCursor::NoDrop;
}

void TDragListBox::MouseUp(int X, int Y) {
  // A click with no drag tells the item it was on.
  if (!FDragging) {
    DoMoveOverItem(ItemAt(X, Y));
    return;
  }
  FTarget = ItemAt(X, Y);
  if (FTarget != -1 && FTarget != FDraggedItem) {
    // The drop is asked about afresh, whatever cursor the last move left.
    bool accept = true;
    if (OnItemDragCheck) OnItemDragCheck(FTarget, accept);
    if (accept) {
      MoveItem(FDraggedItem, FTarget);
      SetItemIndex(FTarget);
    }
  }
  FDragging = false;
  FOutside = false;
  Cursor = TDragCursor::Default;
}

void TDragListBox::AutoScroll(int Y, int Tick) {
  int distance = 0;
  int step = 0;
  if (Y < 0 && TopIndex > 0) {
    distance = -Y;
    step = -1;
  } else if (Y >= ClientHeight && TopIndex < MaxTopIndex()) {
    distance = Y - ClientHeight + 1;
    step = 1;
  } else {
    return;
  }
  // The further out the pointer, the shorter the wait: 30 pixels above the list gives 70 ms, and
  // from 100 pixels on each call scrolls a line.
  if (std::abs(Tick - FDragStartTime) >= std::max(100 - distance, 0)) {
    TopIndex += step;
    FDragStartTime = Tick;
  }
}

}  // namespace veltrana
