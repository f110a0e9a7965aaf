#include "movement/supply_sources.h"

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/supply_search.h"
#include "movement/supply_tables.h"
#include "standins/rule_not_built.h"
#include "tables/sides.h"
#include "units/country_unit_list.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana {

namespace {

using TListMember = TSupplySourcesList TSubCountry::*;

// A city that may be a supply source: not free of control, in a country's
// own land (no territory), and held by somebody.
struct TSourceCity {
  TCity* City = nullptr;
  std::int32_t Column = 0;
  std::int32_t Row = 0;
  TGovernedArea* HexCountry = nullptr;
  TGovernedArea* Controller = nullptr;
};

// The next such city from list index I on; false past the end.
bool NextSourceCity(const TMap& Map, std::int32_t& I, TSourceCity& Out) {
  for (; I < Map.FCityList.Count(); ++I) {
    auto* city = dynamic_cast<TCity*>(Map.FCityList.GetItem(I));
    if (city == nullptr || city->NoControl) continue;
    const std::int32_t c = city->Location.x;
    const std::int32_t r = city->Location.y;
    TGovernedArea* hexCountry = Map.GetHexCountry(c, r);
    if (hexCountry == nullptr || hexCountry->IsTerritory()) continue;
    TGovernedArea* controller = Map.GetHexControl(c, r);
    if (controller == nullptr) continue;
    Out = TSourceCity{city, c, r, hexCountry, controller};
    ++I;
    return true;
  }
  return false;
}

constexpr TListMember kAllLists[] = {
    &TSubCountry::PriSupCities,
    &TSubCountry::PriSupHomeCities,
    &TSubCountry::PriSupHQsTurn,
    &TSubCountry::PriSupHQsImpulse,
    &TSubCountry::PriSupAlignHQsTurn,
    &TSubCountry::PriSupAlignHQsImpulse,
    &TSubCountry::PriSupCoCoCities,
    &TSubCountry::PriSupCoCoHQsTurn,
    &TSubCountry::PriSupCoCoHQsImpulse,
    &TSubCountry::SecSupCitiesAll,
    &TSubCountry::SecSupHQsAll,
    &TSubCountry::SecSupCitiesAlignAll,
    &TSubCountry::SecSupHQsAlignAll,
    &TSubCountry::SecSupCitiesCoCoAll,
    &TSubCountry::SecSupHQsCoCoAll,
    &TSubCountry::SecSupCities,
    &TSubCountry::SecSupHQs,
    &TSubCountry::SecSupHomeCities,
    &TSubCountry::SecSupHomeHQs,
    &TSubCountry::SecSupCitiesAlign,
    &TSubCountry::SecSupHQsAlign,
    &TSubCountry::SecSupCitiesCoCo,
    &TSubCountry::SecSupHQsCoCo,
    &TSubCountry::TerSupCities,
    &TSubCountry::TerSupHQs,
    &TSubCountry::TerSupCitiesAlign,
    &TSubCountry::TerSupHQsAlign,
    &TSubCountry::TerSupCitiesCoCo,
    &TSubCountry::TerSupHQsCoCo,
};

bool Aligned(const TMajorCountry& P, const TGovernedArea* Country) {
  if (Country == nullptr) return false;
  const TRelations r = P.GetRelations(Country->ID);
  return r == TRelations::crAligned || r == TRelations::crForcePool;
}

bool Remove(TSupplySourcesList& List, int SS) {
  int at = -1;
  if (!List.FindSS(SS, at)) return false;
  List.Delete(at);
  return true;
}

void AddAll(TSupplySourcesList& To, const TSupplySourcesList& From) {
  for (int i = 0; i < From.Count(); ++i) To.AddNonDup(From.GetItem(i)->SS_Index);
}

TMajorCountry* PowerOfArea(TGovernedArea* Area) {
  if (Area == nullptr) return nullptr;
  if (TMajorCountry* major = Area->AsMajorCountry()) return major;
  return Area->ControllingMajorPower();
}

class TSourceBuild {
 public:
  explicit TSourceBuild(Session& InSession)
      : session(InSession),
        tables(SupplyTables(InSession)),
        countries(*InSession.countries),
        map(*InSession.map) {}

