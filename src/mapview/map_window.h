#pragma once
// A map window as the map-area table, the screen layouts and the keys see
// it: the window (caption, place, visibility) and its map area (viewport,
// display switches, zoom, drawing). The Qt layer implements it once per
// kind of window; tests implement it with a few fields.

#include <cstdint>
#include <optional>
#include <string>

#include "mapview/map_display.h"
#include "mapview/map_viewport.h"
#include "platform/view_settings.h"
#include "ui/form_placement.h"

namespace veltrana {

class TMainForm;
class TGlobalMapView;
class TGlobalMapWindow;
class TListWindowModel;
class TListWindowView;

class IMapWindow {
 public:
  virtual ~IMapWindow() = default;

  // The serial number the table knows the map area by (-1 until registered).
  int Tag = -1;
  // The map area's unit resolution and its moves switch.
  TUnitResolution UResolution = TUnitResolution::urHigh;
  bool ShowMoves = false;
  // The map area's cursor: 0 the arrow, -21 the hand, 101 to 145 the move
  // cursors (movement/move_cursors.h). UpdateCursor shows it.
  int Cursor = 0;

  // --- The window.
  // A detailed map window; a map of a dialog is not, and takes no part in
  // the table's redraws and centring.
  virtual bool IsDetailedMapWindow() const { return true; }
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& Value) = 0;
  virtual TFormRect Bounds() const = 0;
  virtual void SetBounds(const TFormRect& Value) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool Value) = 0;
  virtual bool Minimized() const = 0;
  // Visible on screen: shown, and its owner too.
  virtual bool Showing() const = 0;
  virtual void Focus() = 0;
  // The map area at (Margin, Margin), as large as the client area less the
  // margin on each side.
  virtual void PlaceMapArea(int Margin) = 0;

  // --- The map area.
  virtual TMapViewport& Viewport() = 0;
  virtual TMapDisplay& Display() = 0;
  // The window's zoom level 0..7 and its zoom factor.
  virtual int ZoomLevel() const = 0;
  virtual void SetZoomLevel(int Value) = 0;
  // The hex's rectangle is to be painted again.
  virtual void InvalidateHex(int Column, int Row) = 0;
  // The hex's stack and markers are painted now.
  virtual void PaintStackNow(int Column, int Row) = 0;
  // Every stack in view is painted now.
  virtual void PaintUnitsNow() = 0;
  virtual void Invalidate() = 0;
  virtual void Validate() = 0;
  virtual void UpdateNow() = 0;
  virtual void UpdateCursor() = 0;
  // The main window's view commands follow this map.
  virtual void EnableButtons() {}
  // A point of the screen in the map area's client pixels, and whether the
  // window's client area holds it.
  virtual TPoint ScreenToClient(TPoint Screen) const = 0;
  virtual bool ClientContains(TPoint Screen) const = 0;
  // The moving stack's picture centred on a point of the map area (client
  // pixels), or taken off; the map under it is shown again exactly.
  virtual void ShowStackPicture(std::optional<TPoint> At) = 0;
};

// The main window's commands the map's keys run.
enum class TMainCommand : std::uint8_t { APrevious, ANext, AZoomIn, AZoomOut, LockStack };

// What the windows of this computer are made and placed by: the program's
// main window and its detailed map windows. The Qt layer gives one; without
// one (the rules' tests) no window exists and no layout is made.
class TMapWindowHost {
 public:
  virtual ~TMapWindowHost() = default;
  virtual TFormRect MainWindowBounds() const = 0;
  // Moves the main window (its size stays) and shows it when hidden.
  virtual void PlaceMainWindow(int Left, int Top) = 0;
  // A new detailed map window, hidden, which the host owns until it is freed.
  virtual IMapWindow* CreateDetailedMapWindow() = 0;
  virtual void FreeDetailedMapWindow(IMapWindow* Window) = 0;
  // Where the mouse is, in screen pixels.
  virtual TPoint CursorPos() const = 0;
  // The "New Map Window" command is offered or not.
  virtual void EnableNewMapWindow(bool /*Enabled*/) {}
  virtual void RunMainCommand(TMainCommand Command) = 0;
  // The program's main window, whose status panels and hint bar the map's
  // mouse fills; none without one.
  virtual TMainForm* MainForm() { return nullptr; }
  // The global map window's view of the model, owned by the host until
  // freed; none without one.
  virtual TGlobalMapView* CreateGlobalMapView(TGlobalMapWindow& /*Model*/) { return nullptr; }
  virtual void FreeGlobalMapView(TGlobalMapView* /*View*/) {}
  // A list window's view (the screen-layout or map-view list), owned by
  // the host until freed; none without one.
  virtual TListWindowView* CreateListWindowView(TListWindowModel& /*Model*/) { return nullptr; }
  virtual void FreeListWindowView(TListWindowView* /*View*/) {}
};

}  // namespace veltrana
