#include "ui/attack_all.h"

#include "combat/land_combat.h"
#include "game/session.h"
#include "movement/move_execution.h"
#include "movement/moving_stack.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_relations.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The unit may join the attack on the filter hex.
bool MayAttackFilterHex(const TUnit& U, TSmallPoint Target, bool NoHQ) {
  if (NoHQ && IsHQType(U.UnitType())) return ufilter::CanNonHQLandAttackFilterHex(U);
  return U.CanLandAttackHex(Target);
}

}  // namespace

void AttackAll(Session& session, TSmallPoint Target, bool NoHQ) {
  const TUnitStacks* stacks = session.unitStacks.get();
  const TMap* map = session.map.get();
  if (stacks == nullptr || stacks->UnitStackTable == nullptr || map == nullptr) return;
  UnitFilterInputs(session).FilterHex = Target;
  const TLandCombatHex* combat =
      session.landCombats != nullptr ? session.landCombats->FindCombat(Target) : nullptr;
  // The attack stack lives for this one attack: it is empty before and gone
  // after, whatever the move does.
  TMovingStack attack(true);
  for (THexsideRange side = 0; side < 6; ++side) {
    TSmallPoint hex;
    if (!TMap::AdjacentHexLegal(Target.x, Target.y, side, hex) ||
        map->GetTerrain(hex.x, hex.y) == TTerrainTypes::teSea) {
      continue;
    }
    const TMapStack* there = stacks->UnitStackTable->GetItem(hex.x, hex.y);
    for (std::int32_t i = 0; there != nullptr && i < there->Count(); ++i) {
      TUnit* unit = there->GetItem(i);
      if (unit == nullptr || !MayAttackFilterHex(*unit, Target, NoHQ) ||
          !attack.CooperatesNotFlyingWithUnit(*unit) ||
          (combat != nullptr && !combat->CombatHexUnits.CooperatesNotFlyingWithUnit(*unit))) {
        continue;
      }
      attack.Add(unit);
    }
  }
  if (attack.Count() == 0) return;
  TMoveRequest request;
  request.Column = Target.x;
  request.Row = Target.y;
  MoveStackTo(session, attack, request);
}

}  // namespace veltrana
