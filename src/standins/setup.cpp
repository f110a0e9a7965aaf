#include "standins/setup.h"

#include <string>

#include "game/session.h"

namespace veltrana {

void PendingSaveSetup(std::string_view Asker) {
  RefuseRuleNotBuilt("the saving of set-ups (Save Setup)", Asker);
}
void PendingRestoreSetup(std::string_view Asker) {
  RefuseRuleNotBuilt("the restoring of set-ups (Restore Setup)", Asker);
}
void PendingSetupRules(std::string_view Asker) {
  RefuseRuleNotBuilt("the scenario set-up rules (Setup Rules)", Asker);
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
