/*
 * Turns an air distance question into a refusal naming the asker.
 */
#include "standins/world.h"

namespace veltrana {

void PendingAirDistance(std::string_view Asker) {
  RefuseRuleNotBuilt("the air distance search", Asker);
}

}  // namespace veltrana
