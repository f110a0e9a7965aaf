#include "standins/economy.h"

#include <string>

#include "economy/production_phase.h"

namespace veltrana {

void NewTurnEconomy(Session& session) {
  PassByRuleNotBuilt(session, "NewTurnEconomy");
}

void PendingProductionReformLoop(std::string_view Asker) {
  RefuseRuleNotBuilt("the reform of broken-down corps in production", Asker);
}

// The production computation of every major power. Passes by: each power's
// production figures stay as they were.
void ProductionComputeWithForm(Session& session) {
  PassByRuleNotBuilt(session, "ProductionComputeWithForm");
}

void PendingSearchAndSeizureList(std::string_view Asker) {
  RefuseRuleNotBuilt("the search and seizure list", Asker);
}

void OpenReinforcementScrapDialog(Session& session) {
  PassByRuleNotBuilt(session, "OpenReinforcementScrapDialog");
}

}  // namespace veltrana
