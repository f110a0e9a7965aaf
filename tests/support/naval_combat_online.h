#pragma once
// A naval combat as the naval tests set it up on each computer: the Axis
// naval combat phase stands (its object initialised) and a combat in the
// stack world's sea area 3 is listed; made current, it has its countries
// and is under way. Call it while the computer's session is current, after
// the units are placed.

#include <memory>

#include "../units/stack_fixture.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/phase_obj.h"
#include "world/sea_area.h"

namespace veltrana::testing {

inline TNavalCombatHex& StandInAxisNavalCombat(Session& s, bool Current = true) {
  TKROVGame& game = *s.Game();
  game.BypassPhase(TPhase::pNavalCombatA);
  if (TPhaseObj* object = game.PhaseObject(TPhase::pNavalCombatA)) object->Initialized = true;
  TNavalCombatHexList& list = NavalCombats(s);
  list.Add(std::make_unique<TNavalCombatHex>(s, s.seaAreas->GetItem(kSeaArea), false, 0));
  TNavalCombatHex& combat = *list.GetItem(list.Count() - 1);
  if (Current) {
    game.CurrNavalCombatID = list.Count() - 1;
    combat.BuildCombatCountries(s);
    NavalCombatSteps(s).NavalCombatUnderWay = true;
  }
  return combat;
}

}  // namespace veltrana::testing
