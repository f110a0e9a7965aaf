#include "standins/economy.h"

#include <string>

#include "economy/production_phase.h"

namespace veltrana {

void PendingProductionReformLoop(std::string_view Asker) {
  RefuseRuleNotBuilt("the reform of broken-down corps in production", Asker);
}

void PendingSearchAndSeizureList(std::string_view Asker) {
  RefuseRuleNotBuilt("the search and seizure list", Asker);
}

}  // namespace veltrana
