// Two unit rules that run on every move, on the shipped world:
// - a unit entering a foreign host (FTCChange +1) with 20 headquarters
//   holding undo records, against reading those headquarters' records;
// - the air rebase search at range 12 under extended rebasing, against a
//   plain breadth-first walk over the same hexes;
// - a fighter's rebase hexes with the game's rules (neutral hexes, pacts,
//   stacking, friendly hexes) on the whole-world position, at rebase range
//   20 in the air rebase phase, against the same walk (goal: 10 ms).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_movers.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "units/moving_stack.h"
#include "units/air_rebase_search.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

// Three benchmarks time unit rules through RunAgainstFloor, each against a simpler piece of work
// that touches the same data. The first two build a fresh world through LoadWorld and place only
// what they need, while the third works on a ready position kept in a static. Both air rebase
// benchmarks use HexesWithin as their floor, so a change to that walk moves both ratios. In each
// benchmark the session scope is opened before units are made or rules are asked.
constexpr int kUnits = 5000;
// Also the number the trial call must find in UAffected, so the HQs placed and the check stay in
// step.
constexpr int kHQs = 20;

// Leaves the session with an empty unit table and a new game. On a failed map load it marks the
// benchmark as skipped and returns false, and the caller must then return at once, since no
// stacks, table or game exist.
bool LoadWorld(benchmark::State& state, bench::WorldSession& world) {
  Session& session = world.session;
  if (!LoadMapCSVFiles(session, StandardMapPath(session))) {
    state.SkipWithError(world.Shown().c_str());
    return false;
  }
  CreateUnitStacks(session);
  CreateMovingStacks(session);
  session.gameUnits = std::make_unique<TUnitTable>();
  session.CreateGame();
  return true;
}

// Goes by home country, not by who controls the hex now, and passes over hexes with no home
// country. The list runs row by row and may be empty, so callers check before indexing it or
// taking a remainder by its size.
std::vector<TSmallPoint> HexesOf(const TMap& map, TCountryID Country) {
  std::vector<TSmallPoint> hexes;
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      const TGovernedArea* home = map.GetHexHomeCountry(c, r);
      if (!map.SeaHex(c, r) && home && home->ID == Country)
        hexes.push_back({static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)});
    }
  }
  return hexes;
}

