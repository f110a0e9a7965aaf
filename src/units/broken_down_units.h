#pragma once
// The corps broken down into divisions and waiting to be reformed, and the
// reforms asked for before their corps broke down.

#include <cstdint>

#include "tables/record_table.h"
#include "units/unit_type.h"

namespace veltrana {

struct TBrokenDownUnitRecord {
  std::uint8_t Country = 0;
  TUnitType UnitType = TUnitType::utNone;
  bool German = false;
  bool Reformed = false;
  bool Motorized = false;
};

// The records not reformed come first; nothing else orders the table.
class TBrokenDownUnits : public TRecordTable<TBrokenDownUnitRecord> {
 public:
  TBrokenDownUnits() { SetSorted(true); }
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  std::int32_t Add(std::uint8_t C, TUnitType UT, bool G, bool M);
  using TRecordTable::Add;
  // The first unreformed motorised record of the country and type goes;
  // without one a reformed record is added.
  void Reform(std::uint8_t C, TUnitType UT);
};

}  // namespace veltrana
