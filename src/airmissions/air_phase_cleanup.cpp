#include "airmissions/air_phase_cleanup.h"

#include <array>
#include <utility>
#include <vector>

#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

void NonEmptyStacksByColumn(const TUnitStackTable& Grid, std::vector<TMapStack*>& Out) {
  Out.clear();
  for (TMapStack* stack : Grid.OwnStacksByColumn()) {
    if (stack->Count() > 0) Out.push_back(stack);
  }
}

bool ProcessDamagedNavalUnits(Session& session) {
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  if (grid == nullptr || !session.map) return false;
  // The damaged ships first, hex by hex (column by column) and in each stack
  // from the last unit to the first: the walk itself changes nothing, and
  // only these few are looked at again.
  struct TDamagedShip {
    TUnit* Ship;
    const TMapStack* Stack;
  };
  std::vector<TMapStack*> stacks;
  NonEmptyStacksByColumn(*grid, stacks);
  std::vector<TDamagedShip> damaged;
  for (const TMapStack* stack : stacks) {
    for (std::int32_t k = stack->Count() - 1; k >= 0; --k) {
      TUnit* U = stack->GetItem(k);
      if (U == nullptr || !U->IsNavalUnit()) continue;
      const auto* ship = dynamic_cast<const TNavalUnit*>(U);
      if (ship != nullptr && ship->Damaged()) damaged.push_back({U, stack});
    }
  }
  // In an air-mission phase a ship already aborting has been queued, or has
  // made its abort move, at this phase's end: writing its abort again would
  // queue it once more, and the end of the abort digression would serve it
  // without end.
  const bool airPhase = session.Game() != nullptr && IsAirMissionPhase(session.Game()->Phase());
  TSendGRLScope quiet(session, false);
  bool recorded = false;
  for (const TDamagedShip& entry : damaged) {
    TUnit& U = *entry.Ship;
    // One sent to repair before may have taken another along.
    if (!U.OnMap || grid->OwnStack(U.Column(), U.Row()) != entry.Stack ||
        !entry.Stack->UnitInStack(&U)) {
      continue;
    }
    if (session.map->GetPort(U.Column(), U.Row()) != TPortTypes::ptNone && !U.AtSea) {
      ++session.GRL().GRLTransNum;
      RecordNavalCombatDamage(session, U);
      recorded = true;
    } else if (!(airPhase && U.Aborting())) {
      U.SetAborting(true);
    }
  }
  return recorded;
}

void ResetAirMissionFlags(Session& session) {
  TUnitTable* units = session.gameUnits.get();
  if (units == nullptr) return;
  for (std::int32_t i = 0; i < units->Count(); ++i) {
    TUnit* U = units->GetItem(i);
    if (U == nullptr || !U->IsAirUnit()) continue;
    U->SetNightMission(false);
    if (!U->AtSea) U->SetFlyingExtended(false);
    U->SetForceExtended(false);
    U->SetRole(TAirRole::rUndecided);
  }
}

}  // namespace veltrana
