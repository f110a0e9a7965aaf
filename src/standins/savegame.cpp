#include "standins/savegame.h"

#include "game/session.h"

namespace veltrana {

void EnableSaveCommand(Session& session) {
  PassByRuleNotBuilt(session, "EnableSaveCommand");
}
bool GameRestoreGAM(Session&, const std::string&) {
  RefuseRuleNotBuilt("the reading of saved games", "GameRestoreGAM");
}
void ASaveExecute(Session&) {
  RefuseRuleNotBuilt("the saving of games", "ASaveExecute");
}

}  // namespace veltrana
