#pragma once
// Stand-ins of the land and naval combat rules not built yet.

#include <cstdint>
#include <string>
#include <string_view>

#include "countries/country_types.h"
#include "standins/rule_not_built.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

}  // namespace veltrana
