#pragma once
// The overland unit search's choice of the next open hexside written as the
// plain scan over the whole list, for tests to compare with the queue the
// search keeps.

#include <cstddef>
#include <cstdint>

#include "movement/supply_search.h"

namespace veltrana::testing {

// The plain scan: every open hexside of every open node, the lowest
// estimate first, then the smaller remaining estimate, then the larger
// count, then the earlier node and hexside.
inline bool LiteralScan(TSupplySearch& s, std::int32_t& BestIndex, std::int32_t& BestHexside) {
  std::int32_t bestDist = kFarAway;
  std::int32_t bestAdAway = kFarAway;
  std::int32_t bestAdCount = 0;
  for (std::int32_t i = 0; i < s.HSL.Count(); ++i) {
    TSearchHex& node = *s.HSL.GetItem(i);
    if (node.Exploration != -1) continue;
    for (std::size_t h = 0; h < 6; ++h) {
      if (node.HSN[h] != kHSNOpen) continue;
      std::int32_t listed = -1;
      if (s.HSL.HexInList(TSmallPoint::FromPacked(node.AdjHexes[h]), listed)) {
        node.HSN[h] = listed;
        continue;
      }
      const std::int32_t f = node.DistStart + node.AdAway[h];
      if (f < bestDist || (f == bestDist && node.AdAway[h] < bestAdAway) ||
          (f == bestDist && node.AdAway[h] == bestAdAway && bestAdCount < node.AdCount[h])) {
        bestDist = f;
        bestAdAway = node.AdAway[h];
        bestAdCount = node.AdCount[h];
        BestIndex = i;
        BestHexside = static_cast<std::int32_t>(h);
      }
    }
  }
  return bestDist != kFarAway;
}

}  // namespace veltrana::testing
