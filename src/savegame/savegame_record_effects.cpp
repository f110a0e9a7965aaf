// Record 119: a save, applied on every computer.

#include "recordlog/grl_kind.h"
#include "recordlog/records_turn.h"
#include "savegame/saved_game.h"

namespace veltrana {

void AttachRecordEffects_savegame(TGRLKindTable& table) {
  table.Attach<&ApplySGAM>();
}

}  // namespace veltrana
