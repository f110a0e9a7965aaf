#pragma once
// Where a unit is: its placement and, on the map, its hex.

#include <cstdint>

#include "tables/game_date.h"

namespace veltrana {

enum class TUnitPlacement : std::uint8_t {
  upOnMap,
  upMoving,
  upSetup,
  upReserve,
  upTransferPool,
  upProduction,
  upConstruction,
  upRepair,
  upForcePool,
  upFutureForcePool,
  upLendLeasePool,
  upBrokenDown,
  upInternment,
  upConquered,
  upScrapped,
  upRemoved,
  upDestroyed,
};

inline constexpr int kUnitPlacementCount = 17;

struct TUnitLocation {
  TUnitPlacement UnitPlace = TUnitPlacement::upOnMap;
  std::int32_t Column = 0;  // the map hex when UnitPlace is upOnMap
  std::int32_t Row = 0;
  TTurn ProdTurn = TTurn::tJanFeb;  // for units in production

  friend bool operator==(const TUnitLocation&, const TUnitLocation&) = default;
};

}  // namespace veltrana
