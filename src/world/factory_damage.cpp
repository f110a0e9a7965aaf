// Damage to a hex's factories, and a factory leaving its hex.

#include <cstdint>

#include "countries/country_unit_picks.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_toggles.h"
#include "units/special_unit.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana {

// Marks the damage on the hex, then sends a factory unit for it to the repair pool. A red
// factory's unit belongs to the power controlling the hex, a blue or green one's to the home
// country. With no such country the hex keeps the damage but no unit is sent.
void TFactoryList::FactoryDamage(std::int32_t FColumn, std::int32_t FRow, std::int32_t Index) {
  // Damaging a green factory destroys it, so its colour is read first.
  const bool red = GetFactorySingleType(FColumn, FRow, Index) == TSingleFactoryTypes::ftRed;
  SetFactoryDamaged(FColumn, FRow, Index, true);
  const TGovernedArea* owner = nullptr;
  if (red) {
    owner = GetFactoryHexControl(FColumn, FRow);
  } else if (HasCurrentSession() && CurrentSession().map) {
    owner = CurrentSession().map->GetHexHomeCountryCommonwealth(FColumn, FRow);
  }
  const TSubCountry* country = owner != nullptr ? owner->AsSubCountry() : nullptr;
  if (country == nullptr) return;
  TFactoryUnit* unit = PickFactory(*country, false, red, true, static_cast<std::uint8_t>(Index));
  // TFactoryHex::SetOwner matches units to a hex by NewLocationHex and reads their colour through
  // FactIndex, so both must name this factory before the unit goes on.
  unit->NewLocationHex =
      TSmallPoint{static_cast<std::int16_t>(FColumn), static_cast<std::int16_t>(FRow)};
  unit->FactIndex = Index;
  unit->GenerateName();
  unit->MoveToRepairPool();
}

void TFactoryHex::RemoveFactory(bool PermanentFac) {
  Session* session = HasCurrentSession() ? &CurrentSession() : nullptr;
  const TKROVGame* game = session != nullptr ? session->Game() : nullptr;
  const bool online = game != nullptr && (game->FDecider == TDeciderTypes::deInternet ||
                                          game->FDecider == TDeciderTypes::deeKROV);
  if (!online || !session->control.UndoInProgress) {
    TakeFactoryAway(PermanentFac);
    return;
  }
  // Every computer takes the factory away through the record, which only the
  // master builds: the others receive it.
  const TMajorCountry* local = game->LocalMajorPower();
  if (local == nullptr || !local->MasterKROV()) return;
  TRL_RaiF record;
  record.CNum = local != nullptr ? local->ID : kNoCountryID;
  record.NewLoc = TUnitLocation{TUnitPlacement::upOnMap, Location.x, Location.y, TTurn::tJanFeb};
  // The old location carries the permanent flag: -1,-1 means a permanent factory, a copy of the
  // new location one that is not. ApplyRaiF reads it back this way.
  record.OldLoc =
      PermanentFac ? TUnitLocation{TUnitPlacement::upOnMap, -1, -1, TTurn::tJanFeb} : record.NewLoc;
  session->GRL().SendGRLOn = true;
  MakeGRLRecord(*session, record, TGRLTransaction::New, true);
}

// A record with a source hex brings a blue factory, one without brings a green. The hex must
// already be in the factory list, since none is created here.
void ApplyRaiA(Session& session, const TRL_RaiA& record) {
  const TMap* map = session.map.get();
  TFactoryHex* fh =
      map != nullptr ? map->FFactoryList.Search(record.ToHex.x, record.ToHex.y) : nullptr;
  if (fh == nullptr) return;
  if (record.FromHex != kNoHex) {
    ++fh->BlueFact;
  } else {
    ++fh->GreenFact;
  }
}

// Carries out the record built in RemoveFactory. It calls TakeFactoryAway directly, because
// RemoveFactory could send another record.
void ApplyRaiF(Session& session, const TRL_RaiF& record) {
  const TMap* map = session.map.get();
  TFactoryHex* fh =
      map != nullptr ? map->FFactoryList.Search(record.NewLoc.Column, record.NewLoc.Row) : nullptr;
  if (fh == nullptr) return;
  fh->TakeFactoryAway(record.OldLoc.Column == -1 && record.OldLoc.Row == -1);
}

}  // namespace veltrana
