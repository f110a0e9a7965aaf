#include "standins/movement.h"

#include <string>

#include "countries/major_country.h"

namespace veltrana {

void PendingMovingStackValues(std::string_view Asker) {
  RefuseRuleNotBuilt("the movement values of a moving stack", Asker);
}
void PendingStackingLimits(std::string_view Asker) {
  RefuseRuleNotBuilt("the stacking limits", Asker);
}
void PendingSetupZones(std::string_view Asker) {
  RefuseRuleNotBuilt("the set-up zones", Asker);
}
void ClearMovedUnitsStack(Session& session, TMajorCountry& MajorPower) {
  PassByRuleNotBuilt(session, "ClearMovedUnitsStack",
                     {std::to_string(static_cast<int>(MajorPower.Value))});
}

void DetermineUnitSupply(TUnit&, bool) {
  RefuseRuleNotBuilt("the supply searches", "The supply of a unit");
}
void DetermineSupply(Session& session) {
  PassByRuleNotBuilt(session, "DetermineSupply");
}
void MarkSupplyChangedBothSides(Session& session) {
  PassByRuleNotBuilt(session, "MarkSupplyChangedBothSides");
}

}  // namespace veltrana
