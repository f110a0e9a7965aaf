#pragma once
// Stand-ins of the map rules not built yet.

#include <string_view>

#include "standins/rule_not_built.h"

namespace veltrana {

// The air distance: the search around neutral countries and through sea
// areas.
[[noreturn]] void PendingAirDistance(std::string_view Asker);

}  // namespace veltrana
