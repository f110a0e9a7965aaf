// The use-oil dialog's tables on the whole world (the shipped world with
// its 1,200 land units, the sides at war): InitializeTables for Germany with
// 100 hexes each holding a disorganised German armoured corps on land and 50
// German oil sites, two to a hex, each unit hex searching an oil path to
// each run of sources, as the dialog does when it opens. Germany's own lands
// are under a hundred land hexes on this map, so it holds what it took by
// 1940 as well (Austria, Czechoslovakia, Poland), and the army stands over
// all of it, an oil hex after every four unit hexes.
// Floor: for each unit hex and each source hex a breadth-first walk from the
// unit to the source. Goal: the whole within 200 ms, a wait the player
// feels ("goal_ms").

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_world.h"
#include "world_at_war.h"
#include "hex_walk_floor.h"
#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "economy/oil_ledger.h"
#include "economy/use_oil_form.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "world/game_res.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct UseOilWorld : bench::WorldAtWar {
  UseOilWorld() {
    if (!position.loaded) return;
    SessionScope scope(*session);
    TMajorCountry* germany = session->countries->Major(TMajorCountries::mcGermany);
    session->Game()->FLocalMajorPower = germany;
    TMap& map = *session->map;
    const CountryState& cs = *session->countries;
    // As a new game's set-up leaves them: each power may use the hexes and
    // the convoys of the powers of its side (without, no oil path leaves
    // the source's hex).
    for (int p = 0; p < kMajorCountryCount; ++p) {
      TMajorCountry* P = cs.Major(static_cast<TMajorCountries>(p));
      if (P == nullptr) continue;
      P->AllowHexUse = 0;
      P->AllowConvoyUse = 0;
      for (int q = 0; q < kMajorCountryCount; ++q) {
        const TMajorCountry* Q = cs.Major(static_cast<TMajorCountries>(q));
        if (Q == nullptr || Q->Side() != P->Side()) continue;
        P->AllowHexUse |= MajorSetOf(Q->Value);
        P->AllowConvoyUse |= MajorSetOf(Q->Value);
      }
    }
    for (const TNamedCountry taken : {TNamedCountry::ncAustria, TNamedCountry::ncCzechoslovakia,
                                      TNamedCountry::ncPoland}) {
      TGovernedArea* country = cs.Named(taken);
      if (country == nullptr) return;
      country->Conqueror = germany;
      country->SetControllingMajorPower(germany);
      for (std::int16_t column = 0; column < kMapColumns; ++column) {
        for (std::int16_t row = 0; row < kMapRows; ++row) {
          if (map.GetHexHomeCountry(column, row) == country) map.SetHexControlID(column, row, germany->ID);
        }
      }
    }
    // Germany's land hexes, spread over its lands: every n-th one.
    std::vector<TSmallPoint> land;
    for (std::int16_t column = 0; column < kMapColumns; ++column) {
      for (std::int16_t row = 0; row < kMapRows; ++row) {
        if (map.GetHexControlMajorCountry(column, row) == germany &&
            map.GetTerrain(column, row) >= TTerrainTypes::teClear) {
          land.push_back({column, row});
        }
      }
    }
    if (land.size() < 125) return;
    const std::size_t step = land.size() / 125;
    for (std::size_t i = 0; i < 125; ++i) {
      const TSmallPoint hex = land[i * step];
      if (i % 5 != 4) {
        auto* u = new TLandUnit("Panzer", false, germany->ID, TUnitType::utArmor, 1939);
        u->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
        u->SetDisrupted(true);
        unitHexes.push_back(hex);
      } else {
        for (int well = 1; well <= 2; ++well) {
          session->map->FResourceList.AddResource(TSiteClass::OilResource, hex.x, hex.y, germany,
                                                  100 + well, false);
        }
        sourceHexes.push_back(hex);
      }
    }
    CreateOrEmptyOilLedger(*session);
    ready = true;
  }
  std::vector<TSmallPoint> unitHexes;
  std::vector<TSmallPoint> sourceHexes;
  bool ready = false;
};

UseOilWorld& World() {
  static UseOilWorld world;
  return world;
}

void BM_UseOilInitializeTables(benchmark::State& state) {
  UseOilWorld& w = World();
  if (!w.ready) {
    state.SkipWithError("the shipped world did not load or Germany holds too little land");
    return;
  }
  SessionScope scope(*w.session);
  TUseOilForm form(*w.session);
  std::size_t listed = 0;
  std::size_t sources = 0;
  std::int32_t searches = 0;
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        form.InitializeTables();
        listed = form.UnitsToOil.size();
        sources = form.OilLocations.size();
        searches = form.PathSearches;
      },
      [&] {
        for (TSmallPoint unit : w.unitHexes) {
          for (TSmallPoint source : w.sourceHexes) benchmark::DoNotOptimize(bench::WalkToDest(unit, source));
        }
      });
  state.counters["unit_hexes"] = static_cast<double>(w.unitHexes.size());
  state.counters["sources"] = static_cast<double>(sources);
  state.counters["units_listed"] = static_cast<double>(listed);
  state.counters["path_searches"] = searches;
  state.counters["goal_ms"] = 200;
}
BENCHMARK(BM_UseOilInitializeTables)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
