// The stacking limits on the whole-world position (the shipped world with
// about 1,200 units of both sides): a 3-unit land stack checked against
// every land hex of the map, the pass that the factory set-up and the
// relocation search make, against a plain walk over the same hexes reading
// each hex's stack (goal: 5 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_movers.h"
#include "bench_world.h"
#include "game/session.h"
#include "units/move_results.h"
#include "units/moving_stack.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct StackingWorld {
  StackingWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    stack = std::make_unique<TMovingStack>(false);
    for (TLandUnit* unit : bench::QuietHexMovers(*session, position)) stack->Add(unit);
    stack->SetStackValues(false, false);
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  std::unique_ptr<TMovingStack> stack;
};

StackingWorld& World() {
  static StackingWorld world;
  return world;
}

void BM_CanStackEveryLandHex(benchmark::State& state) {
  StackingWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  const TMap& map = *w.session->map;
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  const auto pass = [&] {
    const TStackingScan scan(*w.stack);
    std::int32_t legal = 0;
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      for (std::int32_t r = 0; r < kMapRows; ++r) {
        if (map.SeaHex(c, r)) continue;
        if (scan.CanStack(*grid.GetItem(c, r), false, nullptr, false, false, TSides::sdNone) ==
            TMoveResult::mvOK) {
          ++legal;
        }
      }
    }
    benchmark::DoNotOptimize(legal);
  };
  const auto walk = [&] {
    std::int32_t units = 0;
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      for (std::int32_t r = 0; r < kMapRows; ++r) {
        if (map.SeaHex(c, r)) continue;
        units += grid.GetItem(c, r)->Count();
      }
    }
    benchmark::DoNotOptimize(units);
  };
  bench::RunAgainstFloor(state, 0.0, pass, walk);
  state.counters["goal_us"] = 5000;
}
BENCHMARK(BM_CanStackEveryLandHex)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
