#include "standins/phases.h"

#include <string>

namespace veltrana {

namespace {
std::string Power(TMajorCountries MajPow) {
  return std::to_string(static_cast<int>(MajPow));
}
}  // namespace

void RelocateDigressionDecisionDone(Session& session, TMajorCountries MajPow) {
  PassByRuleNotBuilt(session, "RelocateDigressionDecisionDone", {Power(MajPow)});
}
void OverrunDigressionDecisionDone(Session& session, TMajorCountries MajPow) {
  PassByRuleNotBuilt(session, "OverrunDigressionDecisionDone", {Power(MajPow)});
}
void ReturnToBaseDigressionDecisionDone(Session& session, TMajorCountries MajPow) {
  PassByRuleNotBuilt(session, "ReturnToBaseDigressionDecisionDone", {Power(MajPow)});
}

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
void PendingLandCombatResolutionSubPhase(std::string_view Asker) {
  RefuseRuleNotBuilt("the land combat resolution phase", Asker);
}
void PendingDigressionStart(std::string_view Asker) {
  RefuseRuleNotBuilt("the digressions", Asker);
}
void PendingNavalInterception(std::string_view Asker) {
  RefuseRuleNotBuilt("the naval interception digression", Asker);
}

}  // namespace veltrana

namespace veltrana {
void StartOverstackingDigression(Session& session, std::string_view Asker) {
  PassByRuleNotBuilt(session, "StartOverstackingDigression", {std::string(Asker)});
}
}  // namespace veltrana
