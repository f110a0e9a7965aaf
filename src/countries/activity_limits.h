#pragma once
// One of a major power's five activity limits by its kind, as the activity
// limit record names it: 0 air missions, 1 naval moves, 2 rail moves, 3 land
// moves, anything else land attacks. 255 means no limit.

#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

inline constexpr std::uint8_t kUnlimitedActivities = 255;

inline std::uint8_t& LimitOfKind(TLimits& L, std::uint8_t Kind) {
  switch (Kind) {
    case 0:
      return L.AirMissions;
    case 1:
      return L.NavalMoves;
    case 2:
      return L.RailMoves;
    case 3:
      return L.LandMoves;
    default:
      return L.LandAttacks;
  }
}

inline std::uint8_t LimitOfKind(const TLimits& L, std::uint8_t Kind) {
  return LimitOfKind(const_cast<TLimits&>(L), Kind);
}

}  // namespace veltrana
