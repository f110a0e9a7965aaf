// The effects of the records that set single properties of a unit, move
// pilots and counters into the available pools and note what the views
// must show again, and of the unit records that are only logged.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/lend_lease_air_form.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/setup_record_effects.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_units.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {

namespace pool_ids {
inline constexpr std::string_view kTensionPool = "units.offensive_tension_pool";
}  // namespace pool_ids

namespace {

TUnit* PoolRecordUnit(Session& session, std::int32_t UNum, std::string_view Code) {
  TUnit* unit = session.gameUnits ? session.gameUnits->GetItem(UNum) : nullptr;
  if (unit == nullptr) {
    session.Trace().Line("[UseGRL]: " + std::string(Code) + " names no unit " +
                         std::to_string(UNum));
  }
  return unit;
}

TMajorCountry* RecordMajor(Session& session, std::uint8_t CNum, std::string_view Code) {
  TMajorCountry* major =
      session.countries
          ? dynamic_cast<TMajorCountry*>(session.countries->AllCountries.GetItem(CNum))
          : nullptr;
  if (major == nullptr) {
    session.Trace().Line("[UseGRL]: " + std::string(Code) + " names no major power " +
                         std::to_string(CNum));
  }
  return major;
}

}  // namespace

void ApplyLLRq(Session& session, const TRL_LLRq& record) {
  auto* plane = dynamic_cast<TAirUnit*>(PoolRecordUnit(session, record.UNum, "LLRq"));
  if (plane == nullptr) return;
  // Only an aircraft of a lend-lease group on offer is requested, and only a
  // requested one is taken back: any other line changes nothing.
  const TLLStatus from = record.Request ? TLLStatus::llAvailable : TLLStatus::llRequested;
  if (plane->FLendLeaseGroup == 0 || plane->FLendLeaseStatus != from) {
    session.Trace().Line("[UseGRL]: LLRq cannot " + std::string(record.Request ? "request" : "cancel the request of") +
                         " unit " + std::to_string(record.UNum));
    return;
  }
  plane->FLendLeaseStatus = record.Request ? TLLStatus::llRequested : TLLStatus::llAvailable;
  RefreshLendLeaseAirForm(session);
}

void ApplyPSel(Session& session, const TRL_PSel& record) {
  TMajorCountry* major = RecordMajor(session, record.CNum, "PSel");
  if (major == nullptr) return;
  // The counter is checked first, so that a bad line changes nothing.
  TUnit* counter = nullptr;
  if (record.UNum != 0) {
    counter = PoolRecordUnit(session, record.UNum, "PSel");
    if (counter == nullptr) return;
  }
  ++major->AvailablePilots;
  if (counter == nullptr) return;
  const TKROVGame* game = session.Game();
  const TTurn turn = game != nullptr ? game->Turn() : TTurn::tJanFeb;
  if (const auto& arriving = UnitStacks(session).ProductionStacks[static_cast<std::size_t>(turn)]) {
    arriving->DeleteUnit(counter);
  }
  session.gameUnits->Delete(counter->ID);
  counter->MoveToRemovedPool();
}

void ApplyOSel(Session& session, const TRL_OSel& /*record*/) {
  session.Messages().Show(platform::MessageKind::Information, pool_ids::kTensionPool,
                          "US moved a (Ge/It) marker to the Tension Pool.");
}

void ApplyPPlc(Session& session, const TRL_PPlc& record) {
  if (auto* plane = dynamic_cast<TAirUnit*>(PoolRecordUnit(session, record.UNum, "PPlc"))) {
    plane->SetPilot(record.Value);
  }
}

void ApplyURep(Session& session, const TRL_URep& record) {
  if (auto* ship = dynamic_cast<TNavalUnit*>(PoolRecordUnit(session, record.UNum, "URep"))) {
    ship->SetReplacement(record.Value);
  }
}

void ApplyCMap(Session& session, const TRL_CMap& record) {
  session.Views().RedrawConvoyMap(record.MajPow);
}

void ApplyDRoS(Session& session, const TRL_DRoS& record) {
  if (TUnit* unit = PoolRecordUnit(session, record.UNum, "DRoS")) {
    unit->SetDisruptedAtReorgStart(record.Value);
  }
}

void AttachRecordEffects_pool(TGRLKindTable& table) {
  table.Attach<&ApplyLLRq>();
  table.Attach<&ApplyPSel>();
  table.Attach<&ApplyOSel>();
  table.Attach<&ApplyPPlc>();
  table.Attach<&ApplyURep>();
  table.Attach<&ApplyCMap>();
  table.Attach<&ApplyDRoS>();
  // Kinds that no code makes any more: an old log reads, nothing changes.
  table.Attach<&ApplyLogOnly<TRL_USel>>();
  table.Attach<&ApplyLogOnly<TRL_CSel>>();
  table.Attach<&ApplyLogOnly<TRL_FSel>>();
  table.Attach<&ApplyLogOnly<TRL_MPlE>>();
  table.Attach<&ApplyLogOnly<TRL_MPlP>>();
  table.Attach<&ApplyLogOnly<TRL_StHC>>();
  table.Attach<&ApplyLogOnly<TRL_StHo>>();
  table.Attach<&ApplyLogOnly<TRL_MAAd>>();
  table.Attach<&ApplyLogOnly<TRL_USAd>>();
  table.Attach<&ApplyLogOnly<TRL_SCMP>>();
  table.Attach<&ApplyLogOnly<TRL_SCDo>>();
  table.Attach<&ApplyLogOnly<TRL_URei>>();
  table.Attach<&ApplyLogOnly<TRL_PRei>>();
  table.Attach<&ApplyLogOnly<TRL_CRei>>();
  table.Attach<&ApplyLogOnly<TRL_FRei>>();
  table.Attach<&ApplyLogOnly<TRL_ORei>>();
  table.Attach<&ApplyLogOnly<TRL_DRei>>();
  table.Attach<&ApplyLogOnly<TRL_RRei>>();
}

}  // namespace veltrana
