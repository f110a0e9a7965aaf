// Opening the unit menu on an HQ asks whether it may give emergency supply:
// every out-of-supply unit on the map is tried for a supply path to it. On
// the whole-world position (about 1,200 units), the rule on, a Soviet HQ
// stacked with the last Soviet unit of the table in the land movement
// phase, and every other Soviet land unit out of supply:
// - BM_UnitMenuOnHQ: the menu's rows for the HQ (goal: 5 ms), against one
//   walk of the unit table.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/supply_tables.h"
#include "support/world_position.h"
#include "ui/unit_menu.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace {

struct MenuWorld {
  MenuWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    Session& s = *session;
    s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::EmergencyHQSupply)] = true;
    if (!UnitStacks(s).MovingStack) CreateMovingStacks(s);
    TMajorCountry& ussr = *s.countries->Major(TMajorCountries::mcUSSR);
    TKROVGame& game = *s.Game();
    game.FLocalMajorPower = &ussr;
    game.FDeciderMPGroup = MajorSetOf(TMajorCountries::mcUSSR);
    s.setup.legalCountries.set();
    s.setup.legalMajorCountries = (1u << kMajorCountryCount) - 1;
    // The HQ joins the last Soviet land unit of the table, among its own.
    TUnitTable& units = *s.gameUnits;
    TSmallPoint at = position.quietHex;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* u = units.GetItem(i);
      if (u != nullptr && u->OnMap && u->IsLandUnit() && u->SourceCountry() == ussr.ID) at = u->Hex();
    }
    hq = new TLandUnit("HQ", false, ussr.ID, TUnitType::utInfantryHQ, 1941);
    hq->SetReorg(2);
    hq->MoveInto({TUnitPlacement::upOnMap, at.x, at.y, TTurn::tJanFeb}, false);
    if (hq->HQSupplySource >= 0) {
      TSupply_Source& source = *SupplyTables(s).Sources.GetItem(hq->HQSupplySource);
      source.Column = at.x;
      source.Row = at.y;
    }
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      TUnit* u = units.GetItem(i);
      if (u != nullptr && u != hq && u->OnMap && u->IsLandUnit() && u->SourceCountry() == ussr.ID) {
        u->SetOutOfSupply(true);
        ++cutOff;
      }
    }
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  TLandUnit* hq = nullptr;
  std::int32_t cutOff = 0;
};

MenuWorld& World() {
  static MenuWorld w;
  return w;
}

void BM_UnitMenuOnHQ(benchmark::State& state) {
  MenuWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  const TUnitMenuContext context{w.hq, w.hq->Hex(), TUnitMenuOpener::Map};
  bool offered = false;
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        const TUnitMenuModel menu = BuildUnitMenu(*w.session, context);
        offered = menu.Shown("AEmergencyHQSupply");
      },
      [&] {
        std::int32_t seen = 0;
        const TUnitTable& units = *w.session->gameUnits;
        for (std::int32_t i = 0; i < units.Count(); ++i) {
          const TUnit* u = units.GetItem(i);
          if (u != nullptr && u->OnMap && u->OutOfSupply()) ++seen;
        }
        benchmark::DoNotOptimize(seen);
      });
  state.counters["cut_off_units"] = static_cast<double>(w.cutOff);
  state.counters["offered"] = offered ? 1 : 0;
  state.counters["goal_us"] = 5000;
}
BENCHMARK(BM_UnitMenuOnHQ)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
