#include "standins/savegame.h"

#include "game/session.h"

namespace veltrana {

void EnableSaveCommand(Session& session) {
  PassByRuleNotBuilt(session, "EnableSaveCommand");
}
bool RestoreGame(Session& session, const std::string& fileName) {
  PassByRuleNotBuilt(session, "RestoreGame", {fileName});
  session.Messages().Show(platform::MessageKind::Error, "savegame.restore_failed",
                          "Unable to restore the saved game " + fileName + ".");
  return false;
}
void ASaveExecute(Session&) {
  RefuseRuleNotBuilt("the saving of games", "ASaveExecute");
}

}  // namespace veltrana
