// The record effects of the air missions, attached to their kinds.

#include "airmissions/ground_strike_effects.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_bombing.h"

namespace veltrana {

void AttachRecordEffects_air_mission(TGRLKindTable& table) {
  table.Attach<&ApplyGroundStrikeRoll>();
}

}  // namespace veltrana
