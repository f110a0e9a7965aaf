#pragma once
// Land paths for the move tests: a strip of hexes eastwards and the land
// search's hex list that a path along such hexes leaves.

#include <vector>

#include "units/moving_stack.h"
#include "tables/small_point.h"
#include "world/hexside.h"
#include "world/map.h"

namespace veltrana::testing {

// The hexside along which the test strips run.
inline constexpr THexsideRange kStripHexside = 1;

// Start and the Count hexes after it across kStripHexside.
inline std::vector<TSmallPoint> Strip(TSmallPoint Start, int Count) {
  std::vector<TSmallPoint> strip{Start};
  for (int i = 0; i < Count; ++i) {
    strip.push_back(TMap::AdjacentHex(strip.back().x, strip.back().y, kStripHexside));
  }
  return strip;
}

// What the land search leaves for a path along the hexes: each hex entered
// links back to the one before it.
inline void LinkedLandPath(TMovingStack& S, const std::vector<TSmallPoint>& Path) {
  TLandHexRecordList& list = *S.LandHexList();
  for (std::size_t i = 0; i < Path.size(); ++i) {
    TLandHexRecord r;
    r.X = static_cast<std::uint16_t>(Path[i].x);
    r.Y = static_cast<std::uint16_t>(Path[i].y);
    r.HexCount = static_cast<std::uint16_t>(i);
    r.MP = static_cast<std::uint8_t>(i);
    r.Last = i == 0 ? kNoHex : Path[i - 1];
    r.Next = kNoHex;
    list.Add(r);
  }
}

}  // namespace veltrana::testing
