#pragma once
// Stand-ins of the saved-game rules not built yet. All but the Save
// command pass by.

#include <string>

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// The automatic save on entering a phase (the saved-game rules decide
// whether it saves).
void AutoSaveGame(Session& session, bool Override, bool PhaseChange);
// The main window's Save command is enabled.
void EnableSaveCommand(Session& session);
// Reads the saved game into a new game object. Until saved games are read,
// no file restores: false, with the reason shown.
bool RestoreGame(Session& session, const std::string& fileName);
// The main window's Save command. It is never enabled until games are
// saved, so reaching it refuses.
[[noreturn]] void ASaveExecute(Session& session);

}  // namespace veltrana
