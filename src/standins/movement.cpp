#include "standins/movement.h"

namespace veltrana {

void PendingOverrunDigressions(std::string_view Asker) {
  RefuseRuleNotBuilt("the digressions an overrun starts", Asker);
}

void ShowSupplySourcesDisplay(Session& session) {
  PassByRuleNotBuilt(session, "ShowSupplySourcesDisplay");
}
}  // namespace veltrana
