#pragma once
// Unit filters of the naval phases and of naval combat.

namespace veltrana {

class TUnit;

bool CanTakePartInNavalCombat(const TUnit& U);

}  // namespace veltrana
