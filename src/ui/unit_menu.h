#pragma once
// The unit menu: a right press on a unit in a map window, a stack viewer or
// the selectable-units list opens it. Each time it opens, the model decides
// from the unit and the phase which rows show, which are enabled and
// checked, and writes the captions that carry values; the platform shows
// it (Shell::ShowPopupMenu) and the chosen row's command runs here.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

// Where the menu was opened from.
enum class TUnitMenuOpener : std::uint8_t { Map, StackViewer, List };

struct TUnitMenuContext {
  // The unit the menu acts on (PopupUnit) and its hex (PopupHex).
  TUnit* PopupUnit = nullptr;
  TSmallPoint PopupHex{-1, -1};
  TUnitMenuOpener Opener = TUnitMenuOpener::Map;
};

using TUnitMenuItem = platform::PopupMenuItem;

class TUnitMenuModel {
 public:
  std::vector<TUnitMenuItem> Items;
  // The row of that command at any depth (a submenu by its name too); null
  // for none.
  const TUnitMenuItem* Find(std::string_view Name) const;
  // Shown: the row and every submenu it lies in are visible.
  bool Shown(std::string_view Name) const;
};

// The rows of the menu for the unit, in their order, with their states.
TUnitMenuModel BuildUnitMenu(Session& session, const TUnitMenuContext& Context);

// Runs the command of the chosen row (its name) for the menu's unit.
void RunUnitMenuCommand(Session& session, const TUnitMenuContext& Context, std::string_view Name);

// Opens the menu for U at the screen point and runs what the player chose.
void UnitMenuPopup(Session& session, TUnit& U, int ScreenX, int ScreenY, TUnitMenuOpener Opener);
// The same for a context of the map's, whose hex may hold no unit.
void UnitMenuPopup(Session& session, const TUnitMenuContext& Context, int ScreenX, int ScreenY);

// The load mode the load command gives the unit selection for transport.
std::uint8_t LoadModeFor(const Session& session, const TUnit& U);

namespace unit_menu_ids {
inline constexpr const char* kReservedName = "unit_menu.rename.reserved";
}

}  // namespace veltrana
