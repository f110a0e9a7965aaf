#pragma once
// Questions about units passed to searches and lists: a yes/no test on one
// unit, and one on a unit seen from a reference unit.

#include <functional>

namespace veltrana {

class TUnit;

using TUnitFilter = std::function<bool(const TUnit& U)>;
// Reference is the unit the question is asked for (the filter's reference
// unit); U the unit tested.
using TUnitPairFilter = std::function<bool(const TUnit& Reference, const TUnit& U)>;

}  // namespace veltrana
