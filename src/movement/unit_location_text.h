#pragma once
// Where a location is, as the map tells it, and how it reads in messages and
// lists: a hex with its place and country, a sea area, or a pool.

#include <string>

#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

// The full location a location stands for: off the map column, row and
// reference hex are -1; on the map the hex, whether it lies at sea and, at
// sea, its sea area and sea box.
TUnitLocationFull ExpandUnitLocation(const TUnitLocation& Location);
// The full location of a map hex; the column and row are the hex's halves.
TUnitLocationFull MapLocationFull(TSmallPoint Hex);
TUnitLocationFull MapLocationFullXY(std::int32_t Column, std::int32_t Row);

// "Reserve Pool", "Production", ... off the map; on the map "None" for a
// place off the grid, "<sea area> [row, column]" at sea, else
// "<place>, <country> [row, column]" or "<country> [row, column]".
std::string LocationFullText(const TUnitLocationFull& Location);
std::string HexLocationText(TSmallPoint Hex);
std::string UnitLocationText(const TUnitLocation& Location);

}  // namespace veltrana
