#pragma once
// The shared political vocabulary: sides, the nine major powers and sets of them.

#include <bitset>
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

// A country id is a byte, its index in the country table; 255 means no country.
using TCountryID = std::uint8_t;
inline constexpr TCountryID kNoCountryID = 255;

// A set of country ids 0 to 255, passed by value.
using TCountrySet = std::bitset<256>;

// The special political actions of the declarations of war on minor
// countries, bit n of a TDeclareWarSpecialSet for value n.
enum class TDeclareWarSpecial : std::uint8_t {
  siFinlandClaim,
  siRumaniaClaim,
  siCloseBurmaRoad,
  siAddInternedUnits,
  siAddPolishUnits,
};
using TDeclareWarSpecialSet = std::uint8_t;

// A major power's relation to a country.
enum class TRelations : std::uint8_t { crWar, crNeutral, crAligned, crForcePool };

// The action a major power chooses for an impulse.
enum class TMPAction : std::uint8_t { aNaval, aAir, aLand, aCombined, aPass, aNone };

// A major power's activities for an impulse.
struct TLimits {
  std::uint8_t AirMissions = 0;
  std::uint8_t NavalMoves = 0;
  std::uint8_t RailMoves = 0;
  std::uint8_t LandMoves = 0;
  std::uint8_t LandAttacks = 0;
  friend bool operator==(const TLimits&, const TLimits&) = default;
};

}  // namespace veltrana
