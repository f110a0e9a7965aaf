#pragma once
// The two passes of the supply recompute over every stack of the map: which
// units search for supply, the search itself (once per group of units of one
// country in a hex), the status each unit gets (game record 40) and what the
// connections and sources learn of the units they supply.

#include <cstdint>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

// The first pass runs after the network is rebuilt, the second after the
// sea areas were computed again and serves only minor countries' units and
// territorials of conquered countries.
void FindSupplyForAllUnits(Session& session, bool FirstPass);
void FindSupplyForUnitsInHex(Session& session, bool FirstPass, TSmallPoint Hex);

// Always in supply, without a search: no path of its own, flying, invading,
// on emergency supply, or at sea.
bool SupplyExemptUnit(const Session& session, const TUnit& U);

// With NewPath the unit's path is forgotten (it needs one) and, for a
// headquarters, its side's HQ supply noted as changed; then supply is
// recomputed.
void DetermineUnitSupply(TUnit& U, bool NewPath);

}  // namespace veltrana
