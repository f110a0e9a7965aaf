/*
 * Stands in for one set-up rule by passing its name on.
 */
#include "standins/setup.h"

#include <string>

#include "game/session.h"

namespace veltrana {

void SetDefaultStandingOrders(Session& session) {
  PassByRuleNotBuilt(session, "SetDefaultStandingOrders");
}

}  // namespace veltrana
