// Oil paths on the whole world (the shipped world, the major powers holding
// their own lands, the sides at war, about 1,200 land units): CanTraceOilPath
// for every oil hex a major power controls to that power's capital (the oil
// of the neutral countries has no owner here), one after the other with the
// visits kept between queries, as the economy asks them.
// Floor: for each query a breadth-first walk from the oil hex over land and
// sea until it reaches the capital. Goals, per query: a mean within 0.2 ms
// ("mean_query_us") and the worst within 5 ms ("worst_query_us", the slowest
// query timed alone, best of five).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_world.h"
#include "hex_walk_floor.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/oil_path.h"
#include "game/session.h"
#include "support/world_position.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct OilQuery {
  TMajorCountry* power = nullptr;
  TSmallPoint source{};
  TSmallPoint capital{};
  const TMinorCountry* sourceCountry = nullptr;
};

struct OilWorld {
  OilWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    testing::SetSidesAtWar(*session);
    testing::PowersControlThemselves(*session);
    // As a new game's set-up leaves them: every country in play, and each
    // power open to the powers of its side.
    session->setup.legalCountries.set();
    CountryState& cs = *session->countries;
    for (int p = 0; p < kMajorCountryCount; ++p) {
      TMajorCountry* P = cs.Major(static_cast<TMajorCountries>(p));
      if (P == nullptr) continue;
      P->AllowHexUse = 0;
      for (int q = 0; q < kMajorCountryCount; ++q) {
        const TMajorCountry* Q = cs.Major(static_cast<TMajorCountries>(q));
        if (Q != nullptr && Q->Side() == P->Side()) P->AllowHexUse |= MajorSetOf(Q->Value);
      }
    }
    const TMap& map = *session->map;
    for (std::int16_t row = 0; row < kMapRows; ++row) {
      for (std::int16_t column = 0; column < kMapColumns; ++column) {
        if (!map.GetOil(column, row)) continue;
        ++oilHexes;
        TMajorCountry* owner = map.GetHexControlMajorCountry(column, row);
        if (owner == nullptr) continue;
        const TSmallPoint capital = owner->Capital();
        if (capital.x < 0 || capital.x >= kMapColumns || capital.y < 0 || capital.y >= kMapRows)
          continue;
        const TGovernedArea* home = map.GetHexHomeCountry(column, row);
        queries.push_back({owner, {column, row}, capital,
                           home != nullptr ? home->AsMinorCountry() : nullptr});
      }
    }
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  std::vector<OilQuery> queries;
  // Every oil hex; those of the countries no power holds have no owner.
  std::int32_t oilHexes = 0;
  TOilPathVisits visits;
};

OilWorld& World() {
  static OilWorld world;
  return world;
}

using bench::WalkToDest;

bool Trace(OilWorld& w, const OilQuery& q) {
  return CanTraceOilPath(*w.session, *q.power, q.source, q.capital, q.sourceCountry, w.visits);
}

void BM_OilPathsOfTheWholeWorld(benchmark::State& state) {
  OilWorld& w = World();
  if (!w.position.loaded || w.queries.empty()) {
    state.SkipWithError("the shipped world did not load or has no oil a power holds");
    return;
  }
  SessionScope scope(*w.session);
  using Clock = std::chrono::steady_clock;
  // The slowest query, each timed alone, best of five.
  double worstNs = 0;
  std::int32_t traced = 0;
  for (const OilQuery& q : w.queries) {
    double best = 0;
    for (int run = 0; run < 5; ++run) {
      const auto t0 = Clock::now();
      const bool found = Trace(w, q);
      const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
      best = run == 0 ? ns : std::min(best, ns);
      if (run == 0 && found) ++traced;
    }
    worstNs = std::max(worstNs, best);
  }
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        for (const OilQuery& q : w.queries) benchmark::DoNotOptimize(Trace(w, q));
      },
      [&] {
        for (const OilQuery& q : w.queries) benchmark::DoNotOptimize(WalkToDest(q.source, q.capital));
      });
  const double count = static_cast<double>(w.queries.size());
  state.counters["oil_hexes"] = w.oilHexes;
  state.counters["queries"] = count;
  state.counters["traced"] = traced;
  state.counters["mean_query_us"] = state.counters["work_ns"] / count / 1000.0;
  state.counters["worst_query_us"] = worstNs / 1000.0;
  // 0.2 ms a query on average.
  state.counters["goal_us"] = 200.0 * count;
}
BENCHMARK(BM_OilPathsOfTheWholeWorld)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
