#include "movement/moving_stack.h"

namespace veltrana {

TMovingStack::TMovingStack(bool InitUseHexList)
    : TMapStack(0, 0, true), UseHexList(InitUseHexList) {
  PickUpPoint.UnitPlace = TUnitPlacement::upMoving;
}

TMovingStack* TMovingStackTable::GetItem(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FStacks[static_cast<std::size_t>(Index)];
}

void TMovingStackTable::DeleteUnitFromStacks(const TUnit& U) {
  for (TMovingStack* stack : FStacks) stack->DeleteUnit(&U);
}

}  // namespace veltrana
