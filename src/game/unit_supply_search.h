#pragma once
// The supply search of one land unit: a basic path over land to a source
// that may supply it, else a basic path to a coastal departure hex and on
// through the supplied sea areas. A path found becomes a new unit connection
// that the unit's supply path points to.
//
// The overland search is best-first: it always goes on from the open
// hexside whose estimate (distance from the start plus the least straight
// distance to an in-range source) is lowest, then the smaller remaining
// estimate, then the more sources sharing it, then the earlier node, then
// the lower hexside. The open hexsides wait in a priority queue under that
// key, so a step costs a logarithm, not a scan of every node.

#include <cstdint>

#include "tables/small_point.h"

namespace veltrana {

class TSupplySearch;
class TUnit;

// Overseas: the overseas search, from the hexes the failed overland search
// of the same unit reached. HQ: only that headquarters' own source may
// supply. Location's column -1: the unit's own hex.
bool SearchBasicLinkUSS(TUnit& Unit, bool Overseas, const TUnit* HQ, TSmallPoint Location);

// The unit's supply path searched again (the overland search, then the
// overseas one); with CheckExisting a path that still validates stays.
// Column -1 and Row -1: the unit's own hex.
bool FindSupplyPathU(TUnit& Unit, bool CheckExisting, const TUnit* HQ, std::int32_t Column,
                     std::int32_t Row);

// The unit's stored path still holds on the present map.
bool UnitPathStillValid(TUnit& Unit);

// The choice of the next open hexside of the overland search. Tests put the
// plain scan over the whole list here to compare it with the queue; it
// answers false when no hexside is left.
using TFrontierScan = bool (*)(TSupplySearch& Search, std::int32_t& BestIndex,
                               std::int32_t& BestHexside);
void SetFrontierScanForTests(TFrontierScan Scan);

}  // namespace veltrana
