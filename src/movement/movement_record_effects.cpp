// The record effects of movement, attached to their kinds.

#include "game/session.h"
#include "movement/unit_move_apply.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_units.h"

namespace veltrana {

void ApplyUnAl(Session& session, const TRL_UnAl& record) {
  session.control.UndoingAllMoves = record.Flag;
}

void AttachRecordEffects_movement(TGRLKindTable& table) {
  table.Attach<&ApplyUMov>();
  table.Attach<&ApplyUnAl>();
}

}  // namespace veltrana
