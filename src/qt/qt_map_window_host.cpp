/*
 * Gives the map display its windows: it makes and frees the concrete forms behind the abstract
 * pointers, places the main window and carries out the commands sent to it. The host attaches
 * itself to the session when built and frees the map windows before it detaches. The main window
 * may be null, and the methods that use it then return an empty value or do nothing. The host owns
 * neither the session nor the main window, and both must outlive it.
 */
#include "qt/qt_map_window_host.h"

#include <QCursor>

#include "game/session.h"
#include "mapview/forms/detailed_map_form.h"
#include "mapview/forms/global_map_form.h"
#include "mapview/forms/list_window_form.h"
#include "mapview/layout_lists.h"
#include "mapview/map_windows.h"
#include "qt/main_window.h"
#include "panels/game_stack_viewer.h"
#include "ui/unit_cycling.h"
#include "panels/units_in_hex.h"

namespace veltrana::qt {

QtMapWindowHost::QtMapWindowHost(Session& S, MainWindow* Main) : FSession(S), FMain(Main) {
  AttachMapWindowHost(S, this);
}

QtMapWindowHost::~QtMapWindowHost() {
  TruncateDetailedMaps(FSession, 0);
  FreeGlobalMap(FSession);
  // The list windows' views are this host's: they go with it.
  FreeLayoutLists(FSession);
  // Detached last, so the host is still attached to the session while the windows are freed.
  AttachMapWindowHost(FSession, nullptr);
}

// The whole window, its frame included, even just shown, before the window
// manager has framed it: a layout puts the map windows under its title bar
// and status rows, not over them.
TFormRect QtMapWindowHost::MainWindowBounds() const {
  if (FMain == nullptr) return {};
  // An inner area at 100, 130 of 800 by 600 with margins of 8 left, 30 top, 8 right and 8 bottom
  // gives 92, 100 and 816 by 638.
  const QRect g = FMain->geometry().marginsAdded(FMain->FrameMargins());
  return {g.left(), g.top(), g.width(), g.height()};
}

void QtMapWindowHost::PlaceMainWindow(int Left, int Top) {
  if (FMain == nullptr) return;
  TMainForm& model = FMain->Model();
  // The model and the session's saved place take the new corner before the window moves, so that
  // handlers run by move() or show() find it there. The size stays the model's own.
  model.LayoutMainWindowRect = TFormRect{Left, Top, model.Bounds.Width, model.Bounds.Height};
  model.Bounds.Left = Left;
  model.Bounds.Top = Top;
  FSession.view.mainWindowPlace.Left = Left;
  FSession.view.mainWindowPlace.Top = Top;
  FMain->move(Left, Top);
  if (!FMain->isVisible()) FMain->show();
}

IMapWindow* QtMapWindowHost::CreateDetailedMapWindow() {
  return new TDetailedMapForm(FSession);
}

void QtMapWindowHost::FreeDetailedMapWindow(IMapWindow* Window) {
  // The cast is unchecked, so Window must come from CreateDetailedMapWindow. The other Free
  // methods are tied to their Create methods in the same way.
  delete static_cast<TDetailedMapForm*>(Window);
}

TGlobalMapView* QtMapWindowHost::CreateGlobalMapView(TGlobalMapWindow& Model) {
  return new TGlobalMapForm(Model);
}

void QtMapWindowHost::FreeGlobalMapView(TGlobalMapView* View) {
  delete static_cast<TGlobalMapForm*>(View);
}

TListWindowView* QtMapWindowHost::CreateListWindowView(TListWindowModel& Model) {
  return new TListWindowForm(Model);
}

void QtMapWindowHost::FreeListWindowView(TListWindowView* View) {
  delete static_cast<TListWindowForm*>(View);
}

TPoint QtMapWindowHost::CursorPos() const {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

TMainForm* QtMapWindowHost::MainForm() {
  return FMain != nullptr ? &FMain->Model() : nullptr;
}

void QtMapWindowHost::RunMainCommand(TMainCommand Command) {
  TMapAreaTable* table = MapAreaTableOf(FSession);
  // Null without a table or a selected map, and the zoom commands then do nothing.
  IMapWindow* selected = table != nullptr ? table->SelectedMapArea() : nullptr;
  switch (Command) {
    case TMainCommand::AZoomIn:
    case TMainCommand::AZoomOut:
      if (selected != nullptr) {
        // One step at a time within 0 to 7: zooming in from 7 gives 8, which is dropped, and both
        // the map and the saved setting keep 7.
        const int level = selected->ZoomLevel() + (Command == TMainCommand::AZoomIn ? 1 : -1);
        if (level >= 0 && level <= 7) {
          selected->SetZoomLevel(level);
          FSession.view.viewSettings.ZoomLevel = level;
        }
      }
      break;
    case TMainCommand::ANext:
      APreviousNextExecute(FSession, TCycleDirection::cdNext);
      break;
    case TMainCommand::APrevious:
      APreviousNextExecute(FSession, TCycleDirection::cdPrevious);
      break;
    case TMainCommand::LockStack:
      // The Units-in-Hex window, when it is up, locks on the selected hex.
      if (TUnitPanels* panels = FindUnitPanels(FSession); panels && panels->UnitsInHexForm) {
        const TSmallPoint hex = CurrSelectedHex(FSession);
        // With no hex selected the panel is left as it is.
        if (hex != kNoHex) panels->UnitsInHexForm->SetLockedStack(hex.x, hex.y);
      }
      break;
  }
}

}  // namespace veltrana::qt
