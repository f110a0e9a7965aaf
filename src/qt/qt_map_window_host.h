#pragma once
// The program's windows as the map display makes and places them: the main
// window and the detailed map windows.

#include "mapview/map_window.h"

namespace veltrana {
class Session;
}

namespace veltrana::qt {

class MainWindow;

class QtMapWindowHost : public TMapWindowHost {
 public:
  QtMapWindowHost(Session& S, MainWindow* Main);
  ~QtMapWindowHost() override;

  TFormRect MainWindowBounds() const override;
  void PlaceMainWindow(int Left, int Top) override;
  IMapWindow* CreateDetailedMapWindow() override;
  void FreeDetailedMapWindow(IMapWindow* Window) override;
  TPoint CursorPos() const override;
  void RunMainCommand(TMainCommand Command) override;
  TMainForm* MainForm() override;
  TGlobalMapView* CreateGlobalMapView(TGlobalMapWindow& Model) override;
  void FreeGlobalMapView(TGlobalMapView* View) override;
  TListWindowView* CreateListWindowView(TListWindowModel& Model) override;
  void FreeListWindowView(TListWindowView* View) override;

 private:
  Session& FSession;
  MainWindow* FMain;
};

}  // namespace veltrana::qt
