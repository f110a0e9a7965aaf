#pragma once
// Stand-ins of the saved-game rules not built yet. (Saving is
// savegame/saved_game.h; the header and the restore around the reading are
// savegame/saved_game_header.h and savegame/restore_game.h.)

#include <string>

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// The main window's Save command is enabled.
void EnableSaveCommand(Session& session);
// Reads the saved game into a new game. Until saved games are read it
// refuses every file.
bool GameRestoreGAM(Session& session, const std::string& FileName);
// The main window's Save command. It is never enabled until games are
// saved, so reaching it refuses.
[[noreturn]] void ASaveExecute(Session& session);

}  // namespace veltrana
