/*
 * Opens, lists and frees this session's detailed map windows and creates the state they share on
 * first use. A window is made by the host, registered in the map-area table, listed in
 * DetailedMapForms and then selected; TruncateDetailedMaps undoes this from the newest back. The
 * host owns the window objects, while the list and the table only refer to them, so each must
 * forget a window before the host frees it.
 */
#include "mapview/map_windows.h"

#include <algorithm>

#include "countries/major_country.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/screen_layouts.h"
#include "world/hex_grid.h"

namespace veltrana {

TMapWindows& MapWindowsOf(Session& S) {
  if (!S.view.mapWindows) S.view.mapWindows = std::make_shared<TMapWindows>();
  return *S.view.mapWindows;
}

TMapAreaTable* MapAreaTableOf(Session& S) {
  return S.view.mapWindows ? S.view.mapWindows->MapAreaTable.get() : nullptr;
}

// May be called again at any time: what already exists is kept. A later call can still add the
// global map once a host and a map are there.
void CreateMapAreaTable(Session& S) {
  TMapWindows& windows = MapWindowsOf(S);
  if (!windows.MapAreaTable) windows.MapAreaTable = std::make_unique<TMapAreaTable>(S);
  // The global map window comes with the map, hidden, wherever windows are
  // made.
  if (windows.Host != nullptr && S.map && !windows.GlobalMap) CreateGlobalMap(S);
}

void FreeMapAreaTable(Session& S) {
  // The windows go first, while the table still exists to have them deleted from it.
  TruncateDetailedMaps(S, 0);
  FreeGlobalMap(S);
  if (S.view.mapWindows) S.view.mapWindows->MapAreaTable.reset();
}

int AutoscrollCurrSize(const Session& S) {
  return S.view.options.AutoscrollSpeed == 1 ? 0 : 10;
}

std::string NewMapWindowTitle(const std::vector<IMapWindow*>& Windows) {
  // The lowest free number is taken, so closed windows' numbers come back: with "#1 Map Window"
  // and "#3 Map Window" open, the next is number 2.
  for (int n = 1;; ++n) {
    const std::string title = "#" + std::to_string(n) + " Map Window";
    const bool used = std::any_of(Windows.begin(), Windows.end(), [&](const IMapWindow* W) {
      return W != nullptr && W->Caption() == title;
    });
    if (!used) return title;
  }
}

IMapWindow* ANewMapWindowExecute(Session& S) {
  TMapWindows& windows = MapWindowsOf(S);
  if (windows.Host == nullptr ||
      static_cast<int>(windows.DetailedMapForms.size()) >= kMaxDetailedMapForms) {
    return nullptr;
  }
  CreateMapAreaTable(S);
  // The title is chosen before the new window is listed, so it is compared with the other windows
  // only.
  const std::string title = NewMapWindowTitle(windows.DetailedMapForms);
  IMapWindow* W = windows.Host->CreateDetailedMapWindow();
  // The window's creation: zoom level 4 and its map area registered.
  W->SetZoomLevel(4);
  S.view.viewSettings.ZoomLevel = 4;
  windows.MapAreaTable->Add(W);
  windows.DetailedMapForms.push_back(W);
  windows.Host->EnableNewMapWindow(static_cast<int>(windows.DetailedMapForms.size()) <
                                   kMaxDetailedMapForms);
  TSmallPoint centre{35, 56};
  if (const TKROVGame* game = S.Game(); game != nullptr && game->LocalMajorPower() != nullptr) {
    centre = game->LocalMajorPower()->Capital();
  }
  W->Viewport().CenterOnHex(centre.x, centre.y);
  W->SetCaption(title);
  windows.MapAreaTable->SetSelectedMapArea(W);
  return W;
}

void TruncateDetailedMaps(Session& S, int N) {
  if (!S.view.mapWindows) return;
  TMapWindows& windows = *S.view.mapWindows;
  if (static_cast<int>(windows.DetailedMapForms.size()) <= N) return;
  // Truncating is set for as long as this scope lasts, for code reached from the deletions below.
  const TFlagScope truncating(windows.Truncating, true);
  while (static_cast<int>(windows.DetailedMapForms.size()) > N) {
    IMapWindow* W = windows.DetailedMapForms.back();
    // Unlisted before it is freed, so that no code run by the next two calls finds a dying window
    // in the list.
    windows.DetailedMapForms.pop_back();
    if (windows.MapAreaTable) windows.MapAreaTable->Delete(W);
    if (windows.Host != nullptr) windows.Host->FreeDetailedMapWindow(W);
  }
  if (windows.Host != nullptr) {
    windows.Host->EnableNewMapWindow(static_cast<int>(windows.DetailedMapForms.size()) <
                                     kMaxDetailedMapForms);
  }
}

void AttachMapWindowHost(Session& S, TMapWindowHost* Host) {
  TMapWindows& windows = MapWindowsOf(S);
  windows.Host = Host;
  if (Host == nullptr) {
    // Both hooks are taken off with the host, since they arrange windows only a host can make.
    S.view.afterControlStep = nullptr;
    S.view.gameFreed = nullptr;
    return;
  }
  S.view.afterControlStep = [](Session& s) { RunPendingArrangement(s); };
  S.view.gameFreed = [](Session& s) { EndGameScreenLayout(s); };
}

}  // namespace veltrana
