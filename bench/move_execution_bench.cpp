// Carrying out a land move on the whole-world position (the shipped world
// with about 1,200 units of both sides): three Soviet units (an infantry
// corps, an armoured division and an HQ, 7 movement points each) picked up
// at the quiet hex, their land values known, moved 6 hexes: MoveTo through
// the try record (577), the move record (340) and its effects, against
// building and applying one record 340 for the same units (goal: 0.5 ms).
// Each round puts the units back and works out their values untimed; the
// supply recompute is left out.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_movers.h"
#include "bench_world.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/move_execution.h"
#include "units/moving_stack.h"
#include "game/supply_tables.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_unit_move.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "world/hex_node_lists.h"
#include "world/map.h"

namespace veltrana {
namespace {

// A land unit's movement allowance is three bits wide: 7 is the most.
constexpr std::uint8_t kLandMove = 7;

struct ExecutionWorld : bench::MovesWorld {
  ExecutionWorld() {
    if (!position.loaded) return;
    SessionScope scope(*session);
    TKROVGame& game = *session->Game();
    game.FPhasingSide = TSides::sdAllied;
    game.FNonPhasingSide = TSides::sdAxis;
    game.BypassPhase(TPhase::pLandMovement);
    // The armour a division: three corps would overstack any hex they move to.
    for (TLandUnit* unit : bench::QuietHexMovers(*session, position)) {
      if (unit->UnitType() == TUnitType::utArmor) unit->SetSmall(true);
      units.push_back(unit);
    }
    if (TMajorCountry* major = units[0]->ControllingMajorPower()) {
      TLimits limits = major->CurrLimits();
      limits.LandMoves = 255;
      major->SetCurrLimits(limits);
      game.FLocalMajorPower = major;
    }
  }
  TMovingStack& Stack() { return *UnitStacks(*session).MovingStack; }
  // The units back at the quiet hex, picked up, their land values known.
  void PickUp() {
    TMovingStack& s = Stack();
    s.Clear();
    const TSmallPoint hex = position.quietHex;
    TSupplyFlags& flags = SupplyTables(*session).Flags;
    flags.SupplyInitialized = false;
    for (TUnit* u : units) {
      u->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      u->SetMove(kLandMove);
      u->SetMPUsed(0);
      u->SetDisrupted(false);
    }
    s.PickUpPoint = MapLocationFull(hex);
    flags.SupplyInitialized = true;
    for (TUnit* u : units) s.Add(u);
    s.SetStackValues(false, false);
  }
  // A hex the land values reach in exactly 6 hexes.
  TSmallPoint SixAway() {
    const TLandHexRecordList& list = *Stack().LandHexList();
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      const TLandHexRecord& r = list.GetItemData(i);
      if (r.HexCount == 6 && !r.Overran && !r.Valid) {
        return {static_cast<std::int16_t>(r.X), static_cast<std::int16_t>(r.Y)};
      }
    }
    return kNoHex;
  }
  std::vector<TUnit*> units;
};

ExecutionWorld& World() {
  static ExecutionWorld world;
  return world;
}

void BM_LandMoveOfSixHexes(benchmark::State& state) {
  ExecutionWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  w.PickUp();
  const TSmallPoint to = w.SixAway();
  if (to == kNoHex) {
    std::uint16_t most = 0;
    const TLandHexRecordList& list = *w.Stack().LandHexList();
    for (std::int32_t i = 0; i < list.Count(); ++i) most = std::max(most, list.GetItemData(i).HexCount);
    state.SkipWithError(("no hex 6 away: " + std::to_string(list.Count()) + " records, " +
                         std::to_string(most) + " the farthest, " +
                         std::to_string(w.Stack().Count()) + " units")
                            .c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  std::vector<double> work;
  std::vector<double> workCpu;
  std::vector<double> floor;
  bool arrived = true;
  for (auto _ : state) {
    w.PickUp();
    // The supply recompute the moves ask for is left out of both figures.
    TSupplyFlags& flags = SupplyTables(*w.session).Flags;
    flags.SupplyInitialized = false;
    const double cpuStart = bench::ThreadCpuNs();
    const auto start = Clock::now();
    MoveTo(*w.session, {to.x, to.y});
    const auto moved = Clock::now();
    const double cpuMoved = bench::ThreadCpuNs();
    workCpu.push_back(cpuMoved - cpuStart);
    arrived = arrived && GetUnitLocation(*w.units[0]).Column == to.x &&
              GetUnitLocation(*w.units[0]).Row == to.y;
    // The floor: the same units moved back by one record 340.
    TRL_UMov back;
    back.ToUnitPlace = static_cast<std::uint8_t>(TUnitPlacement::upOnMap);
    back.ToColumn = w.position.quietHex.x;
    back.ToRow = w.position.quietHex.y;
    for (TUnit* u : w.units) back.Units.push_back({static_cast<std::uint16_t>(u->ID), 0, 0});
    back.UnitCount = static_cast<std::uint16_t>(back.Units.size());
    const auto floorStart = Clock::now();
    MakeGRLRecord(*w.session, back, TGRLTransaction::New, true);
    const auto floorEnd = Clock::now();
    flags.SupplyInitialized = true;
    state.SetIterationTime(std::chrono::duration<double>(moved - start).count());
    work.push_back(std::chrono::duration<double, std::nano>(moved - start).count());
    floor.push_back(std::chrono::duration<double, std::nano>(floorEnd - floorStart).count());
  }
  bench::ReportRatio(state, bench::Median(work), bench::Median(floor), 0.0,
                     std::max(0.0, bench::Median(workCpu) - bench::ThreadCpuClockCostNs()));
  state.counters["arrived"] = arrived ? 1 : 0;
  state.counters["goal_us"] = 500;
}
// Each iteration works out the land values untimed: a fixed count keeps the run short.
BENCHMARK(BM_LandMoveOfSixHexes)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);

}  // namespace
}  // namespace veltrana
