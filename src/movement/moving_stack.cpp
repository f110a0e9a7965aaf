#include "movement/moving_stack.h"

#include "standins/movement.h"

namespace veltrana {

TMovingStack::TMovingStack(bool InitUseHexList)
    : TMapStack(0, 0, true), UseHexList(InitUseHexList) {
  PickUpPoint.UnitPlace = TUnitPlacement::upMoving;
}

bool TMovingStack::SetStackValues(bool, bool) {
  PendingMovingStackValues("TMovingStack.SetStackValues");
}

TMoveResult TMovingStack::CanStack(const TMapStack&, bool, const TUnit*, bool, bool, TSides) const {
  PendingStackingLimits("TMovingStack.CanStack");
}

TMoveResult TMovingStack::CanSetup(std::int32_t, std::int32_t) const {
  PendingSetupZones("TMovingStack.CanSetup");
}

bool TMovingStack::CanMoveMinor(std::int32_t, std::int32_t) const {
  PendingMinorCountryMoves("TMovingStack.CanMoveMinor");
}

}  // namespace veltrana
