#pragma once
// Which units the player at this computer may pick up now.

#include "tables/sides.h"

namespace veltrana {

class TUnit;

// Sets the unit's Selectable for the current phase: for the local major
// power when SideIn is sdNone, else for the side. A selectable unit joins the
// list of selectable units in the phases whose units the player steps
// through.
void ComputeUnitSelectable(TUnit& U, TSides SideIn);

}  // namespace veltrana
