#pragma once
// The rules that the unit, stack, grid and placement operations call but
// whose bodies belong to other parts of the game, not built yet: the unit
// relations, a unit's eligibility in a phase and its rule queries, the
// supply searches, the resource lists, the land combats and the air-mission
// lists. Each raises std::logic_error naming the rule, so that an operation
// reaching one stops plainly instead of answering something made up; each
// goes when its rule is built. The operations call them only where their
// answer is needed, so that a stack which never reaches one works now; the
// few whose rule answers some units without the missing part (a unit not at
// sea has no search number) answer those.

#include <cstdint>
#include <string_view>

#include "countries/country_types.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class TUnit;

// What TUnit.ApplySentryMode puts on sentry.
enum class TSentryMode : std::uint8_t { semoNone, semoConvoy };

// --- Unit relations ------------------------------------------------------------
bool UnitCooperates(const TUnit& U, const TUnit& Other);
bool UnitCooperatesWithCountry(const TUnit& U, TCountryID C);
bool UnitEnemyUnit(const TUnit& U, const TUnit& Other);
bool UnitEnemyNavalCombatUnit(const TUnit& U, const TUnit& Other);
bool UnitEnemyHex(const TUnit& U, std::int32_t X, std::int32_t Y);
bool UnitFriendlyHex(const TUnit& U, std::int32_t X, std::int32_t Y);
bool UnitFriendlyUnit(const TUnit& U, const TUnit& Other);
bool UnitEnemyZOC(const TUnit& U, TSmallPoint Hex, bool CheckAdjacent);
bool UnitNeutralHex(const TUnit& U, TSmallPoint Hex);
bool UnitNeutralUnit(const TUnit& U, const TUnit& Other);
bool UnitSurprisedBy(const TUnit& U, const TUnit& Other);

// --- Eligibility in a phase ------------------------------------------------------
bool UnitCanMoveInPhase(const TUnit& U, TAirSubPhase SP);
// Sets the unit's Selectable for the current phase from CanMoveInPhase.
void ComputeUnitSelectable(TUnit& U, TSides SideIn);

// --- Rule queries, movement costs and transport links ----------------------------
bool UnitCanShatter(const TUnit& U);
// -1 for a unit not at sea or aboard a transport.
std::int16_t UnitSearchNumber(const TUnit& U);
bool UnitAutoSupplied(const TUnit& U);
// The unit can make Vichy France collapse or turn hostile.
bool UnitCanMakeVichyCollapseOrHostile(const TUnit& U);
bool UnitMotorizedMovement(const TUnit& U);
void UnitApplySentryMode(TUnit& U, TSentryMode SM);

// --- Supply ---------------------------------------------------------------------------
// With NewPath the unit's supply path is forgotten (it needs one) and, for a
// headquarters, its side's HQ supply flagged as changed; then the unit's
// supply is determined.
void DetermineUnitSupply(TUnit& U, bool NewPath);

// --- Resources -------------------------------------------------------------------------
// The saved oil or build points that a counter leaving the game held in its
// hex are taken off the owner's resources there.
void RemoveSavedPointsResources(const TUnit& U);

// --- Victory points ----------------------------------------------------------------------
// In Guadalcanal a lost carrier scores for the other side; elsewhere, and
// for other units, nothing.
void AddCarrierLossVictoryPoints(const TUnit& U);

// --- Land combats and air missions ------------------------------------------------
// A land combat is declared in the hex and it is an invasion.
bool LandCombatIsInvasion(TSmallPoint Hex);
// The hex has been attacked from the air in this phase.
bool HexAttackedFromAirThisPhase(TSmallPoint Hex);
// Night missions may be flown in the current phase.
bool NightMissionsPossible();

// --- Refusals named by the asking operation ----------------------------------------
// Each raises std::logic_error naming the asking operation and the rule; the
// call stands where the rule is to be asked, after every test that can be
// made without it.
// Friendly, enemy and neutral hexes and units, cooperation, surprise and the
// zones of control.
[[noreturn]] void PendingUnitRelations(std::string_view Asker);
// The land combats of the hexes and the units taking part.
[[noreturn]] void PendingLandCombats(std::string_view Asker);
// The common loading test of a unit onto a transport.
[[noreturn]] void PendingCommonLoadingTest(std::string_view Asker);
// The movement costs of hexes and hexsides.
[[noreturn]] void PendingMovementCosts(std::string_view Asker);
// A country's choice of a broken-down corps for two divisions to reform.
[[noreturn]] void PendingCorpsChoice(std::string_view Asker);
// The movement values of a moving stack: the hexes it reaches, whether it
// is back at base, whether it has dropped its load.
[[noreturn]] void PendingMovingStackValues(std::string_view Asker);

}  // namespace veltrana
