#pragma once
// Stand-ins of the saved-game rules not built yet. All but the Save
// command pass by. (The automatic save is savegame/saved_game.h.)

#include <string>

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// The main window's Save command is enabled.
void EnableSaveCommand(Session& session);
// Reads the saved game into a new game object. Until saved games are read,
// no file restores: false, with the reason shown.
bool RestoreGame(Session& session, const std::string& fileName);
// The main window's Save command. It is never enabled until games are
// saved, so reaching it refuses.
[[noreturn]] void ASaveExecute(Session& session);

}  // namespace veltrana
