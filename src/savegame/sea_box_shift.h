#pragma once
// The sea areas' box hexes moved once: a unit at sea in a file of a release
// before 0.1.1 b3 (a saved game or a saved set-up) stands in its sea area's
// old box hex, which ShiftSeaBoxHex moves to the current one.

#include <cstdint>

#include "tables/small_point.h"

namespace veltrana {

class TUnit;

// What the move adds to a hex of the sea area (x the column, y the row).
TSmallPoint SeaBoxHexShift(std::uint8_t SeaAreaID);
// The unit's column and row moved by its sea area's shift.
void ShiftSeaBoxHex(TUnit& Unit);

}  // namespace veltrana
