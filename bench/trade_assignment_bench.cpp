// The trade resource assignment of one production computation on a new game
// of "Global War" (the shipped world, the opening agreements, the set-ups
// placed): AssignTradeResources over every agreement, each run from the same
// state (the sites' decisions, the factories' free counts and the convoy
// points restored, the hexes known to have no way forgotten).
// Floor: for each agreement a breadth-first walk over land and sea from the
// lender's capital until it reaches the receiver's capital. Goal: 10 ms.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "bench_new_game.h"
#include "bench_world.h"
#include "countries/major_country.h"
#include "countries/production_data.h"
#include "economy/resource_routes.h"
#include "countries/trade_agreement.h"
#include "economy/trade_assignment.h"
#include "game/session.h"
#include "hex_walk_floor.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

// What an assignment changes on a site.
struct SiteState {
  // Filled by position from the braced list in TradeWorld's constructor, so the order here and
  // there must match; neighbours often share a type, and a swapped pair would still compile. The
  // pointer does not own the site, which stays in the map's resource list.
  TGameRes* site;
  TMajorCountry* current, *receiving, *sending;
  TGameResSpecial special;
  TResourceAction action, overrideAction, defaultAction, recentAction;
  TFactoryHex* factory;
  TSmallPoint dest, overrideDest, defaultDest, recentDest;
  bool decided, overrideActive, defaultActive, recentActive;
  // One saved route for each TValuesShown value from 0 to 4. The unique_ptr elements make the
  // struct move-only.
  std::array<std::unique_ptr<TRouteHexList>, 5> routes;
};

