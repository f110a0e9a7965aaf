#pragma once
// The shipped world with its start position, the major powers holding their
// own lands, the sides at war and every country legal: the ground of the
// political benchmarks (declarations of war, the conquest search).

#include <memory>

#include "bench_world.h"
#include "game/session.h"
#include "support/world_position.h"

namespace veltrana::bench {

struct WorldAtWar {
  WorldAtWar() {
    world = std::make_unique<WorldSession>(ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    testing::SetSidesAtWar(*session);
    testing::PowersControlThemselves(*session);
    session->setup.legalCountries.set();
    session->setup.legalMajorCountries = 0x1FF;
  }
  std::unique_ptr<WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
};

}  // namespace veltrana::bench
