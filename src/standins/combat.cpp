#include "standins/combat.h"

#include <string>

namespace veltrana {

void PendingTempCarrierPlaneRemoval(std::string_view Asker) {
  RefuseRuleNotBuilt("the air-mission phases' removal of temporary carrier planes", Asker);
}

}  // namespace veltrana
