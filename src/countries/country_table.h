#pragma once
// The tables that hold countries. The one owning table is indexed by country
// id; the others hold references into it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "countries/governed_area.h"
#include "countries/major_country.h"

namespace veltrana {

// Countries by position. An entry keeps its slot for its lifetime, so the
// index of an entry is its country id in the owning table.
class TCountryTable {
 public:
  enum class Ownership { Owning, References };
  explicit TCountryTable(Ownership ownership = Ownership::References);
  ~TCountryTable();
  TCountryTable(const TCountryTable&) = delete;
  TCountryTable& operator=(const TCountryTable&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  // Null for an index out of range.
  TGovernedArea* GetItem(int Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return FItems[static_cast<std::size_t>(Index)];
  }
  TGovernedArea* operator[](int Index) const { return GetItem(Index); }

  // A reference table only.
  void Add(TGovernedArea* Area);
  // The owning table only: appends the area and keeps it.
  TGovernedArea* Adopt(std::unique_ptr<TGovernedArea> Area);
  // The owning table only: Area takes the slot; the object it replaces stays
  // alive until the table goes, so references held elsewhere never dangle.
  void ReplaceAt(int Index, std::unique_ptr<TGovernedArea> Area);
  // A reference table only: Area takes the slot that held Old, if any.
  void ReplaceRef(const TGovernedArea* Old, TGovernedArea* Area);

  // The index of the first entry named exactly so, 255 when none.
  TCountryID Find(std::string_view Name) const;
  TGovernedArea* FindData(std::string_view Name) const;

  TCountrySet MinorCountrySet() const;
  TCountrySet SubCountrySet() const;
  TCountrySet CompletelyConqueredCountrySet() const;
  TCountrySet LegalCountrySet() const;
  // The sub-countries with units; from 1939 on never Austria or Czechoslovakia.
  TCountrySet UnitCountrySet() const;
  // As CompletelyConqueredCountrySet, less those with a territorial unit left.
  TCountrySet CompletelyConqueredCountryNoTerritorialsSet() const;
  // Clears List, then adds the names of the countries in (not in) Set.
  void SetNameListInclude(std::vector<std::string>& List, const TCountrySet& Set) const;
  void SetNameListExclude(std::vector<std::string>& List, const TCountrySet& Set) const;
  void RedoAllUnitsInCountry();
  // Empties every commitment table and counts the units on the map again.
  void RedoAllFTC();

  // The ids converted from territories to minor countries.
  TCountrySet Converted;
  // Stands for "no country" where an object is needed.
  std::unique_ptr<TMinorCountry> NoCountry;

 private:
  Ownership FOwnership;
  std::vector<TGovernedArea*> FItems;
  std::vector<std::unique_ptr<TGovernedArea>> FOwned;  // live and replaced objects
};

// Every country by name, in the order of the player's locale with case
// counting (CompareLocaleText): the same on every computer.
class TSortedCountryTable {
 public:
  explicit TSortedCountryTable(const TCountryTable& All);

  int Count() const { return static_cast<int>(FItems.size()); }
  TGovernedArea* GetItem(int Index) const;
  // The position a binary search for Name reaches: the first entry not
  // ordered before it.
  int Find(std::string_view Name) const;
  TGovernedArea* FindData(std::string_view Name) const;
  void Add(TGovernedArea* Area);
  void Remove(const TGovernedArea* Area);

 private:
  std::vector<TGovernedArea*> FItems;
};

// The nine major powers, entry index = TMajorCountries value.
class TMajorCountryTable {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TMajorCountry* GetItem(TMajorCountries mc) const {
    const auto index = static_cast<std::size_t>(mc);
    return index < FItems.size() ? FItems[index] : nullptr;
  }
  void Add(TMajorCountry* Power) { FItems.push_back(Power); }

 private:
  std::vector<TMajorCountry*> FItems;
};

// Major powers by last production, highest first; equal producers by rank.
class TRankedMajorCountryTable {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TMajorCountry* GetItem(int Index) const;
  // Placed before the entries that compare equal to it.
  void Add(TMajorCountry* Power);
  void Clear() { FItems.clear(); }
  // The first entry whose Value is in Set; else the last entry examined.
  TMajorCountry* LeaderInSet(TMajorCountrySet Set) const;

  static int TieRank(TMajorCountries mc);
  static int Compare(const TMajorCountry& A, const TMajorCountry& B);

 private:
  std::vector<TMajorCountry*> FItems;
};

struct TConquestPair {
  TMajorCountry* PMC = nullptr;  // the conqueror
  TGovernedArea* PC = nullptr;   // the conquered country
};

// Conquests in the order they were added.
class TConquestPairTable {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  void Add(TMajorCountry* Conqueror, TGovernedArea* Country) {
    FItems.push_back({Conqueror, Country});
  }
  void GetItem(int Index, TConquestPair& Pair) const {
    Pair = FItems.at(static_cast<std::size_t>(Index));
  }

 private:
  std::vector<TConquestPair> FItems;
};

}  // namespace veltrana
