#pragma once
// Where a unit is: its placement and, on the map, its hex.

#include <cstdint>

#include "tables/game_date.h"
#include "tables/small_point.h"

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

// A sea box of a sea area, 0 to 4.
using TSectionRange = std::uint8_t;

// A location expanded for the movement rules. Off the map Column, Row, RefCol
// and RefRow are -1; at sea SeaAreaID and Section name the sea area and box,
// and RefCol/RefRow are the box-zero hex of the unit's side there.
struct TUnitLocationFull {
  TUnitPlacement UnitPlace = TUnitPlacement::upOnMap;
  std::int32_t Column = 0;
  std::int32_t Row = 0;
  TTurn ProdTurn = TTurn::tJanFeb;
  bool OnMap = false;
  TSmallPoint Hex;
  bool AtSea = false;
  std::uint8_t SeaAreaID = 0;
  TSectionRange Section = 0;
  std::int32_t RefCol = 0;
  std::int32_t RefRow = 0;
  bool OnLand = false;

  friend bool operator==(const TUnitLocationFull&, const TUnitLocationFull&) = default;
};

}  // namespace veltrana
