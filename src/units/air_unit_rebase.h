#pragma once
// Whether an air unit has something to do in the current phase and air
// subphase: a target in range, a hex to fly to, a bomber to escort, a naval
// combat to support. TUnit::CanMoveInPhase asks it for the air units, so it
// decides which of them are selectable and which major powers still decide.
//
// A query: it works on a moving stack of its own, so the player's moving
// stack and the movement rules' scratch stacks are left as they were; it
// only makes the unit the unit filters' reference.

#include "units/unit_vocabulary.h"

namespace veltrana {

class TUnit;

bool CanAirUnitRebase(TAirSubPhase SP, const TUnit& U);

}  // namespace veltrana
