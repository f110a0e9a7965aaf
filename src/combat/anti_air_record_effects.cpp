// The effects of the anti-aircraft records: a land anti-aircraft unit's
// shots at an air attack hex (the "unit defends" record of each air-mission
// phase) and its firing done (155); a hex's dice (158) and the losses its
// bombers take (159).

#include <string>

#include "combat/anti_air_combat.h"
#include "combat/anti_air_plot.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_air_missions.h"
#include "recordlog/records_bombing.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"

namespace veltrana {

namespace {

void ApplyDoAA(Session& session, const TRL_DoAA& record) {
  TUnit* U = RecordedUnit(session, record.UNum, "DoAA");
  if (U != nullptr) SetUnitAAFired(session, *U);
}

// The port attack's record names the day entry of the hex.
void ApplyPoAA(Session& session, const TRL_PoAA& record) {
  if (RecordedUnit(session, record.UNum, "PoAA") == nullptr) return;
  AddAirAttackHexAAFactors(session, record.Hex, false, record.AAFactors);
}

template <class R>
void ApplyAntiAirDefends(Session& session, const R& record) {
  if (RecordedUnit(session, record.UNum, "AA") == nullptr) return;
  AddAirAttackHexAAFactors(session, record.Hex, record.Night, record.AAFactors);
}

}  // namespace

void AttachRecordEffects_anti_air(TGRLKindTable& table) {
  table.Attach<&ApplyDoAA>();
  table.Attach<&ApplyPoAA>();
  table.Attach<&ApplyAntiAirDefends<TRL_SBAA>>();
  table.Attach<&ApplyAntiAirDefends<TRL_CBAA>>();
  table.Attach<&ApplyAntiAirDefends<TRL_riAA>>();
  table.Attach<&ApplyAntiAirDefends<TRL_ATAA>>();
  table.Attach<&ApplyAntiAirDefends<TRL_PdAA>>();
  table.Attach<&ApplyAntiAirDefends<TRL_upAA>>();
  table.Attach<&ApplyAntiAirDefends<TRL_ARAA>>();
  table.Attach<&AntiAirDamage>();
  table.Attach<&AntiAirDestroyUnitChange>();
}

}  // namespace veltrana
