#pragma once
// The rules that only read the land combats of the impulse find a hex's
// combat here.

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TLandCombatHex;

// The land combat declared in the hex; null when none is (or the game keeps
// no land combats, as before a game is made).
TLandCombatHex* LandCombatIn(const Session& session, TSmallPoint Hex);

}  // namespace veltrana
