/*
 * Works out which cities and headquarters may give supply and files their indices in the lists of
 * the powers and minor countries. SelectSupplyCountries first decides who takes part; Primary then
 * empties and fills the lists, Minor adds the minor countries' own, and Secondary tests the
 * gathered secondary candidates by railway search. A source that passes moves from an "All" list
 * to the matching list without that suffix, and its connection goes into one of its path slots.
 * The steps share the session's supply tables and the search's node list (HSL), so their order
 * matters: Primary clears what Minor fills, and Secondary reads what both leave.
 */
#include "movement/supply_sources.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/rail_supply_path.h"
#include "movement/supply_search.h"
#include "game/supply_tables.h"
#include "game/phase_obj.h"
#include "tables/sides.h"
#include "units/country_unit_list.h"
#include "units/map_stack.h"
#include "units/reserved_unit_names.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana {

namespace {

using TListMember = TSupplySourcesList TSubCountry::*;

// The railway search of the secondary sources.
TRailSearch gRailSearch = &FindRailwaySupplyPath;

// A city that may be a supply source: not free of control, in a country's
// own land (no territory), and held by somebody.
struct TSourceCity {
  // Filled as a whole by NextSourceCity, so after it answers true the three pointers are not null.
  // After false the struct still holds the city before.
  TCity* City = nullptr;
  std::int32_t Column = 0;
  std::int32_t Row = 0;
  // Whose land the hex is, as against Controller, which holds it now; the two differ for occupied
  // cities, and the primary and minor rules compare their sides.
  TGovernedArea* HexCountry = nullptr;
  TGovernedArea* Controller = nullptr;
};

// The next such city from list index I on; false past the end.
bool NextSourceCity(const TMap& Map, std::int32_t& I, TSourceCity& Out) {
  for (; I < Map.FCityList.Count(); ++I) {
    // The port and city lists hold sites, so an entry that is no TCity gives null here and is
    // passed over.
    auto* city = dynamic_cast<TCity*>(Map.FCityList.GetItem(I));
    if (city == nullptr || city->NoControl) continue;
    const std::int32_t c = city->Location.x;
    const std::int32_t r = city->Location.y;
    TGovernedArea* hexCountry = Map.GetHexCountry(c, r);
    if (hexCountry == nullptr || hexCountry->IsTerritory()) continue;
    TGovernedArea* controller = Map.GetHexControl(c, r);
    if (controller == nullptr) continue;
    Out = TSourceCity{city, c, r, hexCountry, controller};
    // Step past the match before returning, or the next call would answer the same city again
    // without end.
    ++I;
    return true;
  }
  return false;
}

// The lists that ClearSupplySourceLists empties. A list added to TSubCountry and filled by these
// builds must be named here too, or its entries outlive the rebuild.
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

// Countries in the power's force pool count as aligned as well. A null country is not aligned,
// which lets callers pass the result of a map lookup unchecked.
bool Aligned(const TMajorCountry& P, const TGovernedArea* Country) {
  if (Country == nullptr) return false;
  const TRelations r = P.GetRelations(Country->ID);
  return r == TRelations::crAligned || r == TRelations::crForcePool;
}

// Answers false and leaves the list alone when the source is not in it, so callers may withdraw a
// source without asking first.
bool Remove(TSupplySourcesList& List, int SS) {
  int at = -1;
  if (!List.FindSS(SS, at)) return false;
  List.Delete(at);
  return true;
}

// A union by source index: entries To already has are kept once, and From is not changed.
void AddAll(TSupplySourcesList& To, const TSupplySourcesList& From) {
  for (int i = 0; i < From.Count(); ++i) To.AddNonDup(From.GetItem(i)->SS_Index);
}

// A major power answers for itself; another area answers with the power that controls it, which
// may be null.
TMajorCountry* PowerOfArea(TGovernedArea* Area) {
  if (Area == nullptr) return nullptr;
  if (TMajorCountry* major = Area->AsMajorCountry()) return major;
  return Area->ControllingMajorPower();
}

// A short-lived worker over the session: it holds references and no results of its own, so the
// functions at the end of the file can make a new one per call. What a step leaves for the next
// lies in the supply tables and the countries' lists. The constructor dereferences countries and
// map, so both must exist before one is made.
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
  // The ID is checked against the table's size before it is used as an index, so an area with an
  // ID beyond it simply does not take part.
  bool Supplying(const TGovernedArea* Area) const {
    return Area != nullptr && Area->ID < tables.SupplyCountries.size() &&
           tables.SupplyCountries[Area->ID];
  }
  // Worked out anew at each call, in the fixed order of TMajorCountries. That order decides which
  // partner is first to take a coop slot.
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
    // Relies on SelectSupplyCountries having set SupplyCountries. Nationalist China is left out
    // because its hexes count for the power China; Communist China stays in when the caller asks
    // for it.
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
  // One flag per port of the map, sized afresh, so the indices match the present port list.
  void ClearPortFlags(std::vector<bool>& Flags) const {
    Flags.assign(static_cast<std::size_t>(map.FPortList.Count()), false);
  }
  TUnit* HQOf(const TSupply_Source& Source) const { return SourceHQ(session, Source); }
  // The HQ's source moved to its hex, and its kind for the turn.
  TSupply_Source* PlaceHQ(TUnit& U) {
    // Only the position is copied from the unit here; the callers set the node type and
    // PrimarySupply after it. Must run before a search or hex lookup uses the source, since the HQ
    // may have moved.
    TSupply_Source* source = HQSource(U);
    if (source == nullptr) return nullptr;
    source->Column = U.Column();
    source->Row = U.Row();
    return source;
  }
  void Withdraw(TMajorCountry& Power, TSupply_Source& Source, bool IsHQ);
  // Without a stack grid, or with no stack in the hex, there is no enemy. Only land combat units
  // of the other side count.
  bool EnemyLandUnitAt(const TSupply_Source& Source, TSides Side) const {
    const TMapStack* stack =
        session.unitStacks && session.unitStacks->UnitStackTable
            ? session.unitStacks->UnitStackTable->GetItem(Source.Column, Source.Row)
            : nullptr;
    return stack != nullptr && stack->HasLandCombatUnitSide(OppositeSide(Side));
  }
  bool OnLake(const TSupply_Source& Source) const {
    return map.GetTerrain(Source.Column, Source.Row) == TTerrainTypes::teLake;
  }
  std::vector<TSupply_Source*> SourcesOf(const TSupplySourcesList& List) const {
    return tables.SourcesOf(List);
  }
  // A headquarters on land stands in the hex.
  bool HQAt(TSmallPoint Hex) const {
    const TMapStack* stack = session.unitStacks && session.unitStacks->UnitStackTable
                                 ? session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y)
                                 : nullptr;
    if (stack == nullptr) return false;
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u != nullptr && IsHQType(u->UnitType()) && u->OnLand()) return true;
    }
    return false;
  }
  // The order of the three fields does not matter, so a slot made for powers A and B also answers
  // for B and A.
  static bool Names(const TSupplyPath& Path, TMajorCountries Power) {
    return Path.CoopMP1 == Power || Path.CoopMP2 == Power || Path.CoopMP3 == Power;
  }
  // Clears FindPath along with setting Defined, so the slot counts as settled. An index that names
  // no path changes nothing.
  void DefinePath(std::int32_t Index, std::int32_t Connection) {
    if (TSupplyPath* path = tables.Paths.GetItem(Index)) {
      path->Defined = true;
      path->FindPath = false;
      path->Connection = Connection;
    }
  }

  // The railway search of one candidate and its outcome.
  struct TRail {
    // The node the search started from, kept so that a failed search can be recorded from the same
    // start.
    TSupplyNode Start;
    bool Found = false;
    // The search kept the path the source had; Connection is then taken from the source's best
    // path and may still be -1.
    bool KeptOld = false;
    std::int32_t Connection = -1;
  };
  TRail RailSearch(TMajorCountries Power, TSubCountry& SubC, TSupply_Source& Source,
                   TNodeTypes Node);
  // The source at the far end of the connection, told that Source draws on it.
  TSupply_Source* FarEnd(TSupply_Source& Source, std::int32_t Connection);
  TMajorCountry* PowerOfSource(const TSupply_Source& Source) const;
  void ConnectByRail(TMajorCountry& P, TSupply_Source& Source, std::int32_t Connection,
                     TListMember List, bool IsHQ);
  void ConnectOwn(TSupply_Source& Source, const TRail& Rail);
  void AfterFailedSearch(TMajorCountry& P, TSupply_Source& Source, const TRail& Rail, bool Record);
  // The first undefined coop slot takes the connection, unless a defined
  // slot before it names the powers already.
  bool TakeCoopSlot(TSupply_Source& Source, std::int32_t Connection, const TMajorCountry& First,
                    const TMajorCountry& Second, const TMajorCountry* Third, TMajorCountries Coops);
  // How the far source relates to the searching power: held by a cooperating power, by an aligned
  // minor, or in a minor the power conquered. It decides the list and the kind of slot SavePath
  // uses.
  enum class TSavedPath : std::uint8_t { Coop, Aligned, Conquered };
  void SavePath(TMajorCountry& P, TSupply_Source& S, bool IsHQ, std::int32_t Node,
                TSupply_Source& Found, TSavedPath Kind, TSubCountry& With);

 public:
  void SpecialHQ(const TUnit* HQ, TSupply_Source& Source, bool Found);
  void CopyRail(TMajorCountry& Power, TMajorCountry& Partner, TSupply_Source& Source,
                std::int32_t Connection, bool IsHQ);
  void SaveRail(TMajorCountry& P, TSupply_Source& S);

 private:
  Session& session;
  TSupplyTables& tables;
  const CountryState& countries;
  TMap& map;
};

