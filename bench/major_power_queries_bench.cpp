// What the production screen asks of every major power, on the whole-world
// position (the shipped world with about 1,200 units of both sides, every
// other armour disorganised):
// - BM_OilNeededAllPowers: OilNeeded, least and most, for the nine powers,
//   against walking the same map stacks eighteen times with no rule asked
//   (goal: 10 ms);
// - BM_HasReservesAllPowers: HasReserves for the nine powers while every
//   city of the USSR is held by Germany and a Soviet reserve militia waits
//   for each, so that every militia is looked up and none answers, against
//   walking the unit table nine times (goal: 5 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_floor.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct QueriesWorld {
  QueriesWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    position = testing::BuildWorldPosition(world->session);
    if (!position.loaded) return;
    Session& session = world->session;
    SessionScope scope(session);
    // Every other armour needs oil to reorganise.
    TUnitTable& units = *session.gameUnits;
    bool disrupt = false;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      TUnit* u = units.GetItem(i);
      if (u == nullptr || u->UnitType() != TUnitType::utArmor) continue;
      if ((disrupt = !disrupt)) u->SetDisrupted(true);
    }
    // A reserve militia for every Soviet city, each city held by Germany.
    TMap& map = *session.map;
    const TMajorCountry* ussr = session.countries->Major(TMajorCountries::mcUSSR);
    const TMajorCountry* germany = session.countries->Major(TMajorCountries::mcGermany);
    const TSiteList& cities = map.CityList();
    for (std::int32_t i = 0; i < cities.Count(); ++i) {
      const TSmallPoint hex = cities.GetItem(i)->Location;
      if (map.GetHexHomeCountry(hex.x, hex.y) != ussr) continue;
      auto* militia = new TLandUnit(map.GetCityPortNameProper(hex.x, hex.y), false, ussr->ID,
                                    TUnitType::utMilitia, 1939);
      militia->SetReserve(TLandReserve::lrReserve);
      militia->MoveIntoPool(TUnitPlacement::upFutureForcePool, TTurn::tJanFeb);
      map.SetHexControlID(hex.x, hex.y, germany->ID);
      ++militias;
    }
  }
  std::unique_ptr<bench::WorldSession> world;
  testing::WorldPosition position;
  std::int32_t militias = 0;
};

QueriesWorld& World() {
  static QueriesWorld world;
  return world;
}

// The floor: every unit of every stack, row by row.
std::int32_t WalkStacks(const TUnitStackTable& Grid) {
  std::int32_t units = 0;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const TMapStack* stack = Grid.GetItem(column, row);
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        benchmark::DoNotOptimize(stack->GetItem(i));
        ++units;
      }
    }
  }
  return units;
}

std::int32_t WalkTable(const TUnitTable& Units) {
  std::int32_t units = 0;
  for (std::int32_t i = 0; i < Units.Count(); ++i) {
    benchmark::DoNotOptimize(Units.GetItem(i));
    ++units;
  }
  return units;
}

void BM_OilNeededAllPowers(benchmark::State& state) {
  QueriesWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  Session& session = w.world->session;
  SessionScope scope(session);
  CountryState& cs = *session.countries;
  TCurrency total;
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        total = {};
        for (int mc = 0; mc < kMajorCountryCount; ++mc) {
          const TMajorCountry* power = cs.Major(static_cast<TMajorCountries>(mc));
          total = total + power->OilNeeded(false) + power->OilNeeded(true);
        }
      },
      [&] {
        for (int pass = 0; pass < 2 * kMajorCountryCount; ++pass) {
          benchmark::DoNotOptimize(WalkStacks(*UnitStacks(session).UnitStackTable));
        }
      });
  if (total == TCurrency{}) state.SkipWithError("no unit needed oil");
  state.counters["units"] = w.position.units;
  state.counters["goal_us"] = 10000;
}
BENCHMARK(BM_OilNeededAllPowers)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_HasReservesAllPowers(benchmark::State& state) {
  QueriesWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  Session& session = w.world->session;
  SessionScope scope(session);
  CountryState& cs = *session.countries;
  bool any = false;
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        any = false;
        for (int mc = 0; mc < kMajorCountryCount; ++mc) {
          any = cs.Major(static_cast<TMajorCountries>(mc))->HasReserves() || any;
        }
      },
      [&] {
        for (int pass = 0; pass < kMajorCountryCount; ++pass) {
          benchmark::DoNotOptimize(WalkTable(*session.gameUnits));
        }
      });
  if (any) state.SkipWithError("a power had reserves: the search stopped early");
  state.counters["militias"] = w.militias;
  state.counters["goal_us"] = 5000;
}
BENCHMARK(BM_HasReservesAllPowers)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
