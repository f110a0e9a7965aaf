// Which units may act, marked over the whole map (TUnitStackTable::
// ComputeSelectable, each unit through ComputeUnitSelectable) on the
// whole-world position, in the phase whose rule once scanned the map for
// every unit: factory destruction. The world position's 1,200 units are
// joined by 300 intruders of the other side, each on a factory or oil hex
// of the land a side holds (1,500 units in all), every unit in supply and
// every Axis power at war with every Allied one.
// - BM_SelectableSweepFactoryDestruction: both sides' sweeps, the enemy
//   test answered by the sweep's index of enemy presence per home country
//   (goal: under 20 ms);
// - BM_SelectableUnitByUnitFactoryDestruction: the same units marked one at
//   a time (CheckSelectable), each qualifying unit scanning the map, for
//   comparison.
// Both against a walk over the same units.
// - BM_SelectableGroundStrikeFlyA: the same world with 300 fighters and 100
//   tactical bombers beside the land units, marked for the phasing Axis in
//   the attacking flight of a ground strike: each plane's test
//   (CanAirUnitRebase) looks for a target or a bomber to escort within its
//   range. Against a breadth-first walk over the hexes within each plane's
//   range and a walk over the units (goal: under 20 ms, ratio 3).
// - BM_DetermineSelectableUnits: the same 1,500 units listed as selectable
//   while units unload, the list reduced to Germany's for the window (as
//   every phase display does), against a walk over the list reading each
//   unit's major power (ratio 2).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "hex_walk_floor.h"
#include "bench_world.h"
#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/game_subphases.h"
#include "game/session.h"
#include "support/world_position.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "panels/selectable_units.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct SelectableWorld {
  SelectableWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    CountryState& cs = *session->countries;
    // Every Axis power at war with every Allied one.
    testing::SetSidesAtWar(*session);
    // The map files give no hex a controller (a new game's set-up does), so
    // the world position may have found no land held by a side: every land
    // hex is then given to its own country and the 1,200 units are placed
    // here, by the world position's own rule.
    TMap& map = *session->map;
    if (position.units == 0) PlaceOnLandOfItsCountries(map);
    // An intruder of the other side on 300 hexes a side holds, spread evenly
    // over that land, each given a factory when it has neither factory nor
    // oil: every intruder has a hex worth destroying.
    const TCountryID german = cs.Major(TMajorCountries::mcGermany)->ID;
    const TCountryID british = cs.Named(TNamedCountry::ncUnitedKingdom)->ID;
    std::vector<TSmallPoint> held;
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      for (std::int32_t column = 0; column < kMapColumns; ++column) {
        const TGovernedArea* controller = map.GetHexControl(column, row);
        if (!map.SeaHex(column, row) && controller && controller->Side() != TSides::sdNone)
          held.push_back({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
      }
    }
    constexpr std::int32_t kIntruders = 300;
    const std::size_t stride = std::max<std::size_t>(1, held.size() / static_cast<std::size_t>(kIntruders));
    for (std::size_t i = stride / 2; i < held.size() && intruders < kIntruders; i += stride) {
      const TSmallPoint hex = held[i];
      const bool worth = map.GetOilProduction(hex.x, hex.y) > 0 ||
                         map.FFactoryList.GetFactoriesBlueUndamaged(hex.x, hex.y) > 0 ||
                         map.FFactoryList.GetFactoriesGreen(hex.x, hex.y) > 0;
      if (!worth) map.FFactoryList.FactoryAdd(hex.x, hex.y, false);
      const bool axis = map.GetHexControl(hex.x, hex.y)->Side() == TSides::sdAxis;
      auto* unit =
          new TLandUnit("Intruder", false, axis ? british : german, TUnitType::utInfantry, 1941);
      unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      ++intruders;
    }
    UnitStacks(*session).UnitStackTable->ProcessEachUnit([this](TUnit& U) {
      U.SetOutOfSupply(false);
      units.push_back(&U);
    });
    session->Game()->BypassPhase(TPhase::pFactoryDestruction);
  }
  // Every land hex held by its country, and 1,200 units spread over the land
  // a side holds: every 20th an HQ, every 4th armour, as the world position
  // places them.
  void PlaceOnLandOfItsCountries(TMap& map) {
    std::vector<TSmallPoint> land;
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      for (std::int32_t column = 0; column < kMapColumns; ++column) {
        if (map.SeaHex(column, row) || map.GetHexControl(column, row) != nullptr) continue;
        if (const TGovernedArea* country = map.GetHexCountry(column, row))
          map.SetHexControlID(column, row, country->ID);
        const TGovernedArea* controller = map.GetHexControl(column, row);
        if (controller && controller->Side() != TSides::sdNone &&
            map.GetTerrain(column, row) >= TTerrainTypes::teClear) {
          land.push_back({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
        }
      }
    }
    constexpr std::int32_t kUnits = 1200;
    const std::size_t stride = std::max<std::size_t>(1, land.size() / kUnits);
    for (std::size_t i = 0; i < land.size() && position.units < kUnits; i += stride) {
      const TSmallPoint hex = land[i];
      const TUnitType type = position.units % 20 == 0  ? TUnitType::utInfantryHQ
                             : position.units % 4 == 0 ? TUnitType::utArmor
                                                       : TUnitType::utInfantry;
      auto* unit = new TLandUnit("Unit", false, map.HexControlID(hex.x, hex.y), type, 1941);
      unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      ++position.units;
    }
  }

  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  std::int32_t intruders = 0;
  std::vector<TUnit*> units;
};

