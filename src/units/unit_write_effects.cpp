// The writes of a unit's state that do more than store: sentry in the
// stay-at-sea phases, interception, aborting, the destroy tag and the
// organisation of a unit.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/phase_types.h"
#include "recordlog/grl_builder.h"
#include "units/placement_record_effects.h"
#include "units/recording_procedures.h"
#include "recordlog/records_units.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

TSeaArea* SeaAreaOfUnit(const TUnit& U) {
  Session& session = U.GameSession();
  if (!session.seaAreas || U.SeaArea() >= session.seaAreas->Count()) return nullptr;
  return session.seaAreas->GetItem(U.SeaArea());
}

// The unit is its side's interception unit of its sea area.
std::uint16_t* InterceptorEntry(const TUnit& U) {
  const TSides side = U.Side();
  TSeaArea* area = SeaAreaOfUnit(U);
  if (side == TSides::sdNone || !area) return nullptr;
  return &area->InterceptionUnit[static_cast<std::size_t>(side)];
}

bool InNavalCombatAbortSubPhase(const TKROVGame* game) {
  if (!game || (game->Phase() != TPhase::pNavalCombatA && game->Phase() != TPhase::pNavalCombatD)) {
    return false;
  }
  const auto sub = static_cast<TNavalCombatSubPhase>(game->FNCSubPhase);
  return sub == TNavalCombatSubPhase::NCspAbortA || sub == TNavalCombatSubPhase::NCspAbortD;
}

// The units a transport carries, in link order.
std::vector<TUnit*> Carried(const TUnit& U) {
  std::vector<TUnit*> units;
  for (int link = 1; link <= U.TransportingTotal(); ++link) {
    if (TUnit* carried = U.GetTransLink(link)) units.push_back(carried);
  }
  return units;
}

// Without separate carrier planes an aborting carrier lands its planes for
// good: the temporary plane leaves play.
void DeleteTemporaryCarrierPlane(TNavalUnit& Carrier) {
  TUnit* plane = Carrier.GetTransLink(1);
  Carrier.SetTransType(TTransType::trtyNone);
  Carrier.SetDisrupted(true);
  if (!plane) return;
  // The unit table keeps every unit: leaving it is leaving play, in the
  // removed pool (which takes the plane out of its hex's stack), where the
  // counter waits to be used again. It no longer belongs to the carrier.
  plane->MoveIntoPool(TUnitPlacement::upRemoved, TTurn::tJanFeb);
  plane->SetTransType(TTransType::trtyNone);
  plane->SetTransLink(1, nullptr);
  if (TUnitTable* units = GameUnits()) units->Delete(plane->ID);
  if (Carrier.OnMap) Carrier.GameSession().Views().RedrawHex(Carrier.Column(), Carrier.Row());
}

// Saved oil and build points change hands with their counter: the map's
// resource of the counter's kind at its hex, owned by its current country,
// goes to the new country.
void GiveSavedPointsResource(const TUnit& U, TCountryID NewCountry) {
  const TUnitType type = U.StoredUnitType();
  if (type != TUnitType::utOilPoints && type != TUnitType::utBuildPoints) return;
  Session& session = U.GameSession();
  if (!session.map || !HasCountries()) return;
  TGovernedArea* current = U.CountryObject();
  const TMajorCountry* owner = current ? current->AsMajorCountry() : nullptr;
  if (!owner) return;
  const TSiteClass kind = type == TUnitType::utOilPoints ? TSiteClass::OilPointResource
                                                         : TSiteClass::BuildPointResource;
  TGameRes* resource = nullptr;
  if (!session.map->ResourceList()->Search(kind, U.Column(), U.Row(), owner, -1, resource)) return;
  TGovernedArea* area =
      NewCountry == kNoCountryID ? nullptr : Countries().AllCountries.GetItem(NewCountry);
  TMajorCountry* newOwner = area ? area->AsMajorCountry() : nullptr;
  resource->SetOwner(newOwner);
  resource->FCurrentCountry = newOwner;
  resource->SendingTradeCountry = resource->FCurrentCountry;
}

}  // namespace

void LoseTemporaryCarrierPlane(TNavalUnit& Carrier) { DeleteTemporaryCarrierPlane(Carrier); }

