#pragma once
// Where a location is, as the map tells it, and how it reads in messages and
// lists: a hex with its place and country, a sea area, or a pool.

#include <cstdint>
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
// UnitLocationText, at sea followed by " [Section <box>]".
std::string UnitLocationTextWithSection(const TUnitLocation& Location);

// "<place>, <country>" without coordinates; a few long country names are
// shortened ("Neth. East Indies").
std::string HexPlaceNameWithCountry(TSmallPoint Hex);
// "<city or port> [row, column]", else HexLocationText.
std::string HexCityNameOrLocationText(TSmallPoint Hex);
// "<city or port, else the country's abbreviation> [row, column]".
std::string HexPlaceNameWithCoords(TSmallPoint Hex);
// On land the city or port, else "[row, column]"; at sea the sea area.
std::string HexOrSeaAreaName(TSmallPoint Hex);

// The hex between a sea area's Allied and Axis box 2; kNoHex for no area.
TSmallPoint SeaAreaMiddleBoxHex(std::uint8_t SeaAreaID);
// A sea hex's middle box hex; any other hex itself.
TSmallPoint SeaBoxMiddleOfLocation(TSmallPoint Hex);

}  // namespace veltrana
