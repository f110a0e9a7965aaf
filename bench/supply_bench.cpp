// The supply network on the whole-world position (the shipped world with
// about 1,200 units of both sides):
// - the notes of a 3-unit stack moved 6 hexes, against a walk over the same
//   hexes and their neighbours (goal: 20 us);
// - DetermineSupply with everything up to date, against reading the flags
//   (goal: 1 us);
// - CalcAdjHexes over every hex within 29 of a start, against a plain
//   breadth-first walk over the same hexes (goal: 1 ms);
// - one unit's overland supply search with a range of 4 to a source four
//   hexes away, against a breadth-first walk within 4 (goal: 20 us);
// - both passes over every unit after everything changed (the unit searches
//   and their records 40), against walking every unit (goal: 20 ms);
// - the whole recompute for both sides after SetAllSupplyChanged, as a new
//   game or a restore runs it, at the scale of a set-up Global War (3,700
//   units, every sea area in play, the sides at war) with the railways, the
//   tertiary links and the sea areas built, against a breadth-first walk of
//   the rail-range disc of every secondary source searched and a walk of the
//   units (goal: 20 ms);
// - one railway search of a Soviet HQ to a primary source, against a
//   breadth-first walk of its rail-range disc (goal: 1 ms);
// - the recompute after three land units moved two hexes (goal: 2 ms), with
//   its records 40 written to the record log, against walking every unit.

#include <benchmark/benchmark.h>

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_movers.h"
#include "game/scenario_data.h"
#include "bench_world.h"
#include "hex_walk_floor.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "movement/rail_supply_path.h"
#include "game/supply_notes.h"
#include "game/supply_recompute.h"
#include "movement/supply_search.h"
#include "movement/supply_sources.h"
#include "game/supply_tables.h"
#include "units/unit_locations.h"
#include "game/unit_supply_passes.h"
#include "game/unit_supply_search.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "standins/rule_not_built.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct SupplyWorld {
  SupplyWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    // The moving stack: three Soviet units at the quiet hex, and the six
    // hexes east of it.
    TSmallPoint hex = position.quietHex;
    for (int i = 0; i < 6; ++i) {
      hex = TMap::AdjacentHex(hex.x, hex.y, 3);
      route.push_back(hex);
    }
    for (TLandUnit* unit : bench::QuietHexMovers(*session, position)) {
      SupplyTables(*session).Flags.SupplyInitialized = false;
      unit->MoveInto(
          {TUnitPlacement::upOnMap, position.quietHex.x, position.quietHex.y, TTurn::tJanFeb},
          false);
      SupplyTables(*session).Flags.SupplyInitialized = true;
      stack.Add(unit);
    }
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  std::vector<TSmallPoint> route;
  TUnitStack stack;
};

SupplyWorld& World() {
  static SupplyWorld world;
  return world;
}

bool Ready(benchmark::State& state, SupplyWorld& w) {
  if (w.position.loaded && !w.route.empty()) return true;
  state.SkipWithError("the shipped world did not load");
  return false;
}

// The floor of a move: the same hexes and their neighbours read.
std::int32_t WalkRoute(const TMap& Map, const std::vector<TSmallPoint>& Route) {
  std::int32_t land = 0;
  for (const TSmallPoint hex : Route) {
    for (THexsideRange h = 0; h < 6; ++h) {
      TSmallPoint nb{};
      if (TMap::AdjacentHexLegal(hex.x, hex.y, h, nb))
        land += static_cast<std::int32_t>(Map.GetTerrain(nb.x, nb.y));
    }
  }
  return land;
}

void BM_SupplyNotesOfAStackMove(benchmark::State& state) {
  SupplyWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  const auto notes = [&] {
    TSmallPoint from = w.position.quietHex;
    for (const TSmallPoint to : w.route) {
      for (std::int32_t i = 0; i < w.stack.Count(); ++i) {
        TUnit& unit = *w.stack.GetItem(i);
        NoteUnitLeavesHexSupply(unit, from);
        NoteUnitEntersHexSupply(unit, to);
      }
      from = to;
    }
    NoteStackMoveSupplyChange(*w.session, w.stack);
  };
  bench::RunAgainstFloor(
      state, 0.0, [&] { SupplyTables(*w.session).Flags.ClearSupplyChanged(); }, notes,
      [&] { benchmark::DoNotOptimize(WalkRoute(*w.session->map, w.route)); });
  state.counters["goal_us"] = 20;
}
BENCHMARK(BM_SupplyNotesOfAStackMove)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_DetermineSupplyUpToDate(benchmark::State& state) {
  SupplyWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  TSupplyFlags& flags = SupplyTables(*w.session).Flags;
  flags.ClearSupplyChanged();
  bench::RunAgainstFloor(
      state, 0.0, [&] { DetermineSupply(*w.session); },
      [&] { benchmark::DoNotOptimize(flags.SupplyUpToDate()); });
  state.counters["goal_us"] = 1;
}
BENCHMARK(BM_DetermineSupplyUpToDate)->Unit(benchmark::kNanosecond)->UseManualTime();

