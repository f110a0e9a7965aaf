// The odds of a land combat on the shipped world: six German corps around a
// Soviet hex of four, weighed for an Assault and a Blitzkrieg attack, with
// the 1D10 and the 2D10 tables. The floor walks the same ten units for
// their factors, reads the hexside each attacker crosses and the hex's
// terrain and weather: the plain part of the same work.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_world.h"
#include "combat/land_combat_odds.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/map_loader.h"

namespace veltrana {
namespace {

// Builds once the position that both runs share, then times the odds on it. The constructor loads
// the map, sets the Axis to attack in the land combat phase, picks a hex beside Moscow and puts
// units on and around it. It leaves early when a step fails, so loaded and found must both be
// checked before target and units are used. The place of a unit in Attackers is also the number of
// the hexside it stands behind, and the floor counts on that order.
struct OddsWorld {
  OddsWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    // This scope ends with the constructor, so each benchmark run opens its own.
    SessionScope scope(*session);
    loaded = LoadMapCSVFiles(*session, StandardMapPath(*session));
    if (!loaded) return;
    session->gameUnits = std::make_unique<TUnitTable>();
    TKROVGame& game = session->CreateGame();
    game.BypassPhase(TPhase::pLandCombatResolution);
    game.FPhasingSide = TSides::sdAxis;
    game.FNonPhasingSide = TSides::sdAllied;
    CreateUnitStacks(*session);
    CreateMovingStacks(*session);
    const TMap& map = *session->map;
    const TSmallPoint moscow = map.FindCityInCountry("Moscow", 255);
    // A land hex beside Moscow whose six neighbours are land.
    for (THexsideRange h = 0; h < 6 && !found; ++h) {
      const TSmallPoint hex = TMap::AdjacentHex(moscow.x, moscow.y, h);
      // A sea hex starts out false and skips the inner loop; one sea neighbour ends it. Moscow's
      // own hex is among the six tested, and each attacker ends up on land.
      bool allLand = !map.SeaHex(hex.x, hex.y);
      for (THexsideRange k = 0; k < 6 && allLand; ++k) {
        const TSmallPoint n = TMap::AdjacentHex(hex.x, hex.y, k);
        allLand = !map.SeaHex(n.x, n.y);
      }
      if (allLand) {
        target = hex;
        found = true;
      }
    }
    if (!found) return;
    const TCountryID germany = session->countries->Major(TMajorCountries::mcGermany)->ID;
    const TCountryID ussr = session->countries->Major(TMajorCountries::mcUSSR)->ID;
    const auto place = [](TCountryID country, TSmallPoint hex, TUnitType type, std::uint8_t f) {
      auto* unit = new TLandUnit("Corps", false, country, type, 1941);
      unit->SetCombat(f);
      unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      return unit;
    };
    // Pushed in hexside order, 0 to 5: armour on sides 0, 2 and 4, infantry on 1, 3 and 5.
    for (THexsideRange h = 0; h < 6; ++h) {
      const TUnitType type = h % 2 == 0 ? TUnitType::utArmor : TUnitType::utInfantry;
      units.Attackers.push_back(place(germany, TMap::AdjacentHex(target.x, target.y, h), type, 5));
    }
    for (int i = 0; i < 4; ++i) {
      units.Defenders.push_back(place(ussr, target, TUnitType::utInfantry, 3));
    }
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  bool loaded = false;
  bool found = false;
  TSmallPoint target;
  TLandCombatOddsUnits units;
};

OddsWorld& World() {
  // Built on the first call, before any timing starts, and kept for the later run.
  static OddsWorld world;
  return world;
}

void BM_LandCombatOdds(benchmark::State& state) {
  OddsWorld& w = World();
  if (!w.loaded || !w.found) return state.SkipWithError("the shipped world did not load");
  SessionScope scope(*w.session);
  // Set on every run, off as well as on, because the session outlives the run and would keep the
  // last choice.
  SetOption(TOptionalRule::TwoD10LandCRT, state.range(0) != 0);
  TLandCombatOddsInput in;
  // Six attackers of 5 factors each make 30.
  in.AttackerTotal = 30;
  in.DefenderTotal = 11.5;
  in.Hex = w.target;
  const TLandCombatOddsState resolving{false, true, false};
  std::int32_t sum = 0;
  bench::RunAgainstFloor(
      state, 3.0,
      [&] {
        // One timed pass is two calculations, the Assault and then the Blitzkrieg; a field of each
        // result goes into sum so that neither call can be dropped as unused.
        in.IsAssault = true;
        sum += CalculateLandCombatOdds(*w.session, in, w.units, resolving).DRM;
        in.IsAssault = false;
        sum += CalculateLandCombatOdds(*w.session, in, w.units, resolving).Column;
      },
      [&] {
        double factors = 0;
        for (std::size_t i = 0; i < w.units.Attackers.size(); ++i) {
          factors += static_cast<const TLandUnit*>(w.units.Attackers[i])->CurrAttack();
          const TSmallPoint from =
              TMap::AdjacentHex(w.target.x, w.target.y, static_cast<THexsideRange>(i));
          // The side is numbered from the attacker's hex, so it is the opposite of i: for attacker
          // 4, (4 + 3) % 6 = 1.
          factors += w.session->map->GetHexsideTerrainSet(from.x, from.y,
                                                          static_cast<THexsideRange>((i + 3) % 6));
        }
        for (const TUnit* u : w.units.Defenders) {
          factors += static_cast<const TLandUnit*>(u)->CurrDefense();
        }
        sum += static_cast<std::int32_t>(factors) +
               static_cast<std::int32_t>(w.session->map->GetTerrain(w.target.x, w.target.y)) +
               w.session->map->GetHexWeatherCombatMod(w.target.x, w.target.y);
      });
  benchmark::DoNotOptimize(sum);
  // Only reported beside the times, in microseconds; nothing here fails when it is exceeded.
  state.counters["goal_us"] = 20;
}
// Argument 0 runs with the 2D10 option off, 1 with it on.
BENCHMARK(BM_LandCombatOdds)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
