#include "standins/economy.h"

#include <string>

namespace veltrana {

void PendingResourceDestinations(std::string_view Asker) {
  RefuseRuleNotBuilt("the resource list's RestoreDestination", Asker);
}
void PendingTradeResourceTables(std::string_view Asker) {
  RefuseRuleNotBuilt("the trade-resource tables", Asker);
}
void NewTurnEconomy(Session& session) {
  PassByRuleNotBuilt(session, "NewTurnEconomy");
}
void ResetResourceRouteHexGrid(Session& session) {
  PassByRuleNotBuilt(session, "ResetResourceRouteHexGrid");
}
void MergeOilPointUnitsOfSide(Session& session, TSides Side) {
  PassByRuleNotBuilt(session, "MergeOilPointUnits", {std::to_string(static_cast<int>(Side))});
}

void PendingResourceOwner(std::string_view Asker) {
  RefuseRuleNotBuilt("the resource list's ChangeOwner", Asker);
}
void PendingNavalRepairList(std::string_view Asker) {
  RefuseRuleNotBuilt("the naval repair list", Asker);
}

void OpenReinforcementScrapDialog(Session& session) {
  PassByRuleNotBuilt(session, "OpenReinforcementScrapDialog");
}

}  // namespace veltrana
