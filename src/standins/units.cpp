#include "standins/units.h"

#include <string>

#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

namespace {

constexpr const char* kEligibility = "the unit eligibility in a phase";
constexpr const char* kRuleQueries = "the unit rule queries";

}  // namespace

void PendingUnitRelations(std::string_view Asker) {
  RefuseRuleNotBuilt(
      "the unit relations (friendly and enemy hexes and units, cooperation, zones of control)",
      Asker);
}

bool UnitCanMoveInPhase(const TUnit&, TAirSubPhase) {
  RefuseRuleNotBuilt(kEligibility, "TUnit.CanMoveInPhase");
}
void ComputeUnitSelectable(TUnit&, TSides) {
  RefuseRuleNotBuilt(kEligibility, "ComputeUnitSelectable");
}
void CheckSelectableOnMap(Session& session, const TUnit& U) {
  PassByRuleNotBuilt(session, "CheckSelectable", {std::to_string(U.ID)});
}

bool UnitCanShatter(const TUnit&) {
  RefuseRuleNotBuilt(kRuleQueries, "TUnit.CanShatter");
}
std::int16_t UnitSearchNumber(const TUnit& U) {
  if (!U.AtSea || U.AboardTransport()) return -1;
  RefuseRuleNotBuilt(kRuleQueries, "TUnit.Search_Number");
}
bool UnitAutoSupplied(const TUnit&) {
  RefuseRuleNotBuilt(kRuleQueries, "TUnit.AutoSupplied");
}
bool UnitCanMakeVichyCollapseOrHostile(const TUnit&) {
  RefuseRuleNotBuilt(kRuleQueries, "Whether a unit can make Vichy France collapse");
}
void UnitApplySentryMode(TUnit&, TSentryMode) {
  RefuseRuleNotBuilt("the unit transport links", "TUnit.ApplySentryMode");
}
void PendingRepairCargo(std::string_view Asker) {
  RefuseRuleNotBuilt("the unloading of a damaged ship's cargo", Asker);
}
void PendingCommonLoadingTest(std::string_view Asker) {
  RefuseRuleNotBuilt("the common loading test of the transport links", Asker);
}

void AddCarrierLossVictoryPoints(const Session& session, const TUnit& U) {
  if (session.setup.scenario != TScenarioType::scGuadalcanal || !IsCarrierType(U.UnitType()) ||
      U.UnitPlace() != TUnitPlacement::upDestroyed) {
    return;
  }
  RefuseRuleNotBuilt("the unit record effects", "AddCarrierLossVictoryPoints");
}

}  // namespace veltrana
