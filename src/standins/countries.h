#pragma once
// Stand-ins of the country and politics rules not built yet.

#include <cstdint>
#include <string_view>

#include "countries/country_types.h"
#include "countries/us_entry_options.h"
#include "standins/rule_not_built.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TSubCountry;
class TUnit;

// No country or politics rule waits for a stand-in at present.
}  // namespace veltrana
