#include "standins/economy.h"

#include <string>

namespace veltrana {

void NewTurnEconomy(Session& session) {
  PassByRuleNotBuilt(session, "NewTurnEconomy");
}
void ResetResourceRouteHexGrid(Session& session) {
  PassByRuleNotBuilt(session, "ResetResourceRouteHexGrid");
}

void PendingNavalRepairList(std::string_view Asker) {
  RefuseRuleNotBuilt("the naval repair list", Asker);
}

void OpenReinforcementScrapDialog(Session& session) {
  PassByRuleNotBuilt(session, "OpenReinforcementScrapDialog");
}

}  // namespace veltrana
