/*
 * Searches the stack at a map hex, or the moving stack, for units that pass a caller's test. A
 * missing stack table or moving stack gives null, and so a count of 0.
 */
#include "units/unit_hex_units.h"

#include "game/session.h"
#include "units/unit_stacks.h"

namespace veltrana {

TUnit* FindMapUnitAt(const Session& session, TSmallPoint Hex,
                     const std::function<bool(const TUnit&)>& Test) {
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr || !stacks->UnitStackTable) return nullptr;
  return stacks->UnitStackTable->GetItem(Hex.x, Hex.y)->FindUnit(Test);
}

std::int32_t CountMapUnitsAt(const Session& session, TSmallPoint Hex,
                             const std::function<bool(const TUnit&)>& Test) {
  std::int32_t count = 0;
  // Answering false even for a match keeps FindUnit from stopping, so the whole stack is tallied.
  FindMapUnitAt(session, Hex, [&](const TUnit& U) {
    if (Test(U)) ++count;
    return false;
  });
  return count;
}

TUnit* FindMovingUnit(const Session& session, const std::function<bool(const TUnit&)>& Test) {
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr || !stacks->MovingStack) return nullptr;
  return stacks->MovingStack->FindUnit(Test);
}

}  // namespace veltrana
