/*
 * Withdraws supply results that no longer hold and carries the loss down the chain of units that
 * depended on them. Un-defining a unit's path also takes the unit out of the stacks of the sources
 * that held it; when that unit is an HQ, the units its own source supplied follow, and then the
 * source's paths are reset. A lost sea area starts this from both ends, first over the side's
 * units and then over its sources. All of it works on the session's shared supply tables, and
 * since the stacks shrink during the work, walks run over snapshots of them.
 */
#include "movement/supply_invalidation.h"

#include <algorithm>
#include <vector>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "game/supply_tables.h"
#include "tables/sides.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

using TSourceListField = TSupplySourcesList TSubCountry::*;

// The primary lists, whose sources lose the unit from both stacks.
constexpr TSourceListField kPrimaryLists[] = {
    &TSubCountry::PriSupCities,          &TSubCountry::PriSupHQsTurn,
    &TSubCountry::PriSupHQsImpulse,      &TSubCountry::PriSupAlignHQsTurn,
    &TSubCountry::PriSupAlignHQsImpulse, &TSubCountry::PriSupCoCoCities,
    &TSubCountry::PriSupCoCoHQsTurn,     &TSubCountry::PriSupCoCoHQsImpulse,
};
// The fourteen lists of valid secondary and tertiary sources.
constexpr TSourceListField kFoundLists[] = {
    &TSubCountry::SecSupCities,     &TSubCountry::SecSupHQs,         &TSubCountry::SecSupHomeCities,
    &TSubCountry::SecSupHomeHQs,    &TSubCountry::SecSupCitiesAlign, &TSubCountry::SecSupHQsAlign,
    &TSubCountry::SecSupCitiesCoCo, &TSubCountry::SecSupHQsCoCo,     &TSubCountry::TerSupCities,
    &TSubCountry::TerSupHQs,        &TSubCountry::TerSupCitiesAlign, &TSubCountry::TerSupHQsAlign,
    &TSubCountry::TerSupCitiesCoCo, &TSubCountry::TerSupHQsCoCo,
};
// A conquered country's territorials draw on its home sources.
constexpr TSourceListField kHomeLists[] = {
    &TSubCountry::PriSupHomeCities,
    &TSubCountry::SecSupHomeCities,
    &TSubCountry::SecSupHomeHQs,
};

// The countries whose sources may supply a unit of side S (or, with
// OwnSideOnly, whose sources are traced for side S), in the order the rules
// visit them: the major powers, then the other supply countries.
std::vector<TSubCountry*> SourceCountries(Session& session, TSides S, bool OwnSideOnly) {
  std::vector<TSubCountry*> result;
  if (!session.countries) return result;
  const CountryState& countries = *session.countries;
  const TSupplyTables& tables = SupplyTables(session);
  // A conquered country counts for the side opposite its own Side(). For a unit of side S, an
  // unconquered country of S fits and so does a conquered one of another side, while a conquered
  // country still bearing side S does not. OwnSideOnly drops the conquered ones altogether.
  const auto sideFits = [S, OwnSideOnly](const TSubCountry& C) {
    if (OwnSideOnly) return C.Side() == S && !C.Conquered();
    return (C.Side() == S && !C.Conquered()) || (C.Side() != S && C.Conquered());
  };
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* major = countries.Major(static_cast<TMajorCountries>(mc));
    if (major != nullptr && major->LegalMajorCountry() && !major->CompletelyConquered &&
        sideFits(*major))
      result.push_back(major);
  }
  // The position in AllCountries is also the index into SupplyCountries, so id must run over the
  // whole list, gaps included.
  for (int id = 0; id < countries.AllCountries.Count(); ++id) {
    TGovernedArea* area = countries.AllCountries.GetItem(id);
    TSubCountry* country = area != nullptr ? area->AsSubCountry() : nullptr;
    // Major powers are skipped whatever the first loop decided, so one turned down there, for
    // instance as completely conquered, does not come in by this door.
    if (country == nullptr || country->AsMajorCountry() != nullptr ||
        !tables.SupplyCountries[static_cast<std::size_t>(id)] ||
        countries.Is(country, TNamedCountry::ncNationalistChina) || !sideFits(*country))
      continue;
    result.push_back(country);
  }
  return result;
}

