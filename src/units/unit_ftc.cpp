// Foreign troop commitment: a unit standing in the territory of another,
// cooperating country counts against the commitment its own country may
// make there; a headquarters raises that maximum instead.

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Sub-countries of the country data file that count as their hexes' home
// country.
constexpr TCountryID kHomeCountryHosts[] = {60, 168, 205, 206, 213};

bool AboardACarrier(const TUnit& U) {
  const TUnit* transport = U.AboardTransport() ? U.GetTransLink(1) : nullptr;
  return transport && IsCarrierType(transport->UnitType());
}

bool HasNoCommitment(TUnitType Type) {
  switch (Type) {
    case TUnitType::utLeader:
    case TUnitType::utABomb:
    case TUnitType::utSynthOil:
    case TUnitType::utPilot:
    case TUnitType::utFactory:
    case TUnitType::utFort:
    case TUnitType::utOffensive:
    case TUnitType::utOilRepair:
    case TUnitType::utOilPoints:
    case TUnitType::utBuildPoints:
    case TUnitType::utNone:
      return true;
    default:
      return false;
  }
}

bool KeepsPeace(TRelations R) {
  return R == TRelations::crNeutral || R == TRelations::crAligned || R == TRelations::crForcePool;
}

// The host of a hex for the counts: its foreign-troop-commitment country,
// with the hosts that stand for their home country, China for both Chinas,
// and France for Vichy France's land while Vichy France is not in the game.
TSubCountry* HostOf(const Session& session, const TMap& Map, std::int32_t Column,
                    std::int32_t Row) {
  TGovernedArea* host = Map.GetHexFTCCountry(Column, Row);
  TSubCountry* sub = host ? host->AsSubCountry() : nullptr;
  if (!sub) return nullptr;
  const CountryState& cs = Countries();
  if (sub->IsExactly(TCountryClass::SubCountry)) {
    const bool homeHost = std::find(std::begin(kHomeCountryHosts), std::end(kHomeCountryHosts),
                                    sub->ID) != std::end(kHomeCountryHosts);
    if (sub->CUnits().Count() == 0 || homeHost) {
      TGovernedArea* home = Map.GetHexHomeCountry(Column, Row);
      sub = home ? home->AsSubCountry() : nullptr;
      if (!sub) return nullptr;
    }
  }
  if (cs.Is(sub, TNamedCountry::ncCommunistChina) ||
      cs.Is(sub, TNamedCountry::ncNationalistChina)) {
    sub = cs.Major(TMajorCountries::mcChina);
  }
  const TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  const TKROVGame* game = session.Game();
  const bool vichyLand = (game && game->MetropolitanVichyFrance.test(sub->ID)) || sub == vichy;
  if (vichyLand && (!vichy || !vichy->LegalMajorCountry())) {
    sub = cs.Major(TMajorCountries::mcFrance);
  }
  return sub;
}

}  // namespace

TMinorCountry* TUnit::CommittingCountry() const {
  TGovernedArea* area = CountryObject();
  TGovernedArea* home = area ? area->HomeCountryCommonwealth() : nullptr;
  return home ? home->AsMinorCountry() : nullptr;
}

TCountryID TUnit::LocationFTCCountry() const {
  const Session& session = GameSession();
  return session.map ? session.map->GetHexFTCCountryID(Column(), Row()) : kNoCountryID;
}

void TUnit::FTCAdd(const TUnitLocation& UL) {
  FTCChange(UL, 1);
}

void TUnit::FTCDelete(const TUnitLocation& UL) {
  FTCChange(UL, -1);
}

