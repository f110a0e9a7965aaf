#pragma once
// The main window's strip: the status panels of the hex under the cursor,
// the autoscroll settings the map windows read, and the zoom slider.

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/key_state.h"

namespace veltrana {

class Session;
class TMainForm;
enum class TTerrainTypes : std::uint8_t;

// "Fact: 1", "Res: 2/Major port", "Oil: 3(1D/1L)": the synthetic oil
// plants, resources, factories and port of the hex, joined by "/"; empty
// off the map.
std::string StatusFactRes(const Session& session, std::int32_t Column, std::int32_t Row);

std::string_view TerrainName(TTerrainTypes Terrain);

// The autoscroll timer's interval for a speed. The speed is held to 0..9
// first: the start-up value 255 would wrap the interval in 16 bits.
std::uint16_t AutoscrollIntervalFor(std::uint8_t Speed);
// The width of the autoscroll border of the map windows: none at speed 1.
int AutoscrollBorderFor(std::uint8_t Speed);

// The status bar for the hex under the mouse: the main window's status
// panels, the theatre-of-operations panel and the area-of-operations and
// land-region panels with their colours. The map windows call it on every
// move of the mouse over a hex. Shift (the mouse and keys of the move) is
// for the hover windows and the unit data panel that follow the panels.
void ShowHexStatus(const Session& session, TMainForm& Form, std::int32_t Column, std::int32_t Row,
                   TShiftState Shift = {});

// SetZoomLevel: the zoom of the selected detailed map window; nothing until
// the view switches are set from the game, nor for the level shown. True
// when the zoom changed.
bool SetZoomLevel(Session& session, TMainForm& Form, int Level);

// The display switches of the View menu and the tool bar (AShowRail,
// AShowText, AShowWeather, AShowWeatherZones, AShowControl, AShowUnits,
// AShowMoves) and the unit resolution (UnitResolution, medium after high,
// else high): each flips its setting, shows it on its button and passes it
// to the selected map window.
// False for any other action; nothing until the view switches are set from
// the game.
bool ToggleDisplaySwitch(Session& session, TMainForm& Form, std::string_view Action);

}  // namespace veltrana
