#include "standins/economy.h"

#include <string>

namespace veltrana {

void NewTurnEconomy(Session& session) {
  PassByRuleNotBuilt(session, "NewTurnEconomy");
}

void PendingResourceRoutes(std::string_view Asker) {
  RefuseRuleNotBuilt("the resource routes", Asker);
}

void OpenReinforcementScrapDialog(Session& session) {
  PassByRuleNotBuilt(session, "OpenReinforcementScrapDialog");
}

}  // namespace veltrana
