#pragma once
// The names of the nine major powers as the player reads them.

#include <string>
#include <string_view>

#include "countries/country_types.h"

namespace veltrana {

// The name a major power has in the country files; the country table finds the
// major powers by it.
std::string_view StandardMajorPowerName(TMajorCountries mc);

// The major power's name: its country's name once the game's countries are
// loaded, the standard name before.
std::string MajorPowerName(TMajorCountries mc);

}  // namespace veltrana
