// The naval move checks on the whole-world position with a German cruiser
// searching from section 2 of every sea area and two British cruisers on the
// move from a port: whether the enemy can intercept them in each sea area,
// which the naval values ask of every sea area they reach, and how deep they
// may go in each box of every sea area, which the move cursor asks of the
// hex under the mouse. The floor walks the same sea areas' units and reads
// the same boxes' hexes.

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "bench_floor.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "support/world_position.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

struct NavalWorld {
  NavalWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    session->Game()->BypassPhase(TPhase::pNavalMovement);
    const CountryState& countries = *session->countries;
    const TCountryID germany = countries.Major(TMajorCountries::mcGermany)->ID;
    const TCountryID commonwealth = countries.Major(TMajorCountries::mcCommonwealth)->ID;
    const TSeaAreaTable& areas = *session->seaAreas;
    for (std::int32_t sa = 0; sa < areas.Count(); ++sa) {
      const TSmallPoint box = areas.SeaAreaHex(sa, 2, TSides::sdAxis);
      if (!TMap::LegalHex(box.x, box.y)) continue;
      auto* cruiser = new TNavalUnit("Searcher", germany, TUnitType::utCruiser, 1940);
      cruiser->MoveInto({TUnitPlacement::upOnMap, box.x, box.y, TTurn::tJanFeb}, false);
      for (int section = 0; section < 5; ++section) {
        const TSmallPoint allied = areas.SeaAreaHex(sa, section, TSides::sdAllied);
        if (TMap::LegalHex(allied.x, allied.y)) boxes.push_back(allied);
      }
      seaAreas.push_back(static_cast<std::uint8_t>(sa));
    }
    if (UnitStacks(*session).MovingStack == nullptr) CreateMovingStacks(*session);
    TMovingStack& moving = *UnitStacks(*session).MovingStack;
    for (int i = 0; i < 2; ++i) {
      auto* cruiser = new TNavalUnit("Mover", commonwealth, TUnitType::utCruiser, 1940);
      cruiser->SetMove(4);
      moving.Add(cruiser);
    }
    moving.PickUpPoint = MapLocationFull(position.quietHex);
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  std::vector<std::uint8_t> seaAreas;
  std::vector<TSmallPoint> boxes;
};

NavalWorld& World() {
  static NavalWorld world;
  return world;
}

// Runs the work that Make makes and its floor in the world's session.
template <class Make>
void RunOnWorld(benchmark::State& state, Make&& make) {
  NavalWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  const auto [work, floor] = make(w, *UnitStacks(*w.session).MovingStack);
  bench::RunAgainstFloor(state, 0.0, work, floor);
}

void BM_EnemyCanInterceptInEverySeaArea(benchmark::State& state) {
  RunOnWorld(state, [](const NavalWorld& w, const TMovingStack& moving) {
    const auto work = [w = &w, moving = &moving] {
      std::int32_t interceptable = 0;
      for (std::uint8_t sa : w->seaAreas) interceptable += moving->EnemyCanInterceptInSeaArea(sa);
      benchmark::DoNotOptimize(interceptable);
    };
    const auto floor = [w = &w, moving = &moving] {
      std::int32_t units = 0;
      for (std::uint8_t sa : w->seaAreas) {
        const TUnitStack* stack = w->session->seaAreas->GetItem(sa)->SeaStack();
        for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
          units += stack->GetItem(i)->Side() != moving->Side();
        }
      }
      benchmark::DoNotOptimize(units);
    };
    return std::pair{work, floor};
  });
}
BENCHMARK(BM_EnemyCanInterceptInEverySeaArea)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_MaxNewSectionInEveryBox(benchmark::State& state) {
  RunOnWorld(state, [](const NavalWorld& w, const TMovingStack& moving) {
    const auto work = [w = &w, moving = &moving] {
      std::int32_t deepest = 0;
      for (TSmallPoint box : w->boxes) {
        std::int32_t extended = 0;
        deepest += moving->MaxNewSection(box.x, box.y, 1, extended);
      }
      benchmark::DoNotOptimize(deepest);
    };
    const auto floor = [w = &w] {
      std::int32_t areas = 0;
      for (TSmallPoint box : w->boxes) areas += w->session->map->GetHexSeaArea(box.x, box.y);
      benchmark::DoNotOptimize(areas);
    };
    return std::pair{work, floor};
  });
}
BENCHMARK(BM_MaxNewSectionInEveryBox)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