// Every node within Range of the start expanded once, in list order.
std::int32_t ExpandAround(Session& session, TSmallPoint Start, std::int32_t Range) {
  TSupplySearch& search = SupplyTables(session).Search();
  TMajorCountry& ussr = *session.countries->Major(TMajorCountries::mcUSSR);
  search.Begin(Start);
  std::int32_t expanded = 0;
  for (std::int32_t i = 0; i < search.HSL.Count(); ++i) {
    TSearchHex& node = *search.HSL.GetItem(i);
    if (node.Exploration == -2 || node.DistStart >= Range) continue;
    search.CalcAdjHexes(ussr, ussr, false, i, true);
    ++expanded;
    const std::int32_t dist = search.HSL.GetItem(i)->DistStart;
    for (int h = 0; h < 6; ++h) {
      if (search.DestDist[static_cast<std::size_t>(h)] != kFarAway) continue;
      const TSmallPoint nb =
          TSmallPoint::FromPacked(search.HSL.GetItem(i)->AdjHexes[static_cast<std::size_t>(h)]);
      search.HSL.Add(TSearchHex(*session.map, nb.x, nb.y, h, i, dist, false));
      search.HSL.GetItem(i)->HSN[static_cast<std::size_t>(h)] = search.HSL.Count() - 1;
    }
  }
  return expanded;
}

void BM_CalcAdjHexesWithin29(benchmark::State& state) {
  SupplyWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  std::int32_t expanded = 0;
  bench::RunAgainstFloor(
      state, 0.0, [&] { expanded = ExpandAround(*w.session, w.position.quietHex, 29); },
      [&] { benchmark::DoNotOptimize(bench::WalkAround(*w.session->map, w.position.quietHex, 29)); });
  state.counters["expanded"] = expanded;
  state.counters["goal_us"] = 1000;
}
BENCHMARK(BM_CalcAdjHexesWithin29)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_UnitOverlandSupplySearch(benchmark::State& state) {
  SupplyWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  TSupplyTables& tables = SupplyTables(*w.session);
  TMap& map = *w.session->map;
  // A leader (no zone of control of its own) three hexes east of the quiet
  // hex, away from the moving stack there, and a source of its power four
  // hexes further east.
  static TLandUnit* leader = nullptr;
  static std::int32_t source = -1;
  if (leader == nullptr) {
    testing::PowersControlThemselves(*w.session);
    const TCountryID country = w.session->countries->Major(TMajorCountries::mcUSSR)->ID;
    leader = new TLandUnit("Leader", false, country, TUnitType::utLeader, 1941);
    tables.Flags.SupplyInitialized = false;
    leader->MoveInto({TUnitPlacement::upOnMap, w.route[2].x, w.route[2].y, TTurn::tJanFeb}, false);
    tables.Flags.SupplyInitialized = true;
    TMajorCountry* power = UnitMajorCountry(*leader);
    TSmallPoint at = w.route[2];
    for (int i = 0; i < 4; ++i) at = TMap::AdjacentHex(at.x, at.y, 3);
    source = tables.Sources.Create(tables.Paths, "Bench", at.x, at.y, -1, power, true).MasterIndex;
    if (power != nullptr) power->PriSupCities.Add(source);
  }
  bool found = false;
  try {
    bench::RunAgainstFloor(
        state, 0.0, [&] {}, [&] { found = FindSupplyPathU(*leader, false, nullptr, -1, -1); },
        [&] { benchmark::DoNotOptimize(bench::WalkAround(map, w.route[2], 4)); });
  } catch (const ERuleNotBuilt& error) {
    state.SkipWithError(error.what());
    return;
  }
  state.counters["found"] = found ? 1 : 0;
  state.counters["nodes"] = tables.Search().HSL.Count();
  state.counters["goal_us"] = 20;
}
BENCHMARK(BM_UnitOverlandSupplySearch)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The floor: every unit on the map visited once, as the passes visit them.
std::int32_t WalkUnits(const Session& session) {
  std::int32_t units = 0;
  const TUnitStackTable& grid = *session.unitStacks->UnitStackTable;
  for (std::int32_t r = 0; r < TUnitStackTable::kRows; ++r)
    for (std::int32_t c = 0; c < TUnitStackTable::kColumns; ++c)
      if (const TMapStack* stack = grid.GetItem(c, r)) units += stack->Count();
  return units;
}

