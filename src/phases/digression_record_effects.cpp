// The records of the digressions: 588 starts one on every computer; 65, 66
// and 67 end a relocation, an overrun and a return to base; 564 puts an
// intercepted task force aside, 174 is the enemy's search, 175 and 176 the
// task force stopping or fighting through, 68 the end of the interception;
// 591 and 592 carry the owner's answers.

#include "game/digressions.h"
#include "phases/naval_interception.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_naval_combat.h"
#include "recordlog/records_try_moves.h"
#include "recordlog/records_units.h"

namespace veltrana {

void AttachRecordEffects_digression(TGRLKindTable& table) {
  table.Attach<&ApplySDig>();
  table.Attach<&ApplyRLDo>();
  table.Attach<&ApplyORDo>();
  table.Attach<&ApplyRBDo>();
  table.Attach<&ApplyNvIc>();
  table.Attach<&ApplyNIAt>();
  table.Attach<&ApplyNISt>();
  table.Attach<&ApplyNIFi>();
  table.Attach<&ApplyNIDo>();
  table.Attach<&ApplyNDrp>();
  table.Attach<&ApplyNCFS>();
}

}  // namespace veltrana
