#pragma once
// Land combats put straight into a game's list, as declarations would leave
// them, for the rules that read the list.

#include <initializer_list>

#include "game/land_combat.h"
#include "game/session.h"
#include "units/unit.h"

namespace veltrana::testing {

// A combat on Hex that the Attackers take part in; the list owns it.
inline TLandCombatHex& DeclareLandCombat(Session& session, TSmallPoint Hex,
                                         std::initializer_list<TUnit*> Attackers = {}) {
  if (!session.landCombats) CreateLandCombats(session);
  auto* combat = new TLandCombatHex;
  combat->Hex = Hex;
  for (TUnit* unit : Attackers) {
    combat->CombatHexUnits.Add(unit);
    combat->AllAttUnits.Add(unit);
  }
  session.landCombats->Add(combat);
  return *combat;
}

}  // namespace veltrana::testing