void TUnit::FTCChange(const TUnitLocation& Where, std::int32_t UnitAmt) {
  if (HasNoCommitment(UnitType())) return;
  Session& session = GameSession();
  // A unit on the move counts at the moving stack's pick-up point.
  TUnitLocation UL = Where;
  if (UL.UnitPlace == TUnitPlacement::upMoving) {
    const TUnitStacks* stacks = session.unitStacks.get();
    if (stacks == nullptr || !stacks->MovingStack) return;
    const TUnitLocationFull& pickUp = stacks->MovingStack->PickUpPoint;
    UL = {pickUp.UnitPlace, pickUp.Column, pickUp.Row, pickUp.ProdTurn};
  }
  if (UL.UnitPlace != TUnitPlacement::upOnMap || !session.map || !HasCountries()) return;
  if (UL.Column < 0 || UL.Column >= kMapColumns || UL.Row < 0 || UL.Row >= kMapRows ||
      session.map->GetTerrain(UL.Column, UL.Row) == TTerrainTypes::teSea) {
    return;
  }
  if (IsCarrierPlane() && AboardACarrier(*this)) return;
  TSubCountry* host = HostOf(session, *session.map, UL.Column, UL.Row);
  if (!host) return;
  const CountryState& cs = Countries();
  const TGovernedArea* own = CountryObject();
  const TMajorCountry* china = cs.Major(TMajorCountries::mcChina);
  const bool sovietInJapaneseChina =
      own && (cs.Is(own, TMajorCountries::mcUSSR) || cs.Is(own, TNamedCountry::ncSiberia)) &&
      host == china && !china->Conquered() &&
      session.map->GetHexControlMajorCountry(UL.Column, UL.Row) ==
          cs.Major(TMajorCountries::mcJapan);
  if (!sovietInJapaneseChina && !FTCNeeded(host->ID)) return;
  TMinorCountry* committing = CommittingCountry();
  if (!committing) return;
  // The counts are bytes: they neither wrap below 0 nor above 255.
  const auto bounded = [](std::int32_t Value) {
    return static_cast<std::uint8_t>(std::clamp<std::int32_t>(Value, 0, 255));
  };
  if (IsHQType(StoredUnitType())) {
    const auto* hq = dynamic_cast<const TLandUnit*>(this);
    const std::int32_t reorg = hq ? hq->Reorg() : 0;
    committing->SetCommitmentMax(host->ID,
                                 bounded(committing->GetCommitmentMax(host->ID) + UnitAmt * reorg));
    return;
  }
  // A unit entering also ties the headquarters that made room for it to its
  // undo, which comes with the undo of moves.
  committing->SetCommitmentTotal(host->ID,
                                 bounded(committing->GetCommitmentTotal(host->ID) + UnitAmt));
}

bool TUnit::FTCNeeded(TCountryID CC) const {
  if (IsCarrierPlane() && AboardACarrier(*this)) return false;
  if (CC == kNoCountryID || !HasCountries()) return false;
  const CountryState& cs = Countries();
  TGovernedArea* country = cs.AllCountries.GetItem(CC);
  TGovernedArea* area = country ? country->HomeCountryOrTerritoryCommonwealth() : nullptr;
  if (!area) return false;
  if (TMajorCountry* controller = area->ControllingMajorPower();
      controller && controller->NewHomeCountry == area) {
    area = controller;
  }
  const TMinorCountry* committing = CommittingCountry();
  if (!committing) return false;
  const TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  const TKROVGame* game = GameSession().Game();
  bool counts = false;
  if (vichy && area->ControllingMajorPower() == vichy && !area->Conquered()) {
    counts = !(game && game->MetropolitanVichyFrance.test(area->ID)) && !vichy->Neutral() &&
             !(game && game->VichyHostile()) && game &&
             committing->ControllingMajorPower() == game->VichyFranceController;
  } else {
    const TMinorCountry* minor = area->AsMinorCountry();
    const TMajorCountry* unitController = ControllingMajorPower();
    const TMajorCountry* areaController = area->ControllingMajorPower();
    counts = minor && minor->Side() == Side() &&
             (area->IsExactly(TCountryClass::MajorCountry) ||
              !committing->IsExactly(TCountryClass::MajorCountry)) &&
             !area->Conquered() && unitController &&
             KeepsPeace(unitController->GetRelations(area->ID)) && areaController &&
             KeepsPeace(areaController->GetRelations(committing->ID));
  }
  if (!counts) return false;
  const TMajorCountry* china = cs.Major(TMajorCountries::mcChina);
  if (china && CC == china->ID && committing == china) return false;
  return !committing->CooperatesWith(area->ID);
}

}  // namespace veltrana
