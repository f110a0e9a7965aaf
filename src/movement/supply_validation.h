#pragma once
// Whether a stored supply path still holds on the present map, link by link,
// without searching: every hex still enterable, every crossed hexside and sea
// area still passable, the path within range, and every source on the way
// still connected for the country. Also the hex and link tests that the
// searches share.

#include <cstdint>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TSubCountry;
struct TSupplyPath;
class TSupply_Source;

// Follows the path's chain of connections from StartHex to a primary source.
// Ski: the first connection may pass a snow or blizzard hex next to an enemy.
bool ValidateSupplyPath(Session& session, const TSupplyPath& Path, TSubCountry& Country, bool Ski,
                        std::int32_t Range, TSmallPoint StartHex);

// One of Source1's paths already ends at Source2, or (pure, coop and aligned
// paths) at a primary source of Source2's owner, the Commonwealth's members
// counting as the Commonwealth.
bool ConnectionServesSource(Session& session, const TSupply_Source& Source1,
                            const TSupply_Source& Source2);

// Supply of the country may be traced in the hex.
bool ValidateHex(Session& session, TSmallPoint Hex, TSubCountry& Country, bool CheckAdjacent);
// ... across the hexside of the hex.
bool CanTraceThroughHexside(Session& session, TSmallPoint Hex, std::int32_t Hexside,
                            const TSubCountry& Country);
// ... between the sea area and the (port) hex.
bool CanTraceBetweenSeaAreaAndHex(Session& session, std::uint8_t SeaArea, TSmallPoint Hex,
                                  const TSubCountry& Country);

// The power may trace through neutral Sweden. Inside a recompute the map
// scan is made once and kept until the recompute ends.
bool SupplySwedenOK(Session& session, const TMajorCountry& Power);
// Forgets the kept scan (the start and the end of every recompute).
void ForgetSupplySwedenScan(Session& session);

}  // namespace veltrana