// Only Defined is cleared; the other fields of the path stay as they were, unlike the Reset used
// for a source's paths.
void ClearPurePath(TSupplyTables& Tables, const TUnit& HQ) {
  if (const TSupply_Source* source = HQSource(HQ)) {
    if (TSupplyPath* pure = Tables.Paths.GetItem(source->PurePathIndex)) pure->Defined = false;
  }
}

// The copy is needed because InvalidateUnitPath deletes units from these same stacks; an index
// running over the live stack would skip units. A stack that Peek does not give counts as empty.
std::vector<TUnit*> UnitsOf(const TLazyUnitStack& Stack) {
  std::vector<TUnit*> units;
  const TUnitStack* stack = Stack.Peek();
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i)
    if (TUnit* u = stack->GetItem(i)) units.push_back(u);
  return units;
}

// Null for a source that is not a unit, which has a negative UnitID. The unit remains the table's.
TUnit* UnitOfSource(Session& session, const TSupply_Source& Source) {
  if (Source.UnitID < 0 || !session.gameUnits) return nullptr;
  return session.gameUnits->GetItem(Source.UnitID);
}

// Invalidates every unit of the snapshot, last first, then spoils what the
// HQs among them supplied, in stack order.
void InvalidateSupplied(TSupplyTables& Tables, const std::vector<TUnit*>& Units, const TUnit* Skip,
                        int Depth);

void InvalidateHQDependantsAt(TUnit& HQ, int Depth) {
  TSupplyTables& tables = SupplyTables(HQ.GameSession());
  TSupply_Source* source = HQSource(HQ);
  if (source == nullptr) return;
  // Each level empties the stacks it walks, so a chain of HQs ends; the
  // bound guards against a loop that data could still make.
  if (Depth <= tables.Sources.Count()) {
    // With 3 sources in the tables, depths 0 to 3 walk the stacks, and a call at depth 4 goes
    // straight to resetting the source's paths.
    std::vector<TUnit*> prime = UnitsOf(source->SuppliedUnitsPrime);
    if (HQ.PrimarySupplySource() && prime.size() > 1) {
      // The HQ can stand in its own primary stack. It leaves the snapshot here, so this pass
      // neither un-defines its path nor walks into it again.
      std::erase(prime, &HQ);
      InvalidateSupplied(tables, prime, nullptr, Depth);
    }
    // Taken after the primary pass, so units which that pass already removed from this stack are
    // not met twice.
    const std::vector<TUnit*> second = UnitsOf(source->SuppliedUnitsSecond);
    // Here the HQ stays in the snapshot: if present, its path is un-defined with the others, but
    // as Skip it is not walked into again.
    if (!second.empty()) InvalidateSupplied(tables, second, &HQ, Depth);
  }
  InvalidateSupplySourcePaths(tables, *source);
}

void InvalidateSupplied(TSupplyTables& Tables, const std::vector<TUnit*>& Units, const TUnit* Skip,
                        int Depth) {
  // All paths go before any HQ is followed, so the deeper calls find stacks already rid of the
  // units handled at this level.
  for (auto it = Units.rbegin(); it != Units.rend(); ++it) InvalidateUnitPath(**it);
  for (TUnit* u : Units) {
    if (u == Skip || !IsHQUnit(*u)) continue;
    ClearPurePath(Tables, *u);
    InvalidateHQDependantsAt(*u, Depth + 1);
  }
}

void RemoveFromStack(TLazyUnitStack& Stack, const TUnit& U) {
  if (TUnitStack* stack = Stack.Peek()) stack->DeleteUnit(&U);
}

// An HQ source belongs to its unit's side, wherever it stands; any other source belongs to whoever
// controls its hex now.
TSides SourceSide(Session& session, const TSupply_Source& Source) {
  if (const TUnit* hq = UnitOfSource(session, Source)) return hq->Side();
  return session.map ? session.map->GetHexControlSide(Source.Column, Source.Row) : TSides::sdNone;
}

}  // namespace

bool CarriesNoSupplyPath(const TUnit& U) {
  return CarriesNoSupplyPathType(U.UnitType()) || U.SupplyPathIndex < 0;
}

bool IsHQUnit(const TUnit& U) {
  return IsHQType(U.UnitType());
}

// A unit that carries no path returns before anything changes, so UnitPathsValid is left alone. A
// path already un-defined is not a reason to stop: the unit may still stand in a source's stack.
void InvalidateUnitPath(TUnit& U) {
  if (CarriesNoSupplyPath(U)) return;
  TSupplyTables& tables = SupplyTables(U.GameSession());
  TSupplyPath* path = UnitSupplyPath(U);
  if (path == nullptr) return;
  path->Defined = false;
  RemoveUnitFromSupplySources(U);
  tables.Flags.UnitPathsValid = false;
  path->Mark();
}

