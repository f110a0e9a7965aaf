#pragma once
// Stand-ins of the air-mission rules not built yet.

#include <cstdint>
#include <string_view>

#include "standins/rule_not_built.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TUnit;
class TUnitStack;

}  // namespace veltrana
