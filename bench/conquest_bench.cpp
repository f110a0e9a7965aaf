// The conquest step's search on the whole world (the shipped world, the
// major powers holding their own lands, the sides at war, about 1,200 land
// units): CalculateConquered, which tallies every land hex and its units and
// then decides for every country in play.
// Floor: one walk over the map reading each land hex's country and
// controller and the size of its stack. Goals: a ratio within 3 and 3 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench_floor.h"
#include "world_at_war.h"
#include "countries/conquest_findings.h"
#include "game/session.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct ConquestWorld : bench::WorldAtWar {
  TConquestFindings findings;
};

ConquestWorld& World() {
  static ConquestWorld world;
  return world;
}

std::int64_t WalkTheMap(const Session& s) {
  const TMap& map = *s.map;
  const TUnitStackTable& stacks = *s.unitStacks->UnitStackTable;
  std::int64_t sum = 0;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (map.SeaHex(column, row)) continue;
      sum += map.GetHexCountryID(column, row) + map.HexControlID(column, row) +
             stacks.GetItem(column, row)->Count();
    }
  }
  return sum;
}

void BM_ConquestSearchOfTheWholeWorld(benchmark::State& state) {
  ConquestWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  bench::RunAgainstFloor(
      state, 3.0,
      [&] {
        CalculateConquered(*w.session, w.findings);
        benchmark::DoNotOptimize(w.findings.ConquerorOf.data());
      },
      [&] { benchmark::DoNotOptimize(WalkTheMap(*w.session)); });
  state.counters["goal_ms"] = 3.0;
}
BENCHMARK(BM_ConquestSearchOfTheWholeWorld)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
