// What a major power asks of the whole map, on the whole-world position (the
// shipped world with about 1,200 land units of both sides, every Axis power
// at war with every Allied one), at the end of a rail movement phase: the
// power with the most factories, two rail moves and more left, no enemy
// anywhere in its home country, so that no factory may move and every
// search runs to its end.
// - BM_CanRailMoveAnyFactoryFullArmy: every factory of the power tried
//   (goal: under 1 ms);
// - BM_AnyCanMoveInPhaseFullArmy: the factories, then every map stack, all
//   the power's units disrupted (goal: under 1 ms);
// - BM_AnySelectableForMPFullArmy: every unit of the game, none selectable,
//   then the factories (goal: under 1 ms);
// each against walking the map's stacks and their units with no rule asked.
// - BM_ChangeCountryControlSweep: Germany aligns the minor country with the
//   most hexes, every one of them changing hands (goal: under 2 ms), against
//   a sweep of the map reading each hex's country.

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "support/world_position.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana {
namespace {

struct PowerWorld {
  PowerWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    session->setup.legalCountries.set();
    testing::SetSidesAtWar(*session);
    // The world position gives the hexes their controllers directly: the
    // factories take theirs as owners, and the power owning most is asked.
    TMap& map = *session->map;
    TFactoryList& factories = map.FFactoryList;
    std::map<TMajorCountry*, std::int32_t> owned;
    for (std::int32_t i = 0; i < factories.Count(); ++i) {
      TSite* site = factories.GetItem(i);
      if (site == nullptr) continue;
      site->SetOwner(factories.GetFactoryHexControl(site->Location.x, site->Location.y));
      if (site->Owner() != nullptr) ++owned[site->Owner()];
    }
    for (const auto& [owner, count] : owned) {
      if (count > this->factories) {
        power = owner;
        this->factories = count;
      }
    }
    if (power == nullptr) return;
    // Each of its factory hexes gets a blue factory, which may move: every
    // one reaches the search for an enemy at home.
    for (std::int32_t i = 0; i < factories.Count(); ++i) {
      const TSite* site = factories.GetItem(i);
      if (site == nullptr || site->Owner() != power) continue;
      const TSmallPoint at = site->Location;
      if (factories.GetFactoriesBlueProduction(at.x, at.y) == 0)
        factories.FactoryAdd(at.x, at.y, false);
      if (map.GetHexHomeCountryCommonwealth(at.x, at.y) == power &&
          map.GetHexControl(at.x, at.y) == power &&
          factories.GetFactoriesBlueProduction(at.x, at.y) +
                  factories.GetFactoriesGreenProduction(at.x, at.y) >
              0) {
        ++searched;
      }
    }
    power->SetCurrLimits({0, 0, 3, 0, 0});
    power->Action_Choice = TMPAction::aLand;
    UnitStacks(*session).UnitStackTable->ProcessEachUnit([this](TUnit& U) {
      U.SetOutOfSupply(false);
      U.SetSelectable(false);
      if (U.MovingMajorPower() == power) ++moved;
    });
    session->Game()->BypassPhase(TPhase::pRailMovement);

    // The minor country with the most hexes, none of them held by anybody
    // (nor holding a resource: what a resource's owner becomes when its hex
    // changes hands is not settled here yet).
    std::set<std::pair<std::int16_t, std::int16_t>> resources;
    for (std::int32_t i = 0; i < map.FResourceList.Count(); ++i) {
      if (map.FResourceList.GetDeleted(i)) continue;
      const TSmallPoint hex = map.FResourceList.GetItem(i)->Location;
      resources.insert({hex.x, hex.y});
    }
    std::set<TMinorCountry*> withResources;
    std::map<TMinorCountry*, std::int32_t> hexes;
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      for (std::int32_t column = 0; column < kMapColumns; ++column) {
        TGovernedArea* area = map.GetHexCountry(column, row);
        if (area == nullptr || map.GetHexControl(column, row) != nullptr) continue;
        const auto independent = [](TGovernedArea* a) {
          TMinorCountry* m = a != nullptr ? a->AsMinorCountry() : nullptr;
          return m != nullptr && m->IsExactly(TCountryClass::MinorCountry) && m->Parent() == m
                     ? m
                     : nullptr;
        };
        TMinorCountry* minor = independent(area);
        if (minor == nullptr) minor = independent(area->Parent());
        if (minor != nullptr) {
          ++hexes[minor];
          if (resources.count({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)}))
            withResources.insert(minor);
        }
      }
    }
    for (const auto& [minor, count] : hexes) {
      if (count > minorHexes && withResources.count(minor) == 0) {
        aligned = minor;
        minorHexes = count;
      }
    }
  }

  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  TMajorCountry* power = nullptr;
  std::int32_t factories = 0;
  std::int32_t moved = 0;
  std::int32_t searched = 0;
  TMinorCountry* aligned = nullptr;
  std::int32_t minorHexes = 0;
};

