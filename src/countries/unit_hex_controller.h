#pragma once
// Which country a unit's entry gives a hex to, and a set of major powers
// named in a sentence.

#include <string>

#include "countries/country_types.h"
#include "tables/small_point.h"

namespace veltrana {

class TGovernedArea;
class TUnit;

// The country that controls Hex once U has entered it: the hex's home
// country when U takes hexes for that country's own controller, else the
// country U takes hexes for (China's for a Communist Chinese unit outside
// cities and objectives). Null without a map or a country.
TGovernedArea* HexControllerForUnit(const TUnit& U, TSmallPoint Hex);

// The names of the set's major powers in their order joined by " and "
// ("Germany and Italy and Japan"); empty for the empty set.
std::string MajorPowerSetText(TMajorCountrySet Set);

}  // namespace veltrana
