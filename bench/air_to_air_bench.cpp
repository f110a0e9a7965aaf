// Collecting the combats of one air-to-air step on the whole-world position
// (the shipped world with about 1,200 land units of both sides), with a
// flying fighter of its own over every stack and an enemy one over every
// other stack, a third of them on night missions, and the night missions
// rule on, so that both the day and the night scan run over every stack
// into a step that collected before and keeps its combats' storage
// (goal: under 2 ms, ratio 3),
// against a walk over the same 70,200 hexes of the stack grid reading each
// unit's type, side and time of day: the plain part of the same work.

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "bench_floor.h"
#include "bench_world.h"
#include "combat/air_to_air_step.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "support/world_position.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"

namespace veltrana {
namespace {

struct AirToAirWorld {
  AirToAirWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    session->setup.optionalRules[static_cast<std::size_t>(TOptionalRule::NightMissions)] = true;
    TKROVGame& game = *session->Game();
    game.BypassPhase(TPhase::pStrategicBombardment);
    game.FPhasingSide = TSides::sdAxis;
    game.FNonPhasingSide = TSides::sdAllied;
    std::vector<std::pair<TSmallPoint, TSides>> stacks;
    UnitStacks(*session).UnitStackTable->ForEachStack([&](TMapStack& S) {
      if (S.GetItem(0) != nullptr) stacks.push_back({S.GetItem(0)->Hex(), S.GetItem(0)->Side()});
    });
    const TCountryID germany = session->countries->Major(TMajorCountries::mcGermany)->ID;
    const TCountryID britain = session->countries->Major(TMajorCountries::mcCommonwealth)->ID;
    const auto fly = [&](TCountryID country, TSmallPoint hex, bool night) {
      auto* plane = new TAirUnit("Fighter", 1941, TUnitType::utFighter, country);
      plane->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      plane->SetAirAir(4);
      plane->SetActiveUnit(true);
      plane->SetNightMission(night);
      ++fliers;
    };
    for (std::size_t i = 0; i < stacks.size(); ++i) {
      const auto [hex, side] = stacks[i];
      const bool night = i % 3 == 0;
      fly(side == TSides::sdAxis ? germany : britain, hex, night);
      if (i % 2 == 0) fly(side == TSides::sdAxis ? britain : germany, hex, night);
    }
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  int fliers = 0;
};

AirToAirWorld& AirToAirPosition() {
  static AirToAirWorld world;
  return world;
}

void BM_CollectAirCombats(benchmark::State& state) {
  AirToAirWorld& w = AirToAirPosition();
  if (!w.position.loaded || w.fliers == 0) {
    state.SkipWithError("the shipped world did not load, or it holds no aircraft");
    return;
  }
  SessionScope scope(*w.session);
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  std::size_t combats = 0;
  // The step keeps the storage of the combats it collected before.
  TAirToAirStep step;
  const auto collect = [&] {
    CollectAirCombats(*w.session, step);
    combats = step.AirCombatData.size();
    benchmark::DoNotOptimize(combats);
  };
  const auto walk = [&] {
    std::int32_t seen = 0;
    for (std::int32_t r = 0; r < kMapRows; ++r) {
      for (std::int32_t c = 0; c < kMapColumns; ++c) {
        const TMapStack* stack = grid.OwnStack(c, r);
        if (stack == nullptr) continue;
        for (std::int32_t i = 0; i < stack->Count(); ++i) {
          const TUnit* U = stack->GetItem(i);
          seen += static_cast<int>(U->UnitType()) + static_cast<int>(U->Side()) + U->NightMission();
        }
      }
    }
    benchmark::DoNotOptimize(seen);
  };
  bench::RunAgainstFloor(state, 3.0, collect, walk);
  state.counters["goal_ms"] = 2;
  state.counters["aircraft"] = w.fliers;
  state.counters["combats"] = static_cast<double>(combats);
}
BENCHMARK(BM_CollectAirCombats)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
