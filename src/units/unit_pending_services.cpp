/*
 * Writes a trace line for each placement, stack or selection request and leaves the units and
 * stacks themselves unchanged, so a caller cannot count on the unit having moved.
 */
#include "units/unit_pending_services.h"

#include <string>

#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

namespace {

// The unit's ID closes the line: unit 45 sent to the top of hex 12,7 gives "[Pending]:
// MoveToLocationTop 12,7 45".
void Note(const std::string& Text, const TUnit& U) {
  CurrentSession().Trace().Line("[Pending]: " + Text + " " + std::to_string(U.ID));
}

}  // namespace

void TUnit::CheckSelectable() {
  Note("CheckSelectable", *this);
}

void MoveUnitToLocationTop(TUnit& U, TSmallPoint Hex) {
  Note("MoveToLocationTop " + std::to_string(Hex.x) + "," + std::to_string(Hex.y), U);
}

void MoveUnitToLocation(TUnit& U, const TUnitLocation& Location) {
  Note("MoveToLocation " + std::to_string(static_cast<int>(Location.UnitPlace)) + " " +
           std::to_string(Location.Column) + "," + std::to_string(Location.Row),
       U);
}

void RemoveUnitFromMapStack(TUnit& U) {
  Note("LeaveMapStack", U);
}

void DeleteUnitFromMovingStacks(const TUnit& U) {
  Note("DeleteUnitFromStacks", U);
}

}  // namespace veltrana