// Runs in stages that build on each other: clear, place the powers' headquarters, sort the cities,
// set the search regions, then share. Sharing reads other countries' lists, so it must wait until
// the lists of all active powers are filled.
void TSourceBuild::Primary() {
  for (TSubCountry* m : SupplyMinors(true)) {
    // A neutral minor keeps its lists, out-of-supply units and port flags as they are.
    if (m->Neutral()) continue;
    ClearSupplySourceLists(*m);
    m->OOSUnits.Clear();
    ClearPortFlags(tables.CountryPortFlags[m->ID]);
  }
  const std::vector<TMajorCountry*> active = ActivePowers();
  for (TMajorCountry* p : active) {
    ClearSupplySourceLists(*p);
    p->OOSUnits.Clear();
    // Without a unit table the power's lists are still emptied; it just gains no headquarters.
    if (!session.gameUnits) continue;
    for (std::int32_t i = 0; i < session.gameUnits->Count(); ++i) {
      TUnit* u = session.gameUnits->GetItem(i);
      if (u == nullptr || !IsHQType(u->UnitType()) || !u->OnLand()) continue;
      // Units are matched by home country with the Commonwealth folded in, so a headquarters of a
      // member country is filed under the power that stands for it.
      if (u->HomeCountryCommonwealth() != p->ID) continue;
      // Communist China's headquarters are left to Minor, which files them in that country's own
      // lists.
      if (Is(u->CountryObject(), TNamedCountry::ncCommunistChina)) continue;
      TSupply_Source* source = PlaceHQ(*u);
      if (source == nullptr) continue;
      // A headquarters on land is a secondary candidate even when it is also a primary source
      // below; the two lists are not exclusive.
      p->SecSupHQsAll.AddNonDup(source->MasterIndex);
      if (u->PrimarySupplySource()) {
        source->SourceNodeType = TNodeTypes::nodHQPrimaryTurn;
        source->PrimarySupply = true;
        p->PriSupHQsTurn.AddNonDup(source->MasterIndex);
      } else if (u->EmergencySupplyHQ()) {
        // The emergency kind is looked at only when the unit is no primary source for the turn, so
        // one headquarters never enters both the turn and the impulse list here.
        source->SourceNodeType = TNodeTypes::nodHQPrimaryImpulse;
        source->PrimarySupply = true;
        p->PriSupHQsImpulse.AddNonDup(source->MasterIndex);
      }
    }
  }
  TMajorCountry* china = countries.Major(TMajorCountries::mcChina);
  TSourceCity at;
  // The for statement has no step because NextSourceCity advances i itself.
  for (std::int32_t i = 0; NextSourceCity(map, i, at);) {
    TCity* city = at.City;
    const std::int32_t c = at.Column;
    const std::int32_t r = at.Row;
    TGovernedArea* hexCountry = at.HexCountry;
    TGovernedArea* controller = at.Controller;
    TGovernedArea* h = hexCountry->HomeCountrySupplyCommonwealth();
    if (h == nullptr) continue;
    // The land of Nationalist and of Communist China is China's home: the
    // two have hexes of their own, so the home of such a hex is the
    // sub-country itself.
    if (Chinese(h)) h = china;
    // A Chinese city counts only where the map shows its symbol.
    if (h == china && map.GetCity(c, r) == TCityTypes::cyNone) continue;
    TMajorCountry* cm = PowerOfArea(controller);
    if (cm == nullptr) continue;
    TGovernedArea* homeOrTerritory = hexCountry->HomeCountryOrTerritory();
    // The conqueror of the land, null while it is unconquered. It turns the side tests below
    // around.
    TMajorCountry* q = homeOrTerritory != nullptr ? homeOrTerritory->Conqueror : nullptr;
    const TSides hSide = h->Side();
    // Unconquered land counts while a power of its own side holds it, conquered land while one of
    // the other side does. An unconquered city under enemy occupation, or a conquered one retaken
    // by its own side, is therefore no source here.
    if ((cm->Side() != hSide && q == nullptr) || (cm->Side() == hSide && q != nullptr)) continue;
    const TCityTypes kind = map.GetCity(c, r);
    TMinorCountry* hMinor = h->AsMinorCountry();
    for (TMajorCountry* p : active) {
      // The same rule applied to the power that might use the city: its side must match the home's
      // side when the land is unconquered and differ from it when it is conquered.
      if ((p->Side() != hSide && q == nullptr) || (p->Side() == hSide && q != nullptr)) continue;
      // A conquered power has its home in NewHomeCountry, so cities of its old home no longer pass
      // this test for it.
      const bool home = (!p->Conquered() && h == p) || (p->Conquered() && h == p->NewHomeCountry);
      // Nationalist China holds a hex for China; Communist China does not.
      if (home && (p != china || controller == china ||
                   Is(controller, TNamedCountry::ncNationalistChina))) {
        p->PriSupCities.AddNonDup(city->SSIndex);
        // A city is home to one power, so the search ends here; the powers after it get the city
        // through the sharing stage.
        break;
      }
      const bool capital = kind == TCityTypes::cyMajorCapital || kind == TCityTypes::cyMinorCapital;
      // A conquered capital goes to its conqueror alone, and as a secondary candidate that still
      // needs a railway path. An active power that is not the conqueror gets nothing from it, as
      // this branch also keeps it from the aligned case.
      if (capital && q != nullptr) {
        if (q == p && hMinor != nullptr && hMinor->CapitalSupplyIndex >= 0)
          p->SecSupCitiesAll.AddNonDup(hMinor->CapitalSupplyIndex);
      } else if (kind == TCityTypes::cyMinorCapital && Aligned(*p, h) && hMinor != nullptr &&
                 hMinor->CapitalSupplyIndex >= 0) {
        // Minor capitals are filed under the minor's CapitalSupplyIndex rather than the city's
        // SSIndex; a negative one means there is no source to file.
        p->SecSupCitiesAlignAll.AddNonDup(hMinor->CapitalSupplyIndex);
      }
    }
  }
  // The map regions each power's searches may enter.
  const auto regions = [](const TGovernedArea* Area) {
    // One bit per region: Europe 1, Africa 2, Asia 4, America 8, Pacific 16. A country in Europe
    // and America gives 1 | 8 = 9, and a null area adds nothing.
    if (Area == nullptr) return 0;
    return (Area->Europe ? 1 : 0) | (Area->Africa ? 2 : 0) | (Area->Asia ? 4 : 0) |
           (Area->America ? 8 : 0) | (Area->Pacific ? 16 : 0);
  };
  for (TMajorCountry* p : active) {
    int maps = regions(p);
    // A headquarters abroad opens the region it stands in, so the power's searches can reach it
    // although its home lies elsewhere.
    for (const TSupplySourcesList* list : {&p->PriSupHQsTurn, &p->PriSupAlignHQsTurn}) {
      for (int i = 0; i < list->Count(); ++i) {
        const TSupply_Source* source = tables.Sources.GetItem(list->GetItem(i)->SS_Index);
        if (source != nullptr) maps |= regions(map.GetHexCountry(source->Column, source->Row));
      }
    }
    // Europe brings Africa and Asia with it: 1 becomes 7, and 9 becomes 15. A power without the
    // Europe bit keeps just the regions it gathered.
    if ((maps & 1) != 0) maps |= 2 | 4;
    p->SearchMaps = static_cast<std::uint8_t>(maps);
  }
  // What partners share.
  for (TMajorCountry* p : active) {
    // Copies from r to p alone; the pair is met again the other way round, which gives r the
    // sources of p.
    for (TMajorCountry* r : active) {
      if (r == p || !p->CooperatesWith(r->ID)) continue;
      AddAll(p->PriSupCoCoCities, r->PriSupCities);
      AddAll(p->PriSupCoCoHQsTurn, r->PriSupHQsTurn);
      AddAll(p->PriSupCoCoHQsImpulse, r->PriSupHQsImpulse);
      for (int i = 0; i < r->SecSupCitiesAll.Count(); ++i) {
        const int ss = r->SecSupCitiesAll.GetItem(i)->SS_Index;
        int at = -1;
        // A capital the power holds in its own right stays out of the shared list, so that one
        // source does not stand in both.
        if (!p->SecSupCitiesAll.FindSS(ss, at)) p->SecSupCitiesCoCoAll.AddNonDup(ss);
      }
      AddAll(p->SecSupHQsCoCoAll, r->SecSupHQsAll);
    }
    for (TSubCountry* m : SupplyMinors(false)) {
      // A minor draws on powers it is aligned with and on its conqueror. Several powers may pass,
      // and their sources then add up in its lists.
      if (!Aligned(*p, m) && m->Conqueror != p) continue;
      AddAll(m->PriSupCoCoCities, p->PriSupCities);
      // A headquarters is shared by the nationality of the unit, not by the power whose list it is
      // in: the minor must cooperate with the unit's home country, and its own units are not
      // shared back to it.
      const auto hqShared = [&](const TSupply_Source& Source) {
        const TUnit* hq = HQOf(Source);
        // No unit behind the source gives kNoCountryID, and the source is then not shared.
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
        // A capital in the minor's own land is not handed to it as a partner's source.
        if (at_home != m) m->SecSupCitiesCoCoAll.AddNonDup(ss);
      }
      addHQs(m->SecSupHQsCoCoAll, p->SecSupHQsAll);
    }
  }
}

