// The movement searches on the whole-world position (the shipped world with
// about 1,200 units of both sides), the moving stack three Soviet units
// (an infantry corps, an armoured division and an HQ) with 7 movement points
// each, the most a land unit holds, their power free to move by land:
// - the land values at the quiet hex, where no enemy stands near (no
//   overrun), against a breadth-first walk over the land within 7
//   (goal: 1 ms); "hexes" counts the records of the search;
// - the rail values from Moscow over the Soviet railway network, against a
//   breadth-first walk over the same rail nodes (goal: 2 ms);
// - CanMoveTo over every hex within 10 of the quiet hex once the land values
//   are known, against reading each hex's stack (goal: 20 us a hex on
//   average); the counters tell the answers apart: "ok" (mvOK),
//   "disrupted" (mvDisruptedExt), "refused" (any other answer) and
//   "not_built" (the check met a rule not built yet).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_movers.h"
#include "bench_world.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "hex_walk_floor.h"
#include "movement/land_move_values.h"
#include "units/move_results.h"
#include "units/moving_stack.h"
#include "movement/rail_move_search.h"
#include "game/supply_tables.h"
#include "units/unit_location_text.h"
#include "standins/rule_not_built.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/rail_hex_table.h"

namespace veltrana {
namespace {

// A land unit's movement allowance is three bits wide: 7 is the most.
constexpr std::uint8_t kLandMove = 7;
constexpr std::uint8_t kUnlimited = 255;

struct MoveWorld : bench::MovesWorld {
  MoveWorld() {
    if (!position.loaded) return;
    SessionScope scope(*session);
    TMap& map = *session->map;
    for (std::int32_t i = 0; i < map.FRailHexes.Count(); ++i) {
      TRailHexData& node = *map.FRailHexes.GetItem(i);
      const TGovernedArea* c = map.GetHexControl(node.RColumn, node.RRow);
      node.RControl = c != nullptr ? c->Side() : TSides::sdNone;
    }
    moscow = map.FindCityInCountry("Moscow", 255);
    TKROVGame& game = *session->Game();
    game.FPhasingSide = TSides::sdAllied;
    game.FNonPhasingSide = TSides::sdAxis;
    // The armour a division: three corps would overstack any hex they move to.
    for (TLandUnit* unit : bench::QuietHexMovers(*session, position)) {
      if (unit->UnitType() == TUnitType::utArmor) unit->SetSmall(true);
      units.push_back(unit);
    }
    // The movers' power has chosen a land action: its land moves and
    // attacks are not limited.
    if (TMajorCountry* power = units.front()->ControllingMajorPower()) {
      TLimits limits = power->CurrLimits();
      limits.LandMoves = kUnlimited;
      limits.LandAttacks = kUnlimited;
      power->SetCurrLimits(limits);
    }
  }
  TMovingStack& Stack() { return *UnitStacks(*session).MovingStack; }
  // The moving stack picks the units up at the hex in the phase.
  void PickUp(TSmallPoint Hex, TPhase Phase) {
    session->Game()->BypassPhase(Phase);
    TMovingStack& s = Stack();
    s.Clear();
    s.PickUpPoint = MapLocationFull(Hex);
    TSupplyFlags& flags = SupplyTables(*session).Flags;
    for (TUnit* u : units) {
      flags.SupplyInitialized = false;
      u->MoveInto({TUnitPlacement::upOnMap, Hex.x, Hex.y, TTurn::tJanFeb}, false);
      flags.SupplyInitialized = true;
      u->SetMove(kLandMove);
      u->SetDisrupted(false);
      s.Add(u);
    }
  }
  // Every unit picked up has its whole movement allowance left.
  bool MovesLeft() {
    for (TUnit* u : units) {
      if (u->CurrMove() != kLandMove) return false;
    }
    return true;
  }
  TSmallPoint moscow{};
  std::vector<TUnit*> units;
};

MoveWorld& World() {
  static MoveWorld world;
  return world;
}

bool Ready(benchmark::State& state, MoveWorld& w) {
  if (w.position.loaded && w.session->map->GetRailHexData(w.moscow.x, w.moscow.y) != nullptr)
    return true;
  state.SkipWithError("the shipped world did not load");
  return false;
}

void BM_LandValuesOfAThreeUnitStack(benchmark::State& state) {
  MoveWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  w.PickUp(w.position.quietHex, TPhase::pLandMovement);
  if (!w.MovesLeft()) {
    state.SkipWithError("a unit picked up lacks its movement points");
    return;
  }
  TMovingStack& stack = w.Stack();
  bench::RunAgainstFloor(
      state, 0.0, [&] { stack.SetStackValues(false, false); },
      [&] {
        benchmark::DoNotOptimize(
            bench::WalkAround(*w.session->map, w.position.quietHex, kLandMove));
      });
  // Seven movement points over the open land east of the quiet hex reach
  // well over a hundred hexes; a handful means the search did not run.
  const std::int32_t hexes = stack.LandHexList()->Count();
  if (hexes < 50) state.SkipWithError("the land values reached almost nothing");
  state.counters["hexes"] = hexes;
  state.counters["floor_hexes"] =
      bench::WalkAround(*w.session->map, w.position.quietHex, kLandMove);
  state.counters["goal_us"] = 1000;
}
BENCHMARK(BM_LandValuesOfAThreeUnitStack)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The floor: the rail nodes of the start's side joined to it, walked
// breadth-first.
std::int32_t WalkRail(const TRailHexData& Start) {
  static std::vector<std::uint8_t> seen(static_cast<std::size_t>(kMapColumns * kMapRows));
  std::fill(seen.begin(), seen.end(), 0);
  const auto mark = [](const TRailHexData& n) -> std::uint8_t& {
    return seen[static_cast<std::size_t>(n.RRow * kMapColumns + n.RColumn)];
  };
  std::deque<const TRailHexData*> open{&Start};
  mark(Start) = 1;
  std::int32_t walked = 0;
  while (!open.empty()) {
    const TRailHexData* node = open.front();
    open.pop_front();
    ++walked;
    for (const TRailHexData* next : node->RAdjacent) {
      if (next == nullptr || next->RControl != Start.RControl || mark(*next)) continue;
      mark(*next) = 1;
      open.push_back(next);
    }
  }
  return walked;
}

void BM_RailValuesFromMoscow(benchmark::State& state) {
  MoveWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  w.PickUp(w.moscow, TPhase::pRailMovement);
  TMovingStack& stack = w.Stack();
  TRailHexTable& table = w.session->map->FRailHexes;
  const TRailHexData& start = *w.session->map->GetRailHexData(w.moscow.x, w.moscow.y);
  bench::RunAgainstFloor(
      state, 0.0, [&] { SetRailMoveValues(stack, false); },
      [&] { benchmark::DoNotOptimize(WalkRail(start)); });
  std::int32_t included = 0;
  for (std::int32_t i = 0; i < table.Count(); ++i) included += table.GetItem(i)->RInclude;
  state.counters["nodes"] = included;
  state.counters["goal_us"] = 2000;
}
BENCHMARK(BM_RailValuesFromMoscow)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_CanMoveToEveryHexWithin10(benchmark::State& state) {
  MoveWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  w.PickUp(w.position.quietHex, TPhase::pLandMovement);
  TMovingStack& stack = w.Stack();
  stack.SetStackValues(false, false);
  const TMap& map = *w.session->map;
  std::vector<TUnitLocationFull> hexes;
  bench::WalkAround(map, w.position.quietHex, 10, bench::TWalkOver::Land,
                    [&](TSmallPoint hex) { hexes.push_back(MapLocationFull(hex)); });
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  std::int32_t ok = 0;
  std::int32_t disrupted = 0;
  std::int32_t refused = 0;
  std::int32_t notBuilt = 0;
  // The refusals by answer, counted in the first pass.
  std::vector<std::int32_t> answers(kMoveResultCount);
  bool counting = true;
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        ok = disrupted = refused = notBuilt = 0;
        bool disrupt = false;
        for (const TUnitLocationFull& hex : hexes) {
          try {
            const TMoveResult result = stack.CanMoveTo(hex, disrupt, false, TMoveKeys{});
            switch (result) {
              case TMoveResult::mvOK:
                ++ok;
                break;
              case TMoveResult::mvDisruptedExt:
                ++disrupted;
                break;
              default:
                ++refused;
                if (counting) ++answers[static_cast<std::size_t>(result)];
            }
          } catch (const ERuleNotBuilt&) {
            ++notBuilt;
          }
        }
        counting = false;
      },
      [&] {
        std::int32_t units = 0;
        for (const TUnitLocationFull& hex : hexes)
          units += grid.GetItem(hex.Column, hex.Row)->Count();
        benchmark::DoNotOptimize(units);
      });
  state.counters["hexes"] = static_cast<double>(hexes.size());
  state.counters["ok"] = ok;
  state.counters["disrupted"] = disrupted;
  state.counters["refused"] = refused;
  state.counters["not_built"] = notBuilt;
  // The commonest refusal: its TMoveResult and how many hexes answer it.
  const auto commonest = std::max_element(answers.begin(), answers.end());
  state.counters["most_refused"] = static_cast<double>(commonest - answers.begin());
  state.counters["most_refused_hexes"] = *commonest;
  state.counters["us_per_hex"] =
      state.counters["work_cpu_ns"] / 1000.0 / static_cast<double>(hexes.size());
  // 20 microseconds a hex.
  state.counters["goal_us"] = 20.0 * static_cast<double>(hexes.size());
}
BENCHMARK(BM_CanMoveToEveryHexWithin10)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