void InvalidateSupplySourcePaths(TSupplyTables& Tables, TSupply_Source& Source) {
  for (std::int32_t index : Source.AllPaths())
    if (TSupplyPath* path = Tables.Paths.GetItem(index)) path->Reset();
}

// Works on the stacks alone; the tables' record of which sources hold the unit is not changed
// here.
void RemoveUnitFromSourceList(TSupplyTables& Tables, const TSupplySourcesList& List, bool Both,
                              TUnit& U) {
  for (int i = 0; i < List.Count(); ++i) {
    const TSupplySourcesIndex* entry = List.GetItem(i);
    // A broken entry is traced by the accessors and skipped.
    TSupply_Source* source = entry != nullptr ? Tables.Sources.GetItem(entry->SS_Index) : nullptr;
    if (source == nullptr) continue;
    RemoveFromStack(source->SuppliedUnitsSecond, U);
    if (Both) RemoveFromStack(source->SuppliedUnitsPrime, U);
  }
}

void RemoveUnitFromSupplySources(TUnit& U) {
  Session& session = U.GameSession();
  TSupplyTables& tables = SupplyTables(session);
  // Only the sources that were given the unit can hold it: the walk over the
  // countries' lists below decides which of their stacks it leaves.
  const std::vector<std::int32_t>* holding = tables.SourcesHolding(U.ID);
  if (holding == nullptr || holding->empty()) return;
  // A copy, because ForgetSourcesHolding is called below while the candidates are still needed.
  const std::vector<std::int32_t> candidates = *holding;
  // Two marks per candidate, set by visit. With candidates 4 and 9, a primary list naming 9 and a
  // found list naming 4, second becomes 1, 1 and both becomes 0, 1: source 4 drops the unit from
  // its secondary stack, source 9 from both.
  std::vector<char> both(candidates.size(), 0);
  std::vector<char> second(candidates.size(), 0);
  const auto visit = [&](const TSupplySourcesList& List, bool Both) {
    for (int i = 0; i < List.Count(); ++i) {
      const TSupplySourcesIndex* entry = List.GetItem(i);
      if (entry == nullptr) continue;
      for (std::size_t c = 0; c < candidates.size(); ++c) {
        if (candidates[c] != entry->SS_Index) continue;
        // Marks are set and not cleared again, so a source named by several lists ends with the
        // widest removal, whatever the order of the lists.
        second[c] = 1;
        if (Both) both[c] = 1;
      }
    }
  };
  for (TSubCountry* country : SourceCountries(session, U.Side(), false)) {
    if (country->Conquered() && U.UnitType() == TUnitType::utTerritorial &&
        U.Country() == country->ID) {
      for (TSourceListField list : kHomeLists) visit(country->*list, true);
      // For such a territorial the country's other lists are not consulted at all.
      continue;
    }
    for (TSourceListField list : kPrimaryLists) visit(country->*list, true);
    for (TSourceListField list : kFoundLists) visit(country->*list, false);
  }
  // The record is emptied first and then rebuilt below from what the stacks really hold.
  tables.ForgetSourcesHolding(U.ID);
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    TSupply_Source* source = tables.Sources.GetItem(candidates[c]);
    if (source == nullptr) continue;
    if (second[c]) RemoveFromStack(source->SuppliedUnitsSecond, U);
    if (both[c]) RemoveFromStack(source->SuppliedUnitsPrime, U);
    // A candidate that no visited list names keeps the unit, as does the primary stack of one
    // named only by found lists. Such a source must stay on record, or the next removal would not
    // look at it.
    const bool still = (source->SuppliedUnitsPrime.Peek() != nullptr &&
                        source->SuppliedUnitsPrime.Peek()->UnitInStack(&U)) ||
                       (source->SuppliedUnitsSecond.Peek() != nullptr &&
                        source->SuppliedUnitsSecond.Peek()->UnitInStack(&U));
    if (still) tables.KeepSourceHolding(U.ID, candidates[c]);
  }
}

void InvalidateHQDependants(TUnit& HQ) {
  InvalidateHQDependantsAt(HQ, 0);
}

