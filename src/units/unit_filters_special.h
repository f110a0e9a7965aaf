#pragma once
// Unit filters of the political, production and set-up rules.

#include <cstdint>

namespace veltrana {
class TUnit;
class TLandUnit;
}  // namespace veltrana

namespace veltrana::ufilter {

// The factors of the two divisions a corps breaks down into.
struct TDivisionFactors {
  std::int32_t First = 0;
  std::int32_t Second = 0;
  std::int32_t FootMove = 0;
  std::int32_t MotorizedMove = 0;
};

bool IsForeignAlliedCorps(const TUnit& U);
bool IsConqueredOfFilterTypeNotBanner(const TUnit& U);
bool IsConqueredOfFilterTypeAndSizeNotCBV(const TUnit& U);
bool IsSetupSwapPlaneForRef(const TUnit& U);
bool IsFreeFrenchLeaderHQ(const TUnit& U);
bool IsEngineerOfFilterMajorPowerSide(const TUnit& U);
bool IsFrenchCarrierAbroad(const TUnit& U);
bool IsInFilterCountryHexOfVichyOrFrance(const TUnit& U);
bool IsHQOfMajorPowerInPort(const TUnit& U);
bool IsNamedHQ(const TUnit& U);
bool IsRepairFactoryOfMajorPower(const TUnit& U);
bool IsRepairableFactoryOfMajorPower(const TUnit& U);
bool IsDamagedOilOfMajorPower(const TUnit& U);
// Sets FilterMajorPower to the unit's major power first.
bool IsRepairableOilOfMajorPower(const TUnit& U);
bool IsJapaneseNextToMarshalls(const TUnit& U);
bool IsGermanPactBreakingUnit(const TUnit& U);
bool IsSovietPactBreakingUnit(const TUnit& U);
bool IsDamagedOilInFilterHex(const TUnit& U);
// U matches the first or the second division a corps (Candidate) reforms from.
bool MatchesReformFirst(const TUnit& U, const TLandUnit& Candidate, const TDivisionFactors& F);
bool MatchesReformSecond(const TUnit& U, const TLandUnit& Candidate, const TDivisionFactors& F);
// May U be combined with FilterUnit into a larger unit. Draws nothing.
bool CanReformWithRef(const TUnit& U);
bool IsOfFilterSetupAirType(const TUnit& U);
bool IsOfFilterType(const TUnit& U);
bool IsOfFilterTypeAndSize(const TUnit& U);
bool IsOfFilterVichyGroup(const TUnit& U);
bool IsFrenchUnitOfVichyGroup(const TUnit& U);

}  // namespace veltrana::ufilter
