#include "savegame/restore_game.h"

#include "game/session.h"

namespace veltrana {

bool RestoreGame(Session& session, const std::string& fileName) {
  // Saved games come with their own work; until then no file restores.
  session.Messages().Show(platform::MessageKind::Error, "savegame.restore_failed",
                          "Unable to restore the saved game " + fileName + ".");
  return false;
}

}  // namespace veltrana
