#pragma once
// The whole-world position of the patrol-step benchmarks of the air
// missions: Germany on the Axis side at war with every Allied power, every
// power playing every phase and offered its patrols, Germany's own land
// listed for the mission's planes, a British fighter on every tenth Allied
// land stack, and the step entered as the phase's AspCAP.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "airmissions/air_mission_phase.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "support/world_position.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana::bench {

struct PatrolPosition {
  TCountryID germany = 0;
  TCountryID britain = 0;
  // Germany's own land hexes, row by row.
  std::vector<TSmallPoint> germanLand;
  // The hex of each Allied land stack.
  std::vector<TSmallPoint> alliedStacks;
};

// Sets the sides at war and lists the hexes; nothing is placed yet.
inline PatrolPosition PreparePatrolPosition(Session& session) {
  PatrolPosition p;
  session.setup.legalCountries.set();
  TMajorCountry* germanyPower = session.countries->Major(TMajorCountries::mcGermany);
  germanyPower->SetSide(TSides::sdAxis);
  testing::SetSidesAtWar(session);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mc));
    if (power == nullptr) continue;
    power->SetCurrLimits({5, 5, 5, 5, 5});
    power->SetTotalLimits({5, 5, 5, 5, 5});
    // Every phase is played, and every power is offered its patrols.
    power->DisPhases.reset();
    power->CAP.set();
  }
  p.germany = germanyPower->ID;
  p.britain = session.countries->Major(TMajorCountries::mcCommonwealth)->ID;
  const TMap& map = *session.map;
  for (std::int16_t r = 0; r < kMapRows; ++r) {
    for (std::int16_t c = 0; c < kMapColumns; ++c) {
      if (map.GetTerrain(c, r) >= TTerrainTypes::teClear && map.HexControlID(c, r) == p.germany) {
        p.germanLand.push_back({c, r});
      }
    }
  }
  UnitStacks(session).UnitStackTable->ForEachStack([&](TMapStack& S) {
    const TUnit* first = S.GetItem(0);
    if (first != nullptr && !S.AtSea() && first->Side() == TSides::sdAllied) {
      p.alliedStacks.push_back(first->Hex());
    }
  });
  return p;
}

// A British fighter of range 4, in supply, on every tenth Allied stack.
inline void PlaceBritishFighters(const PatrolPosition& p) {
  for (std::size_t i = 0; i < p.alliedStacks.size(); i += 10) {
    const TSmallPoint hex = p.alliedStacks[i];
    auto* fighter = new TAirUnit("Fighter", 1941, TUnitType::utFighter, p.britain);
    fighter->SetRange(4);
    fighter->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    fighter->SetOutOfSupply(false);
  }
}

// The Axis phasing, Phase's object at its combat air patrol step.
inline TAirMissionPhase& EnterPatrolStep(Session& session, TPhase Phase) {
  TKROVGame& game = *session.Game();
  game.BypassPhase(Phase);
  game.FPhasingSide = TSides::sdAxis;
  game.FNonPhasingSide = TSides::sdAllied;
  game.FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspCAP);
  return dynamic_cast<TAirMissionPhase&>(*game.PhaseObject(Phase));
}

// The floor: a walk over every hex of the map reading its terrain, weather
// and controller, the plain part of a mission's target scan.
inline void WalkTerrainWeatherControl(const TMap& map) {
  std::int32_t seen = 0;
  for (std::int16_t r = 0; r < kMapRows; ++r) {
    for (std::int16_t c = 0; c < kMapColumns; ++c) {
      seen += static_cast<int>(map.GetTerrain(c, r)) + static_cast<int>(map.GetHexWeather(c, r)) +
              map.HexControlID(c, r);
    }
  }
  benchmark::DoNotOptimize(seen);
}

}  // namespace veltrana::bench
