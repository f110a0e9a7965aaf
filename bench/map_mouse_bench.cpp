// The map's mouse on the whole-world position (the shipped world with about
// 1,200 units): a 3-unit land stack held in the land movement phase, the
// mouse moved over every land hex within 10 of its hex. Each move finds the
// hex's location, asks CanMoveTo, picks the cursor, builds the hint text
// with its key hints and colour (goal: 50 us a move, as the player feels
// it), against the same sweep with a per-hex lookup that does nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_movers.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/map_mouse.h"
#include "mapview/map_windows.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "support/fake_map_windows.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct MouseWorld {
  MouseWorld() {
    if (!moves.position.loaded) return;
    Session& s = *moves.session;
    SessionScope scope(s);
    const TSmallPoint at = moves.position.quietHex;
    TKROVGame& game = *s.Game();
    game.BypassPhase(TPhase::pLandMovement);
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      TMajorCountry* power = s.countries->Major(static_cast<TMajorCountries>(mc));
      if (power != nullptr && power->ID == s.map->HexControlID(at.x, at.y)) game.FLocalMajorPower = power;
    }
    if (game.FLocalMajorPower == nullptr) return;
    TMovingStack& moving = *UnitStacks(s).MovingStack;
    moving.PickUpPoint = MapLocationFull(at);
    for (TLandUnit* unit : bench::QuietHexMovers(s, moves.position)) {
      unit->MoveInto({TUnitPlacement::upOnMap, at.x, at.y, TTurn::tJanFeb}, false);
      unit->MoveToMovingStack(false);
    }
    moving.SetStackValues(false, false);
    AttachMapWindowHost(s, &host);
    ANewMapWindowExecute(s)->SetVisible(true);
    for (int c = at.x - 12; c <= at.x + 12; ++c) {
      for (int r = at.y - 12; r <= at.y + 12; ++r) {
        const TSmallPoint hex{static_cast<std::int16_t>((c + kMapColumns) % kMapColumns),
                              static_cast<std::int16_t>(r)};
        if (r < 0 || r >= kMapRows || s.map->SeaHex(hex.x, hex.y)) continue;
        if (HexDistance(at, hex, kMapColumns, true) <= 10) hexes.push_back(hex);
      }
    }
    loaded = moving.Count() == 3 && !hexes.empty();
  }
  bench::MovesWorld moves;
  testing::FakeMapWindowHost host;
  std::vector<TSmallPoint> hexes;
  bool loaded = false;
};

void BM_MapMouseMoveHoldingAStack(benchmark::State& state) {
  static MouseWorld w;
  if (!w.loaded) {
    state.SkipWithError("the held stack could not be made on the whole-world position");
    return;
  }
  Session& s = *w.moves.session;
  SessionScope scope(s);
  const TUnitStackTable& grid = *UnitStacks(s).UnitStackTable;
  const auto work = [&] {
    TMapMouseArgs args;
    for (const TSmallPoint hex : w.hexes) {
      args.Hex = hex;
      MapMouseMove(s, args);
    }
  };
  const auto floor = [&] {
    for (const TSmallPoint hex : w.hexes) benchmark::DoNotOptimize(grid.GetItem(hex.x, hex.y));
  };
  bench::RunAgainstFloor(state, 0, work, floor);
  state.counters["hexes"] = static_cast<double>(w.hexes.size());
  state.counters["goal_us"] = 50.0 * static_cast<double>(w.hexes.size());
}
BENCHMARK(BM_MapMouseMoveHoldingAStack)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
