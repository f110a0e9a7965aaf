// The distance calculator's "Calculate" with the air distance on, on the
// whole-world position: from the quiet hex deep in the USSR to a hex at the
// greatest air reach of the position's planes (a long-range bomber among
// them), each time with the air distances of the powers forgotten, as
// after a change of control. Its floor is the hex distance of the same two
// hexes. It is to answer within 200 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "panels/distance_form.h"
#include "support/world_position.h"
#include "units/air_unit.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct DistanceWorld {
  DistanceWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    TKROVGame& game = *session->Game();
    TMajorCountry* ussr = session->countries->Major(TMajorCountries::mcUSSR);
    game.FLocalMajorPower = ussr;
    auto* bomber = new TAirUnit("TB-7", 1941, TUnitType::utLandAir, ussr->ID);
    bomber->SetRange(10);
    form = std::make_unique<TDistanceForm>(*session);
    from = position.quietHex;
    to = TSmallPoint{static_cast<std::int16_t>(WrapColumn(from.x + form->MaxAirDistance)), from.y};
    form->FromChanged(from.x, from.y);
    form->ToChanged(to.x, to.y);
    form->AirDistanceClick(true);
    ready = true;
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  std::unique_ptr<TDistanceForm> form;
  TSmallPoint from{};
  TSmallPoint to{};
  bool ready = false;
};

DistanceWorld& World() {
  static DistanceWorld world;
  return world;
}

void BM_DistanceCalculatorAirDistanceAtGreatestReach(benchmark::State& state) {
  DistanceWorld& w = World();
  if (!w.ready) {
    state.SkipWithError("the whole-world position did not load");
    return;
  }
  SessionScope scope(*w.session);
  bench::RunAgainstFloor(
      state, 0.0, [&] { w.session->map->ClearAirDistances(); },
      [&] {
        w.form->CalculateClick();
        benchmark::DoNotOptimize(w.form->LAirDistance.data());
      },
      [&] { benchmark::DoNotOptimize(w.session->map->HexDistance(w.from, w.to)); });
  if (w.form->LAirDistance.empty()) state.SkipWithError("no air distance");
  state.counters["goal_ms"] = 200;
}
BENCHMARK(BM_DistanceCalculatorAirDistanceAtGreatestReach)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
