// A major power liberates a country, as a new game's creation does it: the
// country's standing and relations, half of its conquered units back, its
// hexes. The liberation of play (the territory questions, units that must
// leave, the collapse of Vichy France) is the liberation rules', not built
// yet.

#include <vector>

#include "countries/country_state.h"
#include "countries/country_unit_select.h"
#include "countries/major_country.h"
#include "economy/trade_agreement.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_liberation_claims.h"
#include "standins/countries.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TNamedCountry;

bool IsBanner(const TUnit& U) {
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  return land != nullptr && land->Reserve() == TLandReserve::lrBanner;
}

bool TerritorialOf(const CountryState& cs, const TUnit& U, const TGovernedArea& L) {
  if (U.UnitType() != TUnitType::utTerritorial || U.BeenRemoved) return false;
  const TGovernedArea* source = cs.AllCountries.GetItem(U.SourceCountry());
  return source != nullptr && source->HomeCountryOrTerritory() == &L;
}

// Command of a liberated major power passes to the liberator's player.
void HandOverCommand(const CountryState& cs, TMajorCountry& S, TMajorCountry& L) {
  TMajorCountry* germany = cs.Major(MC::mcGermany);
  if (L.Value == MC::mcItaly && germany != nullptr) {
    if (L.Player == nullptr) L.Player = germany->Player;
    if (S.Player == nullptr) S.Player = germany->Player;
  }
  if (L.Player != nullptr)
    L.Player->FCountrySet &= static_cast<TMajorCountrySet>(~MajorSetOf(L.Value));
  if (S.Player != nullptr) S.Player->FCountrySet |= MajorSetOf(L.Value);
  L.Player = S.Player;
}

// Half of a country's conquered units of each type, rounded up, picked at
// random, come back to the force pool through record 487.
void ReturnConqueredUnits(Session& session, TMinorCountry& L, TSubCountry& A) {
  const CountryState& cs = Countries();
  const std::uint16_t year = session.Game()->Year();
  std::vector<TSubCountry*> countries;
  for (int id = 0; id < cs.AllCountries.Count(); ++id) {
    TSubCountry* sub = cs.AllCountries.GetItem(id)->AsSubCountry();
    if (sub != nullptr && sub->HomeCountry() == &L) countries.push_back(sub);
  }
  const bool alsoA = cs.CommonwealthMembers.test(L.ID) || cs.Is(&A, MC::mcCommonwealth);
  if (alsoA && std::find(countries.begin(), countries.end(), &A) == countries.end()) {
    countries.push_back(&A);
  }
  const auto eachUnit = [&](auto&& visit) {
    for (TSubCountry* country : countries) {
      const TCountryUnitList& units = country->CUnits();
      std::vector<TUnit*> listed;
      for (std::int32_t i = 0; i < units.Count(); ++i) listed.push_back(units.GetItem(i));
      for (TUnit* unit : listed) visit(*unit);
    }
  };
  for (auto t = static_cast<int>(TUnitType::utInfantry);
       t <= static_cast<int>(TUnitType::utBuildPoints); ++t) {
    const auto type = static_cast<TUnitType>(t);
    if (type == TUnitType::utWarlord) continue;
    if (type == TUnitType::utInfantry) {
      eachUnit([&](TUnit& U) {
        if (U.Year() > year && !U.BeenRemoved && !IsBanner(U)) U.MoveToFutureForcePool();
      });
    }
    int count = 0;
    eachUnit([&](TUnit& U) {
      count += U.UnitType() == type && U.BeenConquered && U.Year() <= year && !IsBanner(U);
    });
    for (int picked = 0; picked < (count + 1) / 2; ++picked) {
      TUnit* unit =
          PickUnitConquered(session, A, [type](const TUnit& U) { return U.UnitType() == type; });
      if (unit == nullptr) break;
      TRL_LiFP record;
      record.CNum = unit->Country();
      record.UNum = static_cast<std::uint16_t>(unit->ID);
      record.OldLoc = unit->GetUnitLocation();
      record.NewLoc = TUnitLocation{TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb};
      MakeGRLRecord(session, record, TGRLTransaction::New, false);
    }
  }
}

