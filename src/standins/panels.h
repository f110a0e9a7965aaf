#pragma once
// Stand-ins of the unit panels not built yet.

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// The list of selectable units is cleared. Passes by.
void ClearSelectableUnits(Session& session);

}  // namespace veltrana
