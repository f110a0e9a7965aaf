#pragma once
// Applying the unit move record (340): every listed unit goes to the top of
// the destination with the marks of the phase or digression it moves in
// (movement points, range, undo data, activities used, naval move numbers,
// hex control along a land path, Vichy entry), then supply is recomputed and
// the views are told. Every computer applies the same record alike; what only
// this computer shows (redraws, scrolling, its selectable units) follows the
// local major power.

#include <cstdint>

#include "countries/country_types.h"
#include "recordlog/records_unit_move.h"

namespace veltrana {

class Session;
class TMajorCountry;

void ApplyUMov(Session& session, const TRL_UMov& record);
void ApplyUnitMove(Session& session, const TRL_UMov& record);

// --- Naval move numbers ---------------------------------------------------------
// Each major power has the numbers 1 to 3 for the naval moves of a naval
// movement phase. They are this run's state, not the saved game's: a
// freshly started program has none free.
//
// The lowest free number of the power, now taken; 3 when none is free
// (nothing is taken then).
std::uint8_t NextNavalMoveNumber(Session& session, TMajorCountries MajPow);
// Frees the number again (a naval move undone); numbers outside 1 to 3 are
// ignored.
void ReleaseNavalMoveNumber(Session& session, TMajorCountries MajPow, std::uint8_t Number);
// The start of a naval movement phase for a power with a naval limit: the
// numbers up to the limit are free, the others taken.
void FreeNavalMoveNumbers(Session& session, TMajorCountries MajPow, std::uint8_t TotalNavalMoves);

// --- The units of the last land move --------------------------------------------
// The power's units of its last land move (they may go on moving) are
// forgotten.
void ClearMovedUnitsStack(Session& session, TMajorCountry& MajorPower);

}  // namespace veltrana
