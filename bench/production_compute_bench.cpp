// The production computation for every major power on a game of "Global
// War" as two computers play it: the scripted player of the whole-turn
// games sets up every power from the shipped lists by clicks on its tray
// (land units on the map, ships in port and at sea, convoys in the sea
// areas), and the game then stands in the final production planning.
// Two figures: the first computation of the game (no decision of an
// earlier one to start from; each iteration puts the resources back as the
// set-up left them), and a recompute after a planning change, run from the
// decisions of the computation before it.
// Floor: each resource in play walked breadth-first over land to the
// nearest factory hex of its power. Goal: 30 ms, and a ratio of 5.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/production_compute.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "hex_walk_floor.h"
#include "setup/new_game_fixture.h"
#include "support/entry_pools_player.h"
#include "support/scripted_player.h"
#include "support/turn_player.h"
#include "support/two_computers.h"
#include "units/unit.h"
#include "units/unit_location.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/resource_plan.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

// What a computation reads of a resource from the one before it: its
// views, its decision and their routes.
struct ResourcePlan {
  // Points into the session's resource list and is not owned, so a plan may be used only while
  // that resource lives.
  TGameRes* res = nullptr;
  TGovernedArea* tradeCountry = nullptr;
  // Each group of fields below follows the same pattern: the default, current, override and most
  // recent choice, and last turn's or the last one made. An action, its factory and its
  // destination belong together, so they are saved and restored as a set.
  TResourceAction defaultAction{}, action{}, overrideAction{}, mostRecentAction{}, lastAction{};
  TFactoryHex *defaultFactory = nullptr, *currentFactory = nullptr, *overrideFactory = nullptr,
              *mostRecentFactory = nullptr, *lastFactory = nullptr;
  TSmallPoint defaultDestination{}, destination{}, overrideDestination{}, mostRecentDestination{},
      lastDestination{};
  TMajorCountry *currentCountry = nullptr, *oldDestinationCountry = nullptr,
                *receivingTradeCountry = nullptr, *sendingTradeCountry = nullptr;
  TGovernedArea *sourceCountry = nullptr, *lastCountry = nullptr;
  TGameResSpecial special{};
  bool defaultActive = false, overrideActive = false, mostRecentActive = false,
       lastTurnActive = false, decidedDest = false, commitment = false;
  // One route per TValuesShown value, with the value as index. The unique_ptrs make a plan movable
  // but not copyable, which is enough for the vector that holds the plans to grow.
  std::array<std::unique_ptr<TRouteHexList>, 5> routes;

  // Takes the snapshot at the moment of construction. PutBack mirrors this list field by field: a
  // field added to one must be added to the other, or a value decided in one iteration leaks into
  // the next.
  explicit ResourcePlan(TGameRes& r) : res(&r) {
    tradeCountry = r.FTradeCountry;
    defaultAction = r.FDefaultAction;
    action = r.FAction;
    overrideAction = r.OverrideAction;
    mostRecentAction = r.MostRecentAction;
    lastAction = r.LastAction;
    defaultFactory = r.DefaultFactory;
    currentFactory = r.FCurrentFactory;
    overrideFactory = r.OverrideFactory;
    mostRecentFactory = r.MostRecentFactory;
    lastFactory = r.LastFactory;
    defaultDestination = r.FDefaultDestination;
    destination = r.FDestination;
    overrideDestination = r.OverrideDestination;
    mostRecentDestination = r.MostRecentDestination;
    lastDestination = r.LastDestination;
    currentCountry = r.FCurrentCountry;
    oldDestinationCountry = r.OldDestinationCountry;
    receivingTradeCountry = r.ReceivingTradeCountry;
    sendingTradeCountry = r.SendingTradeCountry;
    sourceCountry = r.Source_Country;
    lastCountry = r.LastCountry;
    special = r.FSpecial;
    defaultActive = r.DefaultActive;
    overrideActive = r.OverrideActive;
    mostRecentActive = r.MostRecentActive;
    lastTurnActive = r.LastTurnActive;
    decidedDest = r.DecidedDest;
    commitment = r.TradeAgreementCommitment;
    // The cast counts on the enumerators running from 0 to 4 without a gap. Each route is copied
    // into a list the plan owns, so that later changes to the resource's route leave the snapshot
    // alone.
    for (std::size_t v = 0; v < routes.size(); ++v) {
      routes[v] = std::make_unique<TRouteHexList>();
      r.RouteOf(static_cast<TValuesShown>(v)).CopyTo(*routes[v]);
    }
  }

