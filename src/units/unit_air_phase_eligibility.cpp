// Which units may act in the subphases of an air-mission phase.

#include "game/land_combat.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "units/air_unit_rebase.h"
#include "game/air_mission_state.h"
#include "units/air_unit.h"
#include "units/land_combat_in_hex.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_eligibility.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_relations.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TPhase;
using enum TAirSubPhase;

// Decides whether one unit may act in a given subphase of an air-mission phase. CanActInAirPhase
// first applies the bars shared by many units: combat air patrol, carrier aircraft ashore, the
// side whose turn the subphase is, naval units, a passed action and supply. It then switches on
// the subphase, sending fighters to the interception tests, bombers and bombarding land units to
// PassesBombingMission, and flying aircraft to the return tests. Several helpers set the session's
// shared FilterUnit to the unit asked about before they run a filter that reads it.
bool In(TAirSubPhase SP, std::initializer_list<TAirSubPhase> Set) {
  for (TAirSubPhase s : Set) {
    if (s == SP) return true;
  }
  return false;
}

// Modes 2 (Internet) and 4 fly no combat air patrol.
bool CombatAirPatrolPlayed(const Session& session) {
  return !OnlinePlay(session.GRL());
}

// A flying enemy aircraft over land within the interceptor's range that
// has not surprised it.
bool InterceptionTargetExists(const TUnit& U, const Session& session, const TKROVGame& game) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable || !session.map) return false;
  const TSides side = U.Side();
  const std::uint16_t range = U.AirRange(AspNone, false);
  const TUnitStackTable& grid = *session.unitStacks->UnitStackTable;
  return grid.DoesAnyStack([&](TMapStack& S) {
    if (!S.OnLand()) return false;
    for (std::int32_t i = 0; i < S.Count(); ++i) {
      const TUnit* target = S.GetItem(i);
      // Side() is compared only for being different, so a unit of any side but U's own counts as a
      // target here.
      if (!target || !target->IsAirUnit() || !target->Flying() || target->Side() == side) continue;
      const std::uint16_t distance = session.map->AirDistance(
          U.Hex(), target->Hex(), range, static_cast<std::uint8_t>(U.HomeCountryCommonwealth()));
      // A target exactly at the range still counts: with a range of 6, a distance of 6 passes and
      // 7 is skipped.
      if (distance > range || U.Surprised_By(*target)) continue;
      const TUnitFilter flyingAir = [side](const TUnit& W) {
        return W.Side() == side && W.IsAirUnit() && W.Flying();
      };
      // Surprise is asked of whole stacks, so U is put alone in a temporary one; the const_cast is
      // needed because Add takes a mutable pointer.
      TUnitStack self;
      self.Add(const_cast<TUnit*>(&U));
      if (S.SurprisedStack(self, side, flyingAir, nullptr)) continue;
      // This test does not depend on the target, so in strategic bombardment a stack that passes
      // it offers no target at all.
      if (game.Phase() == pStrategicBombardment && S.UnitsSurpriseHex()) continue;
      return true;
    }
    return false;
  });
}

bool Interceptor(const TUnit& U, TAirSubPhase SP) {
  return !U.ActiveUnit() && U.CanIntercept() && !U.OutOfSupply() && CanAirUnitRebase(SP, U);
}

// An enemy beside the unit's stack, across a hexside it may strike over.
bool EnemyZOCBesideStack(const TUnit& U, const Session& session) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return false;
  const TMapStack& here = *session.unitStacks->UnitStackTable->GetItem(U.Column(), U.Row());
  // FilterUnit is session-wide state that the filter below reads, so it must be set to U before
  // AdjacentTo runs; another unit left there would be judged instead.
  UnitFilterInputs(const_cast<Session&>(session)).FilterUnit = &U;
  return here.AdjacentTo(ufilter::IsEnemyZOCAcrossOpenHexside);
}

// A land unit bombards in support of a combat declared beside it (never
// from a combat's own hex) in weather it may fire in, across no alpine
// hexside: on the attackers' side with them, on the defenders' side when
// the defenders were not surprised.
bool GroundSupportBeside(const TUnit& U, const Session& session, const TKROVGame& game,
                         TAirSubPhase SP) {
  const TLandCombatHexList* combats = session.landCombats.get();
  const TMap* map = session.map.get();
  if (combats == nullptr || map == nullptr) return false;
  const TSmallPoint own = U.Hex();
  // A unit standing in a combat's hex is refused outright, even when another combat lies next to
  // it.
  if (LandCombatIn(session, own) != nullptr) return false;
  UnitFilterInputs(const_cast<Session&>(session)).FilterUnit = &U;
  for (std::int32_t i = 0; i < combats->Count(); ++i) {
    const TLandCombatHex* combat = combats->GetItem(i);
    if (combat == nullptr) continue;
    const TSmallPoint hex = combat->Hex;
    if (map->HexDistance(own, hex) != 1) continue;
    const TWeatherTypes weather = map->GetHexWeather(hex.x, hex.y);
    if (weather == TWeatherTypes::wStorm || weather == TWeatherTypes::wBlizzard) continue;
    if (map->GetHexsideTerrain(own.x, own.y, ConnectingHexsideRange(own, hex),
                               THexsideTerrainTypes::hsAlpine)) {
      continue;
    }
    // The stack may be null, so both branches test it before use.
    const TMapStack* defenders = TMap::MapStack(hex.x, hex.y);
    const TUnitStack& attackers = combat->CombatHexUnits;
    // Only AspFlyA and AspFlyD lead here, so the else branch below is the defenders' one. A combat
    // that fails its branch does not end the search; the next one is tried.
    if (SP == AspFlyA) {
      const bool enemy = U.EnemyHex(hex.x, hex.y) ||
                         (defenders != nullptr && defenders->HasUnit(ufilter::IsGroundEnemyOfRef));
      if (enemy && attackers.CooperatesWithUnit(U)) return true;
    } else if (defenders != nullptr &&
               !attackers.SurprisedStack(*defenders, game.FNonPhasingSide, nullptr, nullptr) &&
               attackers.HasUnit(ufilter::IsGroundEnemyOfRef) &&
               defenders->CooperatesWithUnit(U)) {
      return true;
    }
  }
  return false;
}

