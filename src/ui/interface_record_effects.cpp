// The main window's records: picking die rolls (record 363) changes this
// game only, never the settings file; unrestricted war declarations and
// alignments (record 364) switch the game's rule on every computer; the
// check of selectable units (record 552) works them out again on every
// computer.

#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_end_of_turn.h"
#include "ui/debug_commands.h"
#include "ui/interface_settings.h"
#include "ui/unit_cycling.h"

namespace veltrana {

void AttachRecordEffects_interface(TGRLKindTable& table) {
  table.Attach<&ApplyPickDice>();
  table.Attach<&ApplyUnrestrictedWarAlign>();
  table.Attach<&ApplyCheckSelectable>();
}

}  // namespace veltrana