  // Const because it writes to the resource through the pointer and leaves the plan itself
  // unchanged, so that one plan can serve every iteration.
  void PutBack() const {
    TGameRes& r = *res;
    r.FTradeCountry = tradeCountry;
    r.FDefaultAction = defaultAction;
    r.FAction = action;
    r.OverrideAction = overrideAction;
    r.MostRecentAction = mostRecentAction;
    r.LastAction = lastAction;
    r.DefaultFactory = defaultFactory;
    r.FCurrentFactory = currentFactory;
    r.OverrideFactory = overrideFactory;
    r.MostRecentFactory = mostRecentFactory;
    r.LastFactory = lastFactory;
    r.FDefaultDestination = defaultDestination;
    r.FDestination = destination;
    r.OverrideDestination = overrideDestination;
    r.MostRecentDestination = mostRecentDestination;
    r.LastDestination = lastDestination;
    r.FCurrentCountry = currentCountry;
    r.OldDestinationCountry = oldDestinationCountry;
    r.ReceivingTradeCountry = receivingTradeCountry;
    r.SendingTradeCountry = sendingTradeCountry;
    r.Source_Country = sourceCountry;
    r.LastCountry = lastCountry;
    r.FSpecial = special;
    r.DefaultActive = defaultActive;
    r.OverrideActive = overrideActive;
    r.MostRecentActive = mostRecentActive;
    r.LastTurnActive = lastTurnActive;
    r.DecidedDest = decidedDest;
    r.TradeAgreementCommitment = commitment;
    for (std::size_t v = 0; v < routes.size(); ++v) {
      TRouteHexList& route = r.RoutePtrOf(static_cast<TValuesShown>(v));
      // Emptied first so that no hex of the route the computation chose is left in front of or
      // among the restored ones.
      route.Clear();
      routes[v]->CopyTo(route);
    }
  }
};

// Plays the set-up of a two-computer game once and keeps what the timed runs need: the resource
// snapshots, the floor's starting points and the counts reported as counters. The order in the
// constructor matters: convoys go to sea and the snapshots are taken before the first computation,
// and the walks are gathered after it. An early return leaves created false, and RunComputation
// then skips with the failure text.
struct ProductionWorld {
  ProductionWorld() {
    using namespace veltrana::testing;
    // The same seed feeds the game's rolls and the scripted player, so that both are repeatable
    // from one run of the benchmark to the next.
    constexpr std::uint32_t kSeed = 1000u + static_cast<std::uint32_t>(TScenarioType::scGlobalWar);
    TwoComputers& tc = game->tc;
    game->ChooseOnForm(TScenarioType::scGlobalWar);
    AnswerAsAPlayer(tc.a);
    AnswerAsAPlayer(tc.b);
    PlayEntryPoolsDialogs(tc.a);
    PlayEntryPoolsDialogs(tc.b);
    RollFromSeed(tc, kSeed);
    game->Start();
    ScriptedTurnPlayer player(kSeed);
    failure = player.SetUp(tc);
    if (!failure.empty()) return;
    Session& s = tc.a.session;
    SessionScope scope(s);
    const TUnitTable& units = *s.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* u = units.GetItem(i);
      if (u != nullptr && u->OnMap) ++onMap;
    }
    PutConvoysToSea(s);
    s.Game()->BypassPhase(TPhase::pProdPlanningFinal);
    const TGameResList& list = s.map->FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      // Must come before ProductionCompute below, which writes the decisions that the snapshot has
      // to be free of. Entries of the list that are not resources give null and are passed over.
      if (TGameRes* r = list.GetItem(i)->AsResource()) asSetUp.emplace_back(*r);
    }
    // Untimed. It also gives the recompute benchmark earlier decisions to start from, even in its
    // first iteration.
    created = ProductionCompute(s, &failure);
    if (!created) return;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      const TGameRes* r = list.GetItem(i)->AsResource();
      // Only resources in play with a current country get a walk, so walks can be shorter than
      // asSetUp, which holds every resource.
      if (r == nullptr || !ResourceInScenario(s, *r)) continue;
      const TMajorCountry* power = r->Curr_Country();
      if (power != nullptr) walks.push_back({r->Location, power});
    }
  }

  // The player set the convoys up in port: each goes to a sea area of its
  // side, the areas taken in turn, as convoys stand at sea during a game.
  void PutConvoysToSea(Session& s) {
    std::vector<TSmallPoint> axis, allied;
    for (std::int32_t a = 0; a < s.seaAreas->Count(); ++a) {
      const TSeaArea* area = s.seaAreas->GetItem(a);
      if (area == nullptr) continue;
      // An area may lack a legal box for one side; it is then left out of that side's list only.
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
      if (u == nullptr || u->UnitType() != TUnitType::utConvoy || !u->OnMap) continue;
      const bool isAxis = u->Side() == TSides::sdAxis;
      const std::vector<TSmallPoint>& boxes = isAxis ? axis : allied;
      // Also guards the modulo below against a division by zero.
      if (boxes.empty()) continue;
      std::size_t& next = isAxis ? nextAxis : nextAllied;
      // Round robin with a counter per side: with 3 boxes, a side's first four convoys go to boxes
      // 0, 1, 2 and 0 again.
      const TSmallPoint box = boxes[next++ % boxes.size()];
      u->MoveToLoc({TUnitPlacement::upOnMap, box.x, box.y, TTurn::tJanFeb}, true);
    }
    // Counted from the stacks of the sea areas rather than from the moves made above, so the
    // figure shows the convoys that really stand there.
    for (std::int32_t a = 0; a < s.seaAreas->Count(); ++a) {
      const TUnitStack* stack = s.unitStacks->SeaAreaStack(a);
      for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
        if (stack->GetItem(i)->UnitType() == TUnitType::utConvoy) ++convoysAtSea;
      }
    }
  }

  Session& session() { return game->tc.a.session; }
  void PutResourcesBack() const {
    for (const ResourcePlan& plan : asSetUp) plan.PutBack();
  }

  // Built by its initializer before the constructor body uses it. Declared first, it is destroyed
  // last, after the plans and walks that point into its session.
  std::unique_ptr<testing::TwoComputerGame> game = std::make_unique<testing::TwoComputerGame>();
  bool created = false;
  std::string failure;
  std::int32_t onMap = 0;
  std::int32_t convoysAtSea = 0;
  std::vector<ResourcePlan> asSetUp;
  struct Walk {
    TSmallPoint from;
    const TMajorCountry* power;
  };
  std::vector<Walk> walks;
};

