// Record 546: a Chinese warlord whose city is captured passes to the city's
// new side and goes to the force pool. Every computer makes the records of
// the change itself (84, 38, 562): they are kept in its log and not sent.

#include "game/land_combat.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_factory_supply.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_units.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"

namespace veltrana {

void ApplyCWCX(Session& session, const TRL_CWCX& record) {
  TUnit* warlord = RecordedUnit(session, record.UNum, "CWCX");
  if (warlord == nullptr) return;
  const TSendGRLScope kept(session, false);
  if (warlord->ControllingCountryCommonwealth() != record.CNum) {
    TRL_ChCo change;
    change.By = session.GRL().GRLBy;
    change.UNum = static_cast<std::uint16_t>(warlord->ID);
    change.CNum = record.CNum;
    MakeGRLRecord(session, change, TGRLTransaction::New, true);
  }
  PlaceUnitInForcePool(session, *warlord);
  TLandCombatHex* combat = nullptr;
  if (session.landCombats && session.landCombats->UnitSearch(warlord, combat)) {
    TRL_LADl leave;
    leave.UNum = warlord->ID;
    MakeGRLRecord(session, leave, TGRLTransaction::New, false);
  }
}

void AttachRecordEffects_warlord(TGRLKindTable& table) { table.Attach<&ApplyCWCX>(); }

}  // namespace veltrana
