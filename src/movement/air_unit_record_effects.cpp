// The record effects of the air units' small actions, attached to their kinds.

#include "units/air_unit_actions.h"
#include "recordlog/grl_kind.h"

namespace veltrana {

void AttachRecordEffects_air_unit(TGRLKindTable& table) {
  table.Attach<&CountPilotLost>();
  table.Attach<&ApplyClAA>();
  table.Attach<&ApplyKaNv>();
}

}  // namespace veltrana
