// The interface options that travel as records: picking die rolls (record
// 363) changes this game only, never the settings file.

#include "recordlog/grl_kind.h"
#include "recordlog/records_end_of_turn.h"
#include "ui/interface_settings.h"

namespace veltrana {

void AttachRecordEffects_interface(TGRLKindTable& table) { table.Attach<&ApplyPickDice>(); }

}  // namespace veltrana
