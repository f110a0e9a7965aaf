#include "movement/moving_stack.h"

#include <stdexcept>

namespace veltrana {

TMovingStack::TMovingStack(bool InitUseHexList)
    : TMapStack(0, 0, true), UseHexList(InitUseHexList) {
  PickUpPoint.UnitPlace = TUnitPlacement::upMoving;
}

bool TMovingStack::SetStackValues(bool, bool) {
  throw std::logic_error("TMovingStack.SetStackValues needs the movement values, not built yet");
}

TMoveResult TMovingStack::CanStack(const TMapStack&, bool, const TUnit*, bool, bool, TSides) const {
  throw std::logic_error("TMovingStack.CanStack needs the stacking limits, not built yet");
}

TMoveResult TMovingStack::CanSetup(std::int32_t, std::int32_t) const {
  throw std::logic_error("TMovingStack.CanSetup needs the set-up zones, not built yet");
}

TMovingStack* TMovingStackTable::GetItem(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FStacks[static_cast<std::size_t>(Index)];
}

void TMovingStackTable::DeleteUnitFromStacks(const TUnit& U) {
  for (TMovingStack* stack : FStacks) stack->DeleteUnit(&U);
}

}  // namespace veltrana
