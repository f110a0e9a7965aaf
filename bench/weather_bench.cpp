// A weather roll that changes every zone on the whole-world position (the
// shipped world with about 1,200 units of both sides): the new weather, the
// recolouring of every hex of the changed zones and the search for an
// over-stacked hex that the weather record's effect makes, the supply
// recompute left to its own benchmark. Against walking every hex for its
// zone and every unit of every stack with no rule asked (goal: 2 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_world.h"
#include "game/krov_game.h"
#include "game/overstacked_hexes.h"
#include "game/session.h"
#include "game/weather.h"
#include "phases/weather_phase.h"
#include "support/world_position.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct WeatherWorld {
  WeatherWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    position = testing::BuildWorldPosition(world->session);
  }
  std::unique_ptr<bench::WorldSession> world;
  testing::WorldPosition position;
};

WeatherWorld& World() {
  static WeatherWorld world;
  return world;
}

// The floor: every hex's zone, then every unit of every stack.
std::int32_t WalkHexesAndUnits(const TMap& Map, const TUnitStackTable& Grid) {
  std::int32_t seen = 0;
  for (std::int32_t row = 0; row < Map.Rows(); ++row) {
    for (std::int32_t column = 0; column < Map.Columns(); ++column) {
      benchmark::DoNotOptimize(Map.GetWeatherZone(column, row));
      ++seen;
    }
  }
  Grid.ForEachStack([&seen](TMapStack& stack) {
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      benchmark::DoNotOptimize(stack.GetItem(i));
      ++seen;
    }
  });
  return seen;
}

void BM_WeatherRollOnTheWholeWorld(benchmark::State& state) {
  WeatherWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  Session& session = w.world->session;
  SessionScope scope(session);
  TKROVGame& game = *session.Game();
  const TDate date = game.Date();
  game.BypassDate(TDate(TTurn::tJanFeb, 1942));
  // The recompute of supply is the supply benchmark's.
  const bool creating = session.control.CreatingNewGame;
  session.control.CreatingNewGame = true;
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
        benchmark::DoNotOptimize(
            WalkHexesAndUnits(*session.map, *UnitStacks(session).UnitStackTable));
      });
  session.control.CreatingNewGame = creating;
  game.BypassDate(date);
  state.counters["units"] = w.position.units;
  state.counters["overstacked"] = overstacked ? 1 : 0;
  state.counters["goal_us"] = 2000;
}
BENCHMARK(BM_WeatherRollOnTheWholeWorld)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
