// The relocation search on the whole-world position (the shipped world with
// about 1,200 units of both sides): a land unit deep in the USSR that must
// relocate and finds nowhere to go within the search's fifty hexes, so the
// search looks at every hex within them, against a plain breadth-first walk
// over the same hexes (goal: 2 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "hex_walk_floor.h"
#include "units/moving_stack.h"
#include "movement/relocation_hexes.h"
#include "units/unit_location_text.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

constexpr std::int32_t kSearchRadius = 50;

// A major power that holds no hex within the search's reach of Hex.
TMajorCountry* PowerHoldingNothingNear(Session& session, TSmallPoint Hex) {
  for (std::size_t m = 0; m < kMajorCountryCount; ++m) {
    TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(m));
    if (power == nullptr) continue;
    bool near = false;
    for (std::int16_t r = 0; r < kMapRows && !near; ++r) {
      for (std::int16_t c = 0; c < kMapColumns && !near; ++c) {
        near = session.map->GetHexControlMajorCountry(c, r) == power &&
               HexDistance(Hex, {c, r}, kMapColumns, true) <= kSearchRadius + 1;
      }
    }
    if (!near) return power;
  }
  return nullptr;
}

struct RelocationWorld {
  RelocationWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    // A unit of a power with no hex near: after an occupation only its
    // controller's hexes would take it.
    TMajorCountry* stranger = PowerHoldingNothingNear(*session, position.quietHex);
    if (stranger == nullptr) return;
    TKROVGame& game = *session->Game();
    game.DigressionInProgress = true;
    game.NotDigressing = false;
    game.CurrentDigression = static_cast<std::uint8_t>(TDigression::digRelocate);
    game.DigRelocateReturn = static_cast<std::uint8_t>(TDigressionReturns::drOccupy);
    if (!UnitStacks(*session).MovingStack) CreateMovingStacks(*session);
    TMovingStack& moving = *UnitStacks(*session).MovingStack;
    unit = new TLandUnit("Relocating", false, stranger->ID, TUnitType::utInfantry, 1941);
    moving.PickUpPoint = MapLocationFull(position.quietHex);
    moving.Add(unit);
    ready = true;
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  TLandUnit* unit = nullptr;
  bool ready = false;
};

RelocationWorld& World() {
  static RelocationWorld world;
  return world;
}

void BM_LandRelocationNowhereWithinFifty(benchmark::State& state) {
  RelocationWorld& w = World();
  if (!w.ready) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  TMovingStack& moving = *UnitStacks(*w.session).MovingStack;
  bool found = true;
  bench::RunAgainstFloor(
      state, 0.0, [&] { found = SetRelocationHexes(moving, TRelocationFilter::SameController); },
      [&] {
        benchmark::DoNotOptimize(bench::WalkAround(*w.session->map, w.position.quietHex,
                                                   kSearchRadius, bench::TWalkOver::EveryHex));
      });
  if (found) state.SkipWithError("a hex was found");
  state.counters["goal_us"] = 2000;
}
BENCHMARK(BM_LandRelocationNowhereWithinFifty)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
