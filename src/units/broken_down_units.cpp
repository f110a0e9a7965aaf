/*
 * Tracks broken down corps in a table sorted on one flag, where reforming removes a waiting record
 * or leaves a reformed one behind.
 */
#include "units/broken_down_units.h"

namespace veltrana {

std::int32_t TBrokenDownUnits::Compare(const std::byte* Item1, const std::byte* Item2) const {
  // False minus true is -1, so an unreformed record sorts before a reformed one and two alike
  // compare as 0.
  return static_cast<std::int32_t>(ItemOf(Item1).Reformed) -
         static_cast<std::int32_t>(ItemOf(Item2).Reformed);
}

std::int32_t TBrokenDownUnits::Add(std::uint8_t C, TUnitType UT, bool G, bool M) {
  return TRecordTable::Add({C, UT, G, false, M});
}

void TBrokenDownUnits::Reform(std::uint8_t C, TUnitType UT) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TBrokenDownUnitRecord& r = GetItemData(i);
    if (!r.Reformed && r.Country == C && r.Motorized && r.UnitType == UT) {
      Delete(i);
      return;
    }
  }
  TRecordTable::Add({C, UT, false, true, false});
}

}  // namespace veltrana
