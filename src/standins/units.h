#pragma once
// Stand-ins of the unit rules not built yet (none at present). The unit
// operations call them only where the answer is needed, after every test
// they can make without it.

#include <cstdint>
#include <string_view>

#include "countries/country_types.h"
#include "standins/rule_not_built.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TUnit;

}  // namespace veltrana
