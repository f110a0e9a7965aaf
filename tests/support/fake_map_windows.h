/*
 * Stands in for the map windows by storing plain state and counting calls, so that a test can
 * drive code through IMapWindow and TMapWindowHost and then read the public fields. The host
 * creates the windows and owns them, handing out raw pointers. Each window holds its own
 * TMapViewport, whose zoom factor and client size follow SetZoomLevel and PlaceMapArea.
 */
#pragma once
// Map windows without a screen: a detailed map window that keeps its place,
// caption and the calls it received, and a host that makes them, for the
// tests of the map-area table, the screen layouts and the map's keys.

#include <memory>
#include <string>
#include <vector>

#include "mapview/map_window.h"

namespace veltrana::testing {

class FakeMapWindow : public IMapWindow {
 public:
  // Agrees with the field defaults below: zoom is 4, and bounds of 800 by 600 with margin 0 leave
  // a client area of that same size. Change one and the other must follow.
  FakeMapWindow() {
    FViewport.SetZoomFactor(kZoomFactors[4]);
    FViewport.SetClientSize(800, 600);
  }
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& Value) override { caption = Value; }
  TFormRect Bounds() const override { return bounds; }
  // Leaves the viewport's client size alone; it follows the new bounds at the next PlaceMapArea.
  void SetBounds(const TFormRect& Value) override { bounds = Value; }
  bool Visible() const override { return visible; }
  void SetVisible(bool Value) override { visible = Value; }
  bool Minimized() const override { return minimized; }
  bool Showing() const override { return visible && !minimized; }
  void Focus() override { ++focused; }
  void PlaceMapArea(int Margin) override {
    margin = Margin;
    // The margin comes off both sides: bounds of 800 by 600 with a margin of 10 give 780 by 580.
    FViewport.SetClientSize(bounds.Width - 2 * Margin, bounds.Height - 2 * Margin);
  }
  TMapViewport& Viewport() override { return FViewport; }
  TMapDisplay& Display() override { return display; }
  int ZoomLevel() const override { return zoom; }
  void SetZoomLevel(int Value) override {
    zoom = Value;
    // Value must be an index into kZoomFactors, since it is used directly as the subscript.
    FViewport.SetZoomFactor(kZoomFactors[Value]);
  }
  void InvalidateHex(int Column, int Row) override { invalidated.push_back({Column, Row}); }
  void PaintStackNow(int Column, int Row) override { stacksPainted.push_back({Column, Row}); }
  void PaintUnitsNow() override { ++unitsPainted; }
  void Invalidate() override { ++invalidatedWhole; }
  void Validate() override {}
  void UpdateNow() override {}
  void UpdateCursor() override { ++cursorsUpdated; }
  void EnableButtons() override { ++buttonsEnabled; }
  TPoint ScreenToClient(TPoint Screen) const override {
    return {Screen.x - bounds.Left - margin, Screen.y - bounds.Top - margin};
  }
  bool ClientContains(TPoint Screen) const override {
    // The right and bottom edges are outside: with Left 0 and Width 800, x 799 is in and 800 is
    // not.
    return visible && Screen.x >= bounds.Left && Screen.x < bounds.Left + bounds.Width &&
           Screen.y >= bounds.Top && Screen.y < bounds.Top + bounds.Height;
  }
  void ShowStackPicture(std::optional<TPoint> At) override { picture = At; }

  std::string caption;
  TFormRect bounds{0, 0, 800, 600};
  bool visible = false;
  bool minimized = false;
  bool detailed = true;
  bool IsDetailedMapWindow() const override { return detailed; }
  int focused = 0;
  int margin = 0;
  int zoom = 4;
  TMapDisplay display;
  std::vector<TPoint> invalidated;
  std::vector<TPoint> stacksPainted;
  int unitsPainted = 0;
  int invalidatedWhole = 0;
  int cursorsUpdated = 0;
  int buttonsEnabled = 0;
  std::optional<TPoint> picture;

 private:
  TMapViewport FViewport;
};

class FakeMapWindowHost : public TMapWindowHost {
 public:
  TFormRect MainWindowBounds() const override { return main; }
  void PlaceMainWindow(int Left, int Top) override {
    main.Left = Left;
    main.Top = Top;
    mainShown = true;
  }
  IMapWindow* CreateDetailedMapWindow() override {
    // Held by pointer, so windows returned earlier stay where they are when the vector grows.
    windows.push_back(std::make_unique<FakeMapWindow>());
    return windows.back().get();
  }
  void FreeDetailedMapWindow(IMapWindow* Window) override {
    ++freed;
    // Destroys the window, so pointers to it are dead afterwards and later windows move down one
    // index. The call is counted even when no window matches.
    std::erase_if(windows, [&](const auto& w) { return w.get() == Window; });
  }
  TPoint CursorPos() const override { return cursor; }
  void RunMainCommand(TMainCommand Command) override { commands.push_back(Command); }
  TMainForm* MainForm() override { return mainForm; }

  FakeMapWindow* Window(std::size_t i) { return windows[i].get(); }

  TFormRect main{165, 0, 896, 130};
  bool mainShown = false;
  TPoint cursor{-1, -1};
  int freed = 0;
  std::vector<TMainCommand> commands;
  TMainForm* mainForm = nullptr;
  std::vector<std::unique_ptr<FakeMapWindow>> windows;
};

}  // namespace veltrana::testing
