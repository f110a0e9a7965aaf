#include "mapview/map_mouse.h"

#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/map_windows.h"
#include "ui/main_form.h"
#include "ui/main_window_layout.h"
#include "world/hex_grid.h"

namespace veltrana {

namespace {

bool GameBeingLeft(const Session& S) {
  const TGameControl& c = S.control;
  return c.FreeingGame || c.LeavingForNewGame || c.LeavingForRestore;
}

}  // namespace

void MapMouseMove(Session& S, TSmallPoint Hex, bool Illegal, TShiftState Shift) {
  TMapAreaTable* table = MapAreaTableOf(S);
  const TKROVGame* game = S.Game();
  if (table == nullptr || table->SelectedMapArea() == nullptr || game == nullptr ||
      GameBeingLeft(S) || game->LocalMajorPower() == nullptr) {
    return;
  }
  if (Hex.x < 0 || Hex.x >= kMapColumns || Hex.y < 0 || Hex.y >= kMapRows) return;
  TMapWindows& windows = MapWindowsOf(S);
  TMainForm* form = windows.Host != nullptr ? windows.Host->MainForm() : nullptr;
  if (Illegal) {
    if (form != nullptr) form->SetHelpText({});
    return;
  }
  windows.HexUnderCursor = Hex;
  if (form != nullptr) ShowHexStatus(S, *form, Hex.x, Hex.y, Shift);
}

}  // namespace veltrana
