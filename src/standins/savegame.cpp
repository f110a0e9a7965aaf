/*
 * Stands in for one window by passing its name on.
 */
#include "standins/savegame.h"

#include "game/session.h"

namespace veltrana {

void ShowSavedOptionalRulesWindow(Session& session) {
  PassByRuleNotBuilt(session, "ShowSavedOptionalRulesWindow");
}

}  // namespace veltrana
