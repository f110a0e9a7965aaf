#pragma once
// Stand-ins of the economy rules not built yet: the resource lists, trade
// and production.

#include <cstdint>
#include <string_view>

#include "countries/country_types.h"
#include "standins/rule_not_built.h"

namespace veltrana {

class Session;
class TUnit;

// The search-and-seizure list of the end of a turn (which powers' warships
// stand unescorted where a traded resource crosses, the list and its
// dialog). Refuses: not built.
[[noreturn]] void PendingSearchAndSeizureList(std::string_view Asker);

}  // namespace veltrana
