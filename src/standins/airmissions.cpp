#include "standins/airmissions.h"

#include <string>

#include "units/unit.h"

namespace veltrana {

void PendingLandCarrierAirUnitsAfterCombat(std::string_view Asker) {
  RefuseRuleNotBuilt("the carrier landing of the naval decisions", Asker);
}

}  // namespace veltrana
