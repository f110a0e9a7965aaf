// The border garrisons of the neutrality pact dialogs and the partisan
// survey, on the whole-world position (the shipped world with about 1,200
// units of both sides), Germany holding Poland and bound to the USSR by
// their pact:
// - BM_PactBorderGarrisons: BorderGarrison of both sides of the German-Soviet
//   pact, against one plain walk of the map's control and stacks per side
//   (goal: a ratio of 3, and 0.5 ms a side);
// - BM_CheckPartisans: the whole survey, against the same walk (goal: 10 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/neutrality_pacts.h"
#include "countries/partisans.h"
#include "game/session.h"
#include "support/world_position.h"
#include "units/map_stack.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct PactWorld {
  PactWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    position = testing::BuildWorldPosition(world->session);
    if (!position.loaded) return;
    Session& session = world->session;
    SessionScope scope(session);
    const CountryState& cs = *session.countries;
    session.neutralityPacts = std::make_unique<TNeutralityPactTable>();
    // Germany holds Poland, so that the two share a border.
    TMap& map = *session.map;
    const TGovernedArea* poland = cs.Named(TNamedCountry::ncPoland);
    for (std::int32_t row = 0; poland != nullptr && row < kMapRows; ++row) {
      for (std::int32_t column = 0; column < kMapColumns; ++column) {
        if (map.GetHexHomeCountry(column, row) == poland) {
          map.SetHexControlID(column, row, cs.Major(TMajorCountries::mcGermany)->ID);
        }
      }
    }
    pact = session.neutralityPacts->Add(session, cs.Major(TMajorCountries::mcGermany),
                                        cs.Major(TMajorCountries::mcUSSR), 1939, TTurn::tSepOct);
  }
  std::unique_ptr<bench::WorldSession> world;
  testing::WorldPosition position;
  TNeutralityPact* pact = nullptr;
};

PactWorld& World() {
  static PactWorld world;
  return world;
}

// The floor: each hex's controller and stack, row by row.
std::int64_t WalkControlAndStacks(const TMap& Map) {
  std::int64_t seen = 0;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      benchmark::DoNotOptimize(Map.GetHexControlMajorCountry(column, row));
      const TMapStack* stack = TMap::MapStack(column, row);
      if (stack != nullptr) seen += stack->Count();
    }
  }
  return seen;
}

void BM_PactBorderGarrisons(benchmark::State& state) {
  PactWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  Session& session = w.world->session;
  SessionScope scope(session);
  std::int64_t garrisons = 0;
  bench::RunAgainstFloor(
      state, 3.0,
      [&] {
        garrisons = w.pact->Country1->BorderGarrison(session) +
                    w.pact->Country2->BorderGarrison(session);
      },
      [&] {
        benchmark::DoNotOptimize(WalkControlAndStacks(*session.map));
        benchmark::DoNotOptimize(WalkControlAndStacks(*session.map));
      });
  if (garrisons == 0) state.SkipWithError("no border garrison");
  state.counters["half_points"] = static_cast<double>(garrisons);
  state.counters["goal_us"] = 1000;
}
BENCHMARK(BM_PactBorderGarrisons)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_CheckPartisans(benchmark::State& state) {
  PactWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  Session& session = w.world->session;
  SessionScope scope(session);
  bench::RunAgainstFloor(
      state, 0.0, [&] { CheckPartisans(session); },
      [&] { benchmark::DoNotOptimize(WalkControlAndStacks(*session.map)); });
  state.counters["goal_us"] = 10000;
}
BENCHMARK(BM_CheckPartisans)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
