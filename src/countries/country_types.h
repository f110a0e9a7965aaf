#pragma once
// The shared political vocabulary: sides, the nine major powers and sets of them.

#include <cstdint>

namespace veltrana {

enum class TSides : std::uint8_t { sdAxis, sdAllied, sdNone };

enum class TMajorCountries : std::uint8_t {
  mcGermany,
  mcItaly,
  mcJapan,
  mcVichyFrance,
  mcChina,
  mcCommonwealth,
  mcFrance,
  mcUnitedStates,
  mcUSSR,
};

inline constexpr int kMajorCountryCount = 9;

// A set of major powers: bit n for the power of ordinal n.
using TMajorCountrySet = std::uint16_t;

constexpr TMajorCountrySet MajorSetOf(TMajorCountries mc) {
  return static_cast<TMajorCountrySet>(1u << static_cast<unsigned>(mc));
}

template <typename... Rest>
constexpr TMajorCountrySet MajorSetOf(TMajorCountries first, Rest... rest) {
  return static_cast<TMajorCountrySet>(MajorSetOf(first) | MajorSetOf(rest...));
}

constexpr bool InMajorSet(TMajorCountrySet set, TMajorCountries mc) {
  return (set & MajorSetOf(mc)) != 0;
}

constexpr TMajorCountrySet kAllMajorCountries = 0x01FF;

}  // namespace veltrana
