// The main window's records: picking die rolls (record 363) changes this
// game only, never the settings file; the check of selectable units (record
// 552) works them out again on every computer.

#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_end_of_turn.h"
#include "ui/interface_settings.h"
#include "ui/unit_cycling.h"

namespace veltrana {

void AttachRecordEffects_interface(TGRLKindTable& table) {
  table.Attach<&ApplyPickDice>();
  table.Attach<&ApplyCheckSelectable>();
}

}  // namespace veltrana
