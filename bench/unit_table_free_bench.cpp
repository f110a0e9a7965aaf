// Freeing the game's unit table: 5,000 land units standing on the shipped
// world, against a plain walk over the same units. The freeing must stay
// linear in the units.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {
namespace {

constexpr int kUnits = 5000;

void BM_FreeUnitTable(benchmark::State& state) {
  bench::WorldSession world(bench::ShippedFolder());
  Session& session = world.session;
  SessionScope scope(session);
  if (!LoadMapCSVFiles(session, StandardMapPath(session))) {
    state.SkipWithError(world.Shown().c_str());
    return;
  }
  CreateUnitStacks(session);
  CreateMovingStacks(session);
  // Every 7th land hex of the world, a few units on each.
  std::vector<TSmallPoint> hexes;
  const TMap& map = *session.map;
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (!map.SeaHex(c, r) && (r * kMapColumns + c) % 7 == 0)
        hexes.push_back({static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)});
    }
  }
  const TCountryID germany = session.countries->Major(TMajorCountries::mcGermany)->ID;
  std::int64_t sum = 0;
  // Freeing a unit is a few frees and a few short lists, some tens of times
  // reading it, but the same for each unit: a free that searched the map or
  // a long list for every unit stands in the thousands.
  bench::RunAgainstFloor(
      state, 100.0,
      [&] {
        session.gameUnits = std::make_unique<TUnitTable>();
        for (int i = 0; i < kUnits; ++i) {
          // Units bear names of their own, as the counters do.
          auto* unit = new TLandUnit("Unit " + std::to_string(i), false, germany,
                                     TUnitType::utInfantry, 1939);
          const TSmallPoint hex = hexes[static_cast<std::size_t>(i) % hexes.size()];
          unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
        }
      },
      [&] { FreeUnitTable(session); },
      [&] {
        const TUnitTable& units = *session.gameUnits;
        for (std::int32_t i = 0; i < units.Count(); ++i) {
          const TUnit* unit = units.GetItem(i);
          sum += unit->ID + unit->Column() + unit->Row();
        }
        benchmark::DoNotOptimize(sum);
      });
}
BENCHMARK(BM_FreeUnitTable)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