SelectableWorld& World() {
  static SelectableWorld world;
  return world;
}

bool Ready(benchmark::State& state, SelectableWorld& w) {
  if (w.position.loaded && !w.units.empty()) return true;
  static std::string why;
  why = w.position.loaded ? "no unit on the map: " + std::to_string(w.position.units) + " placed, " +
                                std::to_string(w.intruders) + " intruders"
                          : "the shipped world did not load: " + w.world->Shown();
  state.SkipWithError(why.c_str());
  return false;
}

// The floor: the same units walked, twice (once a side), reading a mark.
std::int32_t WalkUnits(const SelectableWorld& w) {
  std::int32_t marked = 0;
  for (int side = 0; side < 2; ++side) {
    for (const TUnit* u : w.units) marked += u->Selectable() ? 1 : 0;
  }
  return marked;
}

std::int32_t SelectableCount(const SelectableWorld& w) {
  std::int32_t count = 0;
  for (const TUnit* u : w.units) count += u->Selectable() ? 1 : 0;
  return count;
}

void BM_SelectableSweepFactoryDestruction(benchmark::State& state) {
  SelectableWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  std::int32_t selectable = 0;
  bench::RunAgainstFloor(
      state, 1000.0,
      [&] {
        grid.ComputeSelectableSide(TSides::sdAxis);
        selectable = SelectableCount(w);
        grid.ComputeSelectableSide(TSides::sdAllied);
        selectable += SelectableCount(w);
      },
      [&] { benchmark::DoNotOptimize(WalkUnits(w)); });
  state.counters["units"] = static_cast<double>(w.units.size());
  state.counters["intruders"] = w.intruders;
  state.counters["selectable"] = selectable;
  state.counters["goal_ms"] = 20;
}
BENCHMARK(BM_SelectableSweepFactoryDestruction)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SelectableUnitByUnitFactoryDestruction(benchmark::State& state) {
  SelectableWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  TKROVGame& game = *w.session->Game();
  std::int32_t selectable = 0;
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        selectable = 0;
        for (TUnit* u : w.units) {
          game.FLocalMajorPower = u->ControllingMajorPower();
          u->CheckSelectable();
          selectable += u->Selectable() ? 1 : 0;
        }
      },
      [&] { benchmark::DoNotOptimize(WalkUnits(w)); });
  state.counters["units"] = static_cast<double>(w.units.size());
  state.counters["selectable"] = selectable;
}
BENCHMARK(BM_SelectableUnitByUnitFactoryDestruction)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The selectable world with planes over the land of each side, the Axis
// phasing in a ground strike's attacking flight.
struct AirWorld : SelectableWorld {
  AirWorld() {
    if (!position.loaded || units.empty()) return;
    SessionScope scope(*session);
    TMap& map = *session->map;
    std::vector<TUnit*> ground = units;
    constexpr std::size_t kFighters = 300;
    constexpr std::size_t kBombers = 100;
    const std::size_t stride = std::max<std::size_t>(1, ground.size() / (kFighters + kBombers));
    std::size_t placed = 0;
    for (std::size_t i = 0; i < ground.size() && placed < kFighters + kBombers; i += stride) {
      const TSmallPoint hex = ground[i]->Hex();
      const bool bomber = placed % 4 == 3;
      auto* plane = new TAirUnit(bomber ? "Bomber" : "Fighter", 1941,
                                 bomber ? TUnitType::utLandAir : TUnitType::utFighter,
                                 map.HexControlID(hex.x, hex.y));
      plane->SetRange(bomber ? 4 : 3);
      if (bomber) plane->SetTactical(3);
      plane->SetAirAir(2);
      plane->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      plane->SetOutOfSupply(false);
      planes.push_back(plane);
      units.push_back(plane);
      ++placed;
    }
    CountryState& cs = *session->countries;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      if (TMajorCountry* power = cs.Major(static_cast<TMajorCountries>(mc))) {
        power->Action_Choice = TMPAction::aCombined;
        power->SetTotalLimits({255, 255, 255, 255, 255});
        power->SetCurrLimits({255, 255, 255, 255, 255});
      }
    }
    TKROVGame& game = *session->Game();
    game.BypassPhase(TPhase::pGroundStrike);
    game.FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspFlyA);
    game.FPhasingSide = TSides::sdAxis;
    game.FNonPhasingSide = TSides::sdAllied;
  }
  std::vector<TUnit*> planes;
};

