/*
 * Answers yes or no about one unit's part in the air war, building narrow tests from broader ones:
 * bomber or fighter kind first, then flying, then day or night, then side or relation to the
 * reference unit. The filters ending in OfFilterSide read FilterSide and those on enemies read
 * FilterUnit, so the caller sets that input before the search. With no reference unit the enemy
 * filters refuse the unit.
 */
#include "units/unit_filters_air.h"

#include "units/air_unit.h"
#include "units/unit_filter_terms.h"
#include "units/unit_filters_relations.h"
#include "units/unit_filters_state.h"
#include "units/unit_filters_types.h"

namespace veltrana::ufilter {

using namespace terms;
using enum TUnitType;

bool IsDayBomber(const TUnit& U) {
  return IsBomberAir(U) && !U.NightMission();
}
bool IsFlyingBomber(const TUnit& U) {
  return IsBomberAir(U) && IsFlyingAir(U);
}
bool IsFlyingDayBomber(const TUnit& U) {
  return IsFlyingBomber(U) && !U.NightMission();
}
bool IsFlyingDayBomberOfFilterSide(const TUnit& U) {
  return IsFlyingDayBomber(U) && OfSide(U);
}
bool IsFlyingNightBomber(const TUnit& U) {
  return IsFlyingBomber(U) && U.NightMission();
}
bool IsFlyingNightBomberOfFilterSide(const TUnit& U) {
  return IsFlyingNightBomber(U) && OfSide(U);
}
bool IsFlyingBomberOfFilterSide(const TUnit& U) {
  return IsFlyingBomber(U) && OfSide(U);
}
bool IsNightBomber(const TUnit& U) {
  return IsBomberAir(U) && U.NightMission();
}
// Looks at the mission flag alone, so whatever has no night mission passes, whatever its kind;
// callers add the test of kind.
bool IsDayMission(const TUnit& U) {
  return !U.NightMission();
}
// The cast gives access to CanAirRebaseForFree(); a unit that is not a TAirUnit yields null and is
// refused.
bool IsCarrierAirRebasingFree(const TUnit& U) {
  const auto* air = dynamic_cast<const TAirUnit*>(&U);
  return IsCarrierAir(U) && air != nullptr && air->CanAirRebaseForFree();
}
bool IsEnemyFlyingBomberOfRef(const TUnit& U) {
  return IsBomberAir(U) && IsEnemyFlyingAirOfRef(U);
}
bool IsEnemyFlyingDayAirOfRef(const TUnit& U) {
  return IsEnemyFlyingAirOfRef(U) && IsDayMission(U);
}
bool IsEnemyFlyingNightAirOfRef(const TUnit& U) {
  return IsEnemyFlyingAirOfRef(U) && U.NightMission();
}
bool IsEnemyFlyingAirOfRef(const TUnit& U) {
  return EnemyOfRef(U) && FlyingAir(U);
}
bool IsDayFighter(const TUnit& U) {
  return IsFighter(U) && IsDayMission(U);
}
bool IsFlyingFighter(const TUnit& U) {
  return IsFighter(U) && U.Flying();
}
bool IsNightFighter(const TUnit& U) {
  return IsFighter(U) && U.NightMission();
}
bool IsFriendlyFlyingBomber(const TUnit& U) {
  return IsFlyingBomber(U) && IsFriendOfRef(U);
}
bool IsFriendlyFlyingDayBomber(const TUnit& U) {
  return IsFriendlyFlyingBomber(U) && IsDayMission(U);
}
bool IsFriendlyFlyingNightBomber(const TUnit& U) {
  return IsFriendlyFlyingBomber(U) && U.NightMission();
}
bool IsFriendlyFlyingFighter(const TUnit& U) {
  return IsFlyingFighter(U) && IsFriendOfRef(U);
}
bool IsNightMission(const TUnit& U) {
  return U.NightMission();
}
bool IsActiveAir(const TUnit& U) {
  return U.ActiveUnit() && AirType(U);
}
bool IsActiveEnemyAirOfRef(const TUnit& U) {
  return IsActiveAir(U) && EnemyOfRef(U);
}
// Over land means here only that AtSea is false. The missions must match: a night reference admits
// night air only, a day reference day air only.
bool IsActiveEnemyAirOverLandSameMission(const TUnit& U) {
  const TUnit* ref = In(U).FilterUnit;
  return IsActiveEnemyAirOfRef(U) && !U.AtSea && ref != nullptr &&
         U.NightMission() == ref->NightMission();
}
// The type is tested before the cast, and a disrupted unit is refused even when Ohka() holds.
bool IsOhkaCarrier(const TUnit& U) {
  const auto* air = AirType(U) ? dynamic_cast<const TAirUnit*>(&U) : nullptr;
  return air != nullptr && !U.Disrupted() && air->Ohka();
}

}  // namespace veltrana::ufilter