void BM_FTCChangeWithHQUndo(benchmark::State& state) {
  bench::WorldSession world(bench::ShippedFolder());
  Session& session = world.session;
  SessionScope scope(session);
  if (!LoadWorld(state, world)) return;
  CountryState& cs = *session.countries;
  TGovernedArea* host = cs.AllCountries.FindData("Hungary");
  TGovernedArea* spain = cs.AllCountries.FindData("Spain");
  if (!host || !spain) {
    state.SkipWithError("the shipped world has no Hungary or Spain");
    return;
  }
  session.setup.scenario = TScenarioType::scGlobalWar;
  // The table is indexed by the scenario, so this has to follow the line that sets it.
  session.setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(session.setup.scenario)];
  // Every major power in the game: a unit's side is that of a power in play.
  session.setup.legalMajorCountries = 0x1FF;
  session.setup.legalCountries.set();
  // The two minors get different controlling powers, so the Spanish units placed in Hungary stand
  // on ground held by another power.
  host->AsMinorCountry()->SetControllingMajorPower(cs.Major(TMajorCountries::mcGermany));
  spain->AsMinorCountry()->SetControllingMajorPower(cs.Major(TMajorCountries::mcItaly));
  const std::vector<TSmallPoint> hostHexes = HexesOf(*session.map, host->ID);
  if (hostHexes.empty()) {
    state.SkipWithError("Hungary has no hexes");
    return;
  }
  // A full map: units of many countries everywhere, and 20 Spanish HQs in
  // Hungary that moved there this phase.
  std::vector<TSmallPoint> land;
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (!session.map->SeaHex(c, r) && (r * kMapColumns + c) % 7 == 0)
        land.push_back({static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)});
    }
  }
  const TCountryID germany = cs.Major(TMajorCountries::mcGermany)->ID;
  for (int i = 0; i < kUnits; ++i) {
    auto* unit = new TLandUnit("", false, germany, TUnitType::utInfantry, 1939);
    // The units go round the list in turn: with 3,000 hexes, unit 3,000 would be back on the first
    // one, and the first 2,000 hexes would hold two units each.
    const TSmallPoint hex = land[static_cast<std::size_t>(i) % land.size()];
    unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
  }
  std::vector<TLandUnit*> hqs;
  for (int i = 0; i < kHQs; ++i) {
    auto* hq = new TLandUnit("", false, spain->ID, TUnitType::utInfantryHQ, 1939);
    const TSmallPoint hex = hostHexes[static_cast<std::size_t>(i) % hostHexes.size()];
    hq->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    hq->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(hq->ID));
    // The recorded place differs from the hex in Hungary where the HQ now stands.
    hq->UndoData->UUL = {TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb};
    hqs.push_back(hq);
  }
  auto* corps = new TLandUnit("", false, spain->ID, TUnitType::utInfantry, 1939);
  const TUnitLocation at{TUnitPlacement::upOnMap, hostHexes[0].x, hostHexes[0].y, TTurn::tJanFeb};
  corps->MoveInto(at, false);
  corps->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(corps->ID));
  TMinorCountry& committing = *spain->AsMinorCountry();
  // A trial call before any timing. It must list all 20 HQs as affected; otherwise the benchmark
  // would time a call that does not do the work it is meant to measure.
  corps->FTCChange(at, 1);
  if (!corps->UndoData->UAffected || corps->UndoData->UAffected->Count() != kHQs) {
    state.SkipWithError("the corps does not count in Hungary");
    return;
  }
  std::int64_t sum = 0;
  bench::RunAgainstFloor(
      state, 30.0,
      [&] {
        // Undoes what the previous call left behind, so that each timed call starts with no
        // affected list and a commitment total of zero.
        corps->UndoData->UAffected.reset();
        committing.SetCommitmentTotal(host->ID, 0);
      },
      [&] { corps->FTCChange(at, 1); },
      [&] {
        // Reads the undo place, the movement points and the home country of each HQ, with none of
        // the rules.
        for (const TLandUnit* hq : hqs) {
          const TGovernedArea* home = session.map->GetHexHomeCountry(hq->Column(), hq->Row());
          sum += hq->UndoData->UUL.Column + hq->MPUsed() + (home ? home->ID : 0);
        }
        benchmark::DoNotOptimize(sum);
      });
}
BENCHMARK(BM_FTCChangeWithHQUndo)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Answers nearly every question with a constant, so the time measured is that of the search rather
// than of the game's rules. Only CanLand looks at the map: a hex with no controller is no landing
// place.
class OpenSkies : public TAirRebaseRules {
 public:
  explicit OpenSkies(const TMap& Map) : FMap(Map) {}
  TRebaseValue ClassifyLand(TSmallPoint) const override { return TRebaseValue::rbtGood; }
  bool EnemyHeldSea(std::uint8_t) const override { return false; }
  bool CanLand(TSmallPoint Hex) const override { return FMap.GetHexControl(Hex.x, Hex.y); }
  std::uint8_t CarrierSections(std::uint8_t) const override { return 0; }
  bool OtherCarrierInOwnSection() const override { return false; }
  bool MayStayInHex() const override { return false; }

 private:
  // Held by reference, so the map must outlive this object.
  const TMap& FMap;
};

