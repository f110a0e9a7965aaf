#pragma once
// The mouse over a map window: the hex under it reaches the main window's
// status bar. What a move shows beyond that (the cursor over the hex, the
// moving stack's feedback and the status line of the move) belongs here
// too, with the map's mouse handling.

#include "tables/small_point.h"
#include "ui/key_state.h"

namespace veltrana {

class Session;

// The mouse moved over Hex of the selected map window, holding Shift.
// Nothing without a map-area table, a selected map area, a game or a local
// major power, while the game is being left, or off the map. Illegal (the
// mouse on no hex's drawing) empties the hint bar and stops. Otherwise the
// hex is the hex under the cursor and the status panels show it.
void MapMouseMove(Session& S, TSmallPoint Hex, bool Illegal, TShiftState Shift);

}  // namespace veltrana
