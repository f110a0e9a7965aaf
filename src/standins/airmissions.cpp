#include "standins/airmissions.h"

namespace veltrana {

bool HexAttackedFromAirThisPhase(TSmallPoint) {
  RefuseRuleNotBuilt("the air-mission phases", "The hexes attacked from the air");
}
bool NightMissionsPossible() {
  RefuseRuleNotBuilt("the air-mission phases", "Whether night missions are possible");
}

void PendingAntiAirCombat(std::string_view Asker) {
  RefuseRuleNotBuilt("the anti-aircraft combats of the air missions", Asker);
}

void PendingAvoidedAirCombatHexes(std::string_view Asker) {
  RefuseRuleNotBuilt("the hexes whose air combat was avoided with surprise points", Asker);
}

bool UnitCanAirRebase(const TUnit&, TAirSubPhase) {
  RefuseRuleNotBuilt("the flying test of the air missions", "CanAirUnitRebase");
}

const TUnitStack* AirCombatWindowStack(Session& session) {
  PassByRuleNotBuilt(session, "AirCombatWindowStack");
  return nullptr;
}

}  // namespace veltrana
