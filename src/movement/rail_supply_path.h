#pragma once
// The railway paths of secondary sources: how far a rail search from a
// secondary source may reach, and whether it is worth running at all.

#include "countries/country_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;

// Sets the search's RailSearchRange for the power and answers whether a rail
// search from Hex (a secondary source's hex) is worth running. UseSearchMaps:
// the hex must lie in a region the power's searches may enter.
bool RailSearchScope(Session& session, TMajorCountries Power, TSmallPoint Hex, bool UseSearchMaps);

}  // namespace veltrana
