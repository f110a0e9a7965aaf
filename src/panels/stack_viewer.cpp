/*
 * Holds the state of a strip of cells and works out its size. The constructor turns the viewer
 * kind into a cell size, and SetBounds rounds a requested size to whole cells. Setters that touch
 * the layout feed the present size back through Rebound, while changes of look or items end in
 * Invalidate, which reports a repaint unless an update is open. Items and Selected run in
 * parallel, so they must change length together.
 */
#include "panels/stack_viewer.h"

#include <array>

namespace veltrana {

namespace {

// The V flags add to a cell's height and the H flags to its width. The table below is indexed by
// the enum's ordinal, so its rows must keep the order of TStackViewerKind.
struct TViewerSizes {
  int BaseSize;
  bool VStatus, HStatus, VStrings, VSpacing, HSpacing, HScrollBar;
};

// By TStackViewerKind.
constexpr std::array<TViewerSizes, 12> kViewerSizes{{
    {60, true, true, false, false, false, true},     // Sta5
    {72, true, true, false, false, false, true},     // Sta6
    {48, false, false, true, false, true, true},     // Str
    {60, false, false, true, false, true, true},     // Str5
    {72, false, false, true, false, true, true},     // Str6
    {48, true, true, true, false, false, true},      // Sts
    {60, true, true, true, false, false, true},      // Sts5
    {72, true, true, true, false, false, true},      // Sts6
    {48, false, false, false, true, true, true},     // Spa
    {60, false, false, false, true, true, true},     // Spa5
    {72, false, false, false, true, true, true},     // Spa6
    {48, false, false, false, false, false, false},  // Min
}};

}  // namespace

TStackViewer::TStackViewer(TStackViewerKind Kind, int Width, bool HasParent, int Frame,
                           int HScrollBar, int VScrollBar)
    : FKind(Kind),
      FHasParent(HasParent),
      FFrame(HasParent ? Frame : 0),
      FHScrollBar(HScrollBar),
      FVScrollBar(VScrollBar) {
  const TViewerSizes& s = kViewerSizes[static_cast<std::size_t>(Kind)];
  BaseSize = s.BaseSize;
  VRoomForStatusIndicators = s.VStatus;
  HRoomForStatusIndicators = s.HStatus;
  VRoomForStrings = s.VStrings;
  VRoomForSpacing = s.VSpacing;
  HRoomForSpacing = s.HSpacing;
  FShowHScrollBar = s.HScrollBar;
  // Sts gives 48 + 7 + 16 = 71 high and 48 + 7 = 55 wide.
  EffectiveHeight = BaseSize + (VRoomForStatusIndicators ? 7 : 0) + (VRoomForStrings ? 16 : 0) +
                    (VRoomForSpacing ? 2 : 0);
  EffectiveWidth = BaseSize + (HRoomForStatusIndicators ? 7 : 0) + (HRoomForSpacing ? 2 : 0);
  SetBounds(0, 0, Width, 0);
}

void TStackViewer::SetBounds(int Left, int Top, int Width, int Height) {
  (void)Height;  // the rows decide the height
  const int frame = FHasParent ? FFrame : 0;
  int height = EffectiveHeight * FRows + 4 + (FShowHScrollBar ? FHScrollBar : 0);
  // The division drops a partial cell: width 300 with frame 4 and 55 pixel cells gives 4 + 55 * 5
  // = 279.
  int width = frame + EffectiveWidth * ((Width - frame) / EffectiveWidth);
  if (FShowVScrollBar) {
    FColumns = 1;
    width += FVScrollBar;
  } else {
    FColumns = FHasParent ? width / EffectiveWidth : 0;
  }
  // A mere move does not count as a change. The new bounds are stored before Resized runs, so its
  // handler reads the new size.
  const bool changed = width != FWidth || height != FHeight;
  FLeft = Left;
  FTop = Top;
  FWidth = width;
  FHeight = height;
  if (changed && Resized) Resized();
}

void TStackViewer::SetRows(int Value) {
  // Rows never fall below 1, which CellRow needs for its remainder.
  if (Value < 1) Value = 1;
  if (FShowTransportConnections && Value > 2) Value = 2;
  if (Value == FRows) return;
  FRows = Value;
  Rebound();
}

void TStackViewer::SetReadOnly(bool Value) {
  FReadOnly = Value;
  // Reads Items as they are now; adding or clearing items does not update this flag.
  FListReadOnly = Value || Items.empty();
}

void TStackViewer::SetShowStrings(bool Value) {
  if (Value == FShowStrings) return;
  FShowStrings = Value;
  if (Value && FShowDamage) FShowDamage = false;
  Rebound();
  Invalidate();
}

void TStackViewer::SetCaptionSource(bool& Field, bool Value) {
  if (Value == Field) return;
  Field = Value;
  // Damage and sections are captions of their own: the strings give way.
  if (Value && FShowStrings) {
    // SetShowStrings repaints by itself, hence the else: one change, one repaint.
    SetShowStrings(false);
  } else {
    Invalidate();
  }
}

void TStackViewer::SetShowDamage(bool Value) {
  SetCaptionSource(FShowDamage, Value);
}

void TStackViewer::SetShowSection(bool Value) {
  SetCaptionSource(FShowSection, Value);
}

void TStackViewer::SetShowHScrollBar(bool Value) {
  if (Value == FShowHScrollBar) return;
  FShowHScrollBar = Value;
  Rebound();
}

void TStackViewer::SetShowTransportConnections(bool Value) {
  if (Value != FShowTransportConnections) {
    FShowTransportConnections = Value;
    // Any count above one becomes 2, the most SetRows allows in this mode; a single row stays
    // single.
    if (Value && FRows > 1) {
      FRows = 2;
      Rebound();
    }
  }
  Invalidate();
}

std::int32_t TStackViewer::GetItem(std::int32_t Index) const {
  return Index >= 0 && Index < Count() ? Items[static_cast<std::size_t>(Index)] : -1;
}

void TStackViewer::ClearItems() {
  Items.clear();
  Selected.clear();
  // Both indexes refer to the items just removed.
  ItemIndex = -1;
  TopIndex = 0;
  Invalidate();
}

void TStackViewer::AddItem(std::int32_t StackIndex) {
  Items.push_back(StackIndex);
  Selected.push_back(false);
  Invalidate();
}

void TStackViewer::SelectItem(std::int32_t Index, bool Value) {
  if (Index < 0 || Index >= Count()) return;
  Selected[static_cast<std::size_t>(Index)] = Value;
  Invalidate();
}

bool TStackViewer::IsSelected(std::int32_t Index) const {
  return Index >= 0 && Index < Count() && Selected[static_cast<std::size_t>(Index)];
}

void TStackViewer::ClearSelection() {
  Selected.assign(Items.size(), false);
  Invalidate();
}

int TStackViewer::CellRow(std::int32_t Index) const {
  const int r = (Index - TopIndex) % FRows;
  // The remainder is negative for a cell scrolled off before TopIndex: index 3 with top 4 and 2
  // rows gives -1, so row 1.
  return r < 0 ? r + FRows : r;
}

void TStackViewer::BeginUpdate() {
  ++FUpdateDepth;
}

void TStackViewer::EndUpdate() {
  // Updates nest, and a leave without a matching begin is ignored.
  if (FUpdateDepth == 0) return;
  if (--FUpdateDepth == 0) Invalidate();
}

void TStackViewer::Invalidate() {
  if (FUpdateDepth > 0) return;
  ++Repaints;
  if (Repainted) Repainted();
}

void TStackViewer::MouseDown(TMouseShift Shift, std::int32_t Item, TScreenPoint Screen) {
  MouseButtonShift = Shift;
  // The match is exact, so a right press with Ctrl held asks for no menu.
  if (!(Shift == TMouseShift::RightOnly()) || Item < 0 || Item >= Count()) return;
  // Filled before the event so that its handler can read the place.
  if (PopupRequest != nullptr) {
    PopupRequest->Viewer = this;
    PopupRequest->ItemIndex = Item;
    PopupRequest->ScreenPos = Screen;
  }
  if (OnUnitMenuPopup) OnUnitMenuPopup(*this);
}

void TStackViewer::Click() {
  if (OnClick) OnClick(*this);
}

}  // namespace veltrana
