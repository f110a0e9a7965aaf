#pragma once
// The drag list box (TCustomDragListBox): a list whose items the player
// reorders by dragging them with the left button, that tells which item the
// pointer is over, that can be made read-only (no selection, no keyboard
// focus) and that can size itself to a fixed number of lines. This is the
// list's behaviour on its own, without a window: the Qt widget
// (ui/forms/drag_list_box.h) feeds it the mouse in client pixels and the
// clock's ticks in milliseconds, and shows what it answers.
//
// A drag lives from a left press on a draggable item to the next left
// release and moves at most one item. Held outside the list, the dragged
// item scrolls it one line each 100 - distance milliseconds.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace veltrana {

enum class TDragCursor : std::uint8_t { Default, Drag, NoDrop };

class TDragListBox {
 public:
  // --- Items and geometry ------------------------------------------------------
  std::vector<std::string> Items;
  int ItemHeight = 16;
  // The client area (without the frame); the height follows Lines when set.
  int ClientWidth = 120;
  int ClientHeight = 160;
  int TopIndex = 0;
  // Whether the list is on screen (Lines applies only then).
  bool Showing = true;

  int Count() const { return static_cast<int>(Items.size()); }
  // The item at a client position; -1 over empty space.
  int ItemAt(int X, int Y) const;
  // Lines, or as many whole items as the client height holds.
  int VisibleLines() const;
  int MaxTopIndex() const;
  bool VerticalScrollBar() const;

  // --- Properties ----------------------------------------------------------------
  int ItemIndex() const { return FItemIndex; }
  // Read-only: -1 whatever the value; with multiple selection only the caret
  // moves; then the item is scrolled into view when ItemAlwaysVisible.
  void SetItemIndex(int Value);
  int Caret() const { return FCaret; }
  bool ItemDragEnabled() const { return FItemDragEnabled; }
  // On: multiple and extended selection and sorting go off.
  void SetItemDragEnabled(bool Value);
  bool MultiSelect() const { return FMultiSelect; }
  bool ExtendedSelect() const { return FExtendedSelect; }
  bool Sorted() const { return FSorted; }
  // Each of these on switches dragging off.
  void SetMultiSelect(bool Value);
  void SetExtendedSelect(bool Value);
  void SetSorted(bool Value);
  bool ItemAlwaysVisible() const { return FItemAlwaysVisible; }
  void SetItemAlwaysVisible(bool Value);
  int Lines() const { return FLines; }
  // Below -1 becomes -1; the client height follows.
  void SetLines(int Value);
  bool ReadOnly() const { return FReadOnly; }
  // Read-only: no Tab stop, no current item; writable again: item 0.
  void SetReadOnly(bool Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = FReadOnly ? false : Value; }
  int LastMoveIndex() const { return FLastMoveIndex; }
  // The selection of a list with multiple selection.
  std::vector<bool> Selected;

  // --- Events --------------------------------------------------------------------
  // May the item at Source be dragged (preset true)?
  std::function<void(int Source, bool& CanDrag)> OnItemCanDrag;
  // May the dragged item be dropped on Dest (preset true)?
  std::function<void(int Dest, bool& Accept)> OnItemDragCheck;
  std::function<void(int Source, int Dest)> OnItemMove;
  std::function<void(int Index)> OnMoveOverItem;

  // --- Operations ----------------------------------------------------------------
  void MoveItem(int Source, int Dest);
  // Told when the item under the pointer changes (an unchanged one is not).
  void DoMoveOverItem(int Index);
  void MakeItemVisible();
  void SelectAll();
  void DeselectAll();
  void DeleteSelectedItem();
  std::string SelectedItem() const;
  // The first item beginning with Text (letters in any case); -1 for none.
  int Find(const std::string& Text) const;
  void GotoItem(const std::string& Text);

  // --- The mouse -----------------------------------------------------------------
  void MouseDown(int X, int Y);
  // Tick: the clock in milliseconds.
  void MouseMove(int X, int Y, int Tick);
  void MouseUp(int X, int Y);
  void MouseLeave() { DoMoveOverItem(-1); }
  bool Dragging() const { return FDragging; }
  int DraggedItem() const { return FDraggedItem; }
  int Target() const { return FTarget; }
  TDragCursor Cursor = TDragCursor::Default;
  // While dragging outside the list: the pointer stands still but the list
  // keeps scrolling (the widget repeats the last move).
  bool WantsRepeatedMove() const { return FDragging && FOutside; }

 private:
  void AutoScroll(int Y, int Tick);
  int FItemIndex = -1;
  int FCaret = -1;
  bool FItemDragEnabled = false;
  bool FMultiSelect = false;
  bool FExtendedSelect = false;
  bool FSorted = false;
  bool FItemAlwaysVisible = true;
  int FLines = -1;
  bool FReadOnly = false;
  bool FTabStop = true;
  int FLastMoveIndex = -1;
  int FDraggedItem = -1;
  bool FDragging = false;
  int FDragStartX = 0, FDragStartY = 0;
  int FDragStartTime = 0;
  bool FDragStarted = false;
  int FTarget = -1;
  bool FOutside = false;
};

}  // namespace veltrana
