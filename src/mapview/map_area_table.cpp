/*
 * Keeps the list of open map windows and hands requests to redraw, centre or set cursors on to
 * them. Hex, stack and unit redraws reach only detailed, unminimised windows that are on show,
 * while the requests sent through ForEach reach every registered window. The pointers are
 * borrowed: the table never frees a window, so a window has to be taken out with Delete before it
 * is destroyed. The moving stack's picture is switched by SetShowMovingStack, which picks the
 * window under the mouse and then draws through DrawMovingStack.
 */
#include "mapview/map_area_table.h"

#include <algorithm>

#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/map_windows.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "platform/shell.h"
#include "platform/view_notifications.h"
#include "panels/unit_texts.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

bool LocalDeciding(const Session& S) {
  const TKROVGame* game = S.Game();
  return game != nullptr && game->LocalDeciding;
}

bool OnTheMap(int Column, int Row) {
  return Column >= 0 && Column < kMapColumns && Row >= 0 && Row < kMapRows;
}

}  // namespace

// The new Tag is what IndexOf compares, so a window is added once; a second Add would leave two
// entries, of which Delete removes one.
void TMapAreaTable::Add(IMapWindow* Window) {
  Window->Tag = MapWindowsOf(FSession).NextMapAreaTag++;
  FItems.push_back(Window);
}

// References from the table and the global map are dropped first, so none of them outlives the
// entry. They are cleared even for a window that was not registered; only the erase depends on the
// index.
void TMapAreaTable::Delete(IMapWindow* Window) {
  if (FStackWindow == Window) FStackWindow = nullptr;
  if (FSelectedMapArea == Window) FSelectedMapArea = nullptr;
  if (TGlobalMapWindow* globe = GlobalMapOf(FSession); globe != nullptr && globe->LinkedMapArea() == Window) {
    globe->SetLinkedMapArea(nullptr);
  }
  const int i = IndexOf(Window);
  if (i >= 0) FItems.erase(FItems.begin() + i);
}

int TMapAreaTable::IndexOf(const IMapWindow* Window) const {
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i] != nullptr && Window != nullptr && FItems[i]->Tag == Window->Tag) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void TMapAreaTable::SetSelectedMapArea(IMapWindow* Value) {
  // Selecting the window that is already selected stops here, so it does not centre the global map
  // again.
  if (Value == FSelectedMapArea) return;
  FSelectedMapArea = Value;
  // The global map frames the selected map window, and centres on it when
  // asked to.
  if (TGlobalMapWindow* globe = GlobalMapOf(FSession); globe != nullptr && Value != nullptr) {
    globe->SetLinkedMapArea(Value);
    if (globe->AutoCenter()) globe->CenterMapArea();
  }
  if (Value != nullptr) {
    Value->EnableButtons();
    // The display switches and the zoom take the view settings: until then
    // they do nothing (a restored game's windows come from its layout).
    FSession.Shell().UpdateViewToggles(FSession.view.viewSettings);
  }
  // Previous and Next need a map area: a window selected after the units
  // were worked out (a restored game's, opened by its layout) enables them.
  FSession.Views().FixPreviousNext();
}

// Missing stack tables, a missing moving stack and one without units all count as empty.
bool TMapAreaTable::MovingStackEmpty() const {
  const TUnitStacks* stacks = FSession.unitStacks.get();
  return stacks == nullptr || stacks->MovingStack == nullptr || stacks->MovingStack->Count() == 0;
}

void TMapAreaTable::SetStackWindow(IMapWindow* Value) {
  // Null is refused too while the moving stack is empty, so FindStackWindow cannot clear the old
  // window then.
  if (MovingStackEmpty() || Value == FStackWindow) return;
  FStackWindow = Value;
}

void TMapAreaTable::FindStackWindow(const std::vector<IMapWindow*>& DetailedMaps) {
  TMapWindows& windows = MapWindowsOf(FSession);
  const TPoint mouse = windows.Host != nullptr ? windows.Host->CursorPos() : TPoint{-1, -1};
  // The first window in list order that contains the mouse wins; if none does, the stack window is
  // cleared.
  for (IMapWindow* W : DetailedMaps) {
    if (W != nullptr && W->ClientContains(mouse)) {
      SetStackWindow(W);
      return;
    }
  }
  SetStackWindow(nullptr);
}

void TMapAreaTable::SetShowMovingStack(bool Value) {
  if (Value == FShowMovingStack) return;
  FShowMovingStack = Value;
  if (!Value) {
    // The picture comes off while FStackWindow is still set, since DrawMovingStack does nothing
    // without a window.
    DrawMovingStack(true, false);
    // Set directly, because SetStackWindow would ignore the null once the moving stack is empty.
    FStackWindow = nullptr;
    return;
  }
  FindStackWindow(MapWindowsOf(FSession).DetailedMapForms);
  if (FStackWindow == nullptr) {
    // With no window under the mouse the flag goes back to false; left at true, the next call with
    // true would stop at the equality test.
    FShowMovingStack = false;
    return;
  }
  if (!MovingStackEmpty()) {
    // A position far outside makes the first draw go through even if the mouse has not moved since
    // the last picture.
    FLastPos = {-1000, -1000};
    DrawMovingStack(false, true);
  }
  UpdateCursor();
}