  void Primary();
  void Minor();
  void Secondary();

 private:
  bool Major(const TGovernedArea* Area) const { return Area != nullptr && Area->AsMajorCountry(); }
  bool Is(const TGovernedArea* Area, TNamedCountry nc) const { return countries.Is(Area, nc); }
  bool Chinese(const TGovernedArea* Area) const {
    return Is(Area, TNamedCountry::ncNationalistChina) || Is(Area, TNamedCountry::ncCommunistChina);
  }
  bool Supplying(const TGovernedArea* Area) const {
    return Area != nullptr && Area->ID < tables.SupplyCountries.size() &&
           tables.SupplyCountries[Area->ID];
  }
  std::vector<TMajorCountry*> ActivePowers() const {
    std::vector<TMajorCountry*> powers;
    for (int i = 0; i < kMajorCountryCount; ++i) {
      TMajorCountry* p = countries.Major(static_cast<TMajorCountries>(i));
      if (p != nullptr && p->LegalMajorCountry() && !p->CompletelyConquered) powers.push_back(p);
    }
    return powers;
  }
  // The other countries taking part: not major powers and not the Chinas.
  std::vector<TSubCountry*> SupplyMinors(bool KeepCommunistChina) const {
    std::vector<TSubCountry*> minors;
    for (int id = 0; id < countries.AllCountries.Count(); ++id) {
      TGovernedArea* area = countries.AllCountries.GetItem(id);
      TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
      if (sub == nullptr || !Supplying(sub) || Major(sub)) continue;
      if (Is(sub, TNamedCountry::ncNationalistChina)) continue;
      if (!KeepCommunistChina && Is(sub, TNamedCountry::ncCommunistChina)) continue;
      minors.push_back(sub);
    }
    return minors;
  }
  void ClearPortFlags(std::vector<bool>& Flags) const {
    Flags.assign(static_cast<std::size_t>(map.FPortList.Count()), false);
  }
  TUnit* HQOf(const TSupply_Source& Source) const {
    if (Source.UnitID < 0 || !session.gameUnits) return nullptr;
    for (std::int32_t i = 0; i < session.gameUnits->Count(); ++i) {
      TUnit* u = session.gameUnits->GetItem(i);
      if (u != nullptr && u->ID == Source.UnitID) return u;
    }
    return nullptr;
  }
  // The HQ's source moved to its hex, and its kind for the turn.
  TSupply_Source* PlaceHQ(TUnit& U) {
    TSupply_Source* source = HQSource(U);
    if (source == nullptr) return nullptr;
    source->Column = U.Column();
    source->Row = U.Row();
    return source;
  }
  void Withdraw(TMajorCountry& Power, TSupply_Source& Source, bool IsHQ);
  bool EnemyLandUnitAt(const TSupply_Source& Source, TSides Side) const {
    const TMapStack* stack =
        session.unitStacks && session.unitStacks->UnitStackTable
            ? session.unitStacks->UnitStackTable->GetItem(Source.Column, Source.Row)
            : nullptr;
    return stack != nullptr && stack->HasLandCombatUnitSide(OppositeSide(Side));
  }
  // The railway search from the source to a primary source.
  bool RailPathFound(TSupply_Source& Source) {
    PassByRuleNotBuilt(session, "FindRailwaySupplyPath", {std::to_string(Source.MasterIndex)});
    return false;
  }
  bool OnLake(const TSupply_Source& Source) const {
    return map.GetTerrain(Source.Column, Source.Row) == TTerrainTypes::teLake;
  }