// The controller a liberated hex takes; null for no change.
TSubCountry* LiberatedHexController(Session& session, TMajorCountry& S, TMinorCountry& L,
                                    std::int32_t Column, std::int32_t Row) {
  const TMap& map = *session.map;
  const TGovernedArea* held = map.GetHexControl(Column, Row);
  if (held == nullptr) return &L;
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  const TMapStack* stack = grid != nullptr ? grid->GetItem(Column, Row) : nullptr;
  if (stack != nullptr && stack->Count() > 0) {
    // Units decide a held hex; none stands on the map while a game is
    // created.
    PendingLiberation("TMajorCountry.Liberate (a hex held by units)");
  }
  const TMajorCountry* H = held->ControllingMajorPower();
  if (H == nullptr || H == &S || H == L.AsMajorCountry() || H->Side() != S.Side()) return &L;
  // A power of the liberator's side: the territory returns, as its holder
  // would be asked in play (nobody is asked while a game is created).
  return &L;
}

void ReturnHexes(Session& session, TMajorCountry& S, TMinorCountry& L) {
  TMap* map = session.map.get();
  if (map == nullptr) return;
  const CountryState& cs = Countries();
  const bool china = cs.Is(&L, MC::mcChina);
  const TNamedPlaces* places = map->NamedPlaces.get();
  std::vector<TSmallPoint> communist;
  if (china && places != nullptr) {
    for (const char* city : {"Lanchow", "Sian"}) communist.push_back(places->Of(city));
    if (OptionOn(session, TOptionalRule::AddChineseCities)) {
      for (const char* city : {"Yenan", "Sining", "Tianshui", "Ningsia", "Tungkwan"}) {
        communist.push_back(places->Of(city));
      }
    }
  }
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (map->GetHexHomeCountryOrTerritory(column, row) != &L) continue;
      TSubCountry* controller = LiberatedHexController(session, S, L, column, row);
      if (controller == nullptr) continue;
      if (china && controller == &L) {
        const TSmallPoint hex{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
        const bool red = std::find(communist.begin(), communist.end(), hex) != communist.end();
        TGovernedArea* part = cs.Named(red ? ncCommunistChina : ncNationalistChina);
        if (part != nullptr && part->AsSubCountry() != nullptr) controller = part->AsSubCountry();
      }
      map->SetHexControl(column, row, controller);
      session.Views().RedrawHexControl(column, row);
    }
  }
}

}  // namespace