void TMapAreaTable::DrawMovingStack(bool DoRestore, bool DoDraw) {
  const TKROVGame* game = FSession.Game();
  if ((game != nullptr && game->Phase() == TPhase::pQuit) || FStackWindow == nullptr ||
      MovingStackEmpty()) {
    return;
  }
  TMapWindows& windows = MapWindowsOf(FSession);
  const TPoint mouse = windows.Host != nullptr ? windows.Host->CursorPos() : TPoint{};
  const TPoint P = FStackWindow->ScreenToClient(mouse);
  // An unmoved mouse skips drawing only; a request just to take the picture off still goes
  // through.
  if (P == FLastPos && DoDraw) return;
  // The overlay shows the map under the picture again by itself: taking the
  // picture off and putting it on elsewhere is one move.
  if (DoDraw) {
    FStackWindow->ShowStackPicture(P);
    FLastPos = P;
  } else if (DoRestore) {
    FStackWindow->ShowStackPicture(std::nullopt);
  }
}

bool TMapAreaTable::TakesPart(const IMapWindow& W) {
  return W.IsDetailedMapWindow() && !W.Minimized();
}

bool TMapAreaTable::RedrawHex(int Column, int Row) {
  if (!TMap::LegalHex(Column, Row)) return false;
  for (IMapWindow* W : FItems) {
    if (W == nullptr || !TakesPart(*W) || !W->Visible()) continue;
    if (!W->Viewport().ShowsHex(Column, Row)) continue;
    W->InvalidateHex(Column, Row);
  }
  return true;
}

bool TMapAreaTable::RedrawStack(int Column, int Row) {
  if (!FSession.map || !OnTheMap(Column, Row)) return false;
  const bool shown = FShowMovingStack;
  // The picture is off while the windows paint. Restore's destructor switches it on again at the
  // return, after the unit panel is refreshed, and only if the local player is deciding. Switching
  // on looks for the window under the mouse anew.
  if (shown) SetShowMovingStack(false);
  struct Restore {
    TMapAreaTable& table;
    bool shown;
    ~Restore() {
      if (shown) table.SetShowMovingStack(LocalDeciding(table.FSession));
    }
  } restore{*this, shown};
  for (IMapWindow* W : FItems) {
    if (W == nullptr || !TakesPart(*W) || !W->Visible()) continue;
    if (!W->Viewport().ShowsHex(Column, Row)) continue;
    W->PaintStackNow(Column, Row);
  }
  // A unit of the stack may have changed: the main window's panel shows its
  // unit as it is now.
  RefreshMainUnitData(FSession);
  return true;
}

void TMapAreaTable::RedrawUnits() {
  for (IMapWindow* W : FItems) {
    if (W != nullptr && TakesPart(*W) && W->Showing()) W->PaintUnitsNow();
  }
  RefreshMainUnitData(FSession);
}

// Call must not add or delete map windows, since that changes the vector being walked.
void TMapAreaTable::ForEach(void (IMapWindow::*Call)()) {
  for (IMapWindow* W : FItems) {
    if (W != nullptr) (W->*Call)();
  }
}

void TMapAreaTable::Invalidate() {
  ForEach(&IMapWindow::Invalidate);
}

void TMapAreaTable::Validate() {
  ForEach(&IMapWindow::Validate);
}

void TMapAreaTable::Update() {
  ForEach(&IMapWindow::UpdateNow);
}

void TMapAreaTable::UpdateCursor() {
  ForEach(&IMapWindow::UpdateCursor);
  // A move carried out or put back leaves no picture of the stack behind.
  if (FStackWindow != nullptr && MovingStackEmpty()) FStackWindow->ShowStackPicture(std::nullopt);
}

void TMapAreaTable::CenterOnHex(int Column, int Row) {
  if ((Column == 0 && Row == 0) || !OnTheMap(Column, Row)) return;
  if (FSelectedMapArea != nullptr) {
    FSelectedMapArea->Viewport().CenterOnHex(Column, Row);
    FSelectedMapArea->Invalidate();
    TGlobalMapWindow* globe = GlobalMapOf(FSession);
    // The global map follows only if it is linked to the window that was just centred.
    if (globe != nullptr && globe->AutoCenter() && globe->LinkedMapArea() == FSelectedMapArea) {
      globe->CenterMapArea();
    }
  }
}

void TMapAreaTable::SetCombatHex(TSmallPoint Value) {
  if (FSession.control.FreeingGame || Value == FCombatHex) return;
  // A sea hex is refused and the earlier combat hex stays. (-1, -1) is not on the map, so it
  // passes this test and clears the mark.
  if (OnTheMap(Value.x, Value.y) && FSession.map && MapLocationFull(Value).AtSea) return;
  const TSmallPoint old = FCombatHex;
  // Stored before either redraw, so that whatever reads CombatHex() meanwhile gets the new value.
  FCombatHex = Value;
  if (old != TSmallPoint{-1, -1}) RedrawHex(old.x, old.y);
  if (Value != TSmallPoint{-1, -1}) RedrawHex(Value.x, Value.y);
}

}  // namespace veltrana
