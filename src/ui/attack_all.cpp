/*
 * Declares a land attack on a hex with the units around it, and takes such an attack back.
 * AttackAll filters the neighbouring units into a temporary stack and hands it to MoveStackTo, so
 * the declaration goes through the ordinary movement path. CancelExistingAttack works by unit
 * number and sends one record for each unit of the combat.
 */
#include "ui/attack_all.h"

#include <vector>

#include "game/land_combat.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "movement/move_execution.h"
#include "units/moving_stack.h"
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
  // This filter takes no hex argument, so AttackAll stores Target in the unit filter inputs before
  // its loop; other units are tested against Target directly.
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
      // Cooperation is tested against the units gathered so far, so order decides who joins: if a
      // unit on hexside 0 is taken, one on hexside 3 that does not cooperate with it is skipped.
      // Units must also cooperate with the attackers of a combat already declared there.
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

void CancelExistingAttack(Session& session, TSmallPoint Hex, const TUnit* Current,
                          bool DeleteInvading) {
  const TLandCombatHexList* combats = session.landCombats.get();
  if (combats == nullptr) return;
  TLandCombatHex* combat = combats->FindCombat(Hex);
  // Only when Hex has no combat is Current's own looked for; UnitSearch hands it back through its
  // second argument.
  if (combat == nullptr && Current != nullptr) combats->UnitSearch(Current, combat);
  if (combat == nullptr) return;
  // The records take the units out of the combat, and the combat goes with
  // the last: its units are gathered first.
  std::vector<std::int32_t> units;
  for (std::int32_t i = combat->CombatHexUnits.Count() - 1; i >= 0; --i) {
    if (const TUnit* U = combat->CombatHexUnits.GetItem(i)) units.push_back(U->ID);
  }
  const TSendGRLScope sending(session, true);
  // The first record opens the transaction and the rest join it: three units give New, Same, Same.
  TGRLTransaction transaction = TGRLTransaction::New;
  for (const std::int32_t id : units) {
    TRL_LADl record;
    record.UNum = id;
    record.OutOfSupply = false;
    record.DeleteInvading = DeleteInvading;
    MakeGRLRecord(session, record, transaction, true);
    transaction = TGRLTransaction::Same;
  }
}

}  // namespace veltrana