void TMajorCountry::Liberate(TMinorCountry& L) {
  Session& session = CurrentSession();
  if (!session.control.DirectChange) PendingLiberation("TMajorCountry.Liberate");
  CountryState& cs = Countries();
  TMajorCountry* lMajor = L.AsMajorCountry();
  const bool member = cs.CommonwealthMembers.test(L.ID);
  if (lMajor != nullptr) HandOverCommand(cs, *this, *lMajor);
  L.LiberationDenied = false;
  if (member) {
    if (TMajorCountry* cw = cs.Major(MC::mcCommonwealth))
      cw->SetRelations(L.ID, TRelations::crForcePool);
  }
  const bool territorials = OptionOn(session, TOptionalRule::Territorials);
  TUnitTable* units = session.gameUnits.get();
  if (TMajorCountry* C = L.Conqueror) {
    for (std::int32_t i = 0; territorials && units != nullptr && i < units->Count(); ++i) {
      const TUnit* unit = units->GetDeleted(i) ? nullptr : units->GetItem(i);
      if (unit != nullptr && unit->ControllingMajorPower() == C && TerritorialOf(cs, *unit, L)) {
        PlaceUnitInForcePool(session, *unit);
      }
    }
    if (!C->CompletelyConquered) C->SetRelations(ID, TRelations::crWar);
    if (lMajor != nullptr && L.CompletelyConquered) {
      session.setup.legalMajorCountries |= MajorSetOf(lMajor->Value);
    }
    L.CompletelyConquered = false;
    L.Conqueror = nullptr;
  }
  if (lMajor == nullptr && !member) {
    if (TMajorCountry* former = L.ControllingMajorPower()) {
      former->SetRelations(L.ID, TRelations::crNeutral);
    }
    L.SetControllingMajorPower(this);
  }

  if (cs.Is(&L, MC::mcChina)) {
    for (TNamedCountry part : {ncNationalistChina, ncCommunistChina}) {
      TGovernedArea* area = cs.Named(part);
      TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
      if (sub != nullptr && sub->CUnits().Count() > 0) ReturnConqueredUnits(session, L, *sub);
    }
  } else if (L.CUnits().Count() == 0) {
    if (lMajor == nullptr) SetRelations(L.ID, TRelations::crAligned);
  } else {
    const TCountryUnitList& own = L.CUnits();
    for (std::int32_t i = 0; territorials && i < own.Count(); ++i) {
      const TUnit* unit = own.GetItem(i);
      if (unit->UnitType() == TUnitType::utTerritorial && !unit->BeenRemoved) {
        PlaceUnitInForcePool(session, *unit);
      }
    }
    if (lMajor == nullptr && !member) AddToForcePool(L);
    if (!cs.Is(&L, MC::mcFrance) || L.Name() == "Free France") ReturnConqueredUnits(session, L, L);
  }

  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* M = cs.Major(static_cast<MC>(mc));
    if (M == nullptr) continue;
    if (M->Side() == L.Side()) {
      if (lMajor != nullptr) {
        if (M == lMajor) {
          M->SetRelations(L.ID, TRelations::crForcePool);
        } else {
          M->SetRelations(L.ID, TRelations::crNeutral);
          lMajor->SetRelations(M->ID, TRelations::crNeutral);
        }
      } else if (M == this) {
        M->SetRelations(L.ID, TRelations::crAligned);
      } else if (M->GetRelations(L.ID) == TRelations::crWar) {
        M->SetRelations(L.ID, TRelations::crNeutral);
      }
    } else if (M->GetRelations(ID) == TRelations::crWar) {
      M->SetRelations(L.ID, TRelations::crWar);
      if (lMajor != nullptr) lMajor->SetRelations(M->ID, TRelations::crWar);
    } else {
      M->SetRelations(L.ID, TRelations::crNeutral);
    }
  }
  cs.AllCountries.RedoAllFTC();
  L.SetControllingPartisanCountry(nullptr);
  if (lMajor != nullptr && L.NewHomeCountry != nullptr && session.map) {
    const TSmallPoint capital = L.NewHomeCountry->OriginalCapitalField();
    session.map->SetCity(capital.x, capital.y, TCityTypes::cyMinorCapital);
    session.Views().RedrawHex(capital.x, capital.y);
  }
  L.NewHomeCountry = nullptr;

  if (cs.AOICountries.test(L.ID)) {
    const bool conquest = cs.ConquestInProgress;
    cs.ConquestInProgress = false;
    TGovernedArea* aoi = cs.Named(ncAOI);
    TSubCountry* eastAfrica = aoi != nullptr ? aoi->AsSubCountry() : nullptr;
    const bool italian = cs.ItalyControlsAOI();
    for (std::int32_t i = 0; eastAfrica != nullptr && i < eastAfrica->CUnits().Count(); ++i) {
      const TUnit* unit = eastAfrica->CUnits().GetItem(i);
      if (unit->BeenRemoved) continue;
      if (italian) {
        PlaceUnitInForcePool(session, *unit);
      } else {
        PlaceUnitInFutureForcePool(session, *unit);
      }
    }
    cs.ConquestInProgress = conquest;
  }

  ReturnHexes(session, *this, L);
  if (session.tradeAgreements) {
    session.tradeAgreements->CheckToDeleteAll(this, &L, TTradeChange::tcLiberate);
  }
  // No unit stands on the map while a game is created: none must leave
  // its hex or is stranded.
  TMajorCountry* cw = cs.Major(MC::mcCommonwealth);
  if (member && cw != nullptr && cw->Conquered()) {
    Liberate(*cw);
    return;
  }
  if (cs.Is(&L, MC::mcFrance) && InMajorSet(session.setup.legalMajorCountries, MC::mcVichyFrance)) {
    PendingVichyFrance("TMajorCountry.Liberate (the collapse of Vichy France)");
  }
}

}  // namespace veltrana
