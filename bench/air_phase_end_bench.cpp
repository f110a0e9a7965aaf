// The end of an air-mission phase on the whole-world position (the shipped
// world with about 1,200 land units of both sides): the damaged ships
// handled (a damaged ship at sea over every tenth sea stack, which aborts and
// writes nothing, so that every iteration finds the same world) and the air
// attack hexes of every stack found anew, with a flying bomber over every
// other land stack, a third of them on night missions, and the night
// missions rule on, so that both the day and the night test run over every
// stack and the day and night entries of a hex merge (goal: ratio 3),
// against a walk over the same 70,200 hexes of the stack grid reading each
// unit's type, side, time of day and whether it is a ship: the plain part
// of the same work.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "airmissions/air_mission_phase.h"
#include "airmissions/air_phase_cleanup.h"
#include "bench_floor.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "support/world_position.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/surprise_hexes.h"

namespace veltrana {
namespace {

struct AirPhaseEndWorld {
  AirPhaseEndWorld() {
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
    if (!session->airAttackHexes) session->airAttackHexes = std::make_unique<TAirAttackHexes>(*session);
    std::vector<TSmallPoint> land;
    std::vector<TSmallPoint> sea;
    UnitStacks(*session).UnitStackTable->ForEachStack([&](TMapStack& S) {
      if (S.GetItem(0) == nullptr) return;
      (S.AtSea() ? sea : land).push_back(S.GetItem(0)->Hex());
    });
    const TCountryID germany = session->countries->Major(TMajorCountries::mcGermany)->ID;
    for (std::size_t i = 0; i < land.size(); i += 2) {
      auto* bomber = new TAirUnit("Bomber", 1941, TUnitType::utLandAir, germany);
      bomber->MoveInto({TUnitPlacement::upOnMap, land[i].x, land[i].y, TTurn::tJanFeb}, false);
      bomber->SetActiveUnit(true);
      bomber->SetNightMission(i % 3 == 0);
      ++bombers;
    }
    for (std::size_t i = 0; i < sea.size(); i += 10) {
      auto* ship = new TNavalUnit("Cruiser", germany, TUnitType::utCruiser, 1941);
      ship->MoveInto({TUnitPlacement::upOnMap, sea[i].x, sea[i].y, TTurn::tJanFeb}, false);
      ship->SetDamaged(true);
    }
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  int bombers = 0;
};

AirPhaseEndWorld& AirPhaseEndPosition() {
  static AirPhaseEndWorld world;
  return world;
}

void BM_AirPhaseEnd(benchmark::State& state) {
  AirPhaseEndWorld& w = AirPhaseEndPosition();
  if (!w.position.loaded || w.bombers == 0) {
    state.SkipWithError("the shipped world did not load, or it holds no stack to bomb");
    return;
  }
  SessionScope scope(*w.session);
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  std::int32_t hexes = 0;
  const auto end = [&] {
    w.session->airAttackHexes->Clear();
    benchmark::DoNotOptimize(ProcessDamagedNavalUnits(*w.session));
    BuildAirAttackHexes(*w.session);
    hexes = w.session->airAttackHexes->Count();
    benchmark::DoNotOptimize(hexes);
  };
  const auto walk = [&] {
    std::int32_t seen = 0;
    for (std::int32_t r = 0; r < kMapRows; ++r) {
      for (std::int32_t c = 0; c < kMapColumns; ++c) {
        const TMapStack* stack = grid.OwnStack(c, r);
        if (stack == nullptr) continue;
        for (std::int32_t i = 0; i < stack->Count(); ++i) {
          const TUnit* U = stack->GetItem(i);
          seen += static_cast<int>(U->UnitType()) + static_cast<int>(U->Side()) +
                  U->NightMission() + U->IsNavalUnit();
        }
      }
    }
    benchmark::DoNotOptimize(seen);
  };
  bench::RunAgainstFloor(state, 3.0, end, walk);
  state.counters["bombers"] = w.bombers;
  state.counters["attack_hexes"] = hexes;
}
BENCHMARK(BM_AirPhaseEnd)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