// Gives the test for the current phase's mission. Land units take part only in ground strike and
// ground support, where they must be able to bombard and not be bombarding already; every phase
// not named here refuses the unit.
bool PassesBombingMission(const TUnit& U, const Session& session, const TKROVGame& game,
                          TAirSubPhase SP) {
  const TPhase phase = game.Phase();
  switch (phase) {
    case pPortAttack:
      return U.CanPortAttack();
    case pStrategicBombardment:
      return U.CanStrategicBombard();
    case pCarpetBombing:
      return U.CanCarpetBomb();
    case pGroundStrike:
    case pGroundSupport:
      if (U.IsLandUnit()) {
        if (U.Bombarding() || !U.CanBombard()) return false;
        if (phase == pGroundSupport) return GroundSupportBeside(U, session, game, SP);
        return EnemyZOCBesideStack(U, session);
      }
      return phase == pGroundStrike ? U.CanGroundStrike() : U.CanGroundSupport();
    case pAirTransport:
      // Movement already spent rules out air transport, while paradrop and air reorganization
      // below have no such test.
      return !U.AboardTransport() && U.CanAirTransport() && U.MPUsed() == 0;
    case pParadrop:
      return !U.AboardTransport() && U.CanParadrop();
    case pAirReorganization:
      return !U.AboardTransport() && U.CanAirSupply();
    default:
      return false;
  }
}

}  // namespace

bool CanActInAirPhase(const TUnit& U, const Session& session, const TKROVGame& game,
                      const TMajorCountry& P, TAirSubPhase SP) {
  const TPhase phase = game.Phase();
  if (SP == AspCAP) {
    if (!CombatAirPatrolPlayed(session) || !P.CAP.test(static_cast<std::size_t>(phase)) ||
        U.OutOfSupply()) {
      return false;
    }
  }
  // A carrier aircraft that is not at sea may only fight in the air or return; the switch below
  // then also asks that it is flying.
  if (U.UnitType() == TUnitType::utCarrierAir && !U.AtSea &&
      !In(SP, {AspAirAir, AspReturnA, AspReturnD})) {
    return false;
  }
  const TSides side = P.Side();
  // AspAirAir is in neither side's list, so both sides may act in it, while each other subphase
  // named in these two lists belongs to one side.
  if (side == game.FNonPhasingSide &&
      In(SP, {AspFlyA, AspInterceptA, AspAntiAirA, AspAttack, AspReturnA})) {
    return false;
  }
  if (side == game.FPhasingSide &&
      In(SP, {AspCAP, AspFlyD, AspInterceptD, AspAntiAirD, AspReturnD})) {
    return false;
  }
  // Naval units act as anti-aircraft defenders in a port attack. Otherwise only carrier types go
  // on, and only while the CarrierPlanes option is off.
  if (U.IsNavalUnit() && !(phase == pPortAttack && SP == AspAntiAirD)) {
    if (OptionOn(session, TOptionalRule::CarrierPlanes) || !IsCarrierType(U.UnitType()))
      return false;
  }
  if (!U.IsLandUnit() && !U.IsNavalUnit() && !U.IsAirUnit()) return false;
  if ((SP == AspFlyA || SP == AspInterceptA) && P.Action_Choice == TMPAction::aPass) return false;
  // Out of supply, a land unit can do nothing, but an aircraft may still return; without that
  // exception it could not be chosen to fly home.
  if (U.OutOfSupply() &&
      (U.IsLandUnit() || (U.IsAirUnit() && SP != AspReturnA && SP != AspReturnD))) {
    return false;
  }
  if (SP == AspCAP && !InCAPUnits(session, U)) return false;

  switch (SP) {
    case AspCAP:
    case AspInterceptD:
    case AspInterceptA:
      if (!Interceptor(U, SP)) return false;
      // A patrol needs no target yet, so only the two interception subphases search for one.
      return SP == AspCAP || InterceptionTargetExists(U, session, game);
    case AspFlyA:
    case AspFlyD:
      // An interceptor that is not a bomber may fly without any mission test. One that is also a
      // bomber goes on to the action and mission tests below.
      if (!U.ActiveUnit() && U.CanIntercept() && !U.OutOfSupply() && !U.Bomber() &&
          CanAirUnitRebase(SP, U)) {
        return true;
      }
      if (U.ActiveUnit() || U.OutOfSupply()) return false;
      if (U.Bomber() && !P.HasActions(U)) return false;
      if (!PassesBombingMission(U, session, game, SP)) return false;
      // Land units bombard from where they stand, so only the others must be able to rebase.
      return U.IsLandUnit() || CanAirUnitRebase(SP, U);
    case AspAirAir:
    case AspReturnA:
    case AspReturnD:
      return U.Flying() && !U.AboardTransport() && !U.AtSea;
    case AspAntiAirD:
    case AspAntiAirA:
      return U.CanAntiAirFire() && AntiAirSelecting(session);
    // AspAttack passes the side test for the phasing side but has no case, so it ends here with
    // false.
    default:
      return false;
  }
}

}  // namespace veltrana
