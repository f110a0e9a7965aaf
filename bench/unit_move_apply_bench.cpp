// Applying a land move on the whole-world position: three units (infantry,
// armour, an HQ) move six hexes from the quiet hex in land movement, through
// the unit move record and its effect (movement points, land moves used,
// undo data, the path's hexes), the supply recompute left out. The floor:
// the record's line written and the same three units put at the destination
// and back, with no rules. Goal: ten times the floor; the whole move, MoveTo
// included, must stay within 0.5 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_movers.h"
#include "bench_world.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_tables.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_unit_move.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {
namespace {

constexpr std::size_t kPathHexes = 6;

struct ApplyWorld : bench::MovesWorld {
  ApplyWorld() {
    if (!position.loaded) return;
    SessionScope scope(*session);
    TMap& map = *session->map;
    start = position.quietHex;
    const std::uint8_t controller = map.HexControlID(start.x, start.y);
    // Six land hexes of the same controller in a line, or as near as the
    // coast lets.
    TSmallPoint at = start;
    for (std::size_t i = 0; i < kPathHexes; ++i) {
      bool found = false;
      for (THexsideRange side = 0; side < 6 && !found; ++side) {
        TSmallPoint next;
        if (!TMap::AdjacentHexLegal(at.x, at.y, side, next)) continue;
        if (map.GetTerrain(next.x, next.y) == TTerrainTypes::teSea) continue;
        if (map.HexControlID(next.x, next.y) != controller) continue;
        if (std::find(path.begin(), path.end(), next) != path.end() || next == start) continue;
        path.push_back(next);
        at = next;
        found = true;
      }
      if (!found) break;
    }
    TKROVGame& game = *session->Game();
    game.BypassPhase(TPhase::pLandMovement);
    game.FPhasingSide = TSides::sdAllied;
    game.FNonPhasingSide = TSides::sdAxis;
    for (TUnitType type : {TUnitType::utInfantry, TUnitType::utArmor, TUnitType::utInfantryHQ}) {
      auto* unit = new TLandUnit("Mover", false, controller, type, 1941);
      unit->SetMove(7);
      units.push_back(unit);
    }
    power = units.front()->ControllingMajorPower();
    SupplyTables(*session).Flags.SupplyInitialized = false;
    record.FromColumn = start.x;
    record.FromRow = start.y;
    if (!path.empty()) {
      record.ToColumn = path.back().x;
      record.ToRow = path.back().y;
    }
    record.SaveUndo = true;
    record.PathCount = static_cast<std::uint8_t>(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) record.PathHex(i) = path[i];
    record.UnitCount = static_cast<std::uint16_t>(units.size());
    for (const TUnit* unit : units) {
      record.Units.push_back({static_cast<std::uint16_t>(unit->ID), 6, 0});
    }
  }

  // Back at the start, fresh, with moves to spend.
  void Reset() {
    for (TUnit* unit : units) {
      unit->UndoData.reset();
      unit->MoveInto({TUnitPlacement::upOnMap, start.x, start.y, TTurn::tJanFeb}, false);
      unit->SetMPUsed(0);
      unit->SetDisrupted(false);
    }
    if (power != nullptr) power->SetCurrLimits({9, 9, 9, 9, 9});
  }

  TSmallPoint start{};
  std::vector<TSmallPoint> path;
  std::vector<TUnit*> units;
  TMajorCountry* power = nullptr;
  TRL_UMov record;
};

void BM_ApplyAThreeUnitLandMoveOfSixHexes(benchmark::State& state) {
  static ApplyWorld w;
  if (!w.position.loaded || w.path.size() != kPathHexes || w.power == nullptr) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  const TGRLKind& kind = *GRLKinds().Find(TRL_UMov::Kind);
  const TUnitLocation from{TUnitPlacement::upOnMap, w.start.x, w.start.y, TTurn::tJanFeb};
  const TUnitLocation to{TUnitPlacement::upOnMap, w.path.back().x, w.path.back().y,
                         TTurn::tJanFeb};
  bench::RunAgainstFloor(
      state, 10.0, [&] { w.Reset(); },
      [&] { MakeGRLRecord(*w.session, w.record, TGRLTransaction::New, true); },
      [&] {
        benchmark::DoNotOptimize(kind.Write(w.record));
        for (TUnit* unit : w.units) unit->MoveInto(to, true);
        for (TUnit* unit : w.units) unit->MoveInto(from, true);
      });
  state.counters["goal_us"] = 500;
}
BENCHMARK(BM_ApplyAThreeUnitLandMoveOfSixHexes)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