void InvalidateCitySourceDependants(TSupplyTables& Tables, TSupply_Source& Source) {
  const std::vector<TUnit*> units = UnitsOf(Source.SuppliedUnitsSecond);
  // Each HQ is followed as soon as its own path is gone, so its chain may reach units still to
  // come in this snapshot. Invalidating them again only repeats settled work.
  for (auto it = units.rbegin(); it != units.rend(); ++it) {
    TUnit& u = **it;
    InvalidateUnitPath(u);
    // The flag follows the side of the supplied unit, not that of the source.
    Tables.Flags.SideSupplyValid[u.Side()] = false;
    if (IsHQUnit(u)) {
      Tables.Flags.Note(&TSupplyFlags::HQPathLost, u.Side());
      ClearPurePath(Tables, u);
      InvalidateHQDependants(u);
    }
  }
  InvalidateSupplySourcePaths(Tables, Source);
}

bool PathCrossesSeaArea(const TSupplyTables& Tables, const TSupplyPath& Path,
                        std::uint8_t SeaArea) {
  if (!Path.Defined || Path.Connection < 0) return false;
  const TSupplyConnection* connection = Tables.Connections.GetItem(Path.Connection);
  if (connection == nullptr || !connection->Goes_Overseas) return false;
  for (std::int32_t i = 0; i < connection->Links.Count(); ++i) {
    const TSupplyLink* link = connection->Links.GetItem(i);
    if (link == nullptr || link->LinkType != TSupplyLinkTypes::sltOverseas) continue;
    if (!link->SeaLink) return false;
    // The first overseas link decides and later ones are not read. If it lists sea areas 3 and 7,
    // area 7 gives true and area 5 false.
    return std::find(link->SeaLink->begin(), link->SeaLink->end(), SeaArea) != link->SeaLink->end();
  }
  return false;
}

void InvalidateSeaAreaPaths(Session& session, std::uint8_t SeaArea, TSides Side) {
  TSupplyTables& tables = SupplyTables(session);
  const auto crosses = [&tables, SeaArea](std::int32_t index) {
    const TSupplyPath* path = index >= 0 ? tables.Paths.GetItem(index) : nullptr;
    return path != nullptr && PathCrossesSeaArea(tables, *path, SeaArea);
  };
  if (session.gameUnits) {
    const TUnitTable& units = *session.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      TUnit* u = units.GetItem(i);
      if (u == nullptr || !u->OnLand() || u->Side() != Side ||
          u->SupplyStatus() != TSupplyStatus::ussInSupply || CarriesNoSupplyPath(*u) ||
          u->Flying() || u->EmergencySupply() || !crosses(u->SupplyPathIndex))
        continue;
      InvalidateUnitPath(*u);
      if (IsHQUnit(*u)) {
        tables.Flags.Note(&TSupplyFlags::HQPathLost, Side);
        ClearPurePath(tables, *u);
        InvalidateHQDependants(*u);
      }
    }
  }
  // Holds the sources with a path through the area, so that they can be struck from the countries'
  // lists at the end.
  std::vector<std::int32_t> work;
  for (std::int32_t s = 0; s < tables.Sources.Count(); ++s) {
    TSupply_Source& source = *tables.Sources.GetItem(s);
    if (SourceSide(session, source) != Side) continue;
    const TSupply_Source::TAllPaths paths = source.AllPaths();
    if (std::none_of(paths.begin(), paths.end(), crosses)) continue;
    work.push_back(source.MasterIndex);
    // An HQ source passes its loss on through both its stacks, a city source through its secondary
    // stack only.
    if (TUnit* hq = UnitOfSource(session, source)) {
      tables.Flags.Note(&TSupplyFlags::HQPathLost, hq->Side());
      InvalidateHQDependants(*hq);
    } else {
      InvalidateCitySourceDependants(tables, source);
    }
  }
  if (work.empty()) return;
  // Only the found lists of the side's own unconquered countries are pruned; the primary lists
  // keep their entries.
  for (TSubCountry* country : SourceCountries(session, Side, true)) {
    for (TSourceListField field : kFoundLists) {
      TSupplySourcesList& list = country->*field;
      // Runs from the end so that a deletion does not shift entries still to be looked at.
      for (int i = list.Count() - 1; i >= 0; --i) {
        const TSupplySourcesIndex* entry = list.GetItem(i);
        if (entry != nullptr && std::find(work.begin(), work.end(), entry->SS_Index) != work.end())
          list.Delete(i);
      }
    }
  }
}

}  // namespace veltrana
