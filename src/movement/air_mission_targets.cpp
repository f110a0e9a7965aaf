// Whether a unit of an air mission's stack may fly the mission of the
// current phase to a land hex: the phase's target is there (for a protecting
// flight what it protects, for an attacking one what it attacks), the
// weather and the minor-country rules allow it, and the hex is within range.
// A query: it only makes the unit the unit filters' reference.

#include "movement/air_mission_targets.h"

#include "game/land_combat.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/air_unit.h"
#include "units/land_combat_in_hex.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_air.h"
#include "units/unit_filters_naval.h"
#include "units/unit_filters_relations.h"
#include "units/unit_filters_types.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TPhase;
using enum TAirSubPhase;

// The CAP and the interceptors defend; every other flight attacks.
bool ProtectingFlight(TAirSubPhase SP) {
  return SP == AspCAP || SP == AspInterceptD;
}

// U and what it relates the units of a hex to.
class TMissionUnit {
 public:
  TMissionUnit(const TMovingStack& AMission, const TUnit& AU, const TMapStack& AS)
      : Mission(AMission), U(AU), S(AS), session(CurrentSession()), game(*session.Game()) {
    TUnitFilterInputs& inputs = UnitFilterInputs(session);
    inputs.FilterUnit = &U;
    inputs.FilterSide = U.Side();
    inputs.FilterCountry = U.HomeCountry();
  }

  // U's cooperating country (Commonwealth members count as the
  // Commonwealth) cooperates with the country.
  bool CooperatesWith(TCountryID Country) const {
    const TGovernedArea* own = U.CountryObject();
    const TGovernedArea* home = own != nullptr ? own->HomeCountryCommonwealth() : nullptr;
    const TSubCountry* coop = home != nullptr ? home->AsSubCountry() : nullptr;
    return coop != nullptr && Country != kNoCountryID && coop->CooperatesWith(Country);
  }
  // The first unit of the hex that defends it against U's enemies: of the
  // non-phasing side, of a country U's cooperating country cooperates with.
  const TUnit* Defender() const {
    return S.FindUnit([this](const TUnit& V) {
      return V.Side() == game.FNonPhasingSide && CooperatesWith(V.Country());
    });
  }
  // U sees the hex as friendly, and it is held by a country U cooperates
  // with when empty, or defended by such a unit.
  bool DefendedFriendlyHex() const {
    if (!U.FriendlyHex(S.Column, S.Row)) return false;
    if (S.Count() > 0) return Defender() != nullptr;
    const TGovernedArea* control =
        session.map->GetHexControlHex({S.Column, S.Row});
    return control != nullptr && CooperatesWith(control->ID);
  }
  // S holds a unit of U's side that U does not cooperate with.
  static bool UncooperativeFriend(const TUnitStack& Units) {
    return Units.HasUnit(ufilter::IsNonCooperatingOfFilterSide);
  }

  bool TargetRule(TAirSubPhase SP) const;

  const TMovingStack& Mission;
  const TUnit& U;
  const TMapStack& S;
  Session& session;
  const TKROVGame& game;

 private:
  bool AirTransportTarget(TAirSubPhase SP) const;
  bool StrategicTarget() const;
};

bool TMissionUnit::StrategicTarget() const {
  const TMap& map = *session.map;
  const std::int32_t c = S.Column;
  const std::int32_t r = S.Row;
  return map.FFactoryList.GetFactoryTargetCount(c, r) > 0 || map.GetOilTargetCount(c, r) > 0 ||
         map.GetSavedBuildTargetCount(c, r) > 0 || map.GetSavedOilTargetCount(c, r) > 0;
}

bool TMissionUnit::AirTransportTarget(TAirSubPhase SP) const {
  const TPhase phase = game.Phase();
  switch (SP) {
    case AspCAP:
      return phase == pAirTransport ? U.EnemyHex(S.Column, S.Row) : DefendedFriendlyHex();
    case AspInterceptD:
      return S.HasUnit(ufilter::IsEnemyFlyingBomberOfRef);
    case AspInterceptA:
      return S.HasUnit(ufilter::IsFriendlyFlyingBomber);
    default:
      break;
  }
  const bool load = U.TransportingTotal() > 0 || S.HasUnit([&](const TUnit& V) {
                      return V.CanLoadOnto(phase, SP, &U);
                    });
  if (!load) return false;
  return phase == pParadrop || S.CanStackUnit(const_cast<TUnit&>(U), false);
}

