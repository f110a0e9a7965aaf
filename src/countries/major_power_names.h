#pragma once
// The names of the nine major powers as the player reads them.

#include <string>

#include "countries/country_types.h"

namespace veltrana {

// The major power's name. Until the country table of a game is loaded the
// standard names stand in for the names it carries.
std::string MajorPowerName(TMajorCountries mc);

}  // namespace veltrana
