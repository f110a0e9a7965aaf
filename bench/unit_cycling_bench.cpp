// The main window's Next Selectable Unit and Show Valid Moves on the
// whole-world position (the shipped world with about 1,200 units of both
// sides).
// - BM_NextSelectableUnit: Germany at this computer with every German unit
//   free to act; each iteration steps to the next stack over the 70,200
//   hexes of the stack grid (goal: under 1 ms, ratio 5), against the same
//   walk reading each hex's stack's count.
// - BM_ValidMovesAllPlaces: the set-up's three-unit land stack (every
//   power holding its own lands, the sides at war) asked at every land hex
//   and every sea area's box zero, the list the Show Valid Moves command
//   makes in the set-up (goal: under 100 ms), against a plain walk over the
//   same hexes reading each hex's terrain and stack.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_movers.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "game/setup_groups.h"
#include "support/world_position.h"
#include "ui/unit_cycling.h"
#include "ui/valid_moves.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct CyclingWorld {
  CyclingWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    TKROVGame& game = *session->Game();
    germany = session->countries->Major(TMajorCountries::mcGermany);
    game.FLocalMajorPower = germany;
    germany->Player = &player;
    UnitStacks(*session).UnitStackTable->ProcessEachUnit([this](TUnit& U) {
      const bool german = U.MovingMajorPower() == germany;
      U.SetSelectable(german);
      if (german) ++selectable;
    });
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  TMajorCountry* germany = nullptr;
  TPlayer player{"Anna", false, false};
  int selectable = 0;
};

CyclingWorld& Cycling() {
  static CyclingWorld world;
  return world;
}

void BM_NextSelectableUnit(benchmark::State& state) {
  CyclingWorld& w = Cycling();
  if (!w.position.loaded || w.selectable == 0) {
    state.SkipWithError("the shipped world did not load, or Germany has no unit");
    return;
  }
  SessionScope scope(*w.session);
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  const auto next = [&] { APreviousNextExecute(*w.session, TCycleDirection::cdNext); };
  const auto walk = [&] {
    std::int32_t seen = 0;
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      for (std::int32_t r = 0; r < kMapRows; ++r) seen += grid.GetItem(c, r)->Count();
    }
    benchmark::DoNotOptimize(seen);
  };
  bench::RunAgainstFloor(state, 5.0, next, walk);
  state.counters["goal_ms"] = 1;
  state.counters["stacks"] = kMapColumns * kMapRows;
  state.counters["selectable"] = w.selectable;
}
BENCHMARK(BM_NextSelectableUnit)->Unit(benchmark::kMicrosecond)->UseManualTime();

struct ValidMovesWorld {
  ValidMovesWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    bench::ReadyForMoves(*session);
    session->Game()->BypassPhase(TPhase::pSetup);
    TSetupLocation europe;
    europe.LType = TSetupLocationType::lEurope;
    SetupGroups(*session).SetupLocationTable.push_back(europe);
    if (!UnitStacks(*session).MovingStack) CreateMovingStacks(*session);
    TMovingStack& stack = *UnitStacks(*session).MovingStack;
    for (TLandUnit* unit : bench::QuietHexMovers(*session, position)) {
      unit->SetSetupGroupIndex(1);
      stack.Add(unit);
    }
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
};

ValidMovesWorld& ValidMovesPosition() {
  static ValidMovesWorld world;
  return world;
}

void BM_ValidMovesAllPlaces(benchmark::State& state) {
  ValidMovesWorld& w = ValidMovesPosition();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  const TMap& map = *w.session->map;
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  std::size_t offered = 0;
  const auto list = [&] {
    offered = ValidMoves(*w.session).size();
    benchmark::DoNotOptimize(offered);
  };
  const auto walk = [&] {
    std::int32_t seen = 0;
    for (std::int32_t r = 0; r < kMapRows; ++r) {
      for (std::int32_t c = 0; c < kMapColumns; ++c) {
        if (map.GetTerrain(c, r) != TTerrainTypes::teSea) seen += grid.GetItem(c, r)->Count();
      }
    }
    benchmark::DoNotOptimize(seen);
  };
  bench::RunAgainstFloor(state, 0.0, list, walk);
  state.counters["goal_ms"] = 100;
  state.counters["offered"] = static_cast<double>(offered);
}
BENCHMARK(BM_ValidMovesAllPlaces)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
