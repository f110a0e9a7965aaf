// The record effects of the end of an impulse, attached to their kinds.

#include "phases/end_of_action.h"
#include "phases/partisan_phase.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_end_of_turn.h"

namespace veltrana {

void AttachRecordEffects_end_of_turn(TGRLKindTable& table) {
  table.Attach<&EndOfTurnResult>();
  table.Attach<&DefineCountriesWithPartisans>();
  table.Attach<&FinishedDefiningCountriesWithPartisans>();
}

}  // namespace veltrana
