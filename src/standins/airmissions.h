#pragma once
// Stand-ins of the air-mission rules not built yet.

#include <string_view>

#include "standins/rule_not_built.h"
#include "tables/small_point.h"

namespace veltrana {

// The hex has been attacked from the air in this phase.
bool HexAttackedFromAirThisPhase(TSmallPoint Hex);
// Night missions may be flown in the current phase.
bool NightMissionsPossible();
// The air attack hexes of a mission, their anti-aircraft fire and the
// anti-aircraft combat form.
[[noreturn]] void PendingAntiAirCombat(std::string_view Asker);

}  // namespace veltrana
