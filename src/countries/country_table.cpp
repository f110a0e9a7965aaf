/*
 * Stores countries in three arrangements: by slot, by name and by production. TCountryTable either
 * owns its objects, with the slot serving as country id, or only refers to them; its set builders
 * scan the entries and collect ids, some also reading the current session. The name table and the
 * ranking stay ordered because Add inserts at the right place, and nothing sorts them again later.
 * A change of name or production therefore needs a removal and new insertion, or a rebuild.
 */
#include "countries/country_table.h"

#include <algorithm>
#include <cassert>

#include "countries/country_map_seam.h"
#include "countries/country_state.h"
#include "game/session.h"
#include "tables/text_utils.h"
#include "units/country_unit_list.h"
#include "units/unit.h"

namespace veltrana {

TCountryTable::TCountryTable(Ownership ownership) : FOwnership(ownership) {}

TCountryTable::~TCountryTable() = default;

void TCountryTable::Add(TGovernedArea* Area) {
  assert(FOwnership == Ownership::References);
  FItems.push_back(Area);
}

TGovernedArea* TCountryTable::Adopt(std::unique_ptr<TGovernedArea> Area) {
  assert(FOwnership == Ownership::Owning);
  // The raw pointer is taken before the move, after which Area is null.
  FItems.push_back(Area.get());
  FOwned.push_back(std::move(Area));
  return FItems.back();
}

// FOwned only grows here, so it can hold more objects than there are slots: 100 countries with 2
// replaced make 102. Positions in FOwned are therefore not country ids; only those in FItems are.
void TCountryTable::ReplaceAt(int Index, std::unique_ptr<TGovernedArea> Area) {
  assert(FOwnership == Ownership::Owning);
  assert(Index >= 0 && Index < Count());
  FItems[static_cast<std::size_t>(Index)] = Area.get();
  FOwned.push_back(std::move(Area));
}

void TCountryTable::ReplaceRef(const TGovernedArea* Old, TGovernedArea* Area) {
  assert(FOwnership == Ownership::References);
  // std::replace needs both values to have one type, hence the cast; Old is only compared. Every
  // slot holding Old is changed, and without a match the table stays as it was.
  std::replace(FItems.begin(), FItems.end(), const_cast<TGovernedArea*>(Old), Area);
}

// The result is a position, which equals the country id only in the owning table.
TCountryID TCountryTable::Find(std::string_view Name) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[static_cast<std::size_t>(i)]->Name() == Name) return static_cast<TCountryID>(i);
  }
  return kNoCountryID;
}

TGovernedArea* TCountryTable::FindData(std::string_view Name) const {
  for (TGovernedArea* area : FItems) {
    if (area->Name() == Name) return area;
  }
  return nullptr;
}

// Bits are set by the area's own ID, not by its position, so a reference table gives correct ids
// too: an entry in slot 0 with ID 42 sets bit 42.
TCountrySet TCountryTable::MinorCountrySet() const {
  TCountrySet set;
  for (const TGovernedArea* area : FItems) {
    if (area->IsAtLeast(TCountryClass::MinorCountry)) set.set(area->ID);
  }
  return set;
}

TCountrySet TCountryTable::SubCountrySet() const {
  TCountrySet set;
  for (const TGovernedArea* area : FItems) {
    if (area->IsAtLeast(TCountryClass::SubCountry)) set.set(area->ID);
  }
  return set;
}

TCountrySet TCountryTable::CompletelyConqueredCountrySet() const {
  TCountrySet set;
  for (const TGovernedArea* area : FItems) {
    const TMinorCountry* minor = area->AsMinorCountry();
    if (minor != nullptr && minor->CompletelyConquered) set.set(area->ID);
  }
  return set;
}

TCountrySet TCountryTable::LegalCountrySet() const {
  const TCountrySet& inPlay = CurrentSession().setup.legalCountries;
  TCountrySet set;
  for (const TGovernedArea* area : FItems) {
    if (inPlay.test(area->ID)) set.set(area->ID);
  }
  return set;
}

TCountrySet TCountryTable::UnitCountrySet() const {
  TCountrySet set;
  // A start in 1938 keeps Austria and Czechoslovakia in the set; a start in 1939 leaves them out.
  const bool austriaGerman = CurrentSession().setup.currentScenario.StartYear > 1938;
  // Countries() aborts when the game has none, so it is asked for only after HasCountries. With a
  // null pointer the exclusion below is skipped.
  const CountryState* countries = HasCountries() ? &Countries() : nullptr;
  for (const TGovernedArea* area : FItems) {
    const TSubCountry* sub = area->AsSubCountry();
    if (sub == nullptr || sub->CUnits().Empty()) continue;
    if (austriaGerman && countries != nullptr &&
        (countries->Is(area, TNamedCountry::ncAustria) ||
         countries->Is(area, TNamedCountry::ncCzechoslovakia))) {
      continue;
    }
    set.set(area->ID);
  }
  return set;
}

