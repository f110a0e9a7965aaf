#pragma once
// A country's troop commitments in other (host) countries: per host, the most
// units it may commit there and the units committed there. A host without a
// record reads 0 for both; a record whose two values are 0 does not exist.

#include <cstdint>

#include "countries/country_types.h"
#include "tables/record_table.h"

namespace veltrana {

struct TCommitmentRecord {
  TCountryID HostCountry = kNoCountryID;  // the key
  std::uint8_t CommitmentMax = 0;
  std::uint8_t CommitmentTotal = 0;
};
static_assert(sizeof(TCommitmentRecord) == 3);

class TCommitmentTable : public TRecordTable<TCommitmentRecord> {
 public:
  TCommitmentTable();

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  std::uint8_t GetMax(TCountryID Host) const;
  std::uint8_t GetTotal(TCountryID Host) const;
  void SetMax(TCountryID Host, std::uint8_t Value);
  void SetTotal(TCountryID Host, std::uint8_t Value);
  // Removes the host's record, if any.
  void DeleteHost(TCountryID Host);

 private:
  // The host's record, or null.
  const TCommitmentRecord* Find(TCountryID Host) const;
  void Store(TCountryID Host, std::uint8_t Max, std::uint8_t Total);
};

}  // namespace veltrana
