/*
 * Sorts units by what they are, in three ways: by a single type value, by a range of type values,
 * and by the C++ class found through dynamic_cast. The range tests rest on the order of the
 * enumerators in TUnitType, so inserting or moving one there can change which units pass. Some
 * filters add a state such as aboard, invading or disrupted, and a few only forward to another
 * filter. IsLandBasedAir forwards to unit_filters_state.cpp, whose filters in turn call the ones
 * here.
 */
#include "units/unit_filters_types.h"

#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_filter_terms.h"
#include "units/unit_filters_state.h"

namespace veltrana::ufilter {

using namespace terms;
using enum TUnitType;

namespace {

// Null for a unit that is not an aircraft, so the class, fighter and flying boat tests check it
// before asking further.
const TAirUnit* TypesAir(const TUnit& U) {
  return AirType(U) ? dynamic_cast<const TAirUnit*>(&U) : nullptr;
}

}  // namespace

bool IsAirUnitType(const TUnit& U) {
  return AirType(U);
}
bool IsAirNotCarried(const TUnit& U) {
  return AirType(U) && !Aboard(U);
}
bool IsEngineerOrHQ(const TUnit& U) {
  return Between(U, utEngineer, utPartisanHQ);
}
bool IsArmor(const TUnit& U) {
  return Is(U, utArmor);
}
// The armor HQ is named on its own beside the range; IsArmorHQOrMotorizedUp has the same shape but
// starts its range at utMotorized.
bool IsArmorHQOrTank(const TUnit& U) {
  return Is(U, utArmorHQ) || Between(U, utMechanized, utArmoredParatroop);
}
bool IsArmorHQOrMotorizedUp(const TUnit& U) {
  return Is(U, utArmorHQ) || Between(U, utMotorized, utArmoredParatroop);
}
// Shares its upper end with IsLandCombatType, so a new type placed after utMotorizedHeavyAntiAir
// falls outside both until both are changed.
bool IsArtilleryType(const TUnit& U) {
  return Between(U, utArtillery, utMotorizedHeavyAntiAir);
}
bool IsASWShip(const TUnit& U) {
  return Is(U, utASWEscort) || Is(U, utASWCarrier);
}
bool IsBattleship(const TUnit& U) {
  return Is(U, utBattleship);
}
bool IsBomberAir(const TUnit& U) {
  return AirType(U) && U.Bomber();
}
bool IsArmoredNotInvading(const TUnit& U) {
  // The parentheses make the invading test apply to all the alternatives, not just to tank
  // destroyers.
  return (IsArmorHQOrTank(U) || Is(U, utSelfPropelled) || Is(U, utTankDestroyer)) && !U.Invading();
}
bool IsBuildPoints(const TUnit& U) {
  return dynamic_cast<const TBuildPoints*>(&U) != nullptr;
}
bool IsLandOrAirNotAboard(const TUnit& U) {
  // The aboard test binds only to aircraft; a land unit passes even while it is being transported.
  return dynamic_cast<const TLandUnit*>(&U) != nullptr || (AirType(U) && !Aboard(U));
}
bool IsCarrierAir(const TUnit& U) {
  return Is(U, utCarrierAir);
}
bool IsCarrierAirUpToFilterClass(const TUnit& U) {
  const TAirUnit* air = TypesAir(U);
  // The limit is inclusive: an aircraft whose class equals FilterAirClass passes.
  return IsCarrierAir(U) && air != nullptr && air->AClass() <= In(U).FilterAirClass;
}
bool IsCarrierType(const TUnit& U) {
  return veltrana::IsCarrierType(U.UnitType());
}
bool IsConvoy(const TUnit& U) {
  return Is(U, utConvoy);
}
bool IsASWShipOrConvoy(const TUnit& U) {
  return IsASWShip(U) || IsConvoy(U);
}
bool IsCorpsOrArmy(const TUnit& U) {
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  // Strictly greater, so a division fails here and passes IsDivision instead. This relies on
  // TLandUnitSize listing the sizes in ascending order.
  return LandType(U) && land != nullptr && land->Size() > TLandUnitSize::lsDivision;
}
bool IsCruiser(const TUnit& U) {
  return Is(U, utCruiser);
}
bool IsLightCruiser(const TUnit& U) {
  return Is(U, utLightCruiser);
}
bool IsAuxiliaryCruiser(const TUnit& U) {
  return Is(U, utAuxiliaryCruiser);
}
bool IsASWEscort(const TUnit& U) {
  return Is(U, utASWEscort);
}
bool IsDivision(const TUnit& U) {
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  return LandType(U) && land != nullptr && land->Size() == TLandUnitSize::lsDivision;
}
bool IsEngineerType(const TUnit& U) {
  return Between(U, utEngineer, utMarineEngineer);
}
bool IsFactory(const TUnit& U) {
  // Either the class or the type value is enough, whereas IsFactoryInRepair accepts only the
  // class.
  return dynamic_cast<const TFactoryUnit*>(&U) != nullptr || Is(U, utFactory);
}
bool IsFighter(const TUnit& U) {
  const TAirUnit* air = TypesAir(U);
  return air != nullptr && air->Fighter();
}
bool IsFlyingBoat(const TUnit& U) {
  const TAirUnit* air = TypesAir(U);
  return air != nullptr && air->FlyingBoat();
}
bool IsFort(const TUnit& U) {
  return dynamic_cast<const TFortUnit*>(&U) != nullptr;
}
bool IsFrogmen(const TUnit& U) {
  return Is(U, utFrogmen);
}
bool IsUndisruptedLandOrAir(const TUnit& U) {
  // Bombarding rules out land units only, while disruption, tested below, rules out aircraft too.
  // IsUndisruptedLandOrAirType ignores both bombarding and being aboard.
  const bool land = dynamic_cast<const TLandUnit*>(&U) != nullptr && !U.Bombarding();
  return (land || (AirType(U) && !Aboard(U))) && !U.Disrupted();
}
bool IsHQ(const TUnit& U) {
  return HQType(U);
}
bool IsLandCombatType(const TUnit& U) {
  return Between(U, utInfantry, utMotorizedHeavyAntiAir);
}
bool IsLandAirOrFactory(const TUnit& U) {
  return LandType(U) || AirType(U) || IsFactory(U);
}
bool IsLandOrAirType(const TUnit& U) {
  return LandType(U) || AirType(U);
}
bool IsUndisruptedLandOrAirType(const TUnit& U) {
  return IsLandOrAirType(U) && !U.Disrupted();
}
bool IsLandUnitType(const TUnit& U) {
  return LandType(U);
}
bool IsNonPartisanLand(const TUnit& U) {
  return LandType(U) && !Is(U, utPartisan);
}
bool IsMarkerType(const TUnit& U) {
  return Between(U, utSynthOil, utBuildPoints);
}
bool IsMilitia(const TUnit& U) {
  return Is(U, utMilitia);
}
bool IsTransportShipType(const TUnit& U) {
  return Between(U, utAmphibious, utLiner);
}
bool IsNavalUnit(const TUnit& U) {
  return dynamic_cast<const TNavalUnit*>(&U) != nullptr;
}
bool IsShipNotAboard(const TUnit& U) {
  return IsNavalUnit(U) && !Aboard(U);
}
// Convoys that are TNavalUnit objects pass, since only submarines are taken out.
bool IsSurfaceShip(const TUnit& U) {
  return IsNavalUnit(U) && !Is(U, utSubmarine);
}
bool IsAirNotAboardNotFlyingBoat(const TUnit& U) {
  return AirType(U) && !Aboard(U) && !IsFlyingBoat(U);
}
// Invading units are refused as well, because the call runs down through IsLandNotAboardNotSupply
// to IsLandNotAboardNotInvading.
bool IsLandCombatNotAboardNotArtillery(const TUnit& U) {
  return !IsArtilleryType(U) && IsLandNotAboardNotSupply(U);
}
bool IsLandBasedAir(const TUnit& U) {
  return IsAirNotOnCarrier(U);
}
// A bare negation: ships and aircraft pass too, so a caller wanting land units must test for them,
// as IsLandNotTerritorial does for its own type.
bool IsNotSki(const TUnit& U) {
  return !Is(U, utSki);
}
bool IsNotSubmarine(const TUnit& U) {
  return !Is(U, utSubmarine);
}
bool IsNotTerritorial(const TUnit& U) {
  return !Is(U, utTerritorial);
}
bool IsLandNotTerritorial(const TUnit& U) {
  return !Is(U, utTerritorial) && LandType(U);
}
bool IsOilPoints(const TUnit& U) {
  return dynamic_cast<const TOilPoints*>(&U) != nullptr;
}
bool IsDamagedOil(const TUnit& U) {
  return dynamic_cast<const TDamagedOilUnit*>(&U) != nullptr;
}
bool IsPartisan(const TUnit& U) {
  return Is(U, utPartisan);
}
bool IsPilot(const TUnit& U) {
  return Is(U, utPilot);
}
bool IsRailwayGun(const TUnit& U) {
  return Is(U, utRailwayGun);
}
bool IsSpecialUnit(const TUnit& U) {
  return dynamic_cast<const TSpecialUnit*>(&U) != nullptr;
}
bool IsAirNotAboard(const TUnit& U) {
  return IsAirNotCarried(U);
}
bool IsNonBoatAirNotAboard(const TUnit& U) {
  return IsAirNotAboardNotFlyingBoat(U);
}
bool IsLandNotAboardNotSupply(const TUnit& U) {
  return IsLandNotAboardNotInvading(U) && !Is(U, utSupply);
}
bool IsLandNotAboardNotInvading(const TUnit& U) {
  return LandType(U) && !Aboard(U) && !U.Invading();
}
// Looks at whether the ship itself is aboard something; its cargo is not examined.
bool IsShipUnloaded(const TUnit& U) {
  return IsShipNotAboard(U);
}
bool IsShipNotConvoy(const TUnit& U) {
  return IsShipUnloaded(U) && !IsConvoy(U);
}
bool IsSubmarine(const TUnit& U) {
  return Is(U, utSubmarine);
}
bool IsSupplyUnit(const TUnit& U) {
  return Is(U, utSupply);
}
bool IsWarshipType(const TUnit& U) {
  return Between(U, utBattleship, utASWEscort);
}
bool IsSurfaceNavalType(const TUnit& U) {
  return Between(U, utCarrier, utConvoy);
}
// Ends its range at utLiner where IsSurfaceNavalType runs on to utConvoy.
bool IsShipTypeNotConvoy(const TUnit& U) {
  return Between(U, utCarrier, utLiner);
}
bool IsSynthOil(const TUnit& U) {
  return Is(U, utSynthOil);
}
bool IsTerritorial(const TUnit& U) {
  return Is(U, utTerritorial);
}
// Submarines and frogmen are added by name to the range that IsShipTypeNotConvoy uses.
bool IsNonConvoyShipType(const TUnit& U) {
  return Between(U, utCarrier, utLiner) || Is(U, utSubmarine) || Is(U, utFrogmen);
}

}  // namespace veltrana::ufilter
