// The set-up tray of the reinforcement phase on the whole-world position (the
// shipped world with about 1,200 units of both sides), each against a plain
// walk over every hex of the map reading its country and stack:
// - the arrival check of a group whose special unit finds no hex anywhere,
//   so that the whole map is asked before the unit is put off a turn (at
//   most 50 ms);
// - the tray built for 200 Soviet units arriving this turn (at most 20 ms).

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
#include "game/phase_obj.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "setup/setup_tray_build.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/special_unit.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

constexpr std::int32_t kArrivals = 200;

struct ReinforcementWorld {
  ReinforcementWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    TKROVGame& game = *session->Game();
    game.BypassDate(TDate(TTurn::tJulAug, 1941));
    game.BypassPhase(TPhase::pReinforcement);
    TMajorCountry* ussr = session->countries->Major(TMajorCountries::mcUSSR);
    game.FLocalMajorPower = ussr;
    game.PhaseObject(TPhase::pReinforcement)
        ->SetCurrentSubPhase(TMajorCountries::mcUSSR,
                             static_cast<std::uint8_t>(TReinforceSubPhase::RspPlaceUnits));
    tray = std::make_unique<TSetupForm>(*session);
    // A synthetic oil plant bound to a sea hex: no hex of the map takes it.
    special = new TSpecialUnit(ussr->ID, 1941, TUnitType::utSynthOil);
    for (std::int32_t i = 0; i < kArrivals; ++i) {
      const TUnitType type = i % 4 == 0 ? TUnitType::utArmor : TUnitType::utInfantry;
      arrivals.push_back(new TLandUnit("Arriving", false, ussr->ID, type, 1941));
    }
    walkMap = &*session->map;
    walkGrid = UnitStacks(*session).UnitStackTable.get();
  }

  void EmptyTray() {
    TSetupGroups& groups = SetupGroups(*session);
    groups.SetupLocationTable.clear();
    groups.SetupStackTable.clear();
    tray->Groups.clear();
    tray->GroupsItemIndex = -1;
  }

  // The special unit alone in one group of the tray.
  void GroupOfTheSpecialUnit() {
    EmptyTray();
    TSetupGroups& groups = SetupGroups(*session);
    TSetupLocation sea;
    sea.LType = TSetupLocationType::lSpecificHex;
    sea.SpecificColumn = 0;
    sea.SpecificRow = 0;
    groups.SetupLocationTable.push_back(sea);
    auto group = std::make_unique<TSetupStack>(sea, 1);
    special->MoveToSetup();
    special->SetSetupGroupIndex(1);
    group->TUnitStack::Add(special);
    groups.SetupStackTable.push_back(std::move(group));
    tray->Groups.push_back("Sea");
  }

  // The arrivals wait in production for this turn.
  void ArrivalsInProduction() {
    EmptyTray();
    const TKROVGame& game = *session->Game();
    for (TLandUnit* unit : arrivals) unit->MoveToProduction(game.Turn(), game.Date().Year, false);
  }

  void WalkTheMap() const {
    std::int32_t seen = 0;
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      for (std::int32_t r = 0; r < kMapRows; ++r) {
        seen += walkMap->GetHexCountryID(c, r) + walkGrid->GetItem(c, r)->Count();
      }
    }
    benchmark::DoNotOptimize(seen);
  }

  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  std::unique_ptr<TSetupForm> tray;
  TSpecialUnit* special = nullptr;
  std::vector<TLandUnit*> arrivals;
  const TMap* walkMap = nullptr;
  const TUnitStackTable* walkGrid = nullptr;
};

ReinforcementWorld& World() {
  static ReinforcementWorld world;
  return world;
}

// Runs Work on the world against the map walk, Prepare untimed before each
// run; Failed says afterwards what went wrong, or nothing.
template <class Prepare, class Work, class Failed>
void RunOnTheWorld(benchmark::State& state, double GoalMs, Prepare&& prepare, Work&& work,
                   Failed&& failed) {
  ReinforcementWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  bench::RunAgainstFloor(state, 0.0, prepare, work, [&] { w.WalkTheMap(); });
  if (const char* why = failed()) state.SkipWithError(why);
  state.counters["goal_ms"] = GoalMs;
}

void BM_CheckReinforcementsSpecialFindsNoHex(benchmark::State& state) {
  ReinforcementWorld& w = World();
  RunOnTheWorld(
      state, 50, [&] { w.GroupOfTheSpecialUnit(); }, [&] { w.tray->CheckReinforcements(); },
      [&]() -> const char* {
        return w.special->UnitPlace() == TUnitPlacement::upProduction
                   ? nullptr
                   : "the special unit found a hex";
      });
}
BENCHMARK(BM_CheckReinforcementsSpecialFindsNoHex)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_BuildReinforcementTray(benchmark::State& state) {
  ReinforcementWorld& w = World();
  RunOnTheWorld(
      state, 20, [&] { w.ArrivalsInProduction(); }, [&] { BuildSetupTray(*w.session); },
      [&]() -> const char* {
        return SetupGroups(*w.session).SetupStackTable.empty() ? "no unit arrived in the tray"
                                                               : nullptr;
      });
}
BENCHMARK(BM_BuildReinforcementTray)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
