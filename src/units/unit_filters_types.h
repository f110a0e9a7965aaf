/*
 * Declares the predicates that tell units apart by kind, from broad groups such as land, air and
 * naval down to single types. Some go by the stored kind alone, while others also refuse units
 * that are aboard, invading or disrupted, so two filters with similar names can differ on the same
 * unit. Of those here, IsCarrierAirUpToFilterClass needs a filter input, FilterAirClass, set
 * before it is called.
 */
#pragma once
// Unit filters on a unit's type and class. A filter is a predicate of one
// unit; those that compare it with something else read the filter inputs
// (units/unit_filter_inputs.h).

namespace veltrana {
// The full class is needed only where the filters are defined or a unit's members are used.
class TUnit;
}

namespace veltrana::ufilter {

bool IsAirUnitType(const TUnit& U);
bool IsAirNotCarried(const TUnit& U);
bool IsEngineerOrHQ(const TUnit& U);
bool IsArmor(const TUnit& U);
bool IsArmorHQOrTank(const TUnit& U);
bool IsArmorHQOrMotorizedUp(const TUnit& U);
bool IsArtilleryType(const TUnit& U);
bool IsASWShip(const TUnit& U);
bool IsBattleship(const TUnit& U);
bool IsBomberAir(const TUnit& U);
bool IsArmoredNotInvading(const TUnit& U);
bool IsBuildPoints(const TUnit& U);
bool IsLandOrAirNotAboard(const TUnit& U);
bool IsCarrierAir(const TUnit& U);
bool IsCarrierAirUpToFilterClass(const TUnit& U);
// Takes a unit; a function of the same name in the enclosing namespace takes a type value.
bool IsCarrierType(const TUnit& U);
bool IsConvoy(const TUnit& U);
bool IsASWShipOrConvoy(const TUnit& U);
bool IsCorpsOrArmy(const TUnit& U);
bool IsCruiser(const TUnit& U);
bool IsLightCruiser(const TUnit& U);
bool IsAuxiliaryCruiser(const TUnit& U);
bool IsASWEscort(const TUnit& U);
bool IsDivision(const TUnit& U);
bool IsEngineerType(const TUnit& U);
bool IsFactory(const TUnit& U);
bool IsFighter(const TUnit& U);
bool IsFlyingBoat(const TUnit& U);
bool IsFort(const TUnit& U);
bool IsFrogmen(const TUnit& U);
bool IsUndisruptedLandOrAir(const TUnit& U);
bool IsHQ(const TUnit& U);
bool IsLandCombatType(const TUnit& U);
bool IsLandAirOrFactory(const TUnit& U);
bool IsLandOrAirType(const TUnit& U);
bool IsUndisruptedLandOrAirType(const TUnit& U);
bool IsLandUnitType(const TUnit& U);
bool IsNonPartisanLand(const TUnit& U);
bool IsMarkerType(const TUnit& U);
bool IsMilitia(const TUnit& U);
bool IsTransportShipType(const TUnit& U);
bool IsNavalUnit(const TUnit& U);
bool IsShipNotAboard(const TUnit& U);
bool IsSurfaceShip(const TUnit& U);
bool IsAirNotAboardNotFlyingBoat(const TUnit& U);
bool IsLandCombatNotAboardNotArtillery(const TUnit& U);
// Refuses aircraft on a carrier, but does not test for other transport as IsAirNotAboard does.
bool IsLandBasedAir(const TUnit& U);
bool IsNotSki(const TUnit& U);
bool IsNotSubmarine(const TUnit& U);
bool IsNotTerritorial(const TUnit& U);
bool IsLandNotTerritorial(const TUnit& U);
bool IsOilPoints(const TUnit& U);
bool IsDamagedOil(const TUnit& U);
bool IsPartisan(const TUnit& U);
bool IsPilot(const TUnit& U);
bool IsRailwayGun(const TUnit& U);
bool IsSpecialUnit(const TUnit& U);
// Same answer as IsAirNotCarried.
bool IsAirNotAboard(const TUnit& U);
bool IsNonBoatAirNotAboard(const TUnit& U);
bool IsLandNotAboardNotSupply(const TUnit& U);
bool IsLandNotAboardNotInvading(const TUnit& U);
// Same answer as IsShipNotAboard, so a ship with cargo can pass.
bool IsShipUnloaded(const TUnit& U);
bool IsShipNotConvoy(const TUnit& U);
bool IsSubmarine(const TUnit& U);
bool IsSupplyUnit(const TUnit& U);
bool IsWarshipType(const TUnit& U);
bool IsSurfaceNavalType(const TUnit& U);
bool IsShipTypeNotConvoy(const TUnit& U);
bool IsSynthOil(const TUnit& U);
bool IsTerritorial(const TUnit& U);
// Goes by type value, and unlike IsShipNotConvoy it does not ask whether the ship is aboard.
bool IsNonConvoyShipType(const TUnit& U);

}  // namespace veltrana::ufilter