AirWorld& Air() {
  static AirWorld world;
  return world;
}

// The floor: a plain walk over the hexes within each plane's range, and
// over the units.
std::int32_t WalkPlaneRanges(const AirWorld& w) {
  std::int32_t walked = WalkUnits(w);
  for (const TUnit* plane : w.planes) {
    walked += bench::WalkAround(*w.session->map, plane->Hex(), plane->AirRange(TAirSubPhase::AspNone,
                                                                                false),
                                bench::TWalkOver::EveryHex);
  }
  return walked;
}

void BM_SelectableGroundStrikeFlyA(benchmark::State& state) {
  AirWorld& w = Air();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  std::int32_t selectable = 0;
  bench::RunAgainstFloor(
      state, 3.0,
      [&] {
        grid.ComputeSelectableSide(TSides::sdAxis);
        selectable = SelectableCount(w);
      },
      [&] { benchmark::DoNotOptimize(WalkPlaneRanges(w)); });
  state.counters["units"] = static_cast<double>(w.units.size());
  state.counters["planes"] = static_cast<double>(w.planes.size());
  state.counters["selectable"] = selectable;
  state.counters["goal_ms"] = 20;
}
BENCHMARK(BM_SelectableGroundStrikeFlyA)->Unit(benchmark::kMillisecond)->UseManualTime();

// The floor: the list walked once, each unit's major power read and
// compared with the local one.
std::int32_t WalkListOwners(const TUnitStack& List, const TMajorCountry* Local) {
  std::int32_t local = 0;
  for (std::int32_t i = 0; i < List.Count(); ++i) {
    const TUnit* u = List.GetItem(i);
    local += u != nullptr && u->ControllingMajorPower() == Local ? 1 : 0;
  }
  return local;
}

void BM_DetermineSelectableUnits(benchmark::State& state) {
  SelectableWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  TKROVGame& game = *w.session->Game();
  TMajorCountry* const localBefore = game.FLocalMajorPower;
  game.BypassPhase(TPhase::pUnloadLandUnits);
  game.FLocalMajorPower = w.session->countries->Major(TMajorCountries::mcGermany);
  TUnitStack& list = UnitStacks(*w.session).SelectableUnits;
  list.Clear();
  for (TUnit* u : w.units) list.Append(u);
  bool any = false;
  bench::RunAgainstFloor(
      state, 2.0, [&] { any = DetermineSelectableUnits(*w.session); },
      [&] { benchmark::DoNotOptimize(WalkListOwners(list, game.FLocalMajorPower)); });
  state.counters["listed"] = static_cast<double>(list.Count());
  state.counters["offered"] = any ? 1 : 0;
  list.Clear();
  game.FLocalMajorPower = localBefore;
  game.BypassPhase(TPhase::pFactoryDestruction);
}
BENCHMARK(BM_DetermineSelectableUnits)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
