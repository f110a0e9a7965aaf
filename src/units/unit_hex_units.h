#pragma once
// The units at a hex of the map and the units on the move, read from the
// game's unit table. They stand in for the map stacks and the moving stack
// until those exist: the questions asked of them here ("is there a unit
// that...") do not depend on the order of a stack.

#include <cstdint>
#include <functional>

#include "tables/small_point.h"

namespace veltrana {

class TUnit;

// The first unit on the map at the hex that passes the test; null when none.
TUnit* FindMapUnitAt(TSmallPoint Hex, const std::function<bool(const TUnit&)>& Test);
// How many units on the map at the hex pass the test.
std::int32_t CountMapUnitsAt(TSmallPoint Hex, const std::function<bool(const TUnit&)>& Test);
// The first unit on the move that passes the test; null when none.
TUnit* FindMovingUnit(const std::function<bool(const TUnit&)>& Test);

}  // namespace veltrana
