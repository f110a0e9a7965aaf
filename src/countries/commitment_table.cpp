/*
 * Keeps at most one record per host, sorted by host, and drops it once both values are 0. Both
 * setters go through Store, which writes the pair together.
 */
#include "countries/commitment_table.h"

namespace veltrana {

TCommitmentTable::TCommitmentTable() {
  SetSorted(true);
}

// The order is by host alone, so a search key may carry zeros for the two values.
std::int32_t TCommitmentTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  return static_cast<std::int32_t>(ItemOf(Item1).HostCountry) -
         static_cast<std::int32_t>(ItemOf(Item2).HostCountry);
}

const TCommitmentRecord* TCommitmentTable::Find(TCountryID Host) const {
  std::int32_t index = 0;
  if (!Search(TCommitmentRecord{Host, 0, 0}, index)) return nullptr;
  return &GetItemData(index);
}

std::uint8_t TCommitmentTable::GetMax(TCountryID Host) const {
  const TCommitmentRecord* record = Find(Host);
  return record != nullptr ? record->CommitmentMax : 0;
}

std::uint8_t TCommitmentTable::GetTotal(TCountryID Host) const {
  const TCommitmentRecord* record = Find(Host);
  return record != nullptr ? record->CommitmentTotal : 0;
}

void TCommitmentTable::SetMax(TCountryID Host, std::uint8_t Value) {
  // The other value is read back first, as Store overwrites both: with 5 and 2 stored, SetMax to 0
  // keeps 0 and 2, and a following SetTotal to 0 deletes the record.
  Store(Host, Value, GetTotal(Host));
}

void TCommitmentTable::SetTotal(TCountryID Host, std::uint8_t Value) {
  Store(Host, GetMax(Host), Value);
}

void TCommitmentTable::DeleteHost(TCountryID Host) {
  std::int32_t index = 0;
  if (Search(TCommitmentRecord{Host, 0, 0}, index)) Delete(index);
}

void TCommitmentTable::Store(TCountryID Host, std::uint8_t Max, std::uint8_t Total) {
  std::int32_t index = 0;
  const bool found = Search(TCommitmentRecord{Host, 0, 0}, index);
  if (Max == 0 && Total == 0) {
    if (found) Delete(index);
    return;
  }
  if (found) {
    TCommitmentRecord& record = GetItemData(index);
    record.CommitmentMax = Max;
    record.CommitmentTotal = Total;
  } else {
    // The failed search proves the host is new, so no duplicate arises.
    Add(TCommitmentRecord{Host, Max, Total});
  }
}

}  // namespace veltrana
