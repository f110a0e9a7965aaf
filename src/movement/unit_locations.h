#pragma once
// Where units are, as the movement rules expand it: a location off the map,
// or a hex with its sea area, sea box and the reference hex of a side.

#include <string>

#include "tables/sides.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

class TUnit;

TUnitLocation GetUnitLocation(const TUnit& U);
// The unit's own location expanded for its side.
TUnitLocationFull GetUnitLocationFull(const TUnit& U);
TUnitLocationFull ExpandUnitLocation(const TUnitLocation& UL);
// At sea the reference hex is the side's box zero of the sea area.
TUnitLocationFull ExpandUnitLocationForSide(const TUnitLocation& UL, TSides Side);
TUnitLocationFull MapLocationFull(TSmallPoint Hex);
TUnitLocationFull MapLocationFullXY(std::int32_t Column, std::int32_t Row);
// The display text of a location: a pool's name, or the place of a hex with
// its row and column ("Berlin, Germany [40, 70]").
std::string LocationFullText(const TUnitLocationFull& L);
std::string UnitLocationText(const TUnitLocation& UL);
std::string HexLocationText(TSmallPoint Hex);
// Placement, hex and production turn agree.
bool SameUnitLocation(const TUnitLocation& UL, const TUnitLocationFull& ULF);

}  // namespace veltrana
