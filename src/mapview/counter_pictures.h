#pragma once
// The names of the pictures a counter is drawn from: the file under the
// program's folder without its extension. The program draws each of them
// itself, in two colours, when its file is not there
// (mapview/forms/counter_picture_art.cpp).

#include <string>
#include <string_view>

#include "countries/country_types.h"
#include "units/special_unit.h"
#include "units/unit_type.h"

namespace veltrana {

inline constexpr std::string_view kUnitBitmaps = "\\BitMaps\\Unit Bitmaps\\";
inline constexpr std::string_view kSpecialBitmaps = "\\BitMaps\\Special Bitmaps\\";

// A picture of "\BitMaps\Unit Bitmaps\".
std::string UnitBitmap(std::string_view Name);
// The symbol of a land unit type, "Symbol Infantry"; its heavy variant
// "Symbol Infantry Heavy".
std::string SymbolPicture(TUnitType Type, bool Heavy);
// The picture of a special counter's kind for a major power.
std::string SpecialPicture(TSpecialPicture Kind, TMajorCountries Major);
// The generic picture of a ship type ("BB", ...); empty for the convoy and
// frogmen, which show a text.
std::string GenericShipPicture(TUnitType Type);
// A generic aircraft: of a major power, or of a minor country by its name,
// and its kind ("Fighter 2", "Land 3", ...).
std::string GenericAirPicture(std::string_view Owner, std::string_view Kind);
// Page n (1 to 22) of the units' own pictures, 96-unit cells ten to a row.
std::string UnitPicturePage(int Page);

}  // namespace veltrana
