#pragma once
// Stand-ins of the air-mission rules not built yet.

#include <string_view>

#include "standins/rule_not_built.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TUnit;
class TUnitStack;

// The hex has been attacked from the air in this phase.
bool HexAttackedFromAirThisPhase(TSmallPoint Hex);
// Night missions may be flown in the current phase.
bool NightMissionsPossible();
// The air attack hexes of a mission, their anti-aircraft fire and the
// anti-aircraft combat form.
[[noreturn]] void PendingAntiAirCombat(std::string_view Asker);

// The stack listed by the air combat window while it is open; null while it
// is closed. Passes by: the window is closed.
const TUnitStack* AirCombatWindowStack(Session& session);
// The plane role of an air unit in the current subphase, asked of its
// player (or recorded when there is no choice). Passes by: the role stays
// as it is.
void AskPlaneRole(Session& session, const TUnit& U);
// The carrier air units of U land on a viable carrier. Passes by: nothing
// lands.
void LandCarrierAirUnits(Session& session, const TUnit& U, int Kind, bool Flag);
}  // namespace veltrana
