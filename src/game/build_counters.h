#pragma once
// What each major power built in the production phase: the counters that a
// major power's Done carries to the other computers and a saved game keeps.

#include <array>
#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

struct TBuildCounters {
  std::int32_t SavedBPs = 0;
  std::int32_t BuiltConvoys = 0;
  std::int32_t BuiltPilots = 0;
  std::int32_t BuiltForts = 0;
  std::int32_t BuiltOChits = 0;
  std::int32_t BuiltFactories = 0;
};

using TBuildCounterTable = std::array<TBuildCounters, kMajorCountryCount>;

}  // namespace veltrana
