// The stay-at-sea scan of the first stay-at-sea phase on the whole-world
// position (the shipped world with about 1,200 land units, every sea area
// in play) with every ship of the side with the initiative at sea: a
// cruiser of a power of that side in every box of every sea area on whose
// coast that side holds a port. Each ship is asked whether it can reach a
// base and is marked to stay or to return. The floor is the naval values of
// the same ships, each alone in a stack, which that question is built on
// (goal: a ratio of 3).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench_floor.h"
#include "bench_movers.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "countries/country_state.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "phases/end_of_turn_phases.h"
#include "units/naval_unit.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

// The Allies: the position has all five of their powers in the game.
constexpr TSides kSide = TSides::sdAllied;

struct StayAtSeaWorld : bench::MovesWorld {
  StayAtSeaWorld() {
    if (!position.loaded) return;
    SessionScope scope(*session);
    TMap& map = *session->map;
    TKROVGame& game = *session->Game();
    game.BypassPhase(TPhase::pStayAtSeaA);
    game.FInitiativeSide = kSide;
    TSeaAreaTable& areas = *session->seaAreas;
    for (std::int32_t i = 0; i < areas.Count(); ++i) areas.GetItem(i)->LegalSeaArea = true;
    for (std::int32_t i = 0; i < areas.Count(); ++i) {
      TSeaArea& area = *areas.GetItem(i);
      // The first port of the side on the coast: its holder owns the ships.
      TCountryID owner = kNoCountryID;
      TAdjacentPortTable& ports = area.AdjacentPorts();
      for (std::int32_t p = 0; p < ports.Count() && owner == kNoCountryID; ++p) {
        const TSmallPoint hex = ports.GetItem(p);
        const TMajorCountry* holder = map.GetHexControlMajorCountry(hex.x, hex.y);
        if (holder != nullptr && MajorPowerSideInGame(holder->Value) == kSide) owner = holder->ID;
      }
      if (owner == kNoCountryID) continue;
      for (std::int32_t box = 0; box < 5; ++box) {
        const TSmallPoint at = areas.SeaAreaHex(i, box, kSide);
        if (!TMap::LegalHex(at.x, at.y)) continue;
        auto* ship = new TNavalUnit("Ship", owner, TUnitType::utCruiser, 1941);
        // A power whose ships fight for no side here keeps them off the map.
        if (ship->Side() != kSide) break;
        ship->SetMove(6);
        ship->SetRange(8);
        ship->SetSection(static_cast<TSectionRange>(box));
        ship->MoveInto({TUnitPlacement::upOnMap, at.x, at.y, TTurn::tJanFeb}, false);
        ship->SetStayingAtSea(true);
        ships.push_back(ship);
      }
    }
    // A ship that can reach no base is lost by the first scan; the ships
    // timed are those that stay on the map, alike from one scan to the next.
    StayAtSeaScan(*session, kSide);
    std::vector<TNavalUnit*> kept;
    for (TNavalUnit* ship : ships) {
      if (ship->OnMap) kept.push_back(ship);
      if (ship->StayingAtSea()) ++unscanned;
    }
    ships.swap(kept);
  }
  std::vector<TNavalUnit*> ships;
  // Ships the scan left alone (none: each is marked to return).
  std::int32_t unscanned = 0;
};

StayAtSeaWorld& World() {
  static StayAtSeaWorld world;
  return world;
}

void BM_StayAtSeaScan(benchmark::State& state) {
  StayAtSeaWorld& w = World();
  if (w.ships.size() < 20) {
    state.SkipWithError("the shipped world did not load or has few ports of the side");
    return;
  }
  if (w.unscanned != 0) {
    state.SkipWithError("the scan passed ships at sea by");
    return;
  }
  SessionScope scope(*w.session);
  const std::size_t before = w.ships.size();
  TMovingStack scratch(true);
  const auto scan = [&] { StayAtSeaScan(*w.session, kSide); };
  const auto floor = [&] {
    std::int32_t reached = 0;
    for (TNavalUnit* ship : w.ships) {
      scratch.Clear();
      scratch.Add(ship);
      scratch.PickUpPoint = GetUnitLocationFull(*ship);
      scratch.SetStackValues(false, false);
      if (const TNavalHexRecordList* list = scratch.NavalHexList()) reached += list->Count();
      scratch.Clear();
    }
    benchmark::DoNotOptimize(reached);
  };
  bench::RunAgainstFloor(state, 3.0, scan, floor);
  std::size_t lost = 0;
  for (TNavalUnit* ship : w.ships) lost += ship->OnMap ? 0 : 1;
  if (lost != 0) state.SkipWithError("a ship with a base was lost");
  state.counters["ships"] = static_cast<double>(before);
}
BENCHMARK(BM_StayAtSeaScan)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
