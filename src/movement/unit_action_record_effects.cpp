// The record effects of the unit actions by phase, attached to their kinds:
// a unit's staying at sea (270) or returning to base (265) and the
// defection of Vichy French land units (483).

#include "game/session.h"
#include "movement/vichy_defection.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_conquest_vichy.h"
#include "recordlog/records_toggles.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"

namespace veltrana {

// Staying at sea and returning to base are always opposite.
void ApplyStay(Session& session, const TRL_Stay& record) {
  TUnit* U = RecordedUnit(session, record.UNum, "Stay");
  if (U == nullptr) return;
  U->SetStayingAtSea(record.Value);
  U->SetReturningToBase(!record.Value);
}

void ApplyRtoB(Session& session, const TRL_RtoB& record) {
  TUnit* U = RecordedUnit(session, record.UNum, "RtoB");
  if (U == nullptr) return;
  U->SetReturningToBase(record.Value);
  U->SetStayingAtSea(!record.Value);
}

void AttachRecordEffects_unit_action(TGRLKindTable& table) {
  table.Attach<&ApplyStay>();
  table.Attach<&ApplyRtoB>();
  table.Attach<&ApplyVichyLandUnitDefection>();
}

}  // namespace veltrana
