#pragma once
// Stand-ins of the saved-game rules not built yet. (Saving is
// savegame/saved_game.h; restoring is savegame/game_restore.h.)
//
// A saved game's section whose state the game does not keep yet is read in
// its grammar; anything there but the form the writer writes for it (the
// object absent, or the values of a new game) is refused by the rule that
// will keep it. Where names the file, line and section.

#include <string>

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// The optional-rules window, marking the rules of the saved game whose
// header was read last instead of the current game's.
void ShowSavedOptionalRulesWindow(Session& session);

}  // namespace veltrana
