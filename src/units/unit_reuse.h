#pragma once
// Spare counters. A large game takes a counter that left play (one in the
// removed pool) again before it uses up a further unit number; every
// computer finds the same one.

#include "countries/country_types.h"
#include "units/unit_type.h"

namespace veltrana {

class TUnit;

// Once the game's table holds this many units, spares are reused.
inline constexpr std::int32_t kReuseUnitCount = 5000;

// The first spare counter of the type in the removed pool once the table is
// large; null while a new counter is to be made.
TUnit* SpareUnit(TUnitType Type);

// The spare made the country's own again as a new counter of its type: its
// state words cleared (no links, no country), no undo data, and into the
// future force pool. It keeps its number, its type and its kind's words.
void ReUseTemporaryUnit(TUnit& U, TCountryID Country);

}  // namespace veltrana
