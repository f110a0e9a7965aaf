// The production planning dialog's change of the power viewed
// (Change_MPower: the summary filled and the resource list filtered again
// over every resource and factory of the world) on a new game of "Global
// War" in the final production planning, its production computed; each
// iteration views the next major power. A wait the player feels on each
// flag click.
// Floor: one pass over the resource and factory lists reading each site's
// owner, receiving power and location. Goal: 30 ms, and a ratio of 20.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench_floor.h"
#include "bench_new_game.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/planning_form.h"
#include "economy/production_compute.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct PlanningWorld {
  PlanningWorld() : computer(bench::ShippedFolder()) {
    Session& s = computer.session;
    SessionScope scope(s);
    if (!bench::CreateGlobalWarGame(s, bench::ShippedFolder())) return;
    s.Game()->BypassPhase(TPhase::pProdPlanningFinal);
    if (!ProductionCompute(s, &failure)) return;
    form = std::make_unique<TProductionPlanningForm>(s);
    form->DoComputeProduction = false;
    form->FormShow();
    created = true;
  }
  bench::WorldSession computer;
  std::unique_ptr<TProductionPlanningForm> form;
  bool created = false;
  std::string failure;
};

void BM_PlanningChangeMPowerGlobalWar(benchmark::State& state) {
  static PlanningWorld w;
  if (!w.created) {
    state.SkipWithError(("the Global War game was not made: " + w.computer.Shown() + " " + w.failure).c_str());
    return;
  }
  Session& s = w.computer.session;
  SessionScope scope(s);
  const TMap& map = *s.map;
  std::int32_t next = 0;
  std::int32_t rows = 0;
  bench::RunAgainstFloor(
      state, 20.0,
      [&] {
        w.form->CurrentMPIndex = next;
        next = (next + 1) % kMajorCountryCount;
      },
      [&] {
        w.form->Change_MPower();
        rows += w.form->RowCount();
      },
      [&] {
        std::int32_t seen = 0;
        const TGameResList& resources = map.FResourceList;
        for (std::int32_t i = 0; i < resources.Count(); ++i) {
          const TGameRes* r = resources.GetItem(i)->AsResource();
          if (r != nullptr && r->Curr_Country() != nullptr && r->Location.x >= 0) ++seen;
        }
        const TFactoryList& factories = map.FFactoryList;
        for (std::int32_t i = 0; i < factories.Count(); ++i) {
          const TSite* f = factories.GetItem(i);
          if (f->Owner() != nullptr && f->Location.x >= 0) ++seen;
        }
        benchmark::DoNotOptimize(seen);
      });
  state.counters["resources"] = map.FResourceList.Count();
  state.counters["factories"] = map.FFactoryList.Count();
  state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
  state.counters["goal_ms"] = 30.0;
}
BENCHMARK(BM_PlanningChangeMPowerGlobalWar)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
