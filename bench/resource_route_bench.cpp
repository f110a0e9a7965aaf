// Resource routes on the whole world (the shipped world, the major powers
// holding their own lands, the sides at war): a Commonwealth resource in a
// Canadian port carried to London, overseas, with convoy points free in
// every sea area. Cold: the hex assessments cleared before each search;
// cached: nothing changed since the same search before, so the routes
// remembered answer it.
// Floor: a breadth-first walk over land and sea from the resource's hex
// until it reaches London. Goals: 0.5 ms cold, 50 us cached.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_world.h"
#include "hex_walk_floor.h"
#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "economy/resource_routes.h"
#include "game/session.h"
#include "support/world_position.h"
#include "world/game_res.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/map_sea_locator.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

using MC = TMajorCountries;

struct RouteWorld {
  RouteWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    testing::SetSidesAtWar(*session);
    testing::PowersControlThemselves(*session);
    session->setup.legalCountries.set();
    session->setup.gameAreaCountries.set();
    CountryState& cs = *session->countries;
    for (int p = 0; p < kMajorCountryCount; ++p) {
      TMajorCountry* P = cs.Major(static_cast<MC>(p));
      if (P == nullptr) continue;
      P->AllowHexUse = 0;
      P->AllowConvoyUse = 0;
      for (int q = 0; q < kMajorCountryCount; ++q) {
        const TMajorCountry* Q = cs.Major(static_cast<MC>(q));
        if (Q != nullptr && Q->Side() == P->Side()) {
          P->AllowHexUse |= MajorSetOf(Q->Value);
          P->AllowConvoyUse |= MajorSetOf(Q->Value);
        }
      }
    }
    TMajorCountry* cw = cs.Major(MC::mcCommonwealth);
    const TGovernedArea* canada = cs.Named(TNamedCountry::ncCanada);
    if (cw == nullptr || canada == nullptr) return;
    dest = cw->Capital();
    for (std::int32_t i = 0; i < session->seaAreas->Count(); ++i) {
      session->seaAreas->GetItem(i)->ConvoyCapacity[static_cast<std::size_t>(MC::mcCommonwealth)] = 9;
    }
    TMap& map = *session->map;
    TGameResList& list = map.FResourceList;
    for (std::int16_t row = 0; row < kMapRows && resource == nullptr; ++row) {
      for (std::int16_t column = 0; column < kMapColumns && resource == nullptr; ++column) {
        if (map.GetHexCountry(column, row) != canada || map.GetPort(column, row) == TPortTypes::ptNone)
          continue;
        TGameRes* r =
            list.GetItem(list.AddResource(TSiteClass::GameRes, column, row, cw, 1, false))->AsResource();
        ResetResourceRouteHexGrid(*session);
        if (FindRoute(*session, r, r->Location, dest, true, false, true, 3,
                      TRouteTarget::rtResource) &&
            r->Route().OverseasRoute(TMapSeaLocator(map))) {
          resource = r;
          steps = r->Route().Count();
        }
      }
    }
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  TGameRes* resource = nullptr;
  TSmallPoint dest{};
  std::int32_t steps = 0;
};

RouteWorld& World() {
  static RouteWorld world;
  return world;
}

using bench::WalkToDest;

bool Search(RouteWorld& w) {
  return FindRoute(*w.session, w.resource, w.resource->Location, w.dest, true, false, true, 3,
                   TRouteTarget::rtResource);
}

void RunRoute(benchmark::State& state, bool Cold) {
  RouteWorld& w = World();
  if (!w.position.loaded || w.resource == nullptr) {
    state.SkipWithError("the shipped world did not load or has no Canadian port with a route");
    return;
  }
  SessionScope scope(*w.session);
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        if (Cold) ResetResourceRouteHexGrid(*w.session);
      },
      [&] { benchmark::DoNotOptimize(Search(w)); },
      [&] { benchmark::DoNotOptimize(WalkToDest(w.resource->Location, w.dest)); });
  state.counters["route_steps"] = w.steps;
  state.counters["goal_us"] = Cold ? 500.0 : 50.0;
}

void BM_ResourceRouteOverseasCold(benchmark::State& state) { RunRoute(state, true); }
void BM_ResourceRouteOverseasCached(benchmark::State& state) { RunRoute(state, false); }
BENCHMARK(BM_ResourceRouteOverseasCold)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_ResourceRouteOverseasCached)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
