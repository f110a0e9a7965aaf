/*
 * Asks the stack grid whether a non-empty land stack breaks the limits; without stacks or a grid
 * the answer is false.
 */
#include "game/overstacked_hexes.h"

#include "game/session.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"

namespace veltrana {

bool AnyOverStackedHexes(Session& session) {
  if (!session.unitStacks) return false;
  const TUnitStackTable* grid = session.unitStacks->UnitStackTable.get();
  if (grid == nullptr) return false;
  return grid->DoesAnyStack([](TMapStack& stack) {
    return stack.Count() > 0 && stack.OnLand() && stack.CheckOverStacked(nullptr);
  });
}

}  // namespace veltrana
