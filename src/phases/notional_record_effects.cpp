// The record effect of the notional phase, attached to its kind: record
// 303, the notional unit included in or left out of an invasion's combat.

#include "phases/notional_phase.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_land_combat.h"

namespace veltrana {

void AttachRecordEffects_notional(TGRLKindTable& table) {
  table.Attach<&ExecuteIncludeNotional>();
}

}  // namespace veltrana
