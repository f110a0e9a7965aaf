// The corps and supply records: a corps broken into two divisions (526), a
// division moved by the break-down (527), build points placed (536), and
// emergency and HQ supply (538, 539, 540); with the records of the same
// families that only go to the log.

#include "game/land_combat.h"
#include "game/options.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "units/unit_locations.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_factory_supply.h"
#include "recordlog/records_toggles.h"
#include "recordlog/records_units.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

// Gives null for a unit off the map or a session without a stack grid, so callers test the result
// before use.
TMapStack* CorpsHexStack(Session& session, const TUnit& U) {
  if (!U.OnMap || !session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(U.Column(), U.Row());
}

// Has the view redraw the unit's hex and tells the stack there that it changed. A unit off the map
// has no hex, and nothing happens.
void RedrawCorpsStack(Session& session, const TUnit& U) {
  if (!U.OnMap) return;
  session.Views().RedrawHex(U.Column(), U.Row());
  if (TMapStack* stack = CorpsHexStack(session, U)) stack->Changed();
}

// Marks the supply of the unit's side as out of date. Both callers do this before DetermineSupply,
// so that it does not find the old state still marked valid. Sources also notes that a unit's
// standing as a supply source changed.
void NoteSideSupplyChanged(Session& session, const TUnit& U, bool Sources) {
  TSupplyFlags& flags = SupplyTables(session).Flags;
  flags.SideSupplyValid[U.Side()] = false;
  if (Sources) flags.Note(&TSupplyFlags::UnitSourceGranted, U.Side());
}

void ComputeSelectableOnWholeMap(Session& session) {
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
  }
}

// The records that change nothing: their lines go to the log.
template <class R>
void LogOnly(Session&, const R&) {}

}  // namespace

// Replaces a corps by two divisions in its place. All three units must be found before anything is
// changed, so a missing one leaves the corps whole.
void ApplyBrkC(Session& session, const TRL_BrkC& record) {
  TUnit* corps = RecordedUnit(session, record.UNum, "BrkC");
  TUnit* first = RecordedUnit(session, record.UNum2, "BrkC");
  TUnit* second = RecordedUnit(session, record.UNum3, "BrkC");
  if (corps == nullptr || first == nullptr || second == nullptr) return;
  // The tag and sentry records of the divisions are each computer's own.
  const TSendGRLScope kept(session, false);
  // Place, disruption and setup status are read while the corps still stands on the map, because
  // it goes to a pool before the divisions are placed.
  const TUnitLocation where = corps->GetUnitLocation();
  const bool disrupted = corps->Disrupted();
  const std::uint8_t setupStatus = corps->SetupStatus();
  for (TUnit* division : {first, second}) {
    TRL_UTag tag;
    tag.UNum = static_cast<std::uint16_t>(division->ID);
    tag.Tag = corps->Working8Bits();
    MakeGRLRecord(session, tag, TGRLTransaction::New, false);
    TRL_Snty sentry;
    sentry.UNum = static_cast<std::uint16_t>(division->ID);
    sentry.Value = corps->Sentry();
    MakeGRLRecord(session, sentry, TGRLTransaction::New, false);
    division->SetSetupGroupIndex(corps->SetupGroupIndex());
  }
  // With unlimited breakdown the corps goes to the break-down pool, otherwise back into the force
  // pool.
  if (OptionOn(session, TOptionalRule::UnlimitedBreakdown)) {
    corps->MoveToBreakDownPool();
  } else {
    corps->MoveIntoForcePool();
  }
  // Runs after the corps has left, so the divisions never share the location with it. The second
  // is placed last, and each takes over the corps' setup status and disruption.
  for (TUnit* division : {first, second}) {
    division->MoveToLocationTop(where);
    division->SetSetupStatus(setupStatus);
    if (disrupted) division->ChangeDisOrgStatus(true, true);
  }
  DetermineSupply(session);
  // Selectability is worked out after supply, and only for the hex the divisions entered; off the
  // map there is no stack to update.
  if (TMapStack* stack = CorpsHexStack(session, *first)) {
    stack->ComputeSelectableForLocalMajorPower();
  }
}