bool TMissionUnit::TargetRule(TAirSubPhase SP) const {
  using namespace ufilter;
  const bool protecting = ProtectingFlight(SP);
  switch (game.Phase()) {
    case pPortAttack:
      return S.HasUnit(protecting ? IsCooperatingShipInPort : IsEnemyShipInPort);
    case pStrategicBombardment:
      return StrategicTarget() || S.HasUnit(protecting ? IsCooperatingSynthOil : IsEnemySynthOil);
    case pCarpetBombing:
      if (protecting) return S.HasUnit(IsLandOrAirCooperatingWithRef);
      return S.HasUnit([this](const TUnit& V) {
        return IsLandOrAirNotAboard(V) && (V.Side() == game.FNonPhasingSide || U.EnemyUnit(V));
      });
    case pGroundStrike:
      return S.HasUnit(protecting ? IsUndisruptedLandOrAirCooperatingWithRef
                                  : IsUndisruptedLandOrAirEnemyOfRef);
    case pAirTransport:
    case pParadrop:
      return AirTransportTarget(SP);
    case pGroundSupport: {
      const TLandCombatHex* combat = LandCombatIn(session, S.Location());
      return combat != nullptr && GroundSupportTarget(Mission, U, SP, S, combat->CombatHexUnits);
    }
    case pAirReorganization:
      if (protecting) return S.HasUnit(IsDisruptedGroundEnemyOfRef);
      if (IsFlyingBoat(U) && !Mission.CanStackUnit(const_cast<TUnit&>(U), false)) return false;
      return S.HasUnit(IsFriendlyDisruptedCooperating);
    default:
      return false;
  }
}

}  // namespace

bool GroundSupportTarget(const TMovingStack& Mission, const TUnit& U, TAirSubPhase SP,
                         const TMapStack& S, const TUnitStack& CombatUnits) {
  const TMissionUnit mission(Mission, U, S);
  const TKROVGame& game = mission.game;
  if (SP != AspFlyA && !CombatUnits.SurprisedStack(S, game.FNonPhasingSide, nullptr, nullptr)) {
    return SP == AspCAP && mission.DefendedFriendlyHex();
  }
  const TSides side = Mission.Side();
  if (side == game.FPhasingSide) {
    const bool enemy = U.EnemyHex(S.Column, S.Row) || S.HasUnit(ufilter::IsGroundEnemyOfRef);
    return enemy && !TMissionUnit::UncooperativeFriend(CombatUnits) &&
           !TMissionUnit::UncooperativeFriend(S);
  }
  if (side == game.FNonPhasingSide) {
    const TCountryID home = U.HomeCountry();
    const bool defended = S.HasUnit([home](const TUnit& V) { return V.HomeCountry() == home; }) ||
                          CombatUnits.HasUnit(ufilter::IsGroundEnemyOfRef);
    return defended && !TMissionUnit::UncooperativeFriend(S);
  }
  return false;
}

bool TMovingStack::UnitInTargetRange(const TUnit& TRU, TAirSubPhase SP, TSmallPoint LocIn,
                                     bool CheckBombingRange) const {
  Session& session = CurrentSession();
  const TMap& map = *session.map;
  const TMapStack& S = *UnitStacks(session).UnitStackTable->GetItem(LocIn.x, LocIn.y);
  if (!S.OnLand()) return false;
  const TMissionUnit mission(*this, TRU, S);
  if (!mission.TargetRule(SP)) return false;
  if (SP == AspInterceptD && !S.HasUnit(ufilter::IsEnemyFlyingAirOfRef)) return false;
  const TWeatherTypes weather = map.GetHexWeather(LocIn.x, LocIn.y);
  if (weather == TWeatherTypes::wStorm || weather == TWeatherTypes::wBlizzard) return false;
  if (!CanMoveMinorUnit(LocIn.x, LocIn.y)) return false;
  if (TRU.IsLandUnit()) return true;

  const TSmallPoint start =
      TRU.OnTheMove ? TSmallPoint{static_cast<std::int16_t>(PickUpPoint.Column),
                                  static_cast<std::int16_t>(PickUpPoint.Row)}
                    : TRU.Hex();
  const std::uint16_t largest =
      CheckBombingRange ? TRU.BombingRange(AspNone) : TRU.AirRange(AspNone, false);
  const std::uint16_t distance = map.AirDistance(
      start, LocIn, largest, static_cast<std::uint8_t>(TRU.HomeCountryCommonwealth()));
  if (distance <= largest) return true;
  // A carrier's planes reach the ports beside their sea area.
  return session.Game()->Phase() == pPortAttack && TRU.AtSea && distance == 1 &&
         map.GetPort(LocIn.x, LocIn.y) != TPortTypes::ptNone;
}

}  // namespace veltrana
