#pragma once
// The units of the map's stacks in the order the rules read the map: row by
// row, each row by column, each stack from its first unit.

#include <cstdint>

#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"

namespace veltrana {

// Calls Pred for each unit on the map until it answers true; answers
// whether it did. No stacks (no game yet): false.
template <class Pred>
bool AnyMapUnit(const TUnitStacks* Stacks, Pred pred) {
  if (Stacks == nullptr || !Stacks->UnitStackTable) return false;
  const TUnitStackTable& grid = *Stacks->UnitStackTable;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const TMapStack* stack = grid.GetItem(column, row);
      if (stack == nullptr) continue;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        if (pred(*stack->GetItem(i))) return true;
      }
    }
  }
  return false;
}

}  // namespace veltrana
