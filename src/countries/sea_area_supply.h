#pragma once
// What the supply search keeps per country and sea area: how far each sea
// area is from a source, and by which way it was reached. Only the supply
// search writes and reads it; the countries carry it.

#include <array>
#include <cstdint>

namespace veltrana {

// How a port or sea area was reached: basic land range, rail, or unlimited.
enum class TPathType : std::uint8_t { pthBasic, pthRail, pthInfinite };

inline constexpr int kPathTypeCount = 3;
// Sea-area identifiers 0 to 82.
inline constexpr int kSeaAreaSupplyRows = 83;

struct TSeaAreaSupplyEntry {
  std::uint8_t Status = 0;
  // The sea area this one was reached from.
  std::uint8_t SeaAreaLink = 0;
  // Index in the sea path table.
  std::int32_t Path = 0;
};

using TSeaAreaSupply =
    std::array<std::array<TSeaAreaSupplyEntry, kPathTypeCount>, kSeaAreaSupplyRows>;

}  // namespace veltrana
