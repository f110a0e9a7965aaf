#pragma once
// A unit's own location, a location seen from a side (at sea the reference
// hex is the side's box zero of the sea area), and whether two locations are
// the same. The expansion of a location and its texts are
// unit_location_text.h.

#include "units/unit_location_text.h"
#include "tables/sides.h"
#include "units/unit_location.h"

namespace veltrana {

class TMajorCountry;
class TUnit;

// The country object of the major power that controls the unit; null for
// none. One name with TUnit::ControllingMajorPower.
TMajorCountry* UnitMajorCountry(const TUnit& U);

TUnitLocation GetUnitLocation(const TUnit& U);
// The unit's own location expanded for its side.
TUnitLocationFull GetUnitLocationFull(const TUnit& U);
TUnitLocationFull ExpandUnitLocationForSide(const TUnitLocation& UL, TSides Side);
TUnitLocationFull MapLocationFullForSide(TSides Side, TSmallPoint Hex);
TUnitLocationFull MapLocationFullForSideXY(TSides Side, std::int32_t Column, std::int32_t Row);

// The same placement; on the map the same hex, in production the same
// arrival turn; in any other pool always.
bool SameUnitLocation(const TUnitLocation& UL, const TUnitLocationFull& ULF);
// As SameUnitLocation, but a location at sea is compared by its reference
// hex and its section (the section does not count while units return to
// base).
bool SameUnitLocationFull(const TUnitLocationFull& A, const TUnitLocationFull& B);
bool HexMatchesLocation(const TUnitLocationFull& ULF, TSmallPoint Hex);

}  // namespace veltrana
