// The record effects of movement, attached to their kinds.

#include "movement/unit_move_apply.h"
#include "recordlog/grl_kind.h"

namespace veltrana {

void AttachRecordEffects_movement(TGRLKindTable& table) {
  table.Attach<&ApplyUMov>();
}

}  // namespace veltrana