// Adds to lists without clearing them, so it belongs after Primary: run before it, the entries of
// minors at war and the powers' aligned lists would be wiped again.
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
        // Communist China has no separate home for supply: its cities are those in China's home
        // land that it controls itself.
        if (controller != m || home != china) continue;
      } else {
        // Once Eastern Poland is taken its cities no longer count as Poland's, although their home
        // country still leads back to Poland.
        if (poland && countries.EasternPolandTaken && hexCountry == easternPoland) continue;
        if (home != m) continue;
      }
      // Splits the cities by the state of the home country. Conquered, and held by the other side,
      // the city is one of PriSupHomeCities, which SaveRail reads for the conqueror. Unconquered,
      // and held by the minor's own side, it is an ordinary primary city. Other combinations give
      // no source.
      if (home != nullptr && home->Conquered() && controller->Side() != supplyHome->Side()) {
        m->PriSupHomeCities.AddNonDup(city->SSIndex);
      } else if ((home == nullptr || !home->Conquered()) &&
                 (coco || controller->Side() == m->Side())) {
        m->PriSupCities.AddNonDup(city->SSIndex);
      }
    }
    // A country without a unit list still got its cities above; only the headquarters are passed
    // over.
    if (!m->FCUnits) continue;
    for (std::int32_t i = 0; i < m->CUnits().Count(); ++i) {
      TUnit* u = m->CUnits().GetItem(i);
      if (u == nullptr || !IsHQType(u->UnitType()) || !u->OnLand()) continue;
      TSupply_Source* source = PlaceHQ(*u);
      if (source == nullptr) continue;
      // Null for Communist China, so its headquarters stay in its own lists and are not filed
      // under a power as aligned.
      TMajorCountry* power = coco ? nullptr : u->ControllingMajorPower();
      m->SecSupHQsAll.AddNonDup(source->MasterIndex);
      // The headquarters is filed twice, with the minor and with the power that controls it.
      // Secondary tests it from the power's list.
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

// Takes a source that lost its railway path from the cooperating powers and aligned minors and
// marks its paths undefined, which frees their slots. The power's own list is not touched: the
// caller removes the source from it, as the list depends on the kind of source.
void TSourceBuild::Withdraw(TMajorCountry& Power, TSupply_Source& Source, bool IsHQ) {
  const TListMember list = IsHQ ? &TSubCountry::SecSupHQsCoCo : &TSubCountry::SecSupCitiesCoCo;
  for (TMajorCountry* r : ActivePowers())
    if (r != &Power && Power.CooperatesWith(r->ID)) Remove(r->*list, Source.MasterIndex);
  for (TSubCountry* m : SupplyMinors(false))
    if (Aligned(Power, m)) Remove(m->*list, Source.MasterIndex);
  // The slots and their path indices stay with the source; only the mark changes, so a later
  // search can fill them again.
  for (std::int32_t index : Source.AllPaths())
    if (TSupplyPath* path = tables.Paths.GetItem(index)) path->Defined = false;
}

// Runs one search and brings its two good outcomes, a new path and a kept one, to the same form.
// On failure Connection is not to be used, and the node list stays filled for AfterFailedSearch.
TSourceBuild::TRail TSourceBuild::RailSearch(TMajorCountries Power, TSubCountry& SubC,
                                             TSupply_Source& Source, TNodeTypes Node) {
  TRail rail;
  rail.Start = {Node, Source.Column, Source.Row};
  // A search not run leaves no list: what the search before it left must not
  // be read as this source's.
  tables.Search().HSL.Clear();
  // A start outside the power's scope ends here as not found with an empty node list, which is how
  // AfterFailedSearch tells it from a search that ran and failed.
  if (!RailSearchScope(
          session, Power,
          {static_cast<std::int16_t>(Source.Column), static_cast<std::int16_t>(Source.Row)}, true))
    return rail;
  rail.Found =
      gRailSearch(session, SubC, rail.Start, Source.MasterIndex, rail.KeptOld, rail.Connection);
  // For a kept path the connection is read back from the source's best path; with no such path it
  // becomes -1, which the connecting methods take as nothing to record.
  if (rail.Found && rail.KeptOld) {
    std::uint8_t type = 0;
    const std::int32_t best = Source.BestPathIndex(tables, false, type);
    const TSupplyPath* path = best >= 0 ? tables.Paths.GetItem(best) : nullptr;
    rail.Connection = path != nullptr ? path->Connection : -1;
  }
  return rail;
}

// Besides looking up the end, this writes the reverse link: the far source lists Source among
// those it supplies. A negative connection gives null and writes nothing.
TSupply_Source* TSourceBuild::FarEnd(TSupply_Source& Source, std::int32_t Connection) {
  const TSupplyConnection* conn =
      Connection >= 0 ? tables.Connections.GetItem(Connection) : nullptr;
  TSupply_Source* far = conn != nullptr ? tables.Sources.GetItem(conn->EndSupplySource) : nullptr;
  if (far != nullptr) far->SuppliedSupplySources1.AddNonDup(Source.MasterIndex);
  return far;
}

TMajorCountry* TSourceBuild::PowerOfSource(const TSupply_Source& Source) const {
  return SupplySourcePower(session, Source);
}

// Files a source that was joined by rail. If the path ends at P's own source, or at one with no
// power, it is a pure path; if it ends at another power's, that power gets the source as well and
// the path goes into a coop slot naming both.
void TSourceBuild::ConnectByRail(TMajorCountry& P, TSupply_Source& Source, std::int32_t Connection,
                                 TListMember List, bool IsHQ) {
  (P.*List).AddNonDup(Source.MasterIndex);
  // A kept path always names its connection; without one there is nothing
  // to record.
  if (Connection < 0) return;
  TSupply_Source* far = FarEnd(Source, Connection);
  TMajorCountry* owner = far != nullptr ? PowerOfSource(*far) : nullptr;
  if (owner == nullptr || owner == &P) {
    // The pure path must be defined before CopyRail runs, because CopyRail gives third powers a
    // coop slot only while the pure path is undefined.
    DefinePath(Source.PurePathIndex, Connection);
    CopyRail(P, P, Source, Connection, IsHQ);
    return;
  }
  (owner->*List).AddNonDup(Source.MasterIndex);
  for (std::size_t slot = 0; slot < Source.CoopPath.size(); ++slot) {
    TSupplyPath* path = tables.Paths.GetItem(Source.CoopPath[slot]);
    if (path == nullptr) continue;
    if (path->Defined) {
      // The slot already names both powers, so its connection is left as it is and no second slot
      // is spent on the same pair.
      if (Names(*path, P.Value) && Names(*path, owner->Value)) {
        // The slot kept from the build before: the lists were emptied since,
        // so the partners and minors learn of the source again.
        path->FindPath = false;
        CopyRail(*owner, P, Source, Connection, IsHQ);
        return;
      }
      // Taken by other powers: go on to the next slot.
      continue;
    }
    DefinePath(Source.CoopPath[slot], Connection);
    // The owner of the far source comes first and the searching power second; Coops records the
    // owner for the same slot, so the two arrays must be written together.
    path->CoopMP1 = owner->Value;
    path->CoopMP2 = P.Value;
    Source.Coops[slot] = static_cast<std::uint8_t>(owner->Value);
    CopyRail(*owner, P, Source, Connection, IsHQ);
    return;
  }
}

// A source joined by rail, kept only by its own country's lists: the pure
// path holds the connection (a path kept from before stays as it is) and the
// far source learns of it.
void TSourceBuild::ConnectOwn(TSupply_Source& Source, const TRail& Rail) {
  if (Rail.Connection < 0) return;
  // A kept path is defined already, perhaps in another slot than the pure one, so only a new
  // connection is written.
  if (!Rail.KeptOld) DefinePath(Source.PurePathIndex, Rail.Connection);
  FarEnd(Source, Rail.Connection);
}

// Even a failed search explored a network, and that network may reach partners' or minors'
// sources. SaveRail takes those from the node list, so the list is cleared last. Record is true
// for a power's own candidates and false for the aligned ones.
void TSourceBuild::AfterFailedSearch(TMajorCountry& P, TSupply_Source& Source, const TRail& Rail,
                                     bool Record) {
  THexSearchList& hsl = tables.Search().HSL;
  // No nodes means the search was not run for this source, so there is nothing to save or record.
  if (hsl.Count() == 0) return;
  SaveRail(P, Source);
  if (Record) RecordRailSearchResults(session, &Source, P, Rail.Start, true, false);
  hsl.Clear();
}

// Passes a connected source on to those who may share it: third powers cooperating with both Power
// and Partner, and the minors of Power. ConnectByRail calls it with Power equal to Partner for a
// pure path, and the double test then comes down to one.
void TSourceBuild::CopyRail(TMajorCountry& Power, TMajorCountry& Partner, TSupply_Source& Source,
                            std::int32_t Connection, bool IsHQ) {
  const TListMember list = IsHQ ? &TSubCountry::SecSupHQsCoCo : &TSubCountry::SecSupCitiesCoCo;
  if (Power.AnyCooperating()) {
    const TSupplyPath* pure = tables.Paths.GetItem(Source.PurePathIndex);
    for (TMajorCountry* t : ActivePowers()) {
      if (t == &Power || t == &Partner || !t->CooperatesWith(Power.ID) ||
          !t->CooperatesWith(Partner.ID))
        continue;
      (t->*list).AddNonDup(Source.MasterIndex);
      // A pure path serves the partners as well, so they get the list entry but no slot of their
      // own.
      if (pure == nullptr || pure->Defined) continue;
      // Example: with Power A, Partner B and a third power T, the slot that already names A and B
      // does not name T, so the next undefined slot is taken for A, B and T.
      TakeCoopSlot(Source, Connection, Power, Partner, t, Power.Value);
    }
  }
  for (TSubCountry* m : SupplyMinors(false))
    if (Aligned(Power, m) || m->Conqueror == &Power) (m->*list).AddNonDup(Source.MasterIndex);
}

// Answers true only when a slot was newly filled. False covers both a slot that names the powers
// already and a source whose slots are all in use, so it is not a sign that the powers lack a
// path.
bool TSourceBuild::TakeCoopSlot(TSupply_Source& Source, std::int32_t Connection,
                                const TMajorCountry& First, const TMajorCountry& Second,
                                const TMajorCountry* Third, TMajorCountries Coops) {
  for (std::size_t slot = 0; slot < Source.CoopPath.size(); ++slot) {
    TSupplyPath* path = tables.Paths.GetItem(Source.CoopPath[slot]);
    if (path == nullptr) continue;
    if (path->Defined) {
      // Slots are looked at in order, so a matching slot is noticed only if it stands before the
      // first undefined one. With Third null, a slot that names a third power besides the two also
      // matches.
      if (Names(*path, First.Value) && Names(*path, Second.Value) &&
          (Third == nullptr || Names(*path, Third->Value))) {
        path->FindPath = false;
        return false;
      }
      continue;
    }
    DefinePath(Source.CoopPath[slot], Connection);
    path->CoopMP1 = First.Value;
    path->CoopMP2 = Second.Value;
    if (Third != nullptr) path->CoopMP3 = Third->Value;
    Source.Coops[slot] = static_cast<std::uint8_t>(Coops);
    return true;
  }
  return false;
}

// Looks through the nodes an unsuccessful search left for sources that others hold, and saves a
// path to those it finds. It needs the HSL of that very search: the nodes' parents lead back to S.
void TSourceBuild::SaveRail(TMajorCountry& P, TSupply_Source& S) {
  TSupplySearch& search = tables.Search();
  // Sources of headquarters carry their unit's number; cities have a negative UnitID.
  const bool isHQ = S.UnitID >= 0;
  const TSmallPoint own{static_cast<std::int16_t>(S.Column), static_cast<std::int16_t>(S.Row)};
  const std::vector<TSubCountry*> minors = SupplyMinors(true);
  // The list grows as paths are saved: only the nodes the search left are
  // walked.
  const std::int32_t explored = search.HSL.Count();
  for (std::int32_t i = 0; i < explored; ++i) {
    const TSearchHex* node = search.HSL.GetItem(i);
    // Bad hexes are placeholders that were never entered, so no path runs through them.
    if (node == nullptr || node->Exploration == -2) continue;
    const TSmallPoint hex = node->Hex();
    // Cheap test first: a hex with neither a city nor a headquarters can hold no source, which
    // spares the list scans for most of the network.
    if (map.GetCity(hex.x, hex.y) == TCityTypes::cyNone && !HQAt(hex)) continue;
    // Reset for each node and shared by the partner and the minors below, so one city is not saved
    // twice over when several countries list it.
    bool citySaved = false;
    // The first source of the lists that stands in the hex; a city only
    // while none was saved for the hex.
    const auto find = [&](TSubCountry& Country,
                          std::initializer_list<TListMember> Lists) -> TSupply_Source* {
      // The order of the lists is the order of preference: with a city and a headquarters in one
      // hex, the city wins. Once the city is saved, the next country asked can still find a
      // headquarters there.
      for (TListMember list : Lists) {
        const bool cities =
            list == &TSubCountry::PriSupCities || list == &TSubCountry::PriSupHomeCities;
        if (cities && citySaved) continue;
        const TSupplySourcesList& entries = Country.*list;
        for (int k = 0; k < entries.Count(); ++k) {
          TSupply_Source* source = tables.Sources.GetItem(entries.GetItem(k)->SS_Index);
          if (source == nullptr || source->Column != hex.x || source->Row != hex.y) continue;
          // A conquered capital may stand in the minor's home list as well; without this test the
          // source would find itself at the start node and draw supply from its own hex.
          if (list == &TSubCountry::PriSupHomeCities && hex == own) continue;
          if (cities) citySaved = true;
          return source;
        }
      }
      return nullptr;
    };
    // The partner is taken from who controls the hex, so at most one power is asked per node,
    // while each minor is asked below.
    TMajorCountry* partner = PowerOfArea(map.GetHexControl(hex.x, hex.y));
    if (partner != nullptr && partner->LegalMajorCountry() && partner != &P &&
        !partner->CompletelyConquered && partner->CooperatesWith(P.ID)) {
      if (TSupply_Source* found =
              find(*partner, {&TSubCountry::PriSupCities, &TSubCountry::PriSupHQsTurn,
                              &TSubCountry::PriSupHQsImpulse}))
        SavePath(P, S, isHQ, i, *found, TSavedPath::Coop, *partner);
    }
    for (TSubCountry* m : minors) {
      if (Aligned(P, m)) {
        if (TSupply_Source* found =
                find(*m, {&TSubCountry::PriSupCities, &TSubCountry::PriSupHQsTurn,
                          &TSubCountry::PriSupHQsImpulse}))
          SavePath(P, S, isHQ, i, *found, TSavedPath::Aligned, *m);
      } else if (m->AsMinorCountry() != nullptr && m->Conqueror == &P) {
        if (TSupply_Source* found = find(*m, {&TSubCountry::PriSupHomeCities}))
          SavePath(P, S, isHQ, i, *found, TSavedPath::Conquered, *m);
      }
    }
  }
}

// Saves the path from S to the source found at Node, then files S by Kind. Aligned and conquered
// minors get a list entry and an aligned slot; a cooperating power gets the coop lists and either
// the mixed path or a coop slot.
void TSourceBuild::SavePath(TMajorCountry& P, TSupply_Source& S, bool IsHQ, std::int32_t Node,
                            TSupply_Source& Found, TSavedPath Kind, TSubCountry& With) {
  TSupplySearch& search = tables.Search();
  const TSupplyNode start{IsHQ ? TNodeTypes::nodHQSecondary : TNodeTypes::nodCitySecondary,
                          S.Column, S.Row};
  // The path ends at Node itself: hexside -1 and an end node in the same hex mean no further step.
  // Found is the source at the end, S the one that draws on it.
  const std::int32_t conn = search.SaveValidPath(
      TSupplyLinkTypes::sltRail, start, false, TConnectionTypes::ptSecondaryPrimary, Node, -1,
      false, Found.MasterIndex, S.MasterIndex, {Found.SourceNodeType, Found.Column, Found.Row});
  if (TSupplyConnection* saved = tables.Connections.GetItem(conn))
    saved->PriSupplySource = Found.MasterIndex;
  const TListMember coco = IsHQ ? &TSubCountry::SecSupHQsCoCo : &TSubCountry::SecSupCitiesCoCo;
  if (Kind != TSavedPath::Coop) {
    // An aligned minor gets S as a partner's source, a conquered one in the lists kept for its
    // home sources.
    const TListMember list = Kind == TSavedPath::Aligned ? coco
                             : IsHQ                      ? &TSubCountry::SecSupHomeHQs
                                                         : &TSubCountry::SecSupHomeCities;
    (With.*list).AddNonDup(S.MasterIndex);
    // Takes the first undefined slot and stops. With none free the minor still has S in its list,
    // but the new connection is held by no slot.
    for (std::size_t slot = 0; slot < S.AlignedPath.size(); ++slot) {
      TSupplyPath* path = tables.Paths.GetItem(S.AlignedPath[slot]);
      if (path == nullptr || path->Defined) continue;
      DefinePath(S.AlignedPath[slot], conn);
      // The power's own searches find the slot by its first power.
      path->CoopMP1 = P.Value;
      // AlignedMinC runs parallel to AlignedPath, so the minor's ID must go in at the index of the
      // slot just taken.
      S.AlignedMinC[slot] = With.ID;
      break;
    }
    return;
  }
  TMajorCountry* partner = With.AsMajorCountry();
  if (partner == &P) partner = PowerOfArea(S.BelongsTo);
  if (partner == nullptr) return;
  (P.*coco).AddNonDup(S.MasterIndex);
  (partner->*coco).AddNonDup(S.MasterIndex);
  // A path through sources of more than one partner fits no pair, so it goes into the single mixed
  // path, and no coop slot is used, also none for third powers.
  if (search.RailPathMixed) {
    if (TSupplyPath* mixed = tables.Paths.GetItem(S.MixedPathIndex)) {
      DefinePath(S.MixedPathIndex, conn);
      mixed->CoopMP1 = partner->Value;
      mixed->CoopMP2 = P.Value;
      Found.SuppliedSupplySources1.AddNonDup(S.MasterIndex);
    }
    return;
  }
  // The reverse link is written only when a slot was taken; otherwise S has a path for these two
  // powers already or no room for one.
  if (TakeCoopSlot(S, conn, *partner, P, nullptr, P.Value))
    Found.SuppliedSupplySources1.AddNonDup(S.MasterIndex);
  // Third powers that cooperate with both get a slot of their own naming all three. The slot for
  // the pair comes first, so when slots run short it is the third powers that go without.
  for (TMajorCountry* t : ActivePowers()) {
    if (t == &P || t == partner || !t->CooperatesWith(P.ID) || !t->CooperatesWith(partner->ID))
      continue;
    TakeCoopSlot(S, conn, *partner, P, t, P.Value);
  }
}

// One headquarters, known by its unit name, is also a secondary source for the United States and
// the Allied powers cooperating with it. Called after each test of a headquarters: found adds it
// to their lists, not found takes it out again; other units return at once.
void TSourceBuild::SpecialHQ(const TUnit* HQ, TSupply_Source& Source, bool Found) {
  if (HQ == nullptr || HQ->Name() != kAmericanHQInChina) return;
  TMajorCountry* us = countries.Major(TMajorCountries::mcUnitedStates);
  if (us == nullptr) return;
  std::vector<TMajorCountry*> powers{us};
  for (TMajorCountry* r : ActivePowers())
    if (r != us && r->Side() == TSides::sdAllied && us->CooperatesWith(r->ID)) powers.push_back(r);
  for (TMajorCountry* r : powers) {
    if (Found) {
      r->SecSupHQs.AddNonDup(Source.MasterIndex);
    } else {
      Remove(r->SecSupHQs, Source.MasterIndex);
    }
  }
}

// For each power to be rebuilt this tests four groups in turn: conquered capitals, its
// headquarters, aligned capitals and aligned minors' headquarters. Communist China follows on its
// own. Each group searches by rail, then either connects and lists the source or removes it
// everywhere and salvages what the failed search reached.
void TSourceBuild::Secondary() {
  const TSupplyFlags& flags = tables.Flags;
  using enum TNodeTypes;
  // The general flags rebuild every supplying power; changed paths or sea links rebuild those of
  // the side concerned. For a power not rebuilt the lists and paths stay as they are. The null
  // test here is what lets the loops use p afterwards.
  const auto rebuilt = [&](const TMajorCountry* p) {
    if (p == nullptr || !Supplying(p)) return false;
    const TSides side = p->Side();
    return flags.SupplySourcesChanged() || flags.SupplyNetworkChanged() ||
           flags.SupplyPathsChangedFor(side) || flags.SeaSupplyLinksChangedFor(side);
  };
  // A capital's failed mark holds for one build: the capitals of every power
  // searched again start unmarked, as they do in a game's first build.
  for (int i = 0; i < kMajorCountryCount; ++i) {
    // A pass of its own ahead of the main loop: clearing the marks power by power would wipe those
    // an earlier power had just set.
    TMajorCountry* p = countries.Major(static_cast<TMajorCountries>(i));
    if (!rebuilt(p)) continue;
    for (TSupply_Source* s : SourcesOf(p->SecSupCitiesAll)) s->FailedRailLand = false;
    for (TSupply_Source* s : SourcesOf(p->SecSupCitiesAlignAll)) s->FailedRailLand = false;
  }
  for (int i = 0; i < kMajorCountryCount; ++i) {
    TMajorCountry* p = countries.Major(static_cast<TMajorCountries>(i));
    if (!rebuilt(p)) continue;
    const TSides side = p->Side();
    ClearPortFlags(tables.MajorPortFlags[static_cast<std::size_t>(i)]);
    tables.Search().SearchSources.Clear();
    tables.Search().HSL.Clear();
    // Conquered capitals.
    for (TSupply_Source* s : SourcesOf(p->SecSupCitiesAll)) {
      // An enemy land unit in the city settles the matter without a search. The mark and the
      // withdrawal must both happen, as partners may still hold the source from a build before.
      if (EnemyLandUnitAt(*s, side)) {
        Remove(p->SecSupCities, s->MasterIndex);
        s->FailedRailLand = true;
        Withdraw(*p, *s, false);
        continue;
      }
      TGovernedArea* country = map.GetHexHomeCountry(s->Column, s->Row);
      // The candidate lists may hold a capital whose country is neither aligned with the power nor
      // conquered by it; such a one is passed over with its lists untouched.
      if (!Aligned(*p, country) && (country == nullptr || country->Conqueror != p)) continue;
      const TRail rail = RailSearch(p->Value, *p, *s, nodCitySecondary);
      if (rail.Found) {
        ConnectByRail(*p, *s, rail.Connection, &TSubCountry::SecSupCities, false);
      } else {
        Remove(p->SecSupCities, s->MasterIndex);
        // Withdraw must come before AfterFailedSearch: it undefines the source's paths and empties
        // the partners' lists, and would otherwise undo the paths SaveRail has just stored.
        Withdraw(*p, *s, false);
        AfterFailedSearch(*p, *s, rail, true);
      }
    }
    // Headquarters.
    for (TSupply_Source* s : SourcesOf(p->SecSupHQsAll)) {
      if (OnLake(*s)) continue;
      const TUnit* hq = HQOf(*s);
      // A source without its unit is skipped, as is a headquarters whose own country is not
      // aligned with the power.
      if (hq == nullptr || !Aligned(*p, hq->CountryObject())) continue;
      const TRail rail = RailSearch(p->Value, *p, *s, nodHQSecondary);
      if (rail.Found) {
        ConnectByRail(*p, *s, rail.Connection, &TSubCountry::SecSupHQs, true);
        SpecialHQ(hq, *s, true);
      } else {
        Remove(p->SecSupHQs, s->MasterIndex);
        SpecialHQ(hq, *s, false);
        Withdraw(*p, *s, true);
        AfterFailedSearch(*p, *s, rail, true);
      }
    }
    // Aligned capitals.
    const std::vector<TSupply_Source*> aligned = SourcesOf(p->SecSupCitiesAlignAll);
    // Lifts marks left by the conquered capitals or by an earlier power, so these capitals are
    // judged for this power alone. A mark raised while the loop below runs still stops a search.
    for (TSupply_Source* s : aligned) s->FailedRailLand = false;
    for (TSupply_Source* s : aligned) {
      if (s->FailedRailLand) continue;
      if (EnemyLandUnitAt(*s, side)) {
        Remove(p->SecSupCitiesAlign, s->MasterIndex);
        s->FailedRailLand = true;
        Withdraw(*p, *s, false);
        continue;
      }
      const TRail rail = RailSearch(p->Value, *p, *s, nodCitySecondary);
      if (rail.Found) {
        // Aligned capitals go into the pure path and this power's list only; unlike ConnectByRail,
        // no partner is told.
        ConnectOwn(*s, rail);
        p->SecSupCitiesAlign.AddNonDup(s->MasterIndex);
      } else {
        Remove(p->SecSupCitiesAlign, s->MasterIndex);
        Withdraw(*p, *s, false);
        // The network is still used for partners and minors, but the failed search itself is not
        // recorded.
        AfterFailedSearch(*p, *s, rail, false);
      }
    }
    // Aligned minors' headquarters.
    for (TSupply_Source* s : SourcesOf(p->SecSupHQsAlignAll)) {
      if (OnLake(*s)) continue;
      const TRail rail = RailSearch(p->Value, *p, *s, nodHQSecondary);
      if (rail.Found) {
        ConnectOwn(*s, rail);
        p->SecSupHQsAlign.AddNonDup(s->MasterIndex);
        // The minor that owns the headquarters learns of it too, as a source that depends on its
        // partner.
        if (s->BelongsTo != nullptr) s->BelongsTo->SecSupHQsCoCo.AddNonDup(s->MasterIndex);
      } else {
        Remove(p->SecSupHQsAlign, s->MasterIndex);
        // Undoes the entry made on success directly, since Withdraw goes through aligned minors
        // that take part in supply and might not reach this owner.
        if (s->BelongsTo != nullptr) Remove(s->BelongsTo->SecSupHQsCoCo, s->MasterIndex);
        Withdraw(*p, *s, true);
        AfterFailedSearch(*p, *s, rail, false);
      }
    }
  }
  // Communist China is no major power, so the loop above does not cover it. It is searched at each
  // call, whatever the change flags say.
  TGovernedArea* cocoArea = countries.Named(TNamedCountry::ncCommunistChina);
  TSubCountry* coco = cocoArea != nullptr ? cocoArea->AsSubCountry() : nullptr;
  if (coco == nullptr || !coco->LegalCountry()) return;
  for (TSupply_Source* s : SourcesOf(coco->SecSupHQsAll)) {
    if (OnLake(*s)) continue;
    // The scope is that of the power China, while the search itself runs for Communist China and
    // the result goes into its own list.
    const TRail rail = RailSearch(TMajorCountries::mcChina, *coco, *s, nodHQSecondary);
    if (rail.Found) {
      ConnectOwn(*s, rail);
      coco->SecSupHQs.AddNonDup(s->MasterIndex);
    } else {
      Remove(coco->SecSupHQs, s->MasterIndex);
    }
  }
}

}  // namespace

