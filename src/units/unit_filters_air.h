/*
 * Declares predicates that share one signature, a unit in and a bool out, so that a search can
 * take them interchangeably. A side or reference unit is not a parameter but comes from the
 * session's filter inputs, which the caller fills beforehand.
 */
#pragma once
// Unit filters of the air missions: bombers, fighters, day and night.

namespace veltrana {
class TUnit;
}

namespace veltrana::ufilter {

bool IsDayBomber(const TUnit& U);
bool IsFlyingBomber(const TUnit& U);
bool IsFlyingDayBomber(const TUnit& U);
bool IsFlyingDayBomberOfFilterSide(const TUnit& U);
bool IsFlyingNightBomber(const TUnit& U);
bool IsFlyingNightBomberOfFilterSide(const TUnit& U);
bool IsFlyingBomberOfFilterSide(const TUnit& U);
bool IsNightBomber(const TUnit& U);
bool IsDayMission(const TUnit& U);
bool IsCarrierAirRebasingFree(const TUnit& U);
bool IsEnemyFlyingBomberOfRef(const TUnit& U);
bool IsEnemyFlyingDayAirOfRef(const TUnit& U);
bool IsEnemyFlyingNightAirOfRef(const TUnit& U);
bool IsEnemyFlyingAirOfRef(const TUnit& U);
bool IsDayFighter(const TUnit& U);
bool IsFlyingFighter(const TUnit& U);
bool IsNightFighter(const TUnit& U);
bool IsFriendlyFlyingBomber(const TUnit& U);
bool IsFriendlyFlyingDayBomber(const TUnit& U);
bool IsFriendlyFlyingNightBomber(const TUnit& U);
bool IsFriendlyFlyingFighter(const TUnit& U);
bool IsNightMission(const TUnit& U);
bool IsActiveAir(const TUnit& U);
bool IsActiveEnemyAirOfRef(const TUnit& U);
// Needs FilterUnit both as the enemy and for its mission; false when it is null.
bool IsActiveEnemyAirOverLandSameMission(const TUnit& U);
bool IsOhkaCarrier(const TUnit& U);

}  // namespace veltrana::ufilter
