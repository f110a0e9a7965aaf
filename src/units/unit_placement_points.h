#pragma once
// The resources that points counters and synthetic-oil plants hold in their
// hex follow them as they move: record 86 takes them off the hex left and
// puts them on the hex entered.

#include <cstdint>

namespace veltrana {

class Session;
class TUnit;

// Record 86 for the unit's points: added (Add) or taken away at the unit's
// location, the moving stack's pick-up point while it is on the move; sent
// forced. Only the computer where the move starts records the points: the
// others get its line and make none while applying a received record.
void ChangeUnitPoints(Session& session, bool Add, const TUnit& U, std::uint8_t Points);
// The same at the unit's own location.
void ChangeUnitPointsInPlace(Session& session, bool Add, const TUnit& U, std::uint8_t Points);

// The points bookkeeping of a unit's move: before it (the source on the map,
// the destination not the moving stack) and after it (the destination on
// the map). Other units are untouched.
void TakeUnitPointsFromSource(Session& session, const TUnit& U);
void AddUnitPointsToDestination(Session& session, const TUnit& U);

}  // namespace veltrana
