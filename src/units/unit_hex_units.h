#pragma once
// The units at a hex of the map and the units on the move, as the unit rules
// ask about them: the hex's map stack and the moving stack.

#include <cstdint>
#include <functional>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

// The first unit on the map at the hex that passes the test; null when none.
TUnit* FindMapUnitAt(const Session& session, TSmallPoint Hex,
                     const std::function<bool(const TUnit&)>& Test);
// How many units on the map at the hex pass the test.
std::int32_t CountMapUnitsAt(const Session& session, TSmallPoint Hex,
                             const std::function<bool(const TUnit&)>& Test);
// The first unit on the move that passes the test; null when none.
TUnit* FindMovingUnit(const Session& session, const std::function<bool(const TUnit&)>& Test);

}  // namespace veltrana
