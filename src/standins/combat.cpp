#include "standins/combat.h"

#include <string>

namespace veltrana {

void PendingNavalDecisions(std::string_view Asker) {
  RefuseRuleNotBuilt(
      "the naval decisions: the naval combat dialog and interception, the abort queue, "
      "submarines, US naval combat and replacements, plane roles, carrier landing",
      Asker);
}

void PendingCurrentNavalCombat(std::string_view Asker) {
  RefuseRuleNotBuilt("the current naval combat", Asker);
}


void PendingSurpriseDecision(std::string_view Asker) {
  RefuseRuleNotBuilt("the port attack's anti-aircraft fire avoided with surprise points", Asker);
}
void PendingTempCarrierPlaneRemoval(std::string_view Asker) {
  RefuseRuleNotBuilt("the air-mission phases' removal of temporary carrier planes", Asker);
}

}  // namespace veltrana
