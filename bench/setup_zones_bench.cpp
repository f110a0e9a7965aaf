// The set-up zones on the whole-world position (the shipped world with about
// 1,200 units of both sides): a 3-unit land stack of one set-up group asked
// at every hex of the map, the scan that the factory set-up and the arrival
// check of reinforcements make, against a plain walk over the same hexes
// reading each hex's country and stack.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_movers.h"
#include "bench_world.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/move_results.h"
#include "units/moving_stack.h"
#include "game/setup_groups.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct SetupWorld {
  SetupWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    session->Game()->BypassPhase(TPhase::pSetup);
    TSetupLocation europe;
    europe.LType = TSetupLocationType::lEurope;
    SetupGroups(*session).SetupLocationTable.push_back(europe);
    stack = std::make_unique<TMovingStack>(true);
    for (TLandUnit* unit : bench::QuietHexMovers(*session, position)) {
      unit->SetSetupGroupIndex(1);
      stack->Add(unit);
    }
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  std::unique_ptr<TMovingStack> stack;
};

SetupWorld& World() {
  static SetupWorld world;
  return world;
}

void BM_CanSetupEveryHex(benchmark::State& state) {
  SetupWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  const TMap& map = *w.session->map;
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  const auto pass = [&] {
    std::int32_t legal = 0;
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      for (std::int32_t r = 0; r < kMapRows; ++r) {
        if (w.stack->CanSetup(c, r) == TMoveResult::mvOK) ++legal;
      }
    }
    benchmark::DoNotOptimize(legal);
  };
  const auto walk = [&] {
    std::int32_t seen = 0;
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      for (std::int32_t r = 0; r < kMapRows; ++r) {
        seen += map.GetHexCountryID(c, r) + grid.GetItem(c, r)->Count();
      }
    }
    benchmark::DoNotOptimize(seen);
  };
  bench::RunAgainstFloor(state, 0.0, pass, walk);
}
BENCHMARK(BM_CanSetupEveryHex)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
