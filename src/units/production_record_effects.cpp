// The effects of the records that send units into production: a unit built
// (413), a ship repaired in a later turn (414), and a unit damaged in naval
// combat (211), which a ship sent to repair also takes; and a ship set to or
// out of its first building cycle (558).

#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_naval_combat.h"
#include "recordlog/records_production_intel.h"
#include "countries/major_country.h"
#include "game/options.h"
#include "recordlog/grl_builder.h"
#include "game/questions.h"
#include "units/naval_unit.h"
#include "units/unit_record_effects.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

// Each unit the ship carries (the second load first) is unloaded and goes to
// the next turn's production, not disorganized; an aircraft's pilot goes
// back to the ship's power while air-to-air combat can kill pilots. Every
// computer moves them alike, so nothing is sent.
void UnloadRepairCargo(Session& session, TNavalUnit& Ship) {
  if (Ship.TransportingTotal() == 0) return;
  TMajorCountry* owner = Ship.ControllingMajorPower();
  for (int link = 2; link >= 1; --link) {
    TUnit* cargo = Ship.GetTransLink(link);
    if (cargo == nullptr || !cargo->AboardTransport() || cargo->TransportedByWhom() != &Ship) {
      continue;
    }
    TSendGRLScope quiet(session, false);
    Ship.UnloadUnit(*cargo);
    cargo->MoveToNextTurn();
    cargo->SetDisrupted(false);
    const TMajorCountry* power = cargo->ControllingMajorPower();
    ShowInformativeMessage(session, "naval_combat.cargo_next_turn",
                           cargo->ViewName() + " will arrive next turn as a reinforcement for " +
                               (power != nullptr ? power->GetName() : std::string()) + ".");
    if (cargo->IsAirUnit() && owner != nullptr && OptionOn(session, TOptionalRule::Pilots)) {
      ++owner->AvailablePilots;
    }
  }
}

}  // namespace

void ApplyBldU(Session& session, const TRL_BldU& record) {
  TUnit* unit = RecordedUnit(session, record.UNum, "BldU");
  if (unit == nullptr) return;
  if (auto* ship = dynamic_cast<TNavalUnit*>(unit)) ship->SetFirstCycle(record.InFirstCycle);
  unit->SetYearArrives(record.YearDue);
  unit->MoveIntoPool(TUnitPlacement::upProduction, record.NewLoc.ProdTurn);
}

void ApplyURpr(Session& session, const TRL_URpr& record) {
  TUnit* unit = RecordedUnit(session, record.UNum, "URpr");
  if (unit == nullptr) return;
  if (auto* ship = dynamic_cast<TNavalUnit*>(unit)) {
    ship->SetFirstCycle(false);
    ship->SetDamaged(false);
  }
  unit->SetYearArrives(record.YearDue);
  unit->MoveIntoPool(TUnitPlacement::upProduction, record.NewLoc.ProdTurn);
}

void ApplyNCDD(Session& session, const TRL_NCDD& record) {
  TUnit* unit = RecordedUnit(session, record.UNum, "NCDD");
  if (unit == nullptr) return;
  auto* ship = dynamic_cast<TNavalUnit*>(unit);
  using enum TNavalUnitDamage;
  if (record.NewLoc.UnitPlace == TUnitPlacement::upOnMap) {
    if (ship == nullptr) return;
    ship->SetDamaged(true);
    session.Views().RedrawHex(ship->Column(), ship->Row());
    if (ship->NavalCombatResult() == nudDamage) ship->SetNavalCombatResult(nudNone);
    if (ship->NavalCombatResult() == nudDamageAbort) ship->SetNavalCombatResult(nudAbort);
    return;
  }
  if (record.NewLoc.UnitPlace != TUnitPlacement::upRepair) return;
  if (ship != nullptr) {
    // What a damaged ship carries arrives next turn as a reinforcement.
    UnloadRepairCargo(session, *ship);
    ship->SetDamaged(true);
    ship->SetDisrupted(false);
  }
  unit->MoveIntoPool(TUnitPlacement::upRepair, TTurn::tJanFeb);
  if (ship != nullptr) ship->SetNavalCombatResult(nudNone);
}

void ApplyFrCy(Session& session, const TRL_FrCy& record) {
  TUnit* unit = RecordedUnit(session, record.UNum, "FrCy");
  if (auto* ship = dynamic_cast<TNavalUnit*>(unit)) ship->SetFirstCycle(record.InFirstCycle);
}

void AttachRecordEffects_production(TGRLKindTable& table) {
  table.Attach<&ApplyBldU>();
  table.Attach<&ApplyFrCy>();
  table.Attach<&ApplyURpr>();
  table.Attach<&ApplyNCDD>();
}

}  // namespace veltrana
