// The effects of the records that carry a land combat's outcome (322, 324,
// 330, 331, 333), and of the land combat records that no action builds,
// which change nothing.

#include "combat/land_combat_result.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_land_combat.h"

namespace veltrana {

namespace {

template <class R>
void ChangesNothing(Session&, const R&) {}

}  // namespace

void AttachRecordEffects_land_combat_result(TGRLKindTable& table) {
  table.Attach<&SetFracColumn>();
  table.Attach<&SetAllDefected>();
  table.Attach<&LandCombatCRT>();
  table.Attach<&ShowResult>();
  table.Attach<&LandCombatRoll>();
  table.Attach<&ChangesNothing<TRL_LAtA>>();
  table.Attach<&ChangesNothing<TRL_LAtU>>();
  table.Attach<&ChangesNothing<TRL_LAHQ>>();
  table.Attach<&ChangesNothing<TRL_LCHR>>();
  table.Attach<&ChangesNothing<TRL_LCUX>>();
  table.Attach<&ChangesNothing<TRL_LCSh>>();
}

}  // namespace veltrana
