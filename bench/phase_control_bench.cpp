// AnyUnitCanMove on the whole-world position (the shipped world with about
// 1,200 units of both sides) in a phase where no unit may move, so that the
// search visits every stack: against walking the same stacks and units with
// no rule asked (goal: 1 ms). And a weather roll on the same position.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_world.h"
#include "game/krov_game.h"
#include "phases/phase_steps.h"
#include "game/phase_control.h"
#include "game/session.h"
#include "game/weather.h"
#include "game/weather_phase.h"
#include "support/world_position.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/map.h"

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

// A weather roll that changes every zone but one, on the same position: the
// new weather, the recolouring of every hex of the changed zones and the
// search for an over-stacked hex that the weather record's effect makes (the
// supply recompute is the supply benchmark's). Against reading every hex's
// zone and walking the units as above (goal: 2 ms).
void BM_WeatherRollFullArmy(benchmark::State& state) {
  ArmyWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  Session& session = w.world->session;
  SessionScope scope(session);
  TKROVGame& game = *session.Game();
  const TDate date = game.Date();
  game.BypassDate(TDate(TTurn::tJanFeb, 1942));
  // The stacking test of a hex works in the moving stacks a game makes.
  if (UnitStacks(session).MovingStack == nullptr) CreateMovingStacks(session);
  const bool creating = session.control.CreatingNewGame;
  session.control.CreatingNewGame = true;
  const TMap& map = *session.map;
  bool overstacked = false;
  bench::RunAgainstFloor(
      state, 0.0,
      // Jan/Feb 12 after Jan/Feb 1: every zone but the N. Monsoon changes.
      [&] { session.weather.Current() = WeatherTableEntry(TTurn::tJanFeb, 1).Zones; },
      [&] {
        WeatherSetRoll(session, 12);
        overstacked = AnyOverStackedHexes(session);
      },
      [&] {
        for (std::int32_t row = 0; row < map.Rows(); ++row) {
          for (std::int32_t column = 0; column < map.Columns(); ++column) {
            benchmark::DoNotOptimize(map.GetWeatherZone(column, row));
          }
        }
        benchmark::DoNotOptimize(WalkUnits(*UnitStacks(session).UnitStackTable));
      });
  session.control.CreatingNewGame = creating;
  game.BypassDate(date);
  state.counters["units"] = w.position.units;
  state.counters["overstacked"] = overstacked ? 1 : 0;
  state.counters["goal_us"] = 2000;
}
BENCHMARK(BM_WeatherRollFullArmy)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