// Empties the index lists alone; the sources themselves and their paths stay in the supply tables.
void ClearSupplySourceLists(TSubCountry& Country) {
  for (TListMember list : kAllLists) (Country.*list).Clear();
}

// Sets which areas can never be chosen by SelectSupplyCountries as things stand. The tests form
// one chain and the first that fits decides, so their order is part of the rule.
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
      // Sub-countries without hexes of their own drop out, except the two Chinas, which go on to
      // the tests below.
      excluded = true;
    } else if (area->IsExactly(TCountryClass::SubCountry) &&
               (!area->AsSubCountry()->FCUnits || area->AsSubCountry()->CUnits().Count() == 0)) {
      // The unit test has no exception: either China without units is excluded here.
      excluded = true;
    } else if (countries.Is(area, TNamedCountry::ncSiberia)) {
      excluded = true;
    } else if (countries.CommonwealthMembers.test(area->ID) && !area->Conquered()) {
      // An unconquered Commonwealth member is left out; once conquered it goes on to the tests
      // below and can count for itself.
      excluded = true;
    } else if ((area->IsExactly(TCountryClass::MajorCountry) && area->LegalCountry()) ||
               countries.Is(area, TMajorCountries::mcVichyFrance)) {
      // Vichy France is let in without asking whether it is legal now; other major powers must be
      // legal.
      excluded = false;
    } else {
      excluded = !area->LegalCountry();
    }
    tables.SupplyExcluded[static_cast<std::size_t>(id)] = excluded;
  }
  tables.Flags.SupplyInitialized = true;
}

