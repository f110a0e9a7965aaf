#pragma once
// Finding a place on the map from the main window: the sea area the player
// picks is centred in the selected map window. A view command: it builds no
// record and changes no game state.

namespace veltrana {

class Session;

// Asks for a sea area (no section choice) and centres the selected map
// window on the hex between its boxes, or on its centre hex when it has no
// such hex. Nothing without a game, while the game is busy, or on Cancel.
void FindSeaArea(Session& session);

}  // namespace veltrana
