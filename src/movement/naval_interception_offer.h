#pragma once
// Whether a naval move gives the enemy the chance to intercept the moving
// stack where it arrives. A query: it writes only its two in-out flags.

#include <cstdint>

#include "tables/sides.h"
#include "units/unit_location.h"

namespace veltrana {

class TMovingStack;

// The enemy of InterceptingSide may try to intercept MovStck arriving at
// NewLoc from OldLoc. Nothing is written when NewLoc is not at sea;
// otherwise Possible takes the answer, and an interception that may come
// ends the dropping-off (DroppingOff false). EnemyMove: the player chose the
// destination as one where the enemy may intercept.
bool NavalInterceptionPossible(const TMovingStack& MovStck, const TUnitLocationFull& NewLoc,
                               const TUnitLocationFull& OldLoc, bool& Possible,
                               bool& DroppingOff, std::int32_t MPUsedSoFar, bool EnemyMove,
                               TSides InterceptingSide);

}  // namespace veltrana
