/*
 * Throws ERuleNotBuilt whenever play reaches a conquest, with Asker naming the operation that
 * needed it, so control never returns.
 */
#include "standins/countries.h"

#include <string>

#include "game/session.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/map_types.h"

namespace veltrana {

void PendingConquest(std::string_view Asker) {
  RefuseRuleNotBuilt("the conquest of countries during play", Asker);
}
}  // namespace veltrana
