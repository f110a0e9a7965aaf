#pragma once
// Stand-ins of the air-mission rules not built yet.

#include "standins/rule_not_built.h"
#include "tables/small_point.h"

namespace veltrana {

// The hex has been attacked from the air in this phase.
bool HexAttackedFromAirThisPhase(TSmallPoint Hex);
// Night missions may be flown in the current phase.
bool NightMissionsPossible();

}  // namespace veltrana
