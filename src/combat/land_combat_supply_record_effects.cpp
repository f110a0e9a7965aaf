// The effect of an HQ's emergency supply given to the notional defender of
// an invasion (563): the combat's notional defender counts as supplied.

#include <string>

#include "game/land_combat.h"
#include "game/session.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"

namespace veltrana {

void ApplyLCSn(Session& session, const TRL_LCSn& record) {
  TLandCombatHexList* combats = session.landCombats.get();
  TLandCombatHex* combat = combats != nullptr && record.CombatIndex >= 0 &&
                                   record.CombatIndex < combats->Count()
                               ? combats->GetItem(record.CombatIndex)
                               : nullptr;
  if (combat == nullptr) {
    session.Trace().Line("[LandCombatSupply]: no land combat " +
                         std::to_string(record.CombatIndex) + "; the record changes nothing");
    return;
  }
  combat->NotionalSupplied = true;
  session.Views().RedrawHex(combat->Hex.x, combat->Hex.y);
}

void AttachRecordEffects_land_combat_supply(TGRLKindTable& table) { table.Attach<&ApplyLCSn>(); }

}  // namespace veltrana
