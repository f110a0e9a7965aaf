#pragma once
// A country's own units, kept sorted by name (byte-wise). The list refers to
// the units; the unit table owns them.

#include <cstdint>
#include <string>

#include "tables/pointer_table.h"

namespace veltrana {

class TUnit;
class TSubCountry;

class TCountryUnitList : public TObjectTable<TUnit> {
 public:
  TCountryUnitList();

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  void AddUnit(TUnit* U);
  // Nothing when the unit is not in the list.
  void DeleteUnitFromCountry(TUnit* U);
  // Takes out, in one pass, every unit that goes with its whole table.
  void DropUnitsFreedWithTable();
  // The first unit of the list with that name; null when none.
  TUnit* FindNamedUnit(const std::string& Name) const;
};

// The unit list of a country.
TCountryUnitList& CountryUnits(TSubCountry& Country);

}  // namespace veltrana
