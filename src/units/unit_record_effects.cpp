/*
 * Carries out three kinds of unit record: creating a carrier's plane, setting a unit's tag bits
 * and giving an aircraft its role. AttachRecordEffects_unit enters the handlers in the kind table.
 * Each handler first turns the record's number into a unit through RecordedUnit and changes
 * nothing when there is none.
 */
#include "units/unit_record_effects.h"

#include <string>

#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_naval_combat.h"
#include "recordlog/records_units.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

// Also null, but without a trace line, when the unit exists and is not a U.
template <class U = TUnit>
U* RecordUnit(Session& session, std::uint16_t UNum, const char* Code) {
  return dynamic_cast<U*>(RecordedUnit(session, UNum, Code));
}

}  // namespace

TUnit* RecordedUnit(Session& session, std::int32_t UNum, std::string_view Code) {
  TUnitTable* units = session.gameUnits.get();
  // Valid numbers run from 0 to Count() - 1: with 5 units, 4 is accepted and 5 refused.
  TUnit* unit = units && UNum >= 0 && UNum < units->Count() ? units->GetItem(UNum) : nullptr;
  if (!unit) {
    session.Trace().Line("[UseGRL]: " + std::string(Code) + " names no unit " +
                         std::to_string(UNum));
  }
  return unit;
}

TUnit* ApplyUCrA(Session& session, const TRL_UCrA& record) {
  auto* carrier = RecordUnit<TNavalUnit>(session, record.UNum, "UCrA");
  if (!carrier) return nullptr;
  TUnit* plane = carrier->CreateCarrierPlane();
  carrier->CheckSelectable();
  return plane;
}

void ApplyUTag(Session& session, const TRL_UTag& record) {
  TUnit* unit = RecordUnit(session, record.UNum, "UTag");
  if (!unit) return;
  // Only the low eight bits are kept, so 0x1FF is stored as 0xFF.
  unit->SetWorking8Bits(static_cast<std::uint8_t>(record.Tag & 0xFF));
  if (InSettingUpPhaseNow(session)) unit->CheckSelectable();
}

void ApplyNCFB(Session& session, const TRL_NCFB& record) {
  TUnit* unit = RecordUnit(session, record.UNum, "NCFB");
  if (!unit) return;
  // Checked before the cast, so a number above rFighter leaves the role unchanged.
  if (record.Role > static_cast<std::uint8_t>(TAirRole::rFighter)) {
    session.Trace().Line("[UseGRL]: NCFB names no role " + std::to_string(record.Role));
    return;
  }
  unit->SetRole(static_cast<TAirRole>(record.Role));
  if (unit->Bomber()) unit->SetKamikaze(false);
  // For a unit that is aboard, link 1 leads to its transport.
  TUnit* carrier = unit->AboardTransport() ? unit->GetTransLink(1) : nullptr;
  if (unit->IsCarrierPlane() && carrier && IsCarrierType(carrier->UnitType())) {
    carrier->UnloadUnit(*unit);
  }
}

void AttachRecordEffects_unit(TGRLKindTable& table) {
  table.Attach<&ApplyUCrA>();
  table.Attach<&ApplyUTag>();
  table.Attach<&ApplyNCFB>();
}

}  // namespace veltrana
