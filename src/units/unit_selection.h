#pragma once
// Which units the player at this computer may pick up now.

#include "tables/sides.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TUnit;

// Sets the unit's Selectable for the current phase: for the local major
// power when SideIn is sdNone, else for the side. A selectable unit joins the
// list of selectable units in the phases whose units the player steps
// through.
void ComputeUnitSelectable(TUnit& U, TSides SideIn);

// The major power whose player picks the unit up now: Vichy France's
// controller for the French units the Vichy phase moves and for Vichy
// French units outside the reinforcement phase, the USSR for China's
// partisans during China's second set-up pass, else the unit's own major
// power. Null without a game.
const TMajorCountry* SelectingMajorPower(const Session& session, const TUnit& U);

// The current step lets the player step through a list of selectable units
// (the air missions, unloading, invasion, rebasing, reorganising and the
// others; the removal of air units with Pilots, retreats and advances, naval
// air support, French units at sea, and the relocation, overrun and
// return-to-base digressions).
bool StepListsSelectableUnits(const Session& session);

}  // namespace veltrana
