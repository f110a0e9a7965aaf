#pragma once
// A unit's own location and a location seen from a side: at sea the
// reference hex is the side's box zero of the sea area. The expansion of a
// location and its texts are unit_location_text.h.

#include "movement/unit_location_text.h"
#include "tables/sides.h"
#include "units/unit_location.h"

namespace veltrana {

class TUnit;

TUnitLocation GetUnitLocation(const TUnit& U);
// The unit's own location expanded for its side.
TUnitLocationFull GetUnitLocationFull(const TUnit& U);
TUnitLocationFull ExpandUnitLocationForSide(const TUnitLocation& UL, TSides Side);
// Placement, hex and production turn agree.
bool SameUnitLocation(const TUnitLocation& UL, const TUnitLocationFull& ULF);

}  // namespace veltrana