// The floor of a search of the hexes within Range of Start: every one of
// them, breadth first.
std::int64_t HexesWithin(TSmallPoint Start, int Range) {
  std::int64_t reached = 0;
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(kMapColumns) * kMapRows, 0);
  std::deque<std::pair<TSmallPoint, int>> queue{{Start, 0}};
  // The start is marked before the walk, or a neighbour would queue it again and it would be
  // counted twice.
  seen[static_cast<std::size_t>(Start.y) * kMapColumns + Start.x] = 1;
  while (!queue.empty()) {
    // Copied out of the queue, because the next line destroys the front element.
    const auto [hex, d] = queue.front();
    queue.pop_front();
    ++reached;
    // Hexes at the full range are counted but not expanded. With Range 1 the start queues its six
    // neighbours and the result is 7; with Range 12, away from the map's edges, it is 1 + 3 * 12 *
    // 13 = 469.
    if (d == Range) continue;
    for (THexsideRange side = 0; side < 6; ++side) {
      TSmallPoint next;
      if (!AdjacentHexLegal(hex.x, hex.y, side, next, true)) continue;
      std::uint8_t& mark = seen[static_cast<std::size_t>(next.y) * kMapColumns + next.x];
      if (mark) continue;
      // Marked when queued, not when taken out, so a hex reached from several neighbours enters
      // the queue once. The queue is first in, first out, so that one entry carries the shortest
      // distance.
      mark = 1;
      queue.push_back({next, d + 1});
    }
  }
  return reached;
}

void BM_AirRebaseSearchRange12(benchmark::State& state) {
  bench::WorldSession world(bench::ShippedFolder());
  Session& session = world.session;
  SessionScope scope(session);
  if (!LoadWorld(state, world)) return;
  TAirRebaseSetup setup;
  setup.Start = {42, 57};
  setup.Extended = true;
  // The floor repeats this 12 as a literal; change both together.
  setup.Range = 12;
  setup.DoubleRange = 8;
  OpenSkies rules(*session.map);
  std::vector<TAirHexRecord> found;
  std::int64_t reached = 0;
  bench::RunAgainstFloor(
      state, 40.0,
      [&] { SearchAirLandingPlaces(*session.map, *session.seaAreas, setup, rules, found); },
      [&] { reached += HexesWithin(setup.Start, 12); });
  benchmark::DoNotOptimize(reached);
}
BENCHMARK(BM_AirRebaseSearchRange12)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_FighterRebaseHexesOnTheWholeWorld(benchmark::State& state) {
  // Static, so the world is built once even if the library calls this function several times.
  // Whatever is changed below therefore carries over to the next call.
  static bench::MovesWorld w;
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  Session& session = *w.session;
  SessionScope scope(session);
  session.Game()->BypassPhase(TPhase::pAirRebase);
  const TSmallPoint at = w.position.quietHex;
  auto* fighter = new TAirUnit("Bench fighter", 1941, TUnitType::utFighter,
                               session.map->HexControlID(at.x, at.y));
  fighter->SetRange(10);
  fighter->MoveInto({TUnitPlacement::upOnMap, at.x, at.y, TTurn::tJanFeb}, false);
  bool extended = false;
  std::int32_t doubled = 0;
  // The floor walks the range returned here, not the 10 set above, so both sides cover the same
  // radius.
  const int range = fighter->RebaseRange(extended, doubled);
  std::int64_t reached = 0;
  bench::RunAgainstFloor(
      state, 120.0, [&] { fighter->ComputeAirRebaseHexes(false); },
      [&] { reached += HexesWithin(at, range); });
  benchmark::DoNotOptimize(reached);
  // A pick-up of an air unit waits for it.
  state.counters["goal_us"] = 10000;
  // The search leaves its result in the moving stack's list, so the count is read after the runs.
  state.counters["landing_places"] =
      static_cast<double>(UnitStacks(session).MovingStack->AirHexList()->Count());
  // Takes the fighter off the quiet hex and returns to land movement, so that a further call on
  // the same static world does not find this one's fighter there.
  fighter->LeaveMapHex(true);
  session.Game()->BypassPhase(TPhase::pLandMovement);
}
// A fixed count keeps the library from choosing its own number of iterations; at the 10 ms goal,
// 50 searches take half a second.
BENCHMARK(BM_FighterRebaseHexesOnTheWholeWorld)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(50);

}  // namespace
}  // namespace veltrana
