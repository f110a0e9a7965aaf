#pragma once
// The stack viewer control: a strip of counter cells laid out in a fixed
// number of rows and as many whole columns as fit. The control knows nothing
// of units; each item is the index of a unit in the stack its game stack
// viewer shows (ui/game_stack_viewer.h), which fills the items and draws the
// cells. This is the control's state and geometry; the Qt widget only draws
// it and hands it the mouse.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace veltrana {

// The twelve kinds of viewer the forms use. "Sta": room for status
// indicators, "Str": a caption line, "Sts": both, "Spa": a little spacing,
// "Min": nothing; 5 and 6 draw 60 and 72 pixel counters, else 48.
enum class TStackViewerKind : std::uint8_t {
  Sta5,
  Sta6,
  Str,
  Str5,
  Str6,
  Sts,
  Sts5,
  Sts6,
  Spa,
  Spa5,
  Spa6,
  Min
};

// The mouse buttons and keys held at a press.
struct TMouseShift {
  bool Shift = false, Alt = false, Ctrl = false;
  bool Left = false, Right = false, Middle = false;
  static TMouseShift RightOnly() { return {false, false, false, false, true, false}; }
  friend bool operator==(const TMouseShift&, const TMouseShift&) = default;
};

struct TScreenPoint {
  int X = 0, Y = 0;
  friend bool operator==(const TScreenPoint&, const TScreenPoint&) = default;
};

class TStackViewer {
 public:
  // HScrollBar and VScrollBar: the system's scroll bar sizes; Frame: the
  // control's width less its client width (0 without a parent).
  explicit TStackViewer(TStackViewerKind Kind, int Width = 0, bool HasParent = true, int Frame = 4,
                        int HScrollBar = 17, int VScrollBar = 17);

  TStackViewerKind Kind() const { return FKind; }
  int BaseSize = 48;
  int EffectiveHeight = 48;
  int EffectiveWidth = 48;
  bool VRoomForStatusIndicators = false;
  bool HRoomForStatusIndicators = false;
  bool VRoomForStrings = false;
  bool VRoomForSpacing = false;
  bool HRoomForSpacing = false;
  // 0: standard (48); else 4, 5 or 6 for 48, 60 and 72.
  int SVZoomLevel = 0;
  // The game stack viewer bound to this control, -1 for none.
  int SVIndex = -1;

  // --- Geometry ---------------------------------------------------------------
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The list's columns: 0 for a plain single-column list (no parent).
  int Columns() const { return FColumns; }
  // The requested size is replaced by whole cells of the rows and columns.
  void SetBounds(int Left, int Top, int Width, int Height);

  // --- Properties ------------------------------------------------------------
  int Rows() const { return FRows; }
  void SetRows(int Value);
  bool ReadOnlyWish() const { return FReadOnly; }
  // The list itself is read-only when asked or when it has no items.
  bool ListReadOnly() const { return FListReadOnly; }
  void SetReadOnly(bool Value);
  bool ShowStrings() const { return FShowStrings; }
  void SetShowStrings(bool Value);
  bool ShowDamage() const { return FShowDamage; }
  void SetShowDamage(bool Value);
  bool ShowSection() const { return FShowSection; }
  void SetShowSection(bool Value);
  bool ShowHScrollBar() const { return FShowHScrollBar; }
  void SetShowHScrollBar(bool Value);
  bool ShowVScrollBar() const { return FShowVScrollBar; }
  void SetShowVScrollBar(bool Value) { FShowVScrollBar = Value; }
  bool ShowTransportConnections() const { return FShowTransportConnections; }
  void SetShowTransportConnections(bool Value);

  // --- Items -----------------------------------------------------------------
  // Each item is the index in the shown stack of the unit drawn there.
  std::vector<std::int32_t> Items;
  std::vector<bool> Selected;
  // The caption of each cell (TStackViewerStringList).
  std::vector<std::string> Strings;
  std::int32_t ItemIndex = -1;
  std::int32_t TopIndex = 0;
  bool Showing = true;
  bool Destroying = false;
  std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
  std::int32_t GetItem(std::int32_t Index) const;
  void ClearItems();
  void AddItem(std::int32_t StackIndex);
  void SelectItem(std::int32_t Index, bool Value);
  bool IsSelected(std::int32_t Index) const;
  void ClearSelection();
  // A cell's row within its column.
  int CellRow(std::int32_t Index) const;

  // Update mode of the items and of the captions: nothing repaints until
  // both are left; each leave that ends one repaints once.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateDepth > 0; }
  // Draws the control anew, unless in update mode.
  void Invalidate();
  // How often the control was drawn anew (a leave of update mode counts).
  std::int32_t Repaints = 0;

  // --- Mouse -------------------------------------------------------------------
  TMouseShift MouseButtonShift;
  // A press: the shift state is kept; a right button alone on a cell asks
  // for the unit menu. Item: the cell under the pointer, -1 for none.
  void MouseDown(TMouseShift Shift, std::int32_t Item, TScreenPoint Screen);
  void Click();

  // --- Events ----------------------------------------------------------------
  std::function<void(TStackViewer&)> OnClick;
  std::function<void(TStackViewer&)> OnStackChanged;
  std::function<void(TStackViewer&, std::int32_t StackIndex)> OnMoveOverUnit;
  std::function<void(TStackViewer&)> OnUnitMenuPopup;
  // The view: the control must be drawn anew, or its size changed.
  std::function<void()> Repainted;
  std::function<void()> Resized;

  // Where the unit menu was asked for (one per program).
  struct TPopupRequest {
    TStackViewer* Viewer = nullptr;
    std::int32_t ItemIndex = -1;
    TScreenPoint ScreenPos;
  };
  TPopupRequest* PopupRequest = nullptr;

 private:
  void Rebound() { SetBounds(FLeft, FTop, FWidth, FHeight); }
  void SetCaptionSource(bool& Field, bool Value);

  TStackViewerKind FKind;
  bool FHasParent = true;
  int FFrame = 4;
  int FHScrollBar = 17;
  int FVScrollBar = 17;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0, FColumns = 0;
  int FRows = 1;
  bool FReadOnly = false;
  bool FListReadOnly = true;
  bool FShowStrings = false;
  bool FShowDamage = false;
  bool FShowSection = true;
  bool FShowHScrollBar = false;
  bool FShowVScrollBar = false;
  bool FShowTransportConnections = false;
  int FUpdateDepth = 0;
};

}  // namespace veltrana
