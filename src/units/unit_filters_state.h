/*
 * Declares the predicates that select units by condition, such as pool, production, supply,
 * movement and transport. They share one signature, a const unit in and a bool out, so one can be
 * swapped for another wherever a unit predicate is taken. Several depend on filter inputs set
 * beforehand, and the name does not always tell: IsReserveAirWithPilots reads FilterCountry too.
 */
#pragma once
// Unit filters on a unit's state and placement.

namespace veltrana {
// An incomplete type is enough here because the filters take the unit by reference.
class TUnit;
}

namespace veltrana::ufilter {

bool IsAborting(const TUnit& U);
bool IsReserveAirWithPilots(const TUnit& U);
bool IsAirNotFlying(const TUnit& U);
bool IsGroundedLandBasedAir(const TUnit& U);
bool IsAirNotOnCarrier(const TUnit& U);
bool IsBombarding(const TUnit& U);
bool IsPoolCarrierAirUpToFilterClass(const TUnit& U);
bool IsCarrierAirAboard(const TUnit& U);
bool IsCombatEngineer(const TUnit& U);
bool IsConquered(const TUnit& U);
bool IsFactoryInRepair(const TUnit& U);
bool IsToBeDestroyed(const TUnit& U);
bool IsDisrupted(const TUnit& U);
bool IsFlyingAir(const TUnit& U);
bool IsGroundedFlyingBoat(const TUnit& U);
bool IsInFilterForcePool(const TUnit& U);
// Units of the future force pool pass as well, unlike in IsInFilterForcePoolNow.
bool IsPoolShipNotReplacement(const TUnit& U);
bool IsForceExtended(const TUnit& U);
bool IsMovedHQ(const TUnit& U);
bool IsInForcePool(const TUnit& U);
bool IsPoolAirOfFilterType(const TUnit& U);
bool IsPoolAirOfFilterTypeUpToClass(const TUnit& U);
bool IsPoolArtillery(const TUnit& U);
bool IsPoolASWShip(const TUnit& U);
bool IsPoolEngineer(const TUnit& U);
bool IsInFilterForcePoolNow(const TUnit& U);
bool IsPoolOfFilterType(const TUnit& U);
bool IsPoolOfFilterTypeFromSourceCountry(const TUnit& U);
bool IsPoolOfFilterTypeAndSizeNotCBV(const TUnit& U);
bool IsInProduction(const TUnit& U);
bool IsPilotInProductionOfFilterMajorPower(const TUnit& U);
bool IsInProductionOrReserve(const TUnit& U);
bool IsNewAirOfFilterMajorPower(const TUnit& U);
bool IsInReservePool(const TUnit& U);
bool IsInSupply(const TUnit& U);
bool IsInvading(const TUnit& U);
// An invading unit that is paradropping is refused, so this and IsParadropping cannot both hold.
bool IsInvadingBySea(const TUnit& U);
bool IsInvadingNow(const TUnit& U);
bool IsLandNotInvadingOrNotional(const TUnit& U);
bool IsUnsurprisedLand(const TUnit& U);
bool IsAboardCarrier(const TUnit& U);
bool IsUndisrupted(const TUnit& U);
bool IsNotInMovingStack(const TUnit& U);
bool IsNotRemoved(const TUnit& U);
bool IsNotRemovedNotTerritorial(const TUnit& U);
bool IsLandMoverNotTerritorial(const TUnit& U);
bool IsNotAboard(const TUnit& U);
bool IsOnMap(const TUnit& U);
bool HasUndoOnMap(const TUnit& U);
bool IsParadropping(const TUnit& U);
bool IsReserveMilitia(const TUnit& U);
bool IsReturningToBase(const TUnit& U);
bool IsInFilterSection(const TUnit& U);
bool IsActiveUnit(const TUnit& U);
bool IsGroundedAirNotBoat(const TUnit& U);
bool IsAirUnitOnGround(const TUnit& U);
bool IsDivisionNotAboard(const TUnit& U);
// Gives the same answer as IsInSupply, which it calls.
bool IsSupplied(const TUnit& U);
bool IsWorkingSynthOil(const TUnit& U);
bool IsAboard(const TUnit& U);
bool IsShipInProduction(const TUnit& U);

}  // namespace veltrana::ufilter
