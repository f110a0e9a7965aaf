#pragma once
// The global map window ("Global Map") as the rules of the view see it: its
// globe (TGlobeDisplay), size and zoom, the picture and convoy viewpoint
// chosen, the convoy button, the frame of the linked map window, and what
// a click or a move of the mouse on the globe does. There is one at a time,
// made hidden with the map; the Qt window (forms/global_map_form.*) is a
// thin view of it. View state only: never saved, hashed or sent.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mapview/globe_display.h"
#include "tables/small_point.h"

namespace veltrana {

class IMapWindow;
class TMapWindowHost;
class Session;

// The window the Qt layer gives (none in the rules' tests).
class TGlobalMapView {
 public:
  virtual ~TGlobalMapView() = default;
  virtual void SetVisible(bool Value) = 0;
  // The window takes the model's size; the convoy button its pictures.
  virtual void Resized() = 0;
  virtual void ConvoyButtonChanged() = 0;
  // The window goes to the model's place and size (a screen layout's).
  virtual void Placed() = 0;
  // The frame of the linked map window is erased (false) or drawn.
  virtual void DrawFrame(bool DoDraw) = 0;
};

// The convoy button's picture: the convoy picture and a power's flag, the
// solo convoy picture, or a caption alone.
struct TConvoyButton {
  bool ConvoyPicture = false;
  bool SoloPicture = true;
  // The power whose flag follows the convoy picture, -1 for none.
  int Flag = -1;
  std::string Caption;
  friend bool operator==(const TConvoyButton&, const TConvoyButton&) = default;
};

// One item of the convoy menu: its caption and whether it shows.
struct TConvoyMenuItem {
  std::string Caption;
  bool Visible = true;
  friend bool operator==(const TConvoyMenuItem&, const TConvoyMenuItem&) = default;
};

struct TGlobalMap;

struct TFrameRect {
  TRect R;
  friend bool operator==(const TFrameRect&, const TFrameRect&) = default;
};

class TGlobalMapWindow {
 public:
  explicit TGlobalMapWindow(Session& S);
  ~TGlobalMapWindow();
  TGlobalMapWindow(const TGlobalMapWindow&) = delete;
  TGlobalMapWindow& operator=(const TGlobalMapWindow&) = delete;

  static constexpr int kToolbarHeight = 32;

  Session& FSession;
  std::unique_ptr<TGlobeDisplay> GlobeDisplay;
  TGlobalMapView* View = nullptr;
  // Who made the view and frees it with the window.
  TMapWindowHost* Host = nullptr;
  bool Visible = false;
  bool Clicking = false;
  // The window's place and size (whole window), as in a screen layout.
  int Left = 100;
  int Top = 420;
  int Width = 900;
  int Height = 600;
  TConvoyButton ConvoyButton;
  // The convoy menu by tag (0..11): the items of the powers not in the game
  // are hidden; France's item takes France's present name.
  std::array<TConvoyMenuItem, 12> ConvoyMenu;
  // The globe's cursor (movement/move_cursors.h).
  int Cursor = 0;

  IMapWindow* LinkedMapArea() const { return FMapArea; }
  void SetLinkedMapArea(IMapWindow* Value);
  bool AutoCenter() const { return FAutoCenter; }
  void SetAutoCenter(bool Value);

  // The auto-scroll margin of the main window.
  int Margin() const;
  bool DoubleSize() const;
  // FormShow: the globe on the local power's capital, the pictures anew.
  void Shown();
  // Size: the window cut to the world and the visible hexes counted.
  void Resize(int NewWidth, int NewHeight);
  // GlobalZoomBut; answers false when refused (the planning dialog is open).
  bool ZoomClick();
  void RedrawDoubleSize();
  // BShowClick: the picture 0..4.
  void ShowPicture(int MapID);
  // A convoy menu item by its tag (11 is "&None").
  void ConvoyMenuClick(int Tag);
  void UpdateConvoyButton();
  void UpdateConvoyMenu();
  // A screen layout's record: the place and size, fitted to the screen, and
  // the zoom (RedrawDoubleSize when it changes).
  void TakeLayoutPlace(const TGlobalMap& Record);
  // The auto-scroll timer's tick with the cursor at (X, Y) of the window's
  // client area (ClientWidth x ClientHeight) and the globe at GlobeRect in
  // it: below the toolbar and outside the globe, a line scroll of the globe
  // toward each edge the cursor is within 40 pixels of. Answers whether the
  // globe moved.
  bool AutoScrollTick(int X, int Y, int ClientWidth, int ClientHeight, const TRect& GlobeRect);
  // The mouse left the window: the main window's status panels of the hex
  // are emptied.
  void MouseLeft();
  // The rectangles of the linked map window's frame on the globe, in the
  // globe's client pixels: one, and one more at each edge it crosses.
  std::vector<TRect> FrameRects() const;
  // CenterMapArea: the globe on the linked map window's centre hex.
  void CenterMapArea();
  // The globe clicked (client pixels, shift state as map_mouse.h gives it).
  void GlobeMouseDown(int X, int Y, std::uint16_t Shift);
  void GlobeMouseMove(int X, int Y, std::uint16_t Shift);

 private:
  void MoveLinkedMapTo(TSmallPoint Hex);
  IMapWindow* FMapArea = nullptr;
  bool FAutoCenter = false;
};

// The one window (null when none).
TGlobalMapWindow* GlobalMapOf(Session& S);
// Made hidden, with the pictures, unless it exists.
TGlobalMapWindow& CreateGlobalMap(Session& S);
void FreeGlobalMap(Session& S);
// Shows or hides the window, making it on first use.
void ToggleGlobalMap(Session& S);

// A stack move can be directed on the globe.
bool GlobeMoveActive(Session& S);

// The legend of the picture shown: its items and their colour boxes.
struct TGlobeLegendItem {
  std::string Text;
  std::vector<TColor> Colours;
  friend bool operator==(const TGlobeLegendItem&, const TGlobeLegendItem&) = default;
};
std::vector<TGlobeLegendItem> GlobeLegendItems(Session& S);
// The legend by kind: 0 terrain, 1 weather, 2 control, 3 units, 4
// production, 5 land (the kind the planning dialog's globe shows).
std::vector<TGlobeLegendItem> GlobeLegendItemsOf(Session& S, int Kind);

}  // namespace veltrana
