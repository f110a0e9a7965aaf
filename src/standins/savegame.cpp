#include "standins/savegame.h"

#include "game/session.h"

namespace veltrana {

void ShowSavedOptionalRulesWindow(Session& session) {
  PassByRuleNotBuilt(session, "ShowSavedOptionalRulesWindow");
}

void RefuseSavedSearchAndSeizure(const std::string& Where) {
  RefuseRuleNotBuilt("the search and seizure of a saved game", Where);
}

}  // namespace veltrana
