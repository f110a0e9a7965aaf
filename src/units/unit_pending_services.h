#pragma once
// Stand-ins for what the units ask of parts of the game not built yet: the
// placement of units in the map stacks, the moving stacks and the selection
// routine of the movement rules (whose stand-in is TUnit::CheckSelectable
// itself). Each keeps its place in the order of steps and leaves a trace
// line ("[Pending]: ..."), so that a test can see the call; each goes when
// its subsystem brings the real one.

#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

class TUnit;

// The unit goes to the top of the map stack of the hex.
void MoveUnitToLocationTop(TUnit& U, TSmallPoint Hex);
// The unit goes to the location (a carrier plane to its carrier's).
void MoveUnitToLocation(TUnit& U, const TUnitLocation& Location);
// The unit leaves the map stack of its hex.
void RemoveUnitFromMapStack(TUnit& U);
// The unit leaves every moving stack.
void DeleteUnitFromMovingStacks(const TUnit& U);

}  // namespace veltrana
