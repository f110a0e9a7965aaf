#pragma once
// Packed words: every map and unit word holds several fields, each given by
// its mask (the field's bits in place) and its shift (the number of its
// lowest bit).

#include <cstdint>

namespace veltrana {

constexpr std::uint32_t ExtractBits(std::uint32_t value, std::uint32_t mask, unsigned shift) {
  return (value & mask) >> shift;
}

constexpr std::uint16_t ExtractBits16(std::uint16_t value, std::uint16_t mask, unsigned shift) {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(value & mask) >> shift);
}

// The stored value is cut to the field: a value too wide for it would
// otherwise spill into the neighbouring fields of the word.
constexpr void StoreBits(std::uint32_t& dest, std::uint32_t mask, unsigned shift,
                         std::uint32_t value) {
  dest = (dest & ~mask) | ((value << shift) & mask);
}

constexpr void StoreBits16(std::uint16_t& dest, std::uint16_t mask, unsigned shift,
                           std::uint16_t value) {
  const std::uint32_t placed = (static_cast<std::uint32_t>(value) << shift) & mask;
  dest = static_cast<std::uint16_t>((dest & ~static_cast<std::uint32_t>(mask)) | placed);
}

}  // namespace veltrana
