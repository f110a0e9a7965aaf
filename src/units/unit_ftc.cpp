// Foreign troop commitment: a unit standing in the territory of another,
// cooperating country counts against the commitment its own country may
// make there; a headquarters raises that maximum instead.

#include <algorithm>
#include <string_view>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The name of the American headquarters that serves in China.
constexpr std::string_view kUSHQInChina = "CBI Command";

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

// The headquarters of the game that have an undo record, from an index of
// the game's headquarters kept for the table's size (a unit's type is set
// when it is made).
std::vector<const TUnit*> CommittingHQsWithUndo(Session& session) {
  std::vector<const TUnit*> found;
  TUnitStacks& stacks = *session.unitStacks;
  const TUnitTable* units = session.gameUnits.get();
  if (!units) return found;
  if (stacks.HQIndexCount != units->Count()) {
    stacks.HQIndex.clear();
    for (std::int32_t i = 0; i < units->Count(); ++i) {
      const TUnit* unit = units->GetItem(i);
      if (unit && IsHQType(unit->StoredUnitType())) {
        stacks.HQIndex.push_back(static_cast<std::uint16_t>(i));
      }
    }
    stacks.HQIndexCount = units->Count();
  }
  for (const std::uint16_t id : stacks.HQIndex) {
    const TUnit* unit = units->GetItem(id);
    if (unit && unit->UndoData && IsHQType(unit->StoredUnitType())) found.push_back(unit);
  }
  return found;
}

// A unit entering the host ties to its undo every headquarters of its
// committing country that moved into the host and so raised the maximum the
// unit counts against: taking the HQ's move back must wait for the unit's.
void TieCommittingHQsToUndo(Session& session, TUnit& U, const TMinorCountry& Committing,
                            const TSubCountry& Host) {
  if (!U.UndoData || !session.unitStacks) return;
  const TMap& map = *session.map;
  const auto homeIsHost = [&](std::int32_t Column, std::int32_t Row) {
    const TGovernedArea* home = map.GetHexHomeCountry(Column, Row);
    return home && home->ID == Host.ID;
  };
  for (const TUnit* hq : CommittingHQsWithUndo(session)) {
    if (hq == &U || hq->Flying() || !hq->OnMap || hq->CommittingCountry() != &Committing) continue;
    if (!homeIsHost(hq->Column(), hq->Row())) continue;
    const TUnitLocation& before = hq->UndoData->UUL;
    if (before.UnitPlace == TUnitPlacement::upOnMap && TMap::LegalHex(before.Column, before.Row) &&
        map.GetTerrain(before.Column, before.Row) != TTerrainTypes::teSea &&
        homeIsHost(before.Column, before.Row)) {
      continue;
    }
    U.UndoData->AddAffectedItem(static_cast<std::uint16_t>(hq->ID), hq->MPUsed());
  }
}

}  // namespace

TMinorCountry* TUnit::CommittingCountry() const {
  // The American headquarters in China commits American troops.
  if (IsHQType(UnitType()) && Name() == kUSHQInChina && HasCountries()) {
    return Countries().Major(TMajorCountries::mcUnitedStates);
  }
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
  committing->SetCommitmentTotal(host->ID,
                                 bounded(committing->GetCommitmentTotal(host->ID) + UnitAmt));
  if (UnitAmt == 1) TieCommittingHQsToUndo(session, *this, *committing, *host);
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
