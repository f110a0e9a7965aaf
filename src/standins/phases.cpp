#include "standins/phases.h"

#include <string>

namespace veltrana {

void PendingOverstackedPointsSplit(std::string_view Asker) {
  RefuseRuleNotBuilt("the split of overstacked oil and build points", Asker);
}
void PendingAirCombatWindow(std::string_view Asker) {
  RefuseRuleNotBuilt("the air-to-air and anti-aircraft combat windows", Asker);
}

}  // namespace veltrana