// Built on the first call and shared by both benchmarks, so each finds the resources as the runs
// before it left them.
ProductionWorld& World() {
  static ProductionWorld world;
  return world;
}

void RunComputation(benchmark::State& state, bool first) {
  ProductionWorld& w = World();
  if (!w.created) {
    state.SkipWithError(("the Global War computation did not run: " + w.failure).c_str());
    return;
  }
  Session& s = w.session();
  SessionScope scope(s);
  const TMap& map = *s.map;
  bench::RunAgainstFloor(
      state, 5.0,
      [&] {
        // Without first nothing is prepared, and each run starts from the decisions of the run
        // before.
        if (first) w.PutResourcesBack();
      },
      [&] { benchmark::DoNotOptimize(ProductionCompute(s)); },
      [&] {
        std::int32_t walked = 0;
        for (const auto& walk : w.walks) {
          walked += bench::WalkToNearest(map, walk.from, [&](TSmallPoint hex) {
            const TFactoryHex* f = map.FFactoryList.Search(hex.x, hex.y);
            // The hex must hold a factory and its owner must be the resource's power; another
            // power's factory does not end the walk.
            return f != nullptr && f->Owner() == walk.power;
          });
        }
        benchmark::DoNotOptimize(walked);
      });
  // Read after the last run, as a check that the computation produced something; countries missing
  // from the table are skipped.
  int produced = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (const TMajorCountry* P = s.countries->Major(static_cast<TMajorCountries>(mc))) {
      produced += P->Prod_Data.BPProduced;
    }
  }
  state.counters["resources"] = static_cast<double>(w.walks.size());
  state.counters["units_on_map"] = w.onMap;
  state.counters["convoys_at_sea"] = w.convoysAtSea;
  state.counters["build_points"] = produced;
  state.counters["goal_ms"] = 30.0;
}

void BM_ProductionComputeGlobalWar(benchmark::State& state) { RunComputation(state, false); }
BENCHMARK(BM_ProductionComputeGlobalWar)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ProductionComputeGlobalWarFirst(benchmark::State& state) { RunComputation(state, true); }
BENCHMARK(BM_ProductionComputeGlobalWarFirst)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