  Session& session;
  TSupplyTables& tables;
  const CountryState& countries;
  TMap& map;
};

void TSourceBuild::Primary() {
  for (TSubCountry* m : SupplyMinors(true)) {
    if (m->Neutral()) continue;
    ClearSupplySourceLists(*m);
    m->OOSUnits.Clear();
    ClearPortFlags(tables.CountryPortFlags[m->ID]);
  }
  const std::vector<TMajorCountry*> active = ActivePowers();
  for (TMajorCountry* p : active) {
    ClearSupplySourceLists(*p);
    p->OOSUnits.Clear();
    if (!session.gameUnits) continue;
    for (std::int32_t i = 0; i < session.gameUnits->Count(); ++i) {
      TUnit* u = session.gameUnits->GetItem(i);
      if (u == nullptr || !IsHQType(u->UnitType()) || !u->OnLand()) continue;
      if (u->HomeCountryCommonwealth() != p->ID) continue;
      if (Is(u->CountryObject(), TNamedCountry::ncCommunistChina)) continue;
      TSupply_Source* source = PlaceHQ(*u);
      if (source == nullptr) continue;
      p->SecSupHQsAll.AddNonDup(source->MasterIndex);
      if (u->PrimarySupplySource()) {
        source->SourceNodeType = TNodeTypes::nodHQPrimaryTurn;
        source->PrimarySupply = true;
        p->PriSupHQsTurn.AddNonDup(source->MasterIndex);
      } else if (u->EmergencySupplyHQ()) {
        source->SourceNodeType = TNodeTypes::nodHQPrimaryImpulse;
        source->PrimarySupply = true;
        p->PriSupHQsImpulse.AddNonDup(source->MasterIndex);
      }
    }
  }
  TMajorCountry* china = countries.Major(TMajorCountries::mcChina);
  TSourceCity at;
  for (std::int32_t i = 0; NextSourceCity(map, i, at);) {
    TCity* city = at.City;
    const std::int32_t c = at.Column;
    const std::int32_t r = at.Row;
    TGovernedArea* hexCountry = at.HexCountry;
    TGovernedArea* controller = at.Controller;
    TGovernedArea* h = hexCountry->HomeCountrySupplyCommonwealth();
    if (h == nullptr) continue;
    TMajorCountry* cm = PowerOfArea(controller);
    if (cm == nullptr) continue;
    TGovernedArea* homeOrTerritory = hexCountry->HomeCountryOrTerritory();
    TMajorCountry* q = homeOrTerritory != nullptr ? homeOrTerritory->Conqueror : nullptr;
    const TSides hSide = h->Side();
    if ((cm->Side() != hSide && q == nullptr) || (cm->Side() == hSide && q != nullptr)) continue;
    const TCityTypes kind = map.GetCity(c, r);
    TMinorCountry* hMinor = h->AsMinorCountry();
    for (TMajorCountry* p : active) {
      if ((p->Side() != hSide && q == nullptr) || (p->Side() == hSide && q != nullptr)) continue;
      const bool home = (!p->Conquered() && h == p) || (p->Conquered() && h == p->NewHomeCountry);
      if (home && (p != china || controller == china)) {
        p->PriSupCities.AddNonDup(city->SSIndex);
        break;
      }
      const bool capital = kind == TCityTypes::cyMajorCapital || kind == TCityTypes::cyMinorCapital;
      if (capital && q != nullptr) {
        if (q == p && hMinor != nullptr && hMinor->CapitalSupplyIndex >= 0)
          p->SecSupCitiesAll.AddNonDup(hMinor->CapitalSupplyIndex);
      } else if (kind == TCityTypes::cyMinorCapital && Aligned(*p, h) && hMinor != nullptr &&
                 hMinor->CapitalSupplyIndex >= 0) {
        p->SecSupCitiesAlignAll.AddNonDup(hMinor->CapitalSupplyIndex);
      }
    }
  }
  // The map regions each power's searches may enter.
  const auto regions = [](const TGovernedArea* Area) {
    if (Area == nullptr) return 0;
    return (Area->Europe ? 1 : 0) | (Area->Africa ? 2 : 0) | (Area->Asia ? 4 : 0) |
           (Area->America ? 8 : 0) | (Area->Pacific ? 16 : 0);
  };
  for (TMajorCountry* p : active) {
    int maps = regions(p);
    for (const TSupplySourcesList* list : {&p->PriSupHQsTurn, &p->PriSupAlignHQsTurn}) {
      for (int i = 0; i < list->Count(); ++i) {
        const TSupply_Source* source = tables.Sources.GetItem(list->GetItem(i)->SS_Index);
        if (source != nullptr) maps |= regions(map.GetHexCountry(source->Column, source->Row));
      }
    }
    if ((maps & 1) != 0) maps |= 2 | 4;
    p->SearchMaps = static_cast<std::uint8_t>(maps);
  }
  // What partners share.
  for (TMajorCountry* p : active) {
    for (TMajorCountry* r : active) {
      if (r == p || !p->CooperatesWith(r->ID)) continue;
      AddAll(p->PriSupCoCoCities, r->PriSupCities);
      AddAll(p->PriSupCoCoHQsTurn, r->PriSupHQsTurn);
      AddAll(p->PriSupCoCoHQsImpulse, r->PriSupHQsImpulse);
      for (int i = 0; i < r->SecSupCitiesAll.Count(); ++i) {
        const int ss = r->SecSupCitiesAll.GetItem(i)->SS_Index;
        int at = -1;
        if (!p->SecSupCitiesAll.FindSS(ss, at)) p->SecSupCitiesCoCoAll.AddNonDup(ss);
      }
      AddAll(p->SecSupHQsCoCoAll, r->SecSupHQsAll);
    }
    for (TSubCountry* m : SupplyMinors(false)) {
      if (!Aligned(*p, m) && m->Conqueror != p) continue;
      AddAll(m->PriSupCoCoCities, p->PriSupCities);
      const auto hqShared = [&](const TSupply_Source& Source) {
        const TUnit* hq = HQOf(Source);
        const TCountryID home = hq != nullptr ? hq->HomeCountry() : kNoCountryID;
        return home != kNoCountryID && home != m->ID && m->CooperatesWith(home);
      };
      const auto addHQs = [&](TSupplySourcesList& To, const TSupplySourcesList& From) {
        for (int i = 0; i < From.Count(); ++i) {
          const TSupply_Source* source = tables.Sources.GetItem(From.GetItem(i)->SS_Index);
          if (source != nullptr && hqShared(*source)) To.AddNonDup(source->MasterIndex);
        }
      };
      addHQs(m->PriSupCoCoHQsTurn, p->PriSupHQsTurn);
      addHQs(m->PriSupCoCoHQsImpulse, p->PriSupHQsImpulse);
      for (int i = 0; i < p->SecSupCitiesAll.Count(); ++i) {
        const int ss = p->SecSupCitiesAll.GetItem(i)->SS_Index;
        const TSupply_Source* source = tables.Sources.GetItem(ss);
        int at = -1;
        if (source == nullptr || m->SecSupCitiesAll.FindSS(ss, at)) continue;
        const TGovernedArea* at_home = map.GetHexHomeCountry(source->Column, source->Row);
        if (at_home != m) m->SecSupCitiesCoCoAll.AddNonDup(ss);
      }
      addHQs(m->SecSupHQsCoCoAll, p->SecSupHQsAll);
    }
  }
}

void TSourceBuild::Minor() {
  const TGovernedArea* china = countries.Major(TMajorCountries::mcChina);
  const TGovernedArea* easternPoland = countries.Named(TNamedCountry::ncEasternPoland);
  for (TSubCountry* m : SupplyMinors(true)) {
    const bool coco = Is(m, TNamedCountry::ncCommunistChina);
    const bool poland = Is(m, TNamedCountry::ncPoland);
    TSourceCity at;
    for (std::int32_t i = 0; NextSourceCity(map, i, at);) {
      TCity* city = at.City;
      TGovernedArea* hexCountry = at.HexCountry;
      TGovernedArea* controller = at.Controller;
      TGovernedArea* supplyHome = hexCountry->HomeCountrySupply();
      if (supplyHome == nullptr) continue;
      TGovernedArea* home = supplyHome->HomeCountry();
      if (coco) {
        if (controller != m || home != china) continue;
      } else {
        if (poland && countries.EasternPolandTaken && hexCountry == easternPoland) continue;
        if (home != m) continue;
      }
      if (home != nullptr && home->Conquered() && controller->Side() != supplyHome->Side()) {
        m->PriSupHomeCities.AddNonDup(city->SSIndex);
      } else if ((home == nullptr || !home->Conquered()) &&
                 (coco || controller->Side() == m->Side())) {
        m->PriSupCities.AddNonDup(city->SSIndex);
      }
    }
    if (!m->FCUnits) continue;
    for (std::int32_t i = 0; i < m->CUnits().Count(); ++i) {
      TUnit* u = m->CUnits().GetItem(i);
      if (u == nullptr || !IsHQType(u->UnitType()) || !u->OnLand()) continue;
      TSupply_Source* source = PlaceHQ(*u);
      if (source == nullptr) continue;
      TMajorCountry* power = coco ? nullptr : u->ControllingMajorPower();
      m->SecSupHQsAll.AddNonDup(source->MasterIndex);
      if (power != nullptr) power->SecSupHQsAlignAll.AddNonDup(source->MasterIndex);
      if (u->PrimarySupplySource()) {
        source->SourceNodeType = TNodeTypes::nodHQPrimaryTurn;
        source->PrimarySupply = true;
        m->PriSupHQsTurn.AddNonDup(source->MasterIndex);
        if (power != nullptr) power->PriSupAlignHQsTurn.AddNonDup(source->MasterIndex);
      } else if (u->EmergencySupplyHQ()) {
        source->SourceNodeType = TNodeTypes::nodHQPrimaryImpulse;
        source->PrimarySupply = true;
        m->PriSupHQsImpulse.AddNonDup(source->MasterIndex);
        if (power != nullptr) power->PriSupAlignHQsImpulse.AddNonDup(source->MasterIndex);
      }
    }
  }
}

void TSourceBuild::Withdraw(TMajorCountry& Power, TSupply_Source& Source, bool IsHQ) {
  const TListMember list = IsHQ ? &TSubCountry::SecSupHQsCoCo : &TSubCountry::SecSupCitiesCoCo;
  for (TMajorCountry* r : ActivePowers())
    if (r != &Power && Power.CooperatesWith(r->ID)) Remove(r->*list, Source.MasterIndex);
  for (TSubCountry* m : SupplyMinors(false))
    if (Aligned(Power, m)) Remove(m->*list, Source.MasterIndex);
  for (std::int32_t index : Source.AllPaths())
    if (TSupplyPath* path = tables.Paths.GetItem(index)) path->Defined = false;
}

void TSourceBuild::Secondary() {
  const TSupplyFlags& flags = tables.Flags;
  for (int i = 0; i < kMajorCountryCount; ++i) {
    TMajorCountry* p = countries.Major(static_cast<TMajorCountries>(i));
    if (p == nullptr || !Supplying(p)) continue;
    const TSides side = p->Side();
    if (!flags.SupplySourcesChanged() && !flags.SupplyNetworkChanged() &&
        !flags.SupplyPathsChangedFor(side) && !flags.SeaSupplyLinksChangedFor(side))
      continue;
    ClearPortFlags(tables.MajorPortFlags[static_cast<std::size_t>(i)]);
    tables.Search().SearchSources.Clear();
    const auto sourcesOf = [&](const TSupplySourcesList& List) {
      std::vector<TSupply_Source*> sources;
      for (int k = 0; k < List.Count(); ++k)
        if (TSupply_Source* s = tables.Sources.GetItem(List.GetItem(k)->SS_Index))
          sources.push_back(s);
      return sources;
    };
    // Conquered capitals.
    for (TSupply_Source* s : sourcesOf(p->SecSupCitiesAll)) {
      if (EnemyLandUnitAt(*s, side)) {
        Remove(p->SecSupCities, s->MasterIndex);
        s->FailedRailLand = true;
        Withdraw(*p, *s, false);
        continue;
      }
      TGovernedArea* country = map.GetHexHomeCountry(s->Column, s->Row);
      if (!Aligned(*p, country) && (country == nullptr || country->Conqueror != p)) continue;
      if (!RailPathFound(*s)) {
        Remove(p->SecSupCities, s->MasterIndex);
        Withdraw(*p, *s, false);
      }
    }
    // Headquarters.
    for (TSupply_Source* s : sourcesOf(p->SecSupHQsAll)) {
      if (OnLake(*s)) continue;
      if (!RailPathFound(*s)) {
        Remove(p->SecSupHQs, s->MasterIndex);
        Withdraw(*p, *s, true);
      }
    }
    // Aligned capitals.
    const std::vector<TSupply_Source*> aligned = sourcesOf(p->SecSupCitiesAlignAll);
    for (TSupply_Source* s : aligned) s->FailedRailLand = false;
    for (TSupply_Source* s : aligned) {
      if (s->FailedRailLand) continue;
      if (EnemyLandUnitAt(*s, side)) {
        Remove(p->SecSupCitiesAlign, s->MasterIndex);
        s->FailedRailLand = true;
        Withdraw(*p, *s, false);
        continue;
      }
      if (!RailPathFound(*s)) {
        Remove(p->SecSupCitiesAlign, s->MasterIndex);
        Withdraw(*p, *s, false);
      }
    }
    // Aligned minors' headquarters.
    for (TSupply_Source* s : sourcesOf(p->SecSupHQsAlignAll)) {
      if (OnLake(*s)) continue;
      if (!RailPathFound(*s)) {
        Remove(p->SecSupHQsAlign, s->MasterIndex);
        if (s->BelongsTo != nullptr) Remove(s->BelongsTo->SecSupHQsCoCo, s->MasterIndex);
        Withdraw(*p, *s, true);
      }
    }
  }
  TGovernedArea* cocoArea = countries.Named(TNamedCountry::ncCommunistChina);
  TSubCountry* coco = cocoArea != nullptr ? cocoArea->AsSubCountry() : nullptr;
  if (coco == nullptr || !coco->LegalCountry()) return;
  for (int k = 0; k < coco->SecSupHQsAll.Count(); ++k) {
    TSupply_Source* s = tables.Sources.GetItem(coco->SecSupHQsAll.GetItem(k)->SS_Index);
    if (s == nullptr || OnLake(*s)) continue;
    if (!RailPathFound(*s)) Remove(coco->SecSupHQs, s->MasterIndex);
  }
}

}  // namespace