// The recorded location is expanded with the division's side, so the division must be found first.
void ApplyBrkD(Session& session, const TRL_BrkD& record) {
  TUnit* division = RecordedUnit(session, record.UNum, "BrkD");
  if (division == nullptr) return;
  division->MoveAUnitTo(ExpandUnitLocationForSide(record.NewLoc, division->Side()));
}

void ApplyBPsL(Session& session, const TRL_BPsL&) { session.control.BuildPointsPlaced = true; }

// Grants emergency supply and brings everything that depends on it up to date: the side's supply,
// the unit's stack and the land combats in its hex.
void ApplyESup(Session& session, const TRL_ESup& record) {
  TUnit* U = RecordedUnit(session, record.UNum, "ESup");
  if (U == nullptr) return;
  U->SetEmergencySupply(true);
  U->CheckSelectable();
  U->SetSupplyStatus(TSupplyStatus::ussInSupply);
  NoteSideSupplyChanged(session, *U, false);
  DetermineSupply(session);
  RedrawCorpsStack(session, *U);
  // A combat already declared in this hex holds computed values, which are worked out again now
  // that the unit is in supply.
  if (session.landCombats && U->OnMap) {
    const TSmallPoint hex{static_cast<std::int16_t>(U->Column()),
                          static_cast<std::int16_t>(U->Row())};
    for (std::int32_t i = 0; i < session.landCombats->Count(); ++i) {
      TLandCombatHex* combat = session.landCombats->GetItem(i);
      if (combat != nullptr && combat->Hex == hex) combat->ComputeValues(session);
    }
  }
}

// Only marks the headquarters and redraws its hex; unlike ApplyESup it does not run the supply
// computation.
void ApplyESHQ(Session& session, const TRL_ESHQ& record) {
  TUnit* hq = RecordedUnit(session, record.UNum, "ESHQ");
  if (hq == nullptr) return;
  hq->SetEmergencySupplyHQ(true);
  RedrawCorpsStack(session, *hq);
}

// Sets or clears the headquarters as a primary source, as the record says. Units anywhere may
// depend on that source, so selectability is computed for the whole map, after supply is
// determined.
void ApplySpHQ(Session& session, const TRL_SpHQ& record) {
  TUnit* hq = RecordedUnit(session, record.UNum, "SpHQ");
  if (hq == nullptr) return;
  hq->SetPrimarySupplySource(record.Primary);
  NoteSideSupplyChanged(session, *hq, true);
  DetermineSupply(session);
  ComputeSelectableOnWholeMap(session);
  RedrawCorpsStack(session, *hq);
}

// Ties each record kind to its effect. Kinds that change nothing are attached too, with LogOnly as
// their effect.
void AttachRecordEffects_corps_supply(TGRLKindTable& table) {
  table.Attach<&ApplyBrkC>();
  table.Attach<&ApplyBrkD>();
  table.Attach<&ApplyBPsL>();
  table.Attach<&ApplyESup>();
  table.Attach<&ApplyESHQ>();
  table.Attach<&ApplySpHQ>();
  table.Attach<&LogOnly<TRL_FacR>>();
  table.Attach<&LogOnly<TRL_FrmC>>();
  table.Attach<&LogOnly<TRL_FrmD>>();
  table.Attach<&LogOnly<TRL_EngF>>();
  table.Attach<&LogOnly<TRL_EngP>>();
  table.Attach<&LogOnly<TRL_ArtB>>();
  table.Attach<&LogOnly<TRL_FrgR>>();
  table.Attach<&LogOnly<TRL_FrgX>>();
  table.Attach<&LogOnly<TRL_FrgT>>();
  table.Attach<&LogOnly<TRL_CBVo>>();
  table.Attach<&LogOnly<TRL_NSUp>>();
  table.Attach<&LogOnly<TRL_NSDn>>();
  table.Attach<&LogOnly<TRL_GBAR>>();
  table.Attach<&LogOnly<TRL_CWCC>>();
  table.Attach<&LogOnly<TRL_CWFX>>();
  table.Attach<&LogOnly<TRL_CWAd>>();
  table.Attach<&LogOnly<TRL_RaiL>>();
  table.Attach<&LogOnly<TRL_USup>>();
}

}  // namespace veltrana
