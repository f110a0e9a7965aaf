// The production computation for every major power on a new game of
// "Global War" (the shipped world, the opening agreements, every convoy of
// the game spread over the sea areas), in the final production planning: a
// recompute after a planning change, run from the decisions of the
// computation before it.
// Floor: each resource in play walked breadth-first over land to the
// nearest factory hex of its power. Goal: 30 ms, and a ratio of 5.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "bench_new_game.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/production_compute.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "hex_walk_floor.h"
#include "units/naval_unit.h"
#include "units/unit_location.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/resource_plan.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

struct ProductionWorld {
  ProductionWorld() : computer(bench::ShippedFolder()) {
    Session& s = computer.session;
    SessionScope scope(s);
    if (!bench::CreateGlobalWarGame(s, bench::ShippedFolder())) return;
    s.Game()->BypassPhase(TPhase::pProdPlanningFinal);
    PutConvoysToSea(s);
    created = ProductionCompute(s, &failure);
    if (!created) return;
    const TMap& map = *s.map;
    const TGameResList& list = map.FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      const TGameRes* r = list.GetItem(i)->AsResource();
      if (r == nullptr || !ResourceInScenario(s, *r)) continue;
      const TMajorCountry* power = r->Curr_Country();
      if (power != nullptr) walks.push_back({r->Location, power});
    }
  }

  // Each convoy of the game to a sea area of its side, in turn.
  void PutConvoysToSea(Session& s) {
    std::vector<TSmallPoint> axis, allied;
    for (std::int32_t a = 0; a < s.seaAreas->Count(); ++a) {
      const TSeaArea* area = s.seaAreas->GetItem(a);
      if (area == nullptr) continue;
      if (TMap::LegalHex(area->AxisBoxZero().x, area->AxisBoxZero().y)) {
        axis.push_back(area->AxisBoxZero());
      }
      if (TMap::LegalHex(area->AlliedBoxZero().x, area->AlliedBoxZero().y)) {
        allied.push_back(area->AlliedBoxZero());
      }
    }
    std::size_t nextAxis = 0, nextAllied = 0;
    TUnitTable& units = *s.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      TUnit* u = units.GetItem(i);
      if (u == nullptr || u->UnitType() != TUnitType::utConvoy) continue;
      const bool isAxis = u->Side() == TSides::sdAxis;
      const std::vector<TSmallPoint>& boxes = isAxis ? axis : allied;
      if (boxes.empty()) continue;
      std::size_t& next = isAxis ? nextAxis : nextAllied;
      const TSmallPoint box = boxes[next++ % boxes.size()];
      u->MoveToLoc({TUnitPlacement::upOnMap, box.x, box.y, TTurn::tJanFeb}, true);
      ++convoys;
    }
  }

  bench::WorldSession computer;
  bool created = false;
  std::string failure;
  std::int32_t convoys = 0;
  struct Walk {
    TSmallPoint from;
    const TMajorCountry* power;
  };
  std::vector<Walk> walks;
};

ProductionWorld& World() {
  static ProductionWorld world;
  return world;
}

void BM_ProductionComputeGlobalWar(benchmark::State& state) {
  ProductionWorld& w = World();
  if (!w.created) {
    state.SkipWithError(
        ("the Global War computation did not run: " + w.computer.Shown() + " " + w.failure)
            .c_str());
    return;
  }
  Session& s = w.computer.session;
  SessionScope scope(s);
  const TMap& map = *s.map;
  bench::RunAgainstFloor(
      state, 5.0, [&] { benchmark::DoNotOptimize(ProductionCompute(s)); },
      [&] {
        std::int32_t walked = 0;
        for (const auto& walk : w.walks) {
          walked += bench::WalkToNearest(map, walk.from, [&](TSmallPoint hex) {
            const TFactoryHex* f = map.FFactoryList.Search(hex.x, hex.y);
            return f != nullptr && f->Owner() == walk.power;
          });
        }
        benchmark::DoNotOptimize(walked);
      });
  int produced = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (const TMajorCountry* P = s.countries->Major(static_cast<TMajorCountries>(mc))) {
      produced += P->Prod_Data.BPProduced;
    }
  }
  state.counters["resources"] = static_cast<double>(w.walks.size());
  state.counters["convoys"] = w.convoys;
  state.counters["build_points"] = produced;
  state.counters["goal_ms"] = 30.0;
}
BENCHMARK(BM_ProductionComputeGlobalWar)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
