#include "standins/units.h"

#include <string>

#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

namespace {}  // namespace

void PendingRepairCargo(std::string_view Asker) {
  RefuseRuleNotBuilt("the unloading of a damaged ship's cargo", Asker);
}

void AddCarrierLossVictoryPoints(const Session& session, const TUnit& U) {
  if (session.setup.scenario != TScenarioType::scGuadalcanal || !IsCarrierType(U.UnitType()) ||
      U.UnitPlace() != TUnitPlacement::upDestroyed) {
    return;
  }
  RefuseRuleNotBuilt("the unit record effects", "AddCarrierLossVictoryPoints");
}

}  // namespace veltrana