// Builds the game once and keeps a snapshot of the state ahead of the assignment, which Restore
// writes back so that one game can serve many runs.
struct TradeWorld {
  TradeWorld() : computer(bench::ShippedFolder()) {
    Session& s = computer.session;
    SessionScope scope(s);
    // On failure created stays false and the snapshot stays empty; the benchmark checks the flag
    // before it uses anything else.
    if (!bench::CreateGlobalWarGame(s, bench::ShippedFolder())) return;
    created = true;
    TMap& map = *s.map;
    // As a computation prepares them: every factory free to take what it
    // produces, every convoy at sea counted.
    for (std::int32_t i = 0; i < map.FFactoryList.Count(); ++i) {
      auto* f = static_cast<TFactoryHex*>(map.FFactoryList.GetItem(i));
      f->UsableCount = static_cast<std::uint8_t>(
          map.FFactoryList.GetFactoryProductionCount(f->Location.x, f->Location.y));
      // Saved in list order: entry i belongs to factory i, and Restore relies on that.
      usable.push_back(f->UsableCount);
    }
    for (std::int32_t i = 0; i < s.seaAreas->Count(); ++i) {
      TSeaArea* sa = s.seaAreas->GetItem(i);
      // Every power gets 3 in every sea area, and that filled array is the state saved, not the
      // one the new game had.
      sa->ConvoyCapacity.fill(3);
      convoys.push_back(sa->ConvoyCapacity);
    }
    TGameResList& list = map.FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      TGameRes* r = list.GetItem(i)->AsResource();
      // Entries that are no resource are skipped, so an index in sites need not match one in the
      // list; hence each record keeps its own site pointer.
      if (r == nullptr) continue;
      SiteState k{r,
                  r->FCurrentCountry,
                  r->ReceivingTradeCountry,
                  r->SendingTradeCountry,
                  r->FSpecial,
                  r->FAction,
                  r->OverrideAction,
                  r->FDefaultAction,
                  r->MostRecentAction,
                  r->FCurrentFactory,
                  r->FDestination,
                  r->OverrideDestination,
                  r->FDefaultDestination,
                  r->MostRecentDestination,
                  r->DecidedDest,
                  r->OverrideActive,
                  r->DefaultActive,
                  r->MostRecentActive,
                  {}};
      for (std::size_t v = 0; v < 5; ++v) {
        k.routes[v] = std::make_unique<TRouteHexList>();
        r->RouteOf(static_cast<TValuesShown>(v)).CopyTo(*k.routes[v]);
      }
      sites.push_back(std::move(k));
    }
    const TTradeAgreementTable& table = *s.tradeAgreements;
    for (std::int32_t i = 0; i < table.Count(); ++i) {
      const TTradeAgreement& a = *table.GetItem(i);
      const TSmallPoint from = a.CountrySource->Capital(), to = a.CountryDest->Capital();
      // An agreement with a capital off the map gets no walk, so the floor may walk fewer pairs
      // than the "agreements" counter shows.
      if (TMap::LegalHex(from.x, from.y) && TMap::LegalHex(to.x, to.y)) walks.push_back({from, to});
    }
  }

  void Restore() {
    Session& s = computer.session;
    TMap& map = *s.map;
    for (std::size_t i = 0; i < usable.size(); ++i) {
      // Valid only while the factory list keeps the length and order it had when the counts were
      // saved.
      static_cast<TFactoryHex*>(map.FFactoryList.GetItem(static_cast<std::int32_t>(i)))
          ->UsableCount = usable[i];
    }
    for (std::size_t i = 0; i < convoys.size(); ++i) {
      s.seaAreas->GetItem(static_cast<std::int32_t>(i))->ConvoyCapacity = convoys[i];
    }
    for (SiteState& k : sites) {
      TGameRes& r = *k.site;
      r.FCurrentCountry = k.current;
      r.ReceivingTradeCountry = k.receiving;
      r.SendingTradeCountry = k.sending;
      r.FSpecial = k.special;
      r.FAction = k.action;
      r.OverrideAction = k.overrideAction;
      r.FDefaultAction = k.defaultAction;
      r.MostRecentAction = k.recentAction;
      r.FCurrentFactory = k.factory;
      r.FDestination = k.dest;
      r.OverrideDestination = k.overrideDest;
      r.FDefaultDestination = k.defaultDest;
      r.MostRecentDestination = k.recentDest;
      r.DecidedDest = k.decided;
      r.OverrideActive = k.overrideActive;
      r.DefaultActive = k.defaultActive;
      r.MostRecentActive = k.recentActive;
      for (std::size_t v = 0; v < 5; ++v) {
        TRouteHexList& route = r.RoutePtrOf(static_cast<TValuesShown>(v));
        // Emptied first, so that no hex of the previous run's route can remain beside the saved
        // ones.
        route.Clear();
        k.routes[v]->CopyTo(route);
      }
    }
    // These lists have no snapshot: each run starts with them empty, which also keeps the count of
    // traded sites to a single run.
    for (int mp = 0; mp < kMajorCountryCount; ++mp) {
      s.tradeAgreements->TradeResources(static_cast<TMajorCountries>(mp)).Clear();
    }
    // Without this, later runs would profit from what earlier ones had found out and would time
    // less work than the first.
    ResetResourceRouteHexGrid(s);
  }

  // Declared first and so destroyed last: the site and factory pointers in the snapshot point into
  // this session's world.
  bench::WorldSession computer;
  bool created = false;
  std::vector<std::uint8_t> usable;
  std::vector<std::array<std::uint8_t, kMajorCountryCount>> convoys;
  std::vector<SiteState> sites;
  std::vector<std::pair<TSmallPoint, TSmallPoint>> walks;
};

// Built on the first call and kept until the program ends, so repeated calls of the benchmark
// share one game.
TradeWorld& World() {
  static TradeWorld world;
  return world;
}

void BM_AssignTradeResourcesGlobalWar(benchmark::State& state) {
  TradeWorld& w = World();
  if (!w.created) {
    state.SkipWithError(("the Global War game was not created: " + w.computer.Shown()).c_str());
    return;
  }
  Session& s = w.computer.session;
  SessionScope scope(s);
  TProductionTable prod{};
  std::int32_t traded = 0;
  bench::RunAgainstFloor(
      state, 0.0, [&] { w.Restore(); },
      [&] {
        // A fresh object for each run, built inside the measured step, so its construction and
        // Prepare count towards the time.
        TTradeAssignment work(s, prod);
        work.Prepare();
        work.AssignTradeResources();
      },
      [&] {
        std::int32_t walked = 0;
        for (const auto& [from, to] : w.walks) walked += bench::WalkToDest(from, to);
        benchmark::DoNotOptimize(walked);
      });
  // Reads what the last assignment left in the lists, so Restore must not run between that and
  // this loop.
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    traded += s.tradeAgreements->TradeResources(static_cast<TMajorCountries>(mp)).Count();
  }
  state.counters["agreements"] = s.tradeAgreements->Count();
  state.counters["sites_traded"] = traded;
  state.counters["goal_ms"] = 10.0;
}
BENCHMARK(BM_AssignTradeResourcesGlobalWar)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
