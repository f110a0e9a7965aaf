#include "movement/unit_move_apply.h"

#include <vector>

#include "game/session.h"
#include "recordlog/grl_state.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

void ApplyUMov(Session& session, const TRL_UMov& record) {
  TGRLState& grl = session.GRL();
  // Every computer applies the move itself: what it records on the way
  // stays on each.
  const bool sending = grl.SendGRLOn;
  if (grl.GameMode == 2 || grl.GameMode == 4) grl.SendGRLOn = false;
  try {
    ApplyUnitMove(session, record);
  } catch (...) {
    grl.SendGRLOn = sending;
    throw;
  }
  grl.SendGRLOn = sending;
  TGameControl& control = session.control;
  control.AirMoveApplied = true;
  control.LandMoveApplied = true;
  control.MoveApplied = true;
}

void ApplyUnitMove(Session& session, const TRL_UMov& record) {
  if (record.ToUnitPlace >= kUnitPlacementCount || record.ToProdTurn >= 6) {
    session.Trace().Line("[ApplyUnitMove]: no such destination");
    return;
  }
  const TUnitLocation to{static_cast<TUnitPlacement>(record.ToUnitPlace), record.ToColumn,
                         record.ToRow, static_cast<TTurn>(record.ToProdTurn)};
  if (to.UnitPlace == TUnitPlacement::upOnMap && !TMap::LegalHex(to.Column, to.Row)) {
    session.Trace().Line("[ApplyUnitMove]: no hex " + std::to_string(to.Column) + ", " +
                         std::to_string(to.Row));
    return;
  }
  // A line naming a unit that is not in the table moves none of them: every
  // computer must move the same stack or none.
  std::vector<TUnit*> units;
  units.reserve(record.Units.size());
  for (const TGRLUnitItem& item : record.Units) {
    TUnit* unit = session.gameUnits ? session.gameUnits->GetItem(item.UNum) : nullptr;
    if (unit == nullptr) {
      session.Trace().Line("[ApplyUnitMove]: no unit " + std::to_string(item.UNum) +
                           "; the move is refused");
      return;
    }
    units.push_back(unit);
  }
  for (TUnit* unit : units) unit->MoveToLoc(to, true);
}

}  // namespace veltrana
