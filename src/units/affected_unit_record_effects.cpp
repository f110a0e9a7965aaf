// Record 587: a unit's undo data take in a unit its move affected, with
// that unit's movement points used, so that undoing the move gives them back.

#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_try_moves.h"
#include "tables/undo_data.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana {

void ApplyUAff(Session& session, const TRL_UAff& record) {
  TUnit* U = session.gameUnits ? session.gameUnits->GetItem(record.UNum2) : nullptr;
  if (U == nullptr || !U->UndoData) return;
  U->UndoData->AddAffectedItem(record.AUnitID, record.AUnitMPUsed);
}

void AttachRecordEffects_affected_unit(TGRLKindTable& table) {
  table.Attach<&ApplyUAff>();
}

}  // namespace veltrana