PowerWorld& World() {
  static PowerWorld world;
  return world;
}

bool Ready(benchmark::State& state, PowerWorld& w) {
  if (w.position.loaded && w.power != nullptr && w.aligned != nullptr) return true;
  static std::string why;
  why = w.position.loaded ? "no power owns a factory or no minor country is free"
                          : "the shipped world did not load: " + w.world->Shown();
  state.SkipWithError(why.c_str());
  return false;
}

// The floor: every unit of every stack, row by row.
std::int32_t WalkUnits(const TUnitStackTable& Grid) {
  std::int32_t units = 0;
  for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
    for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
      const TMapStack* stack = Grid.GetItem(column, row);
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        benchmark::DoNotOptimize(stack->GetItem(i));
        ++units;
      }
    }
  }
  return units;
}

void Counters(benchmark::State& state, const PowerWorld& w) {
  state.counters["units"] = w.position.units;
  state.counters["factories"] = w.factories;
  state.counters["moved"] = w.moved;
  state.counters["searched"] = w.searched;
  state.counters["goal_us"] = 1000;
}

void BM_CanRailMoveAnyFactoryFullArmy(benchmark::State& state) {
  PowerWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  bool can = true;
  bench::RunAgainstFloor(
      state, 0.0, [&] { can = w.power->CanRailMoveAnyFactory(); },
      [&] { benchmark::DoNotOptimize(WalkUnits(grid)); });
  if (can) state.SkipWithError("a factory could move: the search stopped early");
  Counters(state, w);
}
BENCHMARK(BM_CanRailMoveAnyFactoryFullArmy)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_AnyCanMoveInPhaseFullArmy(benchmark::State& state) {
  PowerWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  // Nothing disrupted moves by rail.
  grid.ProcessEachUnit([&](TUnit& U) { U.SetDisrupted(U.MovingMajorPower() == w.power); });
  bool can = true;
  bench::RunAgainstFloor(
      state, 0.0, [&] { can = w.power->AnyCanMoveInPhase(); },
      [&] { benchmark::DoNotOptimize(WalkUnits(grid)); });
  grid.ProcessEachUnit([](TUnit& U) { U.SetDisrupted(false); });
  if (can) state.SkipWithError("something could move: the search stopped early");
  Counters(state, w);
}
BENCHMARK(BM_AnyCanMoveInPhaseFullArmy)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_AnySelectableForMPFullArmy(benchmark::State& state) {
  PowerWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  bool any = true;
  bench::RunAgainstFloor(
      state, 0.0, [&] { any = w.power->AnySelectableForMP(); },
      [&] { benchmark::DoNotOptimize(WalkUnits(grid)); });
  if (any) state.SkipWithError("something was selectable: the search stopped early");
  Counters(state, w);
}
BENCHMARK(BM_AnySelectableForMPFullArmy)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The floor: the map swept once, each hex's country read.
std::int32_t SweepCountries(const TMap& Map, const TGovernedArea* Country) {
  std::int32_t hexes = 0;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (Map.GetHexCountry(column, row) == Country) ++hexes;
    }
  }
  return hexes;
}

void BM_ChangeCountryControlSweep(benchmark::State& state) {
  PowerWorld& w = World();
  if (!Ready(state, w)) return;
  SessionScope scope(*w.session);
  TMap& map = *w.session->map;
  CountryState& cs = *w.session->countries;
  TMajorCountry* germany = cs.Major(TMajorCountries::mcGermany);
  std::vector<TSmallPoint> hexes;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const TGovernedArea* area = map.GetHexCountry(column, row);
      if (area != nullptr && (area == w.aligned || area->Parent() == w.aligned))
        hexes.push_back({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
    }
  }
  TMajorCountry* before = w.aligned->ControllingMajorPower();
  // Back to neutral and unheld before each run.
  const auto unaligned = [&] {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      if (TMajorCountry* power = cs.Major(static_cast<TMajorCountries>(mc)))
        power->SetRelations(w.aligned->ID, TRelations::crNeutral);
    }
    w.aligned->SetControllingMajorPower(before);
    for (TSmallPoint hex : hexes) map.SetHexControlID(hex.x, hex.y, kNoCountryID);
  };
  std::int32_t held = 0;
  bench::RunAgainstFloor(
      state, 0.0, unaligned,
      [&] { germany->ChangeCountryControl(*w.aligned, true, nullptr, false); },
      [&] { benchmark::DoNotOptimize(SweepCountries(map, w.aligned)); });
  for (TSmallPoint hex : hexes) held += map.GetHexControl(hex.x, hex.y) == w.aligned;
  unaligned();
  if (held != static_cast<std::int32_t>(hexes.size()))
    state.SkipWithError("not every hex of the country changed hands");
  state.counters["hexes"] = static_cast<double>(hexes.size());
  state.counters["goal_us"] = 2000;
  state.SetLabel(w.aligned->Name());
}
BENCHMARK(BM_ChangeCountryControlSweep)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
