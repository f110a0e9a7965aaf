// The naval movement values on the whole-world position (the shipped world
// with about 1,200 land units of both sides, every sea area in play) in the
// naval movement phase: a task force of three ships with 6 movement points
// and a range of 8 in a port of a major power, against a floor that walks
// the same sea areas breadth-first to the same depth and touches each of
// their ports (goal: 0.2 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_movers.h"
#include "bench_world.h"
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

constexpr std::uint8_t kMove = 6;
constexpr std::uint8_t kRange = 8;

struct NavalWorld : bench::MovesWorld {
  NavalWorld() {
    if (!position.loaded) return;
    SessionScope scope(*session);
    TMap& map = *session->map;
    // Every sea area in play, as in the whole-world scenario (the position
    // is loaded without one, and so with the first scenario's few).
    TSeaAreaTable& areas = *session->seaAreas;
    for (std::int32_t i = 0; i < areas.Count(); ++i) areas.GetItem(i)->LegalSeaArea = true;
    // The major power's port with the most sea areas beside it.
    std::int32_t most = 0;
    for (std::int32_t i = 0; i < areas.Count(); ++i) {
      TAdjacentPortTable& ports = areas.GetItem(i)->AdjacentPorts();
      for (std::int32_t p = 0; p < ports.Count(); ++p) {
        const TSmallPoint hex = ports.GetItem(p);
        const TMajorCountry* holder = map.GetHexControlMajorCountry(hex.x, hex.y);
        const auto beside =
            static_cast<std::int32_t>(map.GetAdjacentSeaAreas(hex.x, hex.y).count());
        if (holder != nullptr && holder->Side() != TSides::sdNone && beside > most) {
          most = beside;
          port = hex;
        }
      }
    }
    if (most == 0) return;
    session->Game()->BypassPhase(TPhase::pNavalMovement);
    const TCountryID country = map.HexControlID(port.x, port.y);
    TMovingStack& moving = *UnitStacks(*session).MovingStack;
    moving.Clear();
    moving.PickUpPoint = MapLocationFull(port);
    for (TUnitType type : {TUnitType::utBattleship, TUnitType::utCruiser, TUnitType::utCarrier}) {
      auto* ship = new TNavalUnit("Ship", country, type, 1941);
      ship->SetMove(kMove);
      ship->SetRange(kRange);
      ship->MoveInto({TUnitPlacement::upOnMap, port.x, port.y, TTurn::tJanFeb}, false);
      moving.Add(ship);
    }
    ready = true;
  }
  TSmallPoint port{};
  bool ready = false;
};

NavalWorld& World() {
  static NavalWorld world;
  return world;
}

void BM_NavalMoveValues(benchmark::State& state) {
  NavalWorld& w = World();
  if (!w.ready) {
    state.SkipWithError("the shipped world did not load or has no port of a major power");
    return;
  }
  SessionScope scope(*w.session);
  TMap& map = *w.session->map;
  TSeaAreaTable& areas = *w.session->seaAreas;
  TMovingStack& moving = *UnitStacks(*w.session).MovingStack;
  const auto values = [&] {
    moving.SetStackValues(false, false);
    benchmark::DoNotOptimize(moving.NavalHexList()->Count());
  };
  // The sea areas within the search's movement allowance, breadth-first,
  // and their ports.
  values();
  const std::int32_t reach = moving.MaxNavalMovement;
  std::vector<std::uint8_t> depth(256);
  std::vector<std::uint8_t> queue;
  const auto floor = [&] {
    std::fill(depth.begin(), depth.end(), std::uint8_t{255});
    queue.clear();
    const TSeaAreaSet beside = map.GetAdjacentSeaAreas(w.port.x, w.port.y);
    for (std::size_t id = 0; id < beside.size(); ++id) {
      if (beside.test(id)) {
        depth[id] = 1;
        queue.push_back(static_cast<std::uint8_t>(id));
      }
    }
    std::int32_t touched = 0;
    for (std::size_t q = 0; q < queue.size(); ++q) {
      TSeaArea& area = *areas.GetItem(queue[q]);
      TAdjacentPortTable& ports = area.AdjacentPorts();
      for (std::int32_t p = 0; p < ports.Count(); ++p) touched += ports.GetItem(p).x;
      if (depth[queue[q]] >= reach) continue;
      const TAdjacentSeaAreaTable& next = area.AdjacentSeaAreas();
      for (std::int32_t a = 0; a < next.Count(); ++a) {
        const std::uint8_t id = next.GetItem(a);
        if (depth[id] != 255) continue;
        depth[id] = static_cast<std::uint8_t>(depth[queue[q]] + 1);
        queue.push_back(id);
      }
    }
    benchmark::DoNotOptimize(touched);
  };
  bench::RunAgainstFloor(state, 0.0, values, floor);
  // A few sea areas and a port or two mean the search stopped at the start.
  const std::int32_t records = moving.NavalHexList()->Count();
  if (records < 10) state.SkipWithError("the naval values reached almost nothing");
  std::int32_t ports = 0;
  for (std::int32_t i = 0; i < records; ++i)
    ports += !moving.NavalHexList()->GetItemData(i).HexFull.AtSea;
  state.counters["records"] = records;
  state.counters["ports"] = ports;
  state.counters["sea_areas_walked"] = static_cast<double>(queue.size());
  state.counters["goal_us"] = 200;
}
BENCHMARK(BM_NavalMoveValues)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
