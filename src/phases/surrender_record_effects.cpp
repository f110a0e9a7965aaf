// The records of the conquest and surrender phases: the end of the
// conquest step (118) and the answer to a surrender (494).

#include "phases/surrender_conquest_phases.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_turn.h"

namespace veltrana {

void AttachRecordEffects_surrender(TGRLKindTable& table) {
  table.Attach<&ApplyCqDo>();
  table.Attach<&ApplySurr>();
}

}  // namespace veltrana