TCountrySet TCountryTable::CompletelyConqueredCountryNoTerritorialsSet() const {
  TCountrySet set;
  for (const TGovernedArea* area : FItems) {
    const TMinorCountry* minor = area->AsMinorCountry();
    if (minor == nullptr || !minor->CompletelyConquered) continue;
    const TCountryUnitList& units = minor->CUnits();
    bool territorial = false;
    // Stops at the first territorial found. A conquered country with no units at all stays in the
    // set.
    for (std::int32_t i = 0; i < units.Count() && !territorial; ++i) {
      territorial = units.GetItem(i)->UnitType() == TUnitType::utTerritorial;
    }
    if (!territorial) set.set(area->ID);
  }
  return set;
}

void TCountryTable::SetNameListInclude(std::vector<std::string>& List,
                                       const TCountrySet& Set) const {
  List.clear();
  for (const TGovernedArea* area : FItems) {
    if (Set.test(area->ID)) List.push_back(area->Name());
  }
}

void TCountryTable::SetNameListExclude(std::vector<std::string>& List,
                                       const TCountrySet& Set) const {
  List.clear();
  for (const TGovernedArea* area : FItems) {
    if (!Set.test(area->ID)) List.push_back(area->Name());
  }
}

// Only sets the counters to zero; no unit is counted here.
void TCountryTable::RedoAllUnitsInCountry() {
  for (TGovernedArea* area : FItems) {
    if (TMinorCountry* minor = area->AsMinorCountry()) {
      minor->UnitsInCountry = 0;
      minor->UnitsOnMap = 0;
    }
  }
}

void TCountryTable::RedoAllFTC() {
  for (TGovernedArea* area : FItems) {
    if (TMinorCountry* minor = area->AsMinorCountry()) minor->CommitmentTable().Clear();
  }
  // Runs after all tables are cleared, so that old commitments do not remain beside the new ones.
  // Without a map seam the tables stay empty.
  if (HasCountries() && Countries().MapSeam != nullptr) Countries().MapSeam->AddAllForeignTroops();
}

TSortedCountryTable::TSortedCountryTable(const TCountryTable& All) {
  for (int i = 0; i < All.Count(); ++i) Add(All.GetItem(i));
}

TGovernedArea* TSortedCountryTable::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<std::size_t>(Index)];
}

// Gives Count() when every entry is ordered before Name, so the result may lie one past the end
// and is not proof of a match.
int TSortedCountryTable::Find(std::string_view Name) const {
  const auto it = std::lower_bound(
      FItems.begin(), FItems.end(), Name,
      [](const TGovernedArea* area, std::string_view name) {
        return CompareLocaleText(area->Name(), name) < 0;
      });
  return static_cast<int>(it - FItems.begin());
}

TGovernedArea* TSortedCountryTable::FindData(std::string_view Name) const {
  TGovernedArea* area = GetItem(Find(Name));
  // The position may belong to a neighbour: with France and Italy listed, a search for Greece
  // reaches Italy, which this exact comparison rejects. A position past the end has already become
  // null in GetItem.
  return area != nullptr && area->Name() == Name ? area : nullptr;
}

void TSortedCountryTable::Add(TGovernedArea* Area) {
  // Inserting at the found position keeps the order that the binary search relies on. An equal
  // name goes before the one already there.
  FItems.insert(FItems.begin() + Find(Area->Name()), Area);
}

void TSortedCountryTable::Remove(const TGovernedArea* Area) {
  // Searches by address, so among countries of the same name the right one goes; an area not in
  // the table changes nothing.
  const auto it = std::find(FItems.begin(), FItems.end(), Area);
  if (it != FItems.end()) FItems.erase(it);
}

TMajorCountry* TRankedMajorCountryTable::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<std::size_t>(Index)];
}

// A lower number ranks higher. Ranks repeat, for instance at indexes 0 and 7, so two powers with
// equal production can still compare as equal.
int TRankedMajorCountryTable::TieRank(TMajorCountries mc) {
  static constexpr int kRank[kMajorCountryCount] = {1, 3, 2, 4, 5, 3, 4, 1, 2};
  return kRank[static_cast<int>(mc)];
}

// Negative when A belongs before B: productions of 12 and 8 give 8 - 12 = -4, so the larger
// producer comes first. The rank decides only when production is equal.
int TRankedMajorCountryTable::Compare(const TMajorCountry& A, const TMajorCountry& B) {
  if (A.LastProduction != B.LastProduction) return B.LastProduction - A.LastProduction;
  return TieRank(A.Value) - TieRank(B.Value);
}

void TRankedMajorCountryTable::Add(TMajorCountry* Power) {
  // Stops at the first entry that does not belong before Power. With productions 20, 12 and 8, a
  // power with 15 goes in front of the 12.
  const auto it = std::find_if(FItems.begin(), FItems.end(), [&](const TMajorCountry* entry) {
    return Compare(*entry, *Power) >= 0;
  });
  FItems.insert(it, Power);
}

TMajorCountry* TRankedMajorCountryTable::LeaderInSet(TMajorCountrySet Set) const {
  for (TMajorCountry* power : FItems) {
    if (InMajorSet(Set, power->Value)) return power;
  }
  // A non-null result does not prove membership in Set, so a caller that depends on it has to test
  // the power's Value.
  return FItems.empty() ? nullptr : FItems.back();
}

}  // namespace veltrana
