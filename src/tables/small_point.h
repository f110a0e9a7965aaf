#pragma once
// A hex coordinate packed in 32 bits: the column in the low half and the row in
// the high half, both signed. Saved games and records carry the packed value.

#include <cstdint>

namespace veltrana {

struct TSmallPoint {
  std::int16_t x = 0;  // column
  std::int16_t y = 0;  // row

  // The packed value: x in bits 0..15, y in bits 16..31.
  constexpr std::uint32_t Packed() const {
    return static_cast<std::uint16_t>(x) |
           (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16);
  }
  static constexpr TSmallPoint FromPacked(std::uint32_t packed) {
    return {static_cast<std::int16_t>(packed & 0xFFFFu), static_cast<std::int16_t>(packed >> 16)};
  }
  friend constexpr bool operator==(TSmallPoint a, TSmallPoint b) = default;
};

// "No hex": column and row -1.
inline constexpr TSmallPoint kNoHex{-1, -1};

constexpr bool SmallPointsEqual(TSmallPoint a, TSmallPoint b) {
  return a.x == b.x && a.y == b.y;
}

}  // namespace veltrana
