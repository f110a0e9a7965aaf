#pragma once
// Stand-ins of the unit rules not built yet: a damaged ship's cargo. The
// unit operations call them only where the
// answer is needed, after every test they can make without it.

#include <cstdint>
#include <string_view>

#include "countries/country_types.h"
#include "standins/rule_not_built.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TUnit;

// What a ship sent to repair carries is unloaded and arrives next turn.
[[noreturn]] void PendingRepairCargo(std::string_view Asker);

}  // namespace veltrana
