#include "standins/economy.h"

#include <string>

namespace veltrana {

void PendingSearchAndSeizureList(std::string_view Asker) {
  RefuseRuleNotBuilt("the search and seizure list", Asker);
}

void OpenReinforcementScrapDialog(Session& session) {
  PassByRuleNotBuilt(session, "OpenReinforcementScrapDialog");
}

}  // namespace veltrana
