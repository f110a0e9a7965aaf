#include "standins/combat.h"

#include <string>

namespace veltrana {

void NoNavalCombatChosen(Session& session) {
  PassByRuleNotBuilt(session, "NoNavalCombatChosen");
}
void PendingNavalDecisions(std::string_view Asker) {
  RefuseRuleNotBuilt(
      "the naval decisions: the naval combat dialog and interception, the abort queue, "
      "submarines, US naval combat and replacements, plane roles, carrier landing",
      Asker);
}
void PendingNavalCombatInitiator(std::string_view Asker) {
  RefuseRuleNotBuilt("the choice of the unit that initiates a naval combat", Asker);
}

void OpenNavalReplacementsDialog(Session& session) {
  PassByRuleNotBuilt(session, "OpenNavalReplacementsDialog");
}

void PendingTempCarrierPlaneRemoval(std::string_view Asker) {
  RefuseRuleNotBuilt("the air-mission phases' removal of temporary carrier planes", Asker);
}

}  // namespace veltrana