void BM_SupplyOfAllUnits(benchmark::State& state) {
  SupplyWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  TSupplyFlags& flags = SupplyTables(*w.session).Flags;
  testing::PowersControlThemselves(*w.session);
  try {
    // The primary sources the units trace to.
    SelectSupplyCountries(*w.session);
    BuildPrimarySupplySources(*w.session);
    BuildMinorCountrySupplySources(*w.session);
    bench::RunAgainstFloor(
        state, 0.0, [&] { flags.SupplyDetermined = false; },
        [&] {
          FindSupplyForAllUnits(*w.session, true);
          FindSupplyForAllUnits(*w.session, false);
        },
        [&] { benchmark::DoNotOptimize(WalkUnits(*w.session)); });
  } catch (const ERuleNotBuilt& error) {
    state.SkipWithError(error.what());
    return;
  }
  state.counters["goal_us"] = 20000;
  // Only units with a controlling power search; the others are out of
  // supply at once.
  std::int32_t searching = 0;
  w.session->unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& U) {
    if (UnitMajorCountry(U) != nullptr) ++searching;
  });
  state.counters["searching_units"] = searching;
}
BENCHMARK(BM_SupplyOfAllUnits)->Unit(benchmark::kMillisecond)->UseManualTime();

// A game writes every record to its record log, as a played game does (the
// log in the benchmark's own folder, removed with it).
void KeepRecordLog(Session& session) {
  if (session.GRL().RecordLogOpen) return;
  FormRecordLogFileName(session);
  OpenRecordLog(session);
}

std::int32_t UnitsInSupply(Session& session) {
  std::int32_t in = 0;
  session.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& U) {
    if (U.SupplyStatus() == TSupplyStatus::ussInSupply) ++in;
  });
  return in;
}

// The whole-world position at the scale of a set-up Global War: every sea
// area in play, 3,700 units, the sides at war and every country in the game.
struct NetworkWorld {
  NetworkWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    session->setup.scenario = TScenarioType::scGlobalWar;
    session->setup.currentScenario =
        ScenarioTable()[static_cast<std::size_t>(TScenarioType::scGlobalWar)];
    position = testing::BuildWorldPosition(*session, 3700);
    if (!position.loaded) return;
    SessionScope scope(*session);
    bench::ReadyForMoves(*session);
    KeepRecordLog(*session);
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
};

NetworkWorld& Network() {
  static NetworkWorld world;
  return world;
}

bool Ready(benchmark::State& state, NetworkWorld& w) {
  if (w.position.loaded) return true;
  state.SkipWithError("the shipped world did not load");
  return false;
}

// The floor of the railway searches: the disc of its rail range around
// every secondary source that is searched, walked breadth-first.
std::int32_t WalkRailDiscs(Session& session) {
  std::int32_t walked = 0;
  TSupplyTables& tables = SupplyTables(session);
  for (int i = 0; i < kMajorCountryCount; ++i) {
    const TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(i));
    if (power == nullptr) continue;
    for (const TSupplySourcesList* list : {&power->SecSupCitiesAll, &power->SecSupHQsAll,
                                           &power->SecSupCitiesAlignAll, &power->SecSupHQsAlignAll}) {
      for (const TSupply_Source* source : tables.SourcesOf(*list)) {
        const TSmallPoint hex{static_cast<std::int16_t>(source->Column),
                              static_cast<std::int16_t>(source->Row)};
        if (!RailSearchScope(session, power->Value, hex, true)) continue;
        walked += bench::WalkAround(*session.map, hex, tables.Search().RailSearchRange);
      }
    }
  }
  return walked;
}

