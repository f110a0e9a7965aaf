/*
 * Offers one-unit predicates whose endings tell which input the caller sets first. OfFilterSide
 * reads FilterSide, OfFilterMajorPower reads the pointer FilterMajorPower, and OfMajorPower reads
 * FilterCountry as a major country's ID. Filters such as IsAllied and IsGerman fix the side or
 * power themselves and need no input.
 */
#pragma once
// Unit filters on a unit's side, country and controlling major power.

namespace veltrana {
class TUnit;
}

namespace veltrana::ufilter {

bool IsAlliedBelligerent(const TUnit& U);
bool IsAxisBelligerent(const TUnit& U);
bool IsAirOfFilterSide(const TUnit& U);
bool IsAllied(const TUnit& U);
bool IsAlliedLandOrLandBasedAir(const TUnit& U);
bool IsAxisLand(const TUnit& U);
bool IsAxisLandNotVichy(const TUnit& U);
bool IsBuildPointsOfMajorPower(const TUnit& U);
bool IsLandOrAirOfFilterSide(const TUnit& U);
bool IsCommonwealthHome(const TUnit& U);
bool IsCommonwealthNonHQ(const TUnit& U);
bool IsCommonwealthLand(const TUnit& U);
bool IsCommunistChinese(const TUnit& U);
bool IsOfMajorPower(const TUnit& U);
bool IsNormalOfFilterMajorPower(const TUnit& U);
bool IsSmallOfFilterMajorPower(const TUnit& U);
// Matches FilterCountry with the unit's own country; IsOfHomeCountry and IsFromSourceCountry match
// it with the home and source countries.
bool IsOfCountry(const TUnit& U);
bool IsFrenchOrUS(const TUnit& U);
bool IsGerman(const TUnit& U);
bool IsUndisruptedLandOrAirOfFilterSide(const TUnit& U);
bool IsHQOfMajorPower(const TUnit& U);
bool IsOfHomeCountry(const TUnit& U);
bool IsNonHQOfHomeCountry(const TUnit& U);
bool IsNonHQLandOfHomeCountry(const TUnit& U);
bool IsJapanese(const TUnit& U);
// Reads FilterExceptCountry, not FilterCountry.
bool IsOtherCountryCombatUnit(const TUnit& U);
bool IsLandOfMajorPower(const TUnit& U);
bool IsSuppliedLandOfMajorPower(const TUnit& U);
// Tests type and side alone; IsLandOfFilterSideOnGround puts the unit through
// IsLandNotAboardNotSupply instead of the bare type test.
bool IsLandOfFilterSide(const TUnit& U);
bool IsCounterOfMajorPower(const TUnit& U);
bool IsOfMajorPowerOrTerritorial(const TUnit& U);
bool IsNonSubOfMajorPower(const TUnit& U);
bool IsPooledNonSubOfMajorPower(const TUnit& U);
// Goes by the major country that moves the unit, which is asked separately from the one that
// controls it.
bool IsMovedByFilterCountry(const TUnit& U);
bool IsNationalistChinese(const TUnit& U);
bool IsShipOfFilterSide(const TUnit& U);
bool IsNonPhasing(const TUnit& U);
bool IsNotOfFilterSide(const TUnit& U);
bool IsLandNotOfFilterSide(const TUnit& U);
bool IsNotVichy(const TUnit& U);
bool IsNotUnderVichyController(const TUnit& U);
bool IsOilPointsOfCountry(const TUnit& U);
bool IsNotOfMajorPower(const TUnit& U);
bool IsLandNotOfMajorPower(const TUnit& U);
// FilterCountry names the major power to leave out, not the one to find.
bool IsOtherPowerLandNotPartisanOrFrench(const TUnit& U);
bool IsLiveOtherPowerLand(const TUnit& U);
bool IsPartisanOfFilterSide(const TUnit& U);
bool IsReturningToBaseOfMajorPower(const TUnit& U);
bool IsWarshipOrSubOfFilterMajorPower(const TUnit& U);
bool IsOfFilterSide(const TUnit& U);
bool IsFromSourceCountry(const TUnit& U);
bool IsSpecialOfFilterSide(const TUnit& U);
bool IsGroundUnitOfFilterSide(const TUnit& U);
bool IsLandOfFilterSideOnGround(const TUnit& U);
bool IsNonFrenchLandOfFilterSide(const TUnit& U);
bool IsAlliedSubmarine(const TUnit& U);
bool IsAxisSubmarine(const TUnit& U);
bool IsSubmarineOfMajorPower(const TUnit& U);
bool IsAlliedSurfaceNaval(const TUnit& U);
bool IsAxisSurfaceNaval(const TUnit& U);
bool IsSurfaceNavalOfMajorPower(const TUnit& U);
bool IsWesternAlliedSubmarine(const TUnit& U);
bool IsPooledWesternAlliedSubmarine(const TUnit& U);
bool IsWesternAlliedSurfaceShip(const TUnit& U);
bool IsPooledWesternAlliedSurfaceShip(const TUnit& U);
// Needs no input, but finds nothing unless Vichy France is in the game.
bool IsVichyLand(const TUnit& U);
bool IsAlliedNotHostileToVichy(const TUnit& U);

}  // namespace veltrana::ufilter
