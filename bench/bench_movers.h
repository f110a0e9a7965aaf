#pragma once
// The land stack that the movement, stacking, set-up and supply benchmarks
// move on the whole-world position: three units (infantry, armour and an
// infantry HQ, of 1941) of the country that holds the quiet hex.

#include <memory>
#include <vector>

#include "bench_world.h"

#include "game/session.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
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

// The whole-world position made ready for moves: every power holds its own
// lands, the sides are at war and every country is in the game.
inline void ReadyForMoves(Session& session) {
  testing::PowersControlThemselves(session);
  testing::SetSidesAtWar(session);
  session.setup.legalCountries.set();
}

// The whole-world position in a session of its own, ready for moves, with
// the moving stacks made. A benchmark's world adds its own set-up after it,
// when the position loaded.
struct MovesWorld {
  MovesWorld()
      : world(std::make_unique<WorldSession>(ShippedFolder())), session(&world->session) {
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    ReadyForMoves(*session);
    CreateMovingStacks(*session);
  }
  std::unique_ptr<WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
};

}  // namespace veltrana::bench