void ClearSupplySourceLists(TSubCountry& Country) {
  for (TListMember list : kAllLists) (Country.*list).Clear();
}

void InitSupplyCountryFlags(Session& session) {
  if (!session.countries) return;
  TSupplyTables& tables = SupplyTables(session);
  const CountryState& countries = *session.countries;
  for (int id = 0; id < countries.AllCountries.Count() && id < 256; ++id) {
    const TGovernedArea* area = countries.AllCountries.GetItem(id);
    bool excluded = true;
    if (area == nullptr || area->IsTerritory()) {
      excluded = true;
    } else if (area->IsExactly(TCountryClass::SubCountry) && !area->HasHexes &&
               !countries.Is(area, TNamedCountry::ncNationalistChina) &&
               !countries.Is(area, TNamedCountry::ncCommunistChina)) {
      excluded = true;
    } else if (area->IsExactly(TCountryClass::SubCountry) &&
               (!area->AsSubCountry()->FCUnits || area->AsSubCountry()->CUnits().Count() == 0)) {
      excluded = true;
    } else if (countries.Is(area, TNamedCountry::ncSiberia)) {
      excluded = true;
    } else if (countries.CommonwealthMembers.test(area->ID) && !area->Conquered()) {
      excluded = true;
    } else if ((area->IsExactly(TCountryClass::MajorCountry) && area->LegalCountry()) ||
               countries.Is(area, TMajorCountries::mcVichyFrance)) {
      excluded = false;
    } else {
      excluded = !area->LegalCountry();
    }
    tables.SupplyExcluded[static_cast<std::size_t>(id)] = excluded;
  }
  tables.Flags.SupplyInitialized = true;
}

