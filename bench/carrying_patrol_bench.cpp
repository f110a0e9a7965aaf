// Who must act at the combat air patrol step of the paradrop and of the air
// transport on the whole-world position (the shipped world with about 1,200
// land units, Germany on the Axis side at war with every Allied power): forty
// German air transports (normal and large by turns, ranges 4 to 7), each with
// a paratroop division beside it, spread over Germany's land, and a British
// fighter on every tenth Allied stack. The whole search runs each time: the mission
// powers, the candidates, every target hex of the world each candidate may
// fly to, the mission units and the patrols; with the argument 0 the powers'
// air distance caches hold what the runs before found, as in a game where
// neither control nor relations changed since, with 1 they are emptied
// before each run (goal: under 20 ms each, ratio 40), against
// a walk over the 70,200 hexes of the map reading each one's terrain,
// weather and controller: the plain part of the target scan.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "air_patrol_position.h"
#include "airmissions/air_mission_phase.h"
#include "bench_floor.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "support/world_position.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct CarryingWorld {
  CarryingWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    const bench::PatrolPosition p = bench::PreparePatrolPosition(*session);
    TKROVGame& game = *session->Game();
    game.FPhasingSide = TSides::sdAxis;
    game.FNonPhasingSide = TSides::sdAllied;
    const TCountryID germany = p.germany;
    const std::vector<TSmallPoint>& german = p.germanLand;
    alliedStacks = static_cast<int>(p.alliedStacks.size());
    // Forty transports spread over Germany's own land.
    const std::size_t stride = std::max<std::size_t>(1, german.size() / 40);
    for (std::size_t i = 0; i < german.size(); i += stride) {
      const TSmallPoint hex = german[i];
      auto* transport = new TAirUnit("Transport", 1941, TUnitType::utAirTransport, germany);
      transport->SetRange(static_cast<std::uint16_t>(4 + transports % 4));
      transport->SetAirTransport(transports % 2 == 0 ? TAirTransport::atrNormal
                                                     : TAirTransport::atrLarge);
      transport->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      transport->SetOutOfSupply(false);
      auto* para = new TLandUnit("Paratroop", true, germany, TUnitType::utParatroop, 1941);
      para->SetMove(4);
      para->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      para->SetOutOfSupply(false);
      ++transports;
    }
    bench::PlaceBritishFighters(p);
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  int transports = 0;
  int alliedStacks = 0;
};

CarryingWorld& CarryingPosition() {
  static CarryingWorld world;
  return world;
}

void RunPatrolStep(benchmark::State& state, TPhase Phase) {
  CarryingWorld& w = CarryingPosition();
  if (!w.position.loaded || w.transports == 0) {
    state.SkipWithError("the shipped world did not load, or it holds no Axis stack");
    return;
  }
  SessionScope scope(*w.session);
  Session& session = *w.session;
  TAirMissionPhase& phase = bench::EnterPatrolStep(session, Phase);
  const TMap& map = *session.map;
  std::int32_t targets = 0;
  std::int32_t missionUnits = 0;
  std::int32_t patrols = 0;
  const bool cold = state.range(0) != 0;
  const auto prepare = [&] {
    AirMissions(session).ClearMission();
    if (cold) map.ClearAirDistances();
  };
  const auto work = [&] {
    benchmark::DoNotOptimize(phase.WhoMustAct(session));
    const TAirMissionState& st = AirMissions(session);
    targets = st.TargetHexes.Count();
    missionUnits = st.MissionUnits.Count();
    patrols = st.CAPUnits.Count();
  };
  const auto walk = [&] { bench::WalkTerrainWeatherControl(map); };
  bench::RunAgainstFloor(state, 40.0, prepare, work, walk);
  state.counters["goal_ms"] = 20;
  state.counters["transports"] = w.transports;
  state.counters["allied_stacks"] = w.alliedStacks;
  state.counters["target_hexes"] = targets;
  state.counters["mission_units"] = missionUnits;
  state.counters["patrols"] = patrols;
}

void BM_ParadropPatrolStep(benchmark::State& state) {
  RunPatrolStep(state, TPhase::pParadrop);
}
BENCHMARK(BM_ParadropPatrolStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_AirTransportPatrolStep(benchmark::State& state) {
  RunPatrolStep(state, TPhase::pAirTransport);
}
BENCHMARK(BM_AirTransportPatrolStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
