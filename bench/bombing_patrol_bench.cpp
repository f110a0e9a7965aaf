// Who must act at the combat air patrol step of strategic bombing and of
// carpet bombing on the whole-world position (the shipped world with about
// 1,200 land units, Germany on the Axis side at war with every Allied
// power), with every German air unit a candidate: sixty German bombers with
// a strategic factor (ranges 4 to 7) spread over Germany's land besides the
// position's own, and a British fighter on every tenth Allied stack; the
// British and French land of the position holds the cities, ports and
// units the bombers look for. The whole search runs each time: the mission
// powers, the candidates, the target hexes each candidate may reach, the
// mission units and the patrols, with the powers' air distance caches
// holding what the runs before found (goal: under 10 ms each, ratio 20),
// against a walk over the 70,200 hexes of the map reading each one's
// terrain, weather and controller: the plain part of the target scan.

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
#include "game/options.h"
#include "game/session.h"
#include "support/world_position.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct BombingWorld {
  BombingWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    session->setup.optionalRules[static_cast<std::size_t>(TOptionalRule::CarpetBombing)] = true;
    const bench::PatrolPosition p = bench::PreparePatrolPosition(*session);
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      TMajorCountry* power = session->countries->Major(static_cast<TMajorCountries>(mc));
      if (power != nullptr) power->Action_Choice = TMPAction::aCombined;
    }
    const TCountryID germany = p.germany;
    const std::vector<TSmallPoint>& german = p.germanLand;
    alliedStacks = static_cast<int>(p.alliedStacks.size());
    // Sixty bombers spread over Germany's own land.
    const std::size_t stride = std::max<std::size_t>(1, german.size() / 60);
    for (std::size_t i = 0; i < german.size(); i += stride) {
      const TSmallPoint hex = german[i];
      auto* bomber = new TAirUnit("Bomber", 1941, TUnitType::utLandAir, germany);
      bomber->SetRange(static_cast<std::uint16_t>(4 + bombers % 4));
      bomber->SetStrategic(static_cast<std::uint8_t>(1 + bombers % 3));
      bomber->SetTactical(2);
      bomber->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      bomber->SetOutOfSupply(false);
      ++bombers;
    }
    bench::PlaceBritishFighters(p);
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  int bombers = 0;
  int alliedStacks = 0;
};

BombingWorld& BombingPosition() {
  static BombingWorld world;
  return world;
}

void RunPatrolStep(benchmark::State& state, TPhase Phase) {
  BombingWorld& w = BombingPosition();
  if (!w.position.loaded || w.bombers == 0) {
    state.SkipWithError("the shipped world did not load, or Germany holds no land");
    return;
  }
  SessionScope scope(*w.session);
  Session& session = *w.session;
  TAirMissionPhase& phase = bench::EnterPatrolStep(session, Phase);
  const TMap& map = *session.map;
  std::int32_t missionPowers = 0;
  std::int32_t targets = 0;
  std::int32_t missionUnits = 0;
  std::int32_t patrols = 0;
  const auto prepare = [&] { AirMissions(session).ClearMission(); };
  const auto work = [&] {
    benchmark::DoNotOptimize(phase.WhoMustAct(session));
    const TAirMissionState& st = AirMissions(session);
    missionPowers = 0;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      if (InMajorSet(st.MissionMPs, static_cast<TMajorCountries>(mc))) ++missionPowers;
    }
    targets = st.TargetHexes.Count();
    missionUnits = st.MissionUnits.Count();
    patrols = st.CAPUnits.Count();
  };
  const auto walk = [&] { bench::WalkTerrainWeatherControl(map); };
  bench::RunAgainstFloor(state, 20.0, prepare, work, walk);
  if (missionPowers == 0 || missionUnits == 0) {
    state.SkipWithError("no power flies a mission on the position");
    return;
  }
  state.counters["goal_ms"] = 10;
  state.counters["bombers"] = w.bombers;
  state.counters["allied_stacks"] = w.alliedStacks;
  state.counters["mission_powers"] = missionPowers;
  state.counters["target_hexes"] = targets;
  state.counters["mission_units"] = missionUnits;
  state.counters["patrols"] = patrols;
}

void BM_StrategicBombingPatrolStep(benchmark::State& state) {
  RunPatrolStep(state, TPhase::pStrategicBombardment);
}
BENCHMARK(BM_StrategicBombingPatrolStep)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CarpetBombingPatrolStep(benchmark::State& state) {
  RunPatrolStep(state, TPhase::pCarpetBombing);
}
BENCHMARK(BM_CarpetBombingPatrolStep)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
