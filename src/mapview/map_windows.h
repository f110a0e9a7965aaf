#pragma once
// This computer's map windows and screen layouts: the detailed map windows
// in opening order (at most 30), the map-area table, the current screen
// layout and the names the layout list shows. View state only: kept in the
// session's view, never saved, never hashed, never sent.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mapview/global_map_window.h"
#include "mapview/globe_pictures.h"
#include "mapview/layout_lists.h"
#include "mapview/map_area_table.h"
#include "mapview/map_mouse.h"
#include "mapview/map_views.h"
#include "mapview/map_window.h"
#include "mapview/screen_layout.h"

namespace veltrana {

class Session;

inline constexpr int kMaxDetailedMapForms = 30;

struct TMapWindows {
  // The windows' maker; none in the rules' tests, where no window exists.
  TMapWindowHost* Host = nullptr;
  // While a game exists.
  std::unique_ptr<TMapAreaTable> MapAreaTable;
  std::vector<IMapWindow*> DetailedMapForms;
  // The world's pictures and the global map window, made hidden with the
  // map (CreateGlobalMap) and freed with the game.
  std::unique_ptr<TGlobePictures> Globe;
  std::unique_ptr<TGlobalMapWindow> GlobalMap;
  // The serial number of the next map area registered; it only grows.
  int NextMapAreaTag = 0;
  std::optional<TScreenLayout> CurrentScreenLayout;
  // The map views of each major power, for the program's life.
  TMapViews MapViews;
  std::optional<std::vector<std::string>> ScreenLayoutNames;
  // The screen-layout and map-view list windows, made on first use.
  std::unique_ptr<LayoutListModel> ScreenLayoutL;
  std::unique_ptr<MapViewListModel> MapViewL;
  // The hex of the local major power's capital, when the local major power
  // was first set and its windows are still to be arranged (after the
  // control step that set it).
  std::optional<TSmallPoint> DefaultArrangementPending;
  // The hex under the mouse, (-1, -1) for none.
  TSmallPoint HexUnderCursor{-1, -1};
  // The map's mouse: what it remembers between presses.
  TMapMouseState Mouse;
  bool Truncating = false;
  // The key handlers of the selected map window, each not re-entered.
  bool InKeyDown = false;
  bool InKeyPress = false;
  bool InKeyUp = false;
};

// The session's map windows (made when first asked for).
TMapWindows& MapWindowsOf(Session& S);
// The map-area table, or null while none exists.
TMapAreaTable* MapAreaTableOf(Session& S);

// The table exists from a new game's world map (or a restore) until the
// game is closed; freeing it frees the detailed map windows first.
void CreateMapAreaTable(Session& S);
void FreeMapAreaTable(Session& S);

// Sets the host (null: none) and runs the pending arrangement after each
// control step.
void AttachMapWindowHost(Session& S, TMapWindowHost* Host);

// The map windows' auto-scroll margin: 0 with the slowest auto-scroll, else 10.
int AutoscrollCurrSize(const Session& S);

// "#%d Map Window" with the first number no open detailed map window uses.
std::string NewMapWindowTitle(const std::vector<IMapWindow*>& Windows);

// Opens a new detailed map window (hidden): titled, listed, registered,
// centred on the local major power's capital (or hex 35, 56) and made the
// selected map area. None when 30 are open or there is no host.
IMapWindow* ANewMapWindowExecute(Session& S);

// Closes and frees the windows from position N on.
void TruncateDetailedMaps(Session& S, int N);

}  // namespace veltrana
