#include "standins/economy.h"

#include <string>

namespace veltrana {

void PendingSearchAndSeizureList(std::string_view Asker) {
  RefuseRuleNotBuilt("the search and seizure list", Asker);
}

[[noreturn]] void PendingProductionButton(std::string_view Asker) {
  RefuseRuleNotBuilt("the production dialog's pools, scrapping and lend-lease", Asker);
}

}  // namespace veltrana
