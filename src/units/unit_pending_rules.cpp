/*
 * Answers calls to rules about units, supply, land combats and air missions by throwing
 * std::logic_error, whose text joins the rule's name to the part it needs. The throws go through
 * one local helper, which keeps the wording uniform. Two functions first test their unit and
 * return normally when the rule does not concern it; the others throw on every call. The last six
 * put the name of the asking operation in the message instead of a rule's name. Nothing is written
 * to a unit before a throw, so a caller that catches the error finds it unchanged.
 */
#include "units/unit_pending_rules.h"

#include <stdexcept>
#include <string>

#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

namespace {

// The noreturn attribute lets the bool functions below end without a return statement. Called with
// "TUnit.EnemyHex" and kRelations, this throws the text "TUnit.EnemyHex needs the unit relations,
// not built yet".
[[noreturn]] void Missing(const std::string& Rule, const std::string& Part) {
  throw std::logic_error(Rule + " needs " + Part + ", not built yet");
}

constexpr const char* kRelations = "the unit relations";
constexpr const char* kEligibility = "the unit eligibility in a phase";
constexpr const char* kRuleQueries = "the unit rule queries";

}  // namespace

bool UnitCooperates(const TUnit&, const TUnit&) {
  Missing("TUnit.Cooperates", kRelations);
}
bool UnitCooperatesWithCountry(const TUnit&, TCountryID) {
  Missing("TUnit.CooperatesWithCountry", kRelations);
}
bool UnitEnemyUnit(const TUnit&, const TUnit&) {
  Missing("TUnit.EnemyUnit", kRelations);
}
bool UnitEnemyNavalCombatUnit(const TUnit&, const TUnit&) {
  Missing("TUnit.EnemyNavalCombatUnit", kRelations);
}
bool UnitEnemyHex(const TUnit&, std::int32_t, std::int32_t) {
  Missing("TUnit.EnemyHex", kRelations);
}
bool UnitFriendlyHex(const TUnit&, std::int32_t, std::int32_t) {
  Missing("TUnit.FriendlyHex", kRelations);
}
bool UnitFriendlyUnit(const TUnit&, const TUnit&) {
  Missing("TUnit.FriendlyUnit", kRelations);
}
bool UnitEnemyZOC(const TUnit&, TSmallPoint, bool) {
  Missing("TUnit.Enemy_ZOC", "the unit relations and the zones of control");
}
bool UnitNeutralHex(const TUnit&, TSmallPoint) {
  Missing("TUnit.NeutralHex", kRelations);
}
bool UnitNeutralUnit(const TUnit&, const TUnit&) {
  Missing("TUnit.NeutralUnit", kRelations);
}
bool UnitSurprisedBy(const TUnit&, const TUnit&) {
  Missing("TUnit.Surprised_By", kRelations);
}

bool UnitCanMoveInPhase(const TUnit&, TAirSubPhase) {
  Missing("TUnit.CanMoveInPhase", kEligibility);
}
void ComputeUnitSelectable(TUnit&, TSides) {
  Missing("ComputeUnitSelectable", kEligibility);
}

bool UnitCanShatter(const TUnit&) {
  Missing("TUnit.CanShatter", kRuleQueries);
}
// AboardTransport is asked only of a unit at sea, since || stops at the first true test. A caller
// that gets a value back gets -1; a unit at sea and not aboard throws.
std::int16_t UnitSearchNumber(const TUnit& U) {
  if (!U.AtSea || U.AboardTransport()) return -1;
  Missing("TUnit.Search_Number", kRuleQueries);
}
bool UnitAutoSupplied(const TUnit&) {
  Missing("TUnit.AutoSupplied", kRuleQueries);
}
bool UnitCanMakeVichyCollapseOrHostile(const TUnit&) {
  Missing("Whether a unit can make Vichy France collapse", kRuleQueries);
}
bool UnitMotorizedMovement(const TUnit&) {
  Missing("TUnit.MotorizedMovement", "the unit movement costs");
}
void UnitApplySentryMode(TUnit&, TSentryMode) {
  Missing("TUnit.ApplySentryMode", "the unit transport links");
}

void DetermineUnitSupply(TUnit&, bool) {
  Missing("The supply of a unit", "the supply searches");
}

void RemoveSavedPointsResources(const TUnit&) {
  Missing("Taking saved points off a hex", "the resource lists (ChangeResourceAmt)");
}

// UnitPlace must already be upDestroyed at the call: a carrier still placed elsewhere returns
// quietly, while a destroyed carrier in Guadalcanal throws.
void AddCarrierLossVictoryPoints(const TUnit& U) {
  const Session& session = CurrentSession();
  if (session.setup.scenario != TScenarioType::scGuadalcanal || !IsCarrierType(U.UnitType()) ||
      U.UnitPlace() != TUnitPlacement::upDestroyed) {
    return;
  }
  Missing("AddCarrierLossVictoryPoints", "the unit record effects");
}

bool LandCombatIsInvasion(TSmallPoint) {
  Missing("The land combat in a hex", "the land combats");
}
bool HexAttackedFromAirThisPhase(TSmallPoint) {
  Missing("The hexes attacked from the air", "the air-mission phases");
}
bool NightMissionsPossible() {
  Missing("Whether night missions are possible", "the air-mission phases");
}

// A std::string_view does not convert to std::string implicitly, so the name is copied explicitly
// for Missing, here and in the functions below.
void PendingUnitRelations(std::string_view Asker) {
  Missing(std::string(Asker),
          "the unit relations (friendly and enemy hexes and units, cooperation, zones of "
          "control)");
}

void PendingLandCombats(std::string_view Asker) {
  Missing(std::string(Asker), "the land combats");
}

void PendingCommonLoadingTest(std::string_view Asker) {
  Missing(std::string(Asker), "the common loading test of the transport links");
}

void PendingMovementCosts(std::string_view Asker) {
  Missing(std::string(Asker), "the movement costs");
}

void PendingCorpsChoice(std::string_view Asker) {
  Missing(std::string(Asker), "the country's choice of a corps to reform (PickReformUnit)");
}

void PendingMovingStackValues(std::string_view Asker) {
  Missing(std::string(Asker), "the movement values of a moving stack");
}

}  // namespace veltrana
