#pragma once
// A major power's cache of air distances between two places. A pair of land
// places is kept per pair of hexes; a pair of sea places per pair of sea
// areas, so every hex of one sea area shares the distance to another.
//
// The entries take the places' full locations; the map turns a hex into its
// full location (sea area, on land) for callers that hold only hexes.

#include <cstdint>

#include "tables/record_table.h"
#include "units/unit_location.h"

namespace veltrana {

struct TAirDistanceRecord {
  // The place with the smaller row (on equal rows the smaller column), and the other.
  TUnitLocationFull First;
  TUnitLocationFull Second;
  std::uint16_t Distance = 0;
  bool Computed = false;
  bool Exceeded = false;
};

class TAirDistanceTable : public TRecordTable<TAirDistanceRecord> {
 public:
  static constexpr std::uint16_t kUnknownDistance = 65535;

  TAirDistanceTable();

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  // Stores the distance unless the stored one is better known (computed, or
  // not exceeded); answers the record's index.
  std::int32_t Add(const TUnitLocationFull& H1, const TUnitLocationFull& H2, std::uint16_t D,
                   bool C, bool E);
  // 65535 with both flags false when the pair is not stored.
  std::uint16_t Distance(const TUnitLocationFull& H1, const TUnitLocationFull& H2, bool& Computed,
                         bool& Exceeded) const;

 private:
  static TAirDistanceRecord Key(const TUnitLocationFull& H1, const TUnitLocationFull& H2);
};

}  // namespace veltrana
