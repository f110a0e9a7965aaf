// AnyUnitCanMove on the whole-world position (the shipped world with about
// 1,200 units of both sides) in a phase where no unit may move, so that the
// search visits every stack: against walking the same stacks and units with
// no rule asked (goal: 1 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_world.h"
#include "game/krov_game.h"
#include "game/phase_control.h"
#include "game/session.h"
#include "support/world_position.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"

namespace veltrana {
namespace {

struct ArmyWorld {
  ArmyWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    position = testing::BuildWorldPosition(world->session);
  }
  std::unique_ptr<bench::WorldSession> world;
  testing::WorldPosition position;
};

ArmyWorld& World() {
  static ArmyWorld world;
  return world;
}

// The floor: every unit of every stack, column by column.
std::int32_t WalkUnits(const TUnitStackTable& Grid) {
  std::int32_t units = 0;
  for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
    for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
      const TMapStack* stack = Grid.GetItem(column, row);
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        benchmark::DoNotOptimize(stack->GetItem(i));
        ++units;
      }
    }
  }
  return units;
}

void BM_AnyUnitCanMoveFullArmy(benchmark::State& state) {
  ArmyWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  Session& session = w.world->session;
  SessionScope scope(session);
  TKROVGame& game = *session.Game();
  const TPhase phase = game.Phase();
  // Nothing on the map may break down: the search goes to the last stack.
  game.BypassPhase(TPhase::pBreakDown);
  bool found = true;
  bench::RunAgainstFloor(
      state, 0.0, [&] { found = AnyUnitCanMove(session, TAirSubPhase::AspNone, true); },
      [&] { benchmark::DoNotOptimize(WalkUnits(*UnitStacks(session).UnitStackTable)); });
  game.BypassPhase(phase);
  if (found) state.SkipWithError("a unit could move: the search stopped early");
  state.counters["units"] = w.position.units;
  state.counters["goal_us"] = 1000;
}
BENCHMARK(BM_AnyUnitCanMoveFullArmy)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
