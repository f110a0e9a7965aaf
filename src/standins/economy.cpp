#include "standins/economy.h"

#include <string>

namespace veltrana {

void NewTurnEconomy(Session& session) {
  PassByRuleNotBuilt(session, "NewTurnEconomy");
}

void PendingSearchAndSeizureList(std::string_view Asker) {
  RefuseRuleNotBuilt("the search and seizure list", Asker);
}

}  // namespace veltrana
