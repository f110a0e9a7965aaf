/*
 * These helpers build a small land battle that tests can vary: one Soviet hex, six German
 * neighbours and a limited number of German attacks. BuildCombatGame prepares the game and the
 * map, PlaceLandUnit adds corps with a chosen strength, and Join commits them to the attack on
 * kTarget. LandCombatTest wraps these for tests that need one computer, while the free functions
 * take their session or computer as an argument.
 */
#pragma once
// A land combat on the stack world: a Soviet hex (kTarget) ringed by German
// land, the Axis phasing in the land movement phase, Germany with land
// attacks to spend.

#include <memory>

#include "../units/stack_fixture.h"
#include "game/land_combat.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "support/game_fixture.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {

inline constexpr TSmallPoint kTarget{60, 30};

inline TSmallPoint Across(THexsideRange Hexside) {
  return TMap::AdjacentHex(kTarget.x, kTarget.y, Hexside);
}

// A temporary fort of the target on its hexside towards From.
inline void TemporaryFortFacing(Session& session, TSmallPoint From) {
  // The hexside is found from the side of From, by trying all six until the neighbour is kTarget.
  // If From is not adjacent, nothing matches and no fort is set.
  for (THexsideRange h = 0; h < 6; ++h) {
    if (TMap::AdjacentHex(From.x, From.y, h) == kTarget) {
      session.map->SetHexsideTerrain(From.x, From.y, h, THexsideTerrainTypes::hsTempFortL, true);
    }
  }
}

// Both the current and the total limits are set, so the two agree. Each is edited as a local copy
// and takes effect only when it is handed back.
inline void LimitLandAttacks(TMajorCountry& power, std::uint8_t attacks) {
  TLimits limits = power.CurrLimits();
  limits.LandAttacks = attacks;
  power.SetCurrLimits(limits);
  TLimits total = power.TotalLimits();
  total.LandAttacks = attacks;
  power.SetTotalLimits(total);
}

// The game on a computer, whose session must be current.
inline void BuildCombatGame(Computer& c, std::uint8_t mode, std::int32_t localPlayer) {
  Session& s = c.session;
  BuildTwoPlayerGame(c, mode, localPlayer);
  s.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(s);
  TMap& map = *s.map;
  auto land = [&](TSmallPoint hex, TCountryID country) {
    map.SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    map.SetHexCountryID(hex.x, hex.y, country);
    map.SetHexControlID(hex.x, hex.y, country);
  };
  land(kTarget, fixture::USSR);
  // Across(0) to Across(5) are the six neighbours, so an attacker can stand on any side of the
  // target in German land.
  for (THexsideRange h = 0; h < 6; ++h) land(Across(h), fixture::Germany);
  TKROVGame& game = *s.Game();
  game.BypassPhase(TPhase::pLandMovement);
  game.FPhasingSide = TSides::sdAxis;
  game.FNonPhasingSide = TSides::sdAllied;
  LimitLandAttacks(*s.countries->Major(TMajorCountries::mcGermany), 3);
}

inline TLandUnit* PlaceLandUnit(TCountryID country, TSmallPoint hex, std::uint8_t combat,
                                TUnitType type = TUnitType::utInfantry) {
  auto* unit = new TLandUnit("Corps", false, country, type, 1941);
  unit->SetCombat(combat);
  unit->SetOutOfSupply(false);
  unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
  return unit;
}

class LandCombatTest : public SessionTest {
 protected:
  void SetUp() override { BuildCombatGame(computer, 0, 0); }

  TLandCombatHexList& combats() { return *session().landCombats; }
  // The result of FindCombat is dereferenced unchecked, so a combat at kTarget must exist before
  // this is called.
  TLandCombatHex& combat() { return *combats().FindCombat(kTarget); }
  TMajorCountry& power(TMajorCountries mc) { return *session().countries->Major(mc); }
  TLandUnit* German(TSmallPoint hex, std::uint8_t combat,
                    TUnitType type = TUnitType::utInfantry) {
    return PlaceLandUnit(fixture::Germany, hex, combat, type);
  }
  TLandUnit* Soviet(TSmallPoint hex, std::uint8_t combat,
                    TUnitType type = TUnitType::utInfantry) {
    return PlaceLandUnit(fixture::USSR, hex, combat, type);
  }
  // The qualifier is needed because this member hides the free function of the same name.
  void TemporaryFortFacing(TSmallPoint From) { testing::TemporaryFortFacing(session(), From); }
  bool Join(TLandUnit* unit, TSmallPoint hex = kTarget) {
    return combats().AddLAUnit(session(), *unit, hex);
  }
};

}  // namespace veltrana::testing
