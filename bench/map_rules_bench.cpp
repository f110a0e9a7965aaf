// The map's rules on the shipped world: a hex changing hands (supply not
// built, so not in it), Bessarabia returning to Rumania, and the air
// distance's longest land search and a cached answer. The goals are in
// time; each floor is the plain part of the same work, so the ratios show
// what the rules cost on top of it.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/map_loader.h"

namespace veltrana {
namespace {

struct RulesWorld {
  RulesWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    SessionScope scope(*session);
    loaded = LoadMapCSVFiles(*session, StandardMapPath(*session));
    if (!loaded) return;
    session->gameUnits = std::make_unique<TUnitTable>();
    session->CreateGame().BypassPhase(TPhase::pLandMovement);
    session->setup.legalCountries.set();
    session->setup.legalMajorCountries = 0x1FF;
    CreateUnitStacks(*session);
    CreateMovingStacks(*session);
    // Every land hex held by its own country, and Germany at war with the
    // USSR alone: the countries between them are neutral ground.
    for (std::int32_t r = 0; r < kMapRows; ++r) {
      for (std::int32_t c = 0; c < kMapColumns; ++c) {
        if (!map().SeaHex(c, r)) map().SetHexControlID(c, r, map().GetHexCountryID(c, r));
      }
    }
    TMajorCountry* germany = major(TMajorCountries::mcGermany);
    TMajorCountry* ussr = major(TMajorCountries::mcUSSR);
    germany->SetRelations(ussr->ID, TRelations::crWar);
    ussr->SetRelations(germany->ID, TRelations::crWar);
  }
  TMap& map() { return *session->map; }
  TMajorCountry* major(TMajorCountries mc) { return session->countries->Major(mc); }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  bool loaded = false;
};

RulesWorld& World() {
  static RulesWorld world;
  return world;
}

// The first hex of the country's land, no hex when it has none.
TSmallPoint FirstHexOf(const TMap& Map, const TGovernedArea* Country, bool WithCity) {
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (Map.GetHexCountry(c, r) != Country || Map.SeaHex(c, r)) continue;
      if (WithCity != (Map.GetCity(c, r) != TCityTypes::cyNone)) continue;
      return {static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
    }
  }
  return kNoHex;
}

// Berlin to Moscow, as far as the longest-ranged aircraft rebases (twice a
// range of 25). With Poland and the Baltic states neutral no route is that
// short, so the search walks everything within the bound: its worst case.
struct TRoute {
  TSmallPoint From;
  TSmallPoint To;
  std::uint16_t Range = 50;
};
TRoute BerlinToMoscow(RulesWorld& w) {
  return {w.map().FindCityInCountry("Berlin", 255), w.map().FindCityInCountry("Moscow", 255)};
}

std::uint16_t GermanAirDistance(RulesWorld& w, const TRoute& Route) {
  return w.map().AirDistance(TPhase::pLandMovement, nullptr, Route.From, Route.To,
                             w.major(TMajorCountries::mcGermany), Route.Range, false, true);
}

// One plain German hex changes between Germany and Italy (one side: no fort
// falls, no unit moves).
void BM_SetHexControlOneHex(benchmark::State& state) {
  RulesWorld& w = World();
  if (!w.loaded) return state.SkipWithError("the shipped world did not load");
  SessionScope scope(*w.session);
  TMajorCountry* germany = w.major(TMajorCountries::mcGermany);
  TMajorCountry* italy = w.major(TMajorCountries::mcItaly);
  const TSmallPoint hex = FirstHexOf(w.map(), germany, false);
  bool toItaly = true;
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        w.map().SetHexControl(hex.x, hex.y, toItaly ? italy : germany);
        toItaly = !toItaly;
      },
      [&] { w.map().SetHexControlID(hex.x, hex.y, w.map().HexControlID(hex.x, hex.y)); });
}
BENCHMARK(BM_SetHexControlOneHex)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Germany takes Bessarabia's last land hex held by the USSR: the whole area
// returns to Rumania. The floor walks the map for the area's hexes once.
void BM_BorderRevert(benchmark::State& state) {
  RulesWorld& w = World();
  if (!w.loaded) return state.SkipWithError("the shipped world did not load");
  SessionScope scope(*w.session);
  CountryState& countries = *w.session->countries;
  TGovernedArea* bessarabia = countries.Named(TNamedCountry::ncBessarabia);
  TMajorCountry* ussr = w.major(TMajorCountries::mcUSSR);
  TMajorCountry* germany = w.major(TMajorCountries::mcGermany);
  if (bessarabia == nullptr || ussr == nullptr) return state.SkipWithError("no Bessarabia");
  const TSmallPoint last = FirstHexOf(w.map(), bessarabia, false);
  std::int32_t found = 0;
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        bessarabia->LinkParent(ussr);
        for (std::int32_t r = 0; r < kMapRows; ++r) {
          for (std::int32_t c = 0; c < kMapColumns; ++c) {
            if (w.map().GetHexCountry(c, r) == bessarabia) w.map().SetHexControlID(c, r, ussr->ID);
          }
        }
      },
      [&] { w.map().SetHexControl(last.x, last.y, germany); },
      [&] {
        for (std::int32_t r = 0; r < kMapRows; ++r) {
          for (std::int32_t c = 0; c < kMapColumns; ++c) {
            found += w.map().GetHexCountry(c, r) == bessarabia ? 1 : 0;
          }
        }
      });
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_BorderRevert)->Unit(benchmark::kMillisecond)->UseManualTime();

// From Berlin to Moscow for German aircraft, the cache emptied each time;
// the floor is a breadth-first walk of the hexes within half the maximum.
void BM_AirDistanceLandSearch(benchmark::State& state) {
  RulesWorld& w = World();
  if (!w.loaded) return state.SkipWithError("the shipped world did not load");
  SessionScope scope(*w.session);
  TMajorCountry* germany = w.major(TMajorCountries::mcGermany);
  const TRoute route = BerlinToMoscow(w);
  std::uint16_t d = 0;
  THexList walked;
  bench::RunAgainstFloor(
      state, 0.0, [&] { germany->AirDistances.Clear(); }, [&] { d = GermanAirDistance(w, route); },
      [&] { walked.ComputeDistance(route.From, route.Range / 2, false); });
  state.counters["distance"] = d;
  state.counters["direct"] = PlainHexDistance(route.From, route.To);
  state.counters["max"] = route.Range;
}
BENCHMARK(BM_AirDistanceLandSearch)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The same question answered from the cache; the floor looks the pair up in
// the cache itself.
void BM_AirDistanceCached(benchmark::State& state) {
  RulesWorld& w = World();
  if (!w.loaded) return state.SkipWithError("the shipped world did not load");
  SessionScope scope(*w.session);
  TMajorCountry* germany = w.major(TMajorCountries::mcGermany);
  const TRoute route = BerlinToMoscow(w);
  GermanAirDistance(w, route);
  TUnitLocationFull a, b;
  a.OnLand = b.OnLand = true;
  a.Column = route.From.x;
  a.Row = route.From.y;
  b.Column = route.To.x;
  b.Row = route.To.y;
  bool computed = false, exceeded = false;
  bench::RunAgainstFloor(
      state, 0.0, [&] { benchmark::DoNotOptimize(GermanAirDistance(w, route)); },
      [&] { benchmark::DoNotOptimize(germany->AirDistances.Distance(a, b, computed, exceeded)); });
}
BENCHMARK(BM_AirDistanceCached)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
