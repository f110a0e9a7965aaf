#include "standins/setup.h"

#include <string>

#include "game/session.h"

namespace veltrana {

void PendingReserveUnits(std::string_view Asker) {
  RefuseRuleNotBuilt("the pools dialog (Reserve Units)", Asker);
}

void CreateGameFilterData(Session& session) {
  PassByRuleNotBuilt(session, "CreateGameFilterData");
}
void SetDefaultStandingOrders(Session& session) {
  PassByRuleNotBuilt(session, "SetDefaultStandingOrders");
}

}  // namespace veltrana
