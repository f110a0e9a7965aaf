#pragma once
// Stand-ins of the unit rules not built yet: the unit relations, a unit's
// eligibility in a phase and its rule queries, the transport links, the
// drawing of counters. The unit, stack, grid and placement operations call
// them only where the answer is needed, after every test they can make
// without it; the few whose rule answers some units without the missing
// part (a unit not at sea has no search number) answer those.

#include <cstdint>
#include <string_view>

#include "countries/country_types.h"
#include "standins/rule_not_built.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TUnit;

// --- Unit relations ------------------------------------------------------------
// Friendly, enemy and neutral hexes and units, cooperation, surprise and the
// zones of control, for the operation Asker.
[[noreturn]] void PendingUnitRelations(std::string_view Asker);

// --- Eligibility in a phase ------------------------------------------------------
bool UnitCanMoveInPhase(const TUnit& U, TAirSubPhase SP);
// Sets the unit's Selectable for the current phase from CanMoveInPhase.
void ComputeUnitSelectable(TUnit& U, TSides SideIn);
// TUnit.CheckSelectable for a unit on the map: it keeps its mark until the
// whole map's selection is computed again. Passes by.
void CheckSelectableOnMap(Session& session, const TUnit& U);

// --- Rule queries and transport links ---------------------------------------------
bool UnitCanShatter(const TUnit& U);
// -1 for a unit not at sea or aboard a transport.
std::int16_t UnitSearchNumber(const TUnit& U);
bool UnitAutoSupplied(const TUnit& U);
// The unit can make Vichy France collapse or turn hostile.
bool UnitCanMakeVichyCollapseOrHostile(const TUnit& U);
void UnitApplySentryMode(TUnit& U, TSentryMode SM);
// What a ship sent to repair carries is unloaded and arrives next turn.
[[noreturn]] void PendingRepairCargo(std::string_view Asker);
// The common loading test of a unit onto a transport.
[[noreturn]] void PendingCommonLoadingTest(std::string_view Asker);

// --- Victory points ----------------------------------------------------------------
// In Guadalcanal a lost carrier scores for the other side; elsewhere, and
// for other units, nothing.
void AddCarrierLossVictoryPoints(const Session& session, const TUnit& U);

}  // namespace veltrana
