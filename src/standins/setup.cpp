#include "standins/setup.h"

#include <string>

#include "game/session.h"

namespace veltrana {

void PendingRestoreSetup(std::string_view Asker) {
  RefuseRuleNotBuilt("the restoring of set-ups (Restore Setup)", Asker);
}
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
