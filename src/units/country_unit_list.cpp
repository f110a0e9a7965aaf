/*
 * Keeps a country's units in byte order of their stored names, referring to them without owning
 * them, and takes them out singly or in runs.
 */
#include "units/country_unit_list.h"

#include <string>

#include "countries/sub_country.h"
#include "units/unit.h"

namespace veltrana {

TCountryUnitList::TCountryUnitList() {
  SetDeleteObjects(false);
  SetSorted(true);
}

std::int32_t TCountryUnitList::Compare(const std::byte* Item1, const std::byte* Item2) const {
  // Every kind of unit answers its kept name: compared in place, not copied.
  const int c = ObjectOf(Item1)->StoredName().compare(ObjectOf(Item2)->StoredName());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void TCountryUnitList::AddUnit(TUnit* U) {
  // The lookup first keeps a unit from being listed twice; a null unit is ignored.
  if (U && IndexOf(U) < 0) Add(U);
}

void TCountryUnitList::DeleteUnitFromCountry(TUnit* U) {
  const std::int32_t index = IndexOf(U);
  if (index >= 0) DeleteRef(index);
}

void TCountryUnitList::DropUnitsFreedWithTable() {
  // From the end, a run of such units at a time.
  std::int32_t end = Count();
  while (end > 0) {
    // A unit that stays only moves the end down by one.
    if (!GetItem(end - 1)->FreedWithTable) {
      --end;
      continue;
    }
    // With flags no, yes, yes, end is 3 and start falls to 1, so a single DeleteAmt(1, 2) removes
    // both.
    std::int32_t start = end - 1;
    while (start > 0 && GetItem(start - 1)->FreedWithTable) --start;
    const bool deleteObjects = DeleteObjects();
    SetDeleteObjects(false);
    DeleteAmt(start, end - start);
    SetDeleteObjects(deleteObjects);
    end = start;
  }
}

TUnit* TCountryUnitList::FindNamedUnit(const std::string& Name) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetItem(i)->Name() == Name) return GetItem(i);
  }
  return nullptr;
}

TCountryUnitList& CountryUnits(TSubCountry& Country) {
  return *Country.FCUnits;
}

}  // namespace veltrana
