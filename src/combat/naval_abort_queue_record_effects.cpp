// Record 106 (the units chosen to move away from the naval abort queue).

#include "combat/naval_abort_queue.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_turn.h"

namespace veltrana {

void AttachRecordEffects_naval_abort_queue(TGRLKindTable& table) {
  table.Attach<&ApplyAbortQueueStack>();
}

}  // namespace veltrana