void SelectSupplyCountries(Session& session) {
  if (!session.countries) return;
  TSupplyTables& tables = SupplyTables(session);
  const CountryState& countries = *session.countries;
  const TGovernedArea* aoi = countries.Named(TNamedCountry::ncAOI);
  bool aoiOnMap = false;
  if (const TSubCountry* aoiSub = aoi != nullptr ? aoi->AsSubCountry() : nullptr;
      aoiSub != nullptr && aoiSub->FCUnits) {
    for (std::int32_t i = 0; i < aoiSub->CUnits().Count(); ++i) {
      const TUnit* u = aoiSub->CUnits().GetItem(i);
      if (u != nullptr) {
        aoiOnMap = u->OnMap;
        break;
      }
    }
  }
  // At war: some major power of the game is at war with it.
  const auto atWar = [&](const TGovernedArea& Area) {
    for (int i = 0; i < kMajorCountryCount; ++i) {
      const TMajorCountry* p = countries.Major(static_cast<TMajorCountries>(i));
      if (p != nullptr && p != &Area && p->LegalMajorCountry() &&
          p->GetRelations(Area.ID) == TRelations::crWar && p->Side() != Area.Side())
        return true;
    }
    return false;
  };
  tables.SupplyCountries.fill(false);
  for (int id = 0; id < countries.AllCountries.Count() && id < 256; ++id) {
    const TGovernedArea* area = countries.AllCountries.GetItem(id);
    if (area == nullptr || !area->LegalCountry() || tables.SupplyExcluded[id]) continue;
    bool take = area->AsMajorCountry() != nullptr ||
                countries.Is(area, TNamedCountry::ncNationalistChina) || area->Conquered() ||
                atWar(*area);
    if (!take && aoiOnMap &&
        (countries.Is(area, TNamedCountry::ncEritrea) ||
         countries.Is(area, TNamedCountry::ncEthiopia) ||
         countries.Is(area, TNamedCountry::ncItalianSomaliland)))
      take = true;
    if (const TSubCountry* sub = area->AsSubCountry(); !take && sub != nullptr && sub->FCUnits) {
      for (std::int32_t i = 0; i < sub->CUnits().Count() && !take; ++i) {
        const TUnit* u = sub->CUnits().GetItem(i);
        take = u != nullptr && u->SupplyPathIndex >= 0 && !CarriesNoSupplyPathType(u->UnitType()) &&
               (u->OnMap || u->UnitPlace() == TUnitPlacement::upSetup);
      }
    }
    tables.SupplyCountries[static_cast<std::size_t>(id)] = take;
  }
  const TGovernedArea* china = countries.Major(TMajorCountries::mcChina);
  const TGovernedArea* nationalist = countries.Named(TNamedCountry::ncNationalistChina);
  if (china != nullptr && nationalist != nullptr)
    tables.SupplyCountries[china->ID] = tables.SupplyCountries[nationalist->ID];
}

void BuildPrimarySupplySources(Session& session) {
  if (!session.countries || !session.map) return;
  TSourceBuild(session).Primary();
}

void BuildMinorCountrySupplySources(Session& session) {
  if (!session.countries || !session.map) return;
  TSourceBuild(session).Minor();
}

void IdentifyValidSecondary(Session& session) {
  if (!session.countries || !session.map) return;
  TSourceBuild(session).Secondary();
}

}  // namespace veltrana
