#pragma once
// Stand-ins of the game control's rules not built yet. Each passes by.

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// The foreign troop commitment test over every unit on the map, which loses
// the units in breach. Passes by: no unit is lost.
void CheckFTCCompliance(Session& session);

}  // namespace veltrana