// Decides anew who traces supply. A legal country that is not excluded takes part for its standing
// (a major power, at war, conquered), for the current phase, or for a unit that needs a path. Must
// run after InitSupplyCountryFlags and before the builds, which read SupplyCountries.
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
        // The first unit found stands for the whole country; the ones behind it are not asked.
        aoiOnMap = u->OnMap;
        break;
      }
    }
  }
  // What the phase adds: the countries setting up, or taking part in it.
  const TKROVGame* game = session.Game();
  // Without a game the phase is pNone, so the branches below that use game are not entered.
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pNone;
  TMajorCountry* settingUp =
      phase == TPhase::pSetup && game != nullptr ? CurrSetupCountry(session, *game) : nullptr;
  TCountrySet toSetup;
  if (phase == TPhase::pDeclareWar || phase == TPhase::pPartisan) {
    // Partisan setup counts for the whole phase, war declaration only from the choice of the
    // aligner up to the setup of the aligned minor. Outside that span toSetup stays empty and the
    // phase adds nobody.
    bool settingUpMinors = phase == TPhase::pPartisan;
    if (const TPhaseObj* dow = game->PhaseObject(TPhase::pDeclareWar);
        dow != nullptr && phase == TPhase::pDeclareWar) {
      const auto sub = dow->CurrentSubPhase(TMajorCountries::mcGermany);
      settingUpMinors = sub >= static_cast<std::uint8_t>(TDOWSubPhase::DspChooseAligner) &&
                        sub <= static_cast<std::uint8_t>(TDOWSubPhase::DspSetupAlignedMinor);
    }
    for (int i = 0; i < kMajorCountryCount && settingUpMinors; ++i) {
      const TMajorCountry* p = countries.Major(static_cast<TMajorCountries>(i));
      if (p != nullptr && p->LegalMajorCountry()) toSetup |= p->MinorsToSetup;
    }
  }
  const auto phaseTakes = [&](const TGovernedArea& Area) {
    switch (phase) {
      case TPhase::pSetup:
        return settingUp != nullptr &&
               (Area.Conqueror == settingUp || Area.ControllingMajorPower() == settingUp ||
                (countries.Is(settingUp, TMajorCountries::mcChina) &&
                 countries.Is(&Area, TNamedCountry::ncCommunistChina)));
      case TPhase::pDeclareWar:
        return toSetup.test(Area.ID);
      case TPhase::pPartisan: {
        // Matched by home country, so an area takes part when its home is among the minors to set
        // up.
        const TGovernedArea* home = Area.HomeCountryCommonwealth();
        return home != nullptr && toSetup.test(home->ID);
      }
      case TPhase::pVichy:
        return countries.Is(Area.ControllingMajorPower(), TMajorCountries::mcVichyFrance);
      default:
        return false;
    }
  };
  // A copy taken before the table is reset; the last loop compares it with the new choice.
  const auto wasSupplying = tables.SupplyCountries;
  tables.SupplyCountries.fill(false);
  for (int id = 0; id < countries.AllCountries.Count() && id < 256; ++id) {
    const TGovernedArea* area = countries.AllCountries.GetItem(id);
    if (area == nullptr || !area->LegalCountry() || tables.SupplyExcluded[id]) continue;
    const TSubCountry* sub = area->AsSubCountry();
    bool take = area->AsMajorCountry() != nullptr ||
                countries.Is(area, TNamedCountry::ncNationalistChina) || phaseTakes(*area) ||
                (sub != nullptr && sub->AtWar()) || area->Conquered();
    if (!take && aoiOnMap &&
        (countries.Is(area, TNamedCountry::ncEritrea) ||
         countries.Is(area, TNamedCountry::ncEthiopia) ||
         countries.Is(area, TNamedCountry::ncItalianSomaliland)))
      take = true;
    if (!take && sub != nullptr && sub->FCUnits) {
      // Stops at the first unit that settles it: one with a supply path of its own, of a type that
      // carries one, on the map or waiting in setup.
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
  // Copied after the loop, as China may come before Nationalist China in the table. It overrides
  // what the loop chose for China as a major power.
  if (china != nullptr && nationalist != nullptr)
    tables.SupplyCountries[china->ID] = tables.SupplyCountries[nationalist->ID];
  // A country that no longer traces supply keeps nothing of its last build:
  // no build clears what it does not search for, and a game restored now,
  // never having searched for it, holds none of it either.
  for (int id = 0; id < countries.AllCountries.Count() && id < 256; ++id) {
    const auto at = static_cast<std::size_t>(id);
    // Only a change from taking part to not taking part is cleaned up; a country that was out
    // before has nothing left to clear.
    if (!wasSupplying[at] || tables.SupplyCountries[at]) continue;
    TGovernedArea* area = countries.AllCountries.GetItem(id);
    TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
    if (sub == nullptr) continue;
    ClearSupplySourceLists(*sub);
    sub->OOSUnits.Clear();
    sub->SeaAreasPureSP = {};
    tables.SeaTraceable[at].reset();
    tables.CountryPortFlags[at].clear();
    // Major powers have port flags and sea areas of their own besides those of a country, indexed
    // by power instead of by ID.
    if (TMajorCountry* major = sub->AsMajorCountry()) {
      major->SeaAreasImpureSP = {};
      tables.MajorPortFlags[static_cast<std::size_t>(major->Value)].clear();
    }
  }
}

// Needs the choice made by SelectSupplyCountries. Without countries or a map it returns and leaves
// the old lists standing.
void BuildPrimarySupplySources(Session& session) {
  if (!session.countries || !session.map) return;
  TSourceBuild(session).Primary();
}

// To be called after BuildPrimarySupplySources, which empties the lists this one adds to.
void BuildMinorCountrySupplySources(Session& session) {
  if (!session.countries || !session.map) return;
  TSourceBuild(session).Minor();
}

// Reads the candidate lists of both builds before it; candidates not listed there are not
// searched.
void IdentifyValidSecondary(Session& session) {
  if (!session.countries || !session.map) return;
  TSourceBuild(session).Secondary();
}

void CopyRailToAlignedCoop(Session& session, TMajorCountry& Power, TMajorCountry& Partner,
                           TSupply_Source& Source, std::int32_t Connection, bool IsHQ) {
  if (!session.countries || !session.map) return;
  TSourceBuild(session).CopyRail(Power, Partner, Source, Connection, IsHQ);
}

// Works on the node list the last search left, so it must be called before another search or a
// Clear.
void SaveRailToCoAl(Session& session, TMajorCountry& Power, TSupply_Source& Source) {
  if (!session.countries || !session.map) return;
  TSourceBuild(session).SaveRail(Power, Source);
}

// The source's owner comes first; if that leads to no power, whoever controls its hex now counts.
// Null when neither does, and callers treat that as having no partner.
TMajorCountry* SupplySourcePower(Session& session, const TSupply_Source& Source) {
  if (TMajorCountry* power = PowerOfArea(Source.BelongsTo)) return power;
  return session.map ? PowerOfArea(session.map->GetHexControl(Source.Column, Source.Row)) : nullptr;
}

// Null for a city, whose UnitID is negative, and for a unit no longer in the table.
TUnit* SourceHQ(Session& session, const TSupply_Source& Source) {
  if (Source.UnitID < 0 || !session.gameUnits) return nullptr;
  // A unit's number is its place in the game's table, unless the table was
  // sorted since.
  if (TUnit* u = session.gameUnits->GetItem(Source.UnitID); u != nullptr && u->ID == Source.UnitID)
    return u;
  for (std::int32_t i = 0; i < session.gameUnits->Count(); ++i) {
    TUnit* u = session.gameUnits->GetItem(i);
    if (u != nullptr && u->ID == Source.UnitID) return u;
  }
  return nullptr;
}

void ShareAmericanHQInChina(Session& session, const TUnit* HQ, TSupply_Source& Source, bool Found) {
  if (!session.countries || !session.map) return;
  TSourceBuild(session).SpecialHQ(HQ, Source, Found);
}

// Replaces the search for the whole process, not for one session. Null puts the real search back.
void SetRailSearchForTests(TRailSearch Search) {
  gRailSearch = Search != nullptr ? Search : &FindRailwaySupplyPath;
}

}  // namespace veltrana