void BM_SupplyRecomputeAllChanged(benchmark::State& state) {
  NetworkWorld& w = Network();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  // The network built once, so that the floor finds the sources searched.
  DetermineSupplyAfterLoad(*w.session);
  try {
    bench::RunAgainstFloor(
        state, 0.0, [&] { SetAllSupplyChanged(*w.session); },
        [&] { DetermineSupply(*w.session); },
        [&] {
          benchmark::DoNotOptimize(WalkRailDiscs(*w.session));
          benchmark::DoNotOptimize(WalkUnits(*w.session));
        });
  } catch (const ERuleNotBuilt& error) {
    state.SkipWithError(error.what());
    return;
  }
  state.counters["goal_us"] = 20000;
  state.counters["units"] = w.position.units;
  state.counters["in_supply"] = UnitsInSupply(*w.session);
  state.counters["connections"] = SupplyTables(*w.session).Connections.Count();
}
BENCHMARK(BM_SupplyRecomputeAllChanged)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RailSupplySearch(benchmark::State& state) {
  NetworkWorld& w = Network();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  DetermineSupplyAfterLoad(*w.session);
  TSupplyTables& tables = SupplyTables(*w.session);
  TMajorCountry& ussr = *w.session->countries->Major(TMajorCountries::mcUSSR);
  // The Soviet HQ whose railway runs the longest way to a primary source.
  TSupply_Source* hq = nullptr;
  std::int32_t longest = 0;
  for (TSupply_Source* source : tables.SourcesOf(ussr.SecSupHQs)) {
    const TSupplyPath* pure = tables.Paths.GetItem(source->PurePathIndex);
    const TSupplyConnection* conn =
        pure != nullptr ? tables.Connections.GetItem(pure->Connection) : nullptr;
    if (conn == nullptr || conn->Links.Count() == 0) continue;
    const auto hexes = static_cast<std::int32_t>(conn->Links.GetItem(0)->LandLink->size());
    if (hexes > longest) {
      longest = hexes;
      hq = source;
    }
  }
  if (hq == nullptr) {
    state.SkipWithError("no Soviet HQ is joined by rail");
    return;
  }
  const TSmallPoint hex{static_cast<std::int16_t>(hq->Column), static_cast<std::int16_t>(hq->Row)};
  const TSupplyNode start{TNodeTypes::nodHQSecondary, hq->Column, hq->Row};
  bool found = false;
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        tables.Paths.GetItem(hq->PurePathIndex)->Defined = false;
        RailSearchScope(*w.session, ussr.Value, hex, true);
      },
      [&] {
        bool kept = false;
        std::int32_t conn = -1;
        found = FindRailwaySupplyPath(*w.session, ussr, start, hq->MasterIndex, kept, conn);
      },
      [&] {
        benchmark::DoNotOptimize(
            bench::WalkAround(*w.session->map, hex, tables.Search().RailSearchRange));
      });
  state.counters["found"] = found ? 1 : 0;
  state.counters["rail_hexes"] = longest;
  state.counters["nodes"] = tables.Search().HSL.Count();
  state.counters["goal_us"] = 1000;
}
BENCHMARK(BM_RailSupplySearch)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_SupplyRecomputeAfterAMove(benchmark::State& state) {
  SupplyWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  testing::PowersControlThemselves(*w.session);
  KeepRecordLog(*w.session);
  TSupplyTables& tables = SupplyTables(*w.session);
  // Three Soviet combat units (no headquarters: an HQ's move makes its whole
  // side search again) on the clear land east of the quiet hex, moving two
  // hexes back and forth.
  static TUnitStack movers;
  const std::array<TSmallPoint, 2> ends{w.route[3], w.route[5]};
  if (movers.Count() == 0) {
    const TCountryID country = w.session->countries->Major(TMajorCountries::mcUSSR)->ID;
    for (TUnitType type : {TUnitType::utInfantry, TUnitType::utArmor, TUnitType::utInfantry}) {
      auto* unit = new TLandUnit("Mover", false, country, type, 1941);
      tables.Flags.SupplyInitialized = false;
      unit->MoveInto({TUnitPlacement::upOnMap, ends[0].x, ends[0].y, TTurn::tJanFeb}, false);
      tables.Flags.SupplyInitialized = true;
      movers.Add(unit);
    }
  }
  std::size_t at = 0;
  try {
    // Everything found once, then each iteration moves and recomputes.
    SetAllSupplyChanged(*w.session);
    DetermineSupply(*w.session);
    bench::RunAgainstFloor(
        state, 0.0,
        [&] {
          at = 1 - at;
          for (std::int32_t i = 0; i < movers.Count(); ++i)
            movers.GetItem(i)->MoveToLocation(
                {TUnitPlacement::upOnMap, ends[at].x, ends[at].y, TTurn::tJanFeb});
          NoteStackMoveSupplyChange(*w.session, movers);
        },
        [&] { DetermineSupply(*w.session, false, movers.GetItem(0)->ID); },
        [&] { benchmark::DoNotOptimize(WalkUnits(*w.session)); });
  } catch (const ERuleNotBuilt& error) {
    state.SkipWithError(error.what());
    return;
  }
  state.counters["goal_us"] = 2000;
  state.counters["in_supply"] = UnitsInSupply(*w.session);
}
BENCHMARK(BM_SupplyRecomputeAfterAMove)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
