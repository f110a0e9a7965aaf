#include "standins/airmissions.h"

#include <string>

#include "units/unit.h"

namespace veltrana {

void AskPlaneRole(Session& session, const TUnit& U) {
  PassByRuleNotBuilt(session, "AskPlaneRole", {std::to_string(U.ID)});
}

void LandCarrierAirUnits(Session& session, const TUnit& U, int Kind, bool Flag) {
  PassByRuleNotBuilt(session, "LandCarrierAirUnits",
                     {std::to_string(U.ID), std::to_string(Kind), Flag ? "true" : "false"});
}

void PendingLandCarrierAirUnitsAfterCombat(std::string_view Asker) {
  RefuseRuleNotBuilt("the carrier landing of the naval decisions", Asker);
}

}  // namespace veltrana
