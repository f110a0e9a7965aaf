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

// --- Conquest and peace ---------------------------------------------------------
// A major power conquers a country, outside a new game's creation.
[[noreturn]] void PendingConquest(std::string_view Asker);
}  // namespace veltrana
