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

// --- Rule queries and transport links ---------------------------------------------

// --- Vichy France -------------------------------------------------------------------
// The Vichy group of the unit's place (TUnit.VichyGroup).
std::uint8_t UnitVichyGroup(const TUnit& U);

// What a ship sent to repair carries is unloaded and arrives next turn.
[[noreturn]] void PendingRepairCargo(std::string_view Asker);

// --- Victory points ----------------------------------------------------------------
// In Guadalcanal a lost carrier scores for the other side; elsewhere, and
// for other units, nothing.
void AddCarrierLossVictoryPoints(const Session& session, const TUnit& U);

}  // namespace veltrana
