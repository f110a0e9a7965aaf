// The record effects of the start of a turn and of an impulse: the
// initiative (88 to 90), the weather (91), the action chosen (111), and the
// kinds of their family kept in the log only.

#include "game/setup_record_effects.h"
#include "phases/action_choice.h"
#include "phases/initiative_phase.h"
#include "game/weather_phase.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_turn.h"

namespace veltrana {

void AttachRecordEffects_turn_start(TGRLKindTable& table) {
  table.Attach<&ApplyInRo>();
  table.Attach<&ApplyIRRR>();
  table.Attach<&ApplyFrst>();
  table.Attach<&ApplyWeat>();
  table.Attach<&ApplyCAct>();
  // No code makes these; a line of them read from a log changes nothing.
  table.Attach<&ApplyLogOnly<TRL_WeUX>>();
  table.Attach<&ApplyLogOnly<TRL_DOWR>>();
  table.Attach<&ApplyLogOnly<TRL_DOWY>>();
  table.Attach<&ApplyLogOnly<TRL_NPCr>>();
  table.Attach<&ApplyLogOnly<TRL_NPMv>>();
  table.Attach<&ApplyLogOnly<TRL_URes>>();
  table.Attach<&ApplyLogOnly<TRL_UMin>>();
  table.Attach<&ApplyLogOnly<TRL_OffA>>();
  table.Attach<&ApplyLogOnly<TRL_OffL>>();
  table.Attach<&ApplyLogOnly<TRL_OffN>>();
}

}  // namespace veltrana
