#include "standins/phases.h"

#include <string>

namespace veltrana {

bool ImpulsePhaseMajorPowerCanAct(Session& /*session*/, TPhase /*Phase*/,
                                  TMajorCountries /*MajPow*/) {
  RefuseRuleNotBuilt("the impulse phase's own deciders", "ImpulsePhaseMajorPowerCanAct");
}
void PendingAirPhaseCandidates(std::string_view Asker) {
  RefuseRuleNotBuilt("the air-mission phases' candidate units", Asker);
}
void PendingAntiAirFirePossible(std::string_view Asker) {
  RefuseRuleNotBuilt("the air-mission phases' anti-aircraft fire", Asker);
}
void PendingNavalCombatAbortChoice(std::string_view Asker) {
  RefuseRuleNotBuilt("the naval combat abort digression", Asker);
}
TMinorCountry& PendingWarMinorCountry(std::string_view Asker) {
  RefuseRuleNotBuilt("the declaration-of-war phase's minor country entering the war", Asker);
}
void PendingOverstackedPointsSplit(std::string_view Asker) {
  RefuseRuleNotBuilt("the split of overstacked oil and build points", Asker);
}
void PendingAirCombatWindow(std::string_view Asker) {
  RefuseRuleNotBuilt("the air-to-air and anti-aircraft combat windows", Asker);
}

}  // namespace veltrana
