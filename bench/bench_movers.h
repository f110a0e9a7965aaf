#pragma once
// The land stack that the movement, stacking, set-up and supply benchmarks
// move on the whole-world position: three units (infantry, armour and an
// infantry HQ, of 1941) of the country that holds the quiet hex.

#include <vector>

#include "game/session.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "world/map.h"

namespace veltrana::bench {

// Made off the map; the unit table owns them.
inline std::vector<TLandUnit*> QuietHexMovers(Session& session,
                                              const testing::WorldPosition& position) {
  const TCountryID country = session.map->HexControlID(position.quietHex.x, position.quietHex.y);
  std::vector<TLandUnit*> movers;
  for (TUnitType type : {TUnitType::utInfantry, TUnitType::utArmor, TUnitType::utInfantryHQ}) {
    movers.push_back(new TLandUnit("Mover", false, country, type, 1941));
  }
  return movers;
}

}  // namespace veltrana::bench
