/*
 * Leaves only a trace and a StandIns entry, then returns.
 */
#include "standins/game.h"

namespace veltrana {

void CheckFTCCompliance(Session& session) {
  PassByRuleNotBuilt(session, "TKROVGame.CheckFTCCompliance");
}

}  // namespace veltrana
