// A unit becoming organised or disorganised.

#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_units.h"
#include "units/unit_stacks.h"

namespace veltrana {

void TUnit::ChangeDisOrgStatus(bool BecomesDisorganized, bool LocalOnly) {
  if (Disrupted() == BecomesDisorganized) return;
  Session& session = GameSession();
  if (!LocalOnly) {
    TRL_OrSt record;
    record.UNum = static_cast<std::uint16_t>(ID);
    record.Disrupted = BecomesDisorganized;
    MakeGRLRecord(session, record, TGRLTransaction::Same, false);
    return;
  }
  const TKROVGame* game = session.Game();
  if (game != nullptr && game->Phase() == TPhase::pAirReorganization) {
    SetDisruptedAtReorgStart(Disrupted());
  }
  SetDisrupted(BecomesDisorganized);
  if (!OnMap) return;
  CheckSelectable();
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->GetItem(Column(), Row())->Changed();
  }
  session.Views().RedrawHex(Column(), Row());
}

}  // namespace veltrana