void TUnit::SetSourceCountry(TCountryID Value) {
  GiveSavedPointsResource(*this, Value);
  ForceSourceCountry(Value);
  SetCountry(Value);
}

bool TUnit::IsTempCarrierPlane() const {
  return UnitType() == TUnitType::utCarrierAir && !OptionOn(TOptionalRule::CarrierPlanes) &&
         UnitPlace() != TUnitPlacement::upRemoved;
}

void TUnit::SetSentry(bool Value) {
  PutBool(kSentry, Value);
  const TPhase p = CurrentPhase();
  if (Value && (p == TPhase::pStayAtSeaA || p == TPhase::pStayAtSeaD) && Selectable()) {
    SetReturningToBase(false);
    Session& session = GameSession();
    if (!StayingAtSea() && Section() != 0 && session.seaAreas) {
      const TSmallPoint hex = session.seaAreas->SeaAreaHex(SeaArea(), Section() - 1, Side());
      const TUnitLocation box{TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb};
      const std::vector<TUnit*> carried = Carried(*this);
      MoveToLocationTop(box);
      for (auto it = carried.rbegin(); it != carried.rend(); ++it) (*it)->MoveToLocationTop(box);
    }
    RecordStayAtSea(session, *this, true);
  }
  CheckSelectable();
}

void TUnit::SetInterception(bool Value) {
  if (!IsNavalUnit() && !IsAirUnit()) return;
  PutBool(kInterception, Value);
  std::uint16_t* interceptor = InterceptorEntry(*this);
  if (Value) {
    ChangeDisOrgStatus(true, false);
    for (TUnit* carried : Carried(*this)) carried->ChangeDisOrgStatus(true, false);
    if (interceptor) *interceptor = static_cast<std::uint16_t>(ID);
  } else if (AtSea && interceptor && *interceptor == ID) {
    *interceptor = kNoUnitID;
  }
}

void TUnit::SetAborting(bool Value) {
  Session& session = GameSession();
  TKROVGame* game = session.Game();
  const TPhase phase = CurrentPhase();
  if (Value) {
    SetSentry(false);
    if (Interception()) {
      std::uint16_t* interceptor = InterceptorEntry(*this);
      if (interceptor && *interceptor == ID) *interceptor = kNoUnitID;
      SetInterception(false);
    }
    if (session.unitStacks && session.unitStacks->MovingStackTable) {
      session.unitStacks->MovingStackTable->DeleteUnitFromStacks(*this);
    }
    if (!Aborting()) {
      SetMPUsed(0);
      SetRangeUsed(0);
    }
    const bool naval = IsNavalUnit();
    if (game && ((naval && phase != TPhase::pPortAttack) || InNavalCombatAbortSubPhase(game))) {
      TAbortingUnits& aborting = game->AbortingUnits;
      const auto id = static_cast<std::uint16_t>(ID);
      auto* ship = dynamic_cast<TNavalUnit*>(this);
      if (ship && IsAirMissionPhase(phase)) {
        if (TAbortingUnits::Join(aborting.NavalAbortQueue, id)) {
          ship->FQueueNumber = ++aborting.AbortQueueCounter;
        }
        if (ship->IsCarrier() && TransType() == TTransType::trtyIng1 &&
            !OptionOn(TOptionalRule::CarrierPlanes)) {
          DeleteTemporaryCarrierPlane(*ship);
        }
      } else if (ship) {
        const TSides side = Side();
        if (side == TSides::sdAxis) TAbortingUnits::Join(aborting.AxisAbortingShips, id);
        if (side == TSides::sdAllied) TAbortingUnits::Join(aborting.AlliedAbortingShips, id);
      } else if (IsAirUnit()) {
        TAbortingUnits::Join(aborting.AbortingAircraft, id);
      }
    }
  }
  PutBool(kAborting, Value);
}

void TUnit::SetDestroyType(TDestroyUnitType Value) {
  Session& session = GameSession();
  RecordUnitTag(session, *this, static_cast<std::uint16_t>(Value));
  if (IsAirUnit()) RecordFighterOrBomber(session, *this, 0);
}

}  // namespace veltrana
