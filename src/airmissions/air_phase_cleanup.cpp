#include "airmissions/air_phase_cleanup.h"

#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

bool ProcessDamagedNavalUnits(Session& session) {
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  if (grid == nullptr || !session.map) return false;
  TSendGRLScope quiet(session, false);
  bool recorded = false;
  grid->ProcessEachUnitReverse([&](TUnit& U) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
    if (ship == nullptr || !ship->Damaged() || !U.OnMap) return;
    if (session.map->GetPort(U.Column(), U.Row()) != TPortTypes::ptNone && !U.AtSea) {
      ++session.GRL().GRLTransNum;
      RecordNavalCombatDamage(session, U);
      recorded = true;
    } else {
      U.SetAborting(true);
    }
  });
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
