#pragma once
// Where a unit can be: on the map, moving, or in one of the pools.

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
  upDestroyed
};

struct TUnitLocation {
  TUnitPlacement UnitPlace = TUnitPlacement::upOnMap;
  std::int32_t Column = 0;
  std::int32_t Row = 0;
  TTurn ProdTurn = TTurn::tJanFeb;

  friend bool operator==(const TUnitLocation&, const TUnitLocation&) = default;
};

}  // namespace veltrana
