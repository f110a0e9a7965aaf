#include "standins/movement.h"

namespace veltrana {

void PendingUnitRelocation(std::string_view Asker) {
  RefuseRuleNotBuilt("the relocation of units", Asker);
}
void PendingOverrunDigressions(std::string_view Asker) {
  RefuseRuleNotBuilt("the digressions an overrun starts", Asker);
}
void UpdateAirMissionLimits(Session& session) {
  PassByRuleNotBuilt(session, "UpdateAirMissionLimits");
}

void ShowSupplySourcesDisplay(Session& session) {
  PassByRuleNotBuilt(session, "ShowSupplySourcesDisplay");
}
}  // namespace veltrana
