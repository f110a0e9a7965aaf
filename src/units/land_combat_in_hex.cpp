/*
 * Hands the hex lookup to the session's land combats, if there are any.
 */
#include "units/land_combat_in_hex.h"

#include "game/land_combat.h"
#include "game/session.h"

namespace veltrana {

TLandCombatHex* LandCombatIn(const Session& session, TSmallPoint Hex) {
  return session.landCombats ? session.landCombats->FindCombat(Hex) : nullptr;
}

}  // namespace veltrana
