// Records 585 and 586: an attacking unit's combat-engineer benefit, and the
// doubled attack factors of a land combat's units, are switched on or off
// and the combat is worked out again.

#include "combat/land_combat.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_try_moves.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

TUnit* RecordUnit(Session& session, std::int32_t UNum) {
  if (!session.gameUnits || UNum < 0) return nullptr;
  return session.gameUnits->GetItem(UNum);
}

TLandCombatHex* CombatOf(Session& session, const TUnit& U) {
  TLandCombatHex* combat = nullptr;
  if (session.landCombats) session.landCombats->UnitSearch(&U, combat);
  return combat;
}

}  // namespace

void ApplyCEng(Session& session, const TRL_CEng& record) {
  TUnit* U = RecordUnit(session, record.UNum);
  if (U == nullptr) return;
  U->SetCombatEngineer(record.Value);
  if (TLandCombatHex* combat = CombatOf(session, *U)) {
    combat->ComputeValues(session);
    session.Views().RedrawHex(combat->Hex.x, combat->Hex.y);
  }
}

void ApplyDoubleAttackFactors(Session& session, const TRL_DoubleAttackFactors& record) {
  TUnit* U = RecordUnit(session, record.UNum);
  if (U == nullptr) return;
  U->SetDoubled(record.Value);
  TLandCombatHex* combat = CombatOf(session, *U);
  if (combat == nullptr) return;
  for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
    if (TUnit* active = combat->CombatHexUnits.GetItem(i)) active->SetDoubled(record.Value);
  }
  combat->ComputeValues(session);
}

void AttachRecordEffects_combat_switch(TGRLKindTable& table) {
  table.Attach<&ApplyCEng>();
  table.Attach<&ApplyDoubleAttackFactors>();
}

}  // namespace veltrana
