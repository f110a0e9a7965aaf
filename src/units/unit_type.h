/*
 * Numbers the kinds of counter and sorts them into land, naval, air and special groups by
 * comparing those numbers. The group tests are closed ranges over the enumeration, so the order of
 * the enumerators carries meaning. The four main groups follow one another without gap or overlap,
 * and utNone lies outside them all.
 */
#pragma once
// The 72 kinds of counter and their display names.

#include <cstdint>
#include <string_view>

namespace veltrana {

// A new enumerator must go inside the range it belongs to, and needs a name row at the same
// position and a higher kUnitTypeCount. utNone stays last, since the name lookup falls back to the
// final row.
enum class TUnitType : std::uint8_t {
  utInfantry,
  utCavalry,
  utParatroop,
  utAirLanding,
  utAirCav,
  utMarine,
  utMountain,
  utSki,
  utEngineer,
  utMotorizedEngineer,
  utMarineEngineer,
  utInfantryHQ,
  utArmorHQ,
  utPartisanHQ,
  utMilitia,
  utPartisan,
  utWarlord,
  utCityBasedVolunteer,
  utTerritorial,
  utGarrison,
  utMotorized,
  utMechanized,
  utArmor,
  utArmoredMarine,
  utArmoredParatroop,
  utArtillery,
  utMotorizedArtillery,
  utRocket,
  utRailwayGun,
  utSelfPropelled,
  utTankDestroyer,
  utAntiTank,
  utMotorizedAntiTank,
  utLightAntiAir,
  utMotorizedLightAntiAir,
  utHeavyAntiAir,
  utMotorizedHeavyAntiAir,
  utSupply,
  utLeader,
  utCarrier,
  utLightCarrier,
  utBattleship,
  utCruiser,
  utLightCruiser,
  utAuxiliaryCruiser,
  utASWEscort,
  utASWCarrier,
  utAmphibious,
  utNavalTransport,
  utNavalSupply,
  utLiner,
  utConvoy,
  utSubmarine,
  utFrogmen,
  utFighter,
  utCarrierAir,
  utNavalAir,
  utLandAir,
  utAirTransport,
  utVWeapon,
  utABomb,
  utSynthOil,
  utPilot,
  utFactory,
  utFort,
  utAvailable1,
  utAvailable2,
  utOffensive,
  utOilRepair,
  utOilPoints,
  utBuildPoints,
  utNone,
};

inline constexpr int kUnitTypeCount = 72;

constexpr int Ord(TUnitType t) {
  return static_cast<int>(t);
}

// Closed ranges of the enumeration, as the rules name them.
constexpr bool InRange(TUnitType t, TUnitType low, TUnitType high) {
  return Ord(t) >= Ord(low) && Ord(t) <= Ord(high);
}
constexpr bool IsLandType(TUnitType t) {
  return InRange(t, TUnitType::utInfantry, TUnitType::utLeader);
}
constexpr bool IsNavalType(TUnitType t) {
  return InRange(t, TUnitType::utCarrier, TUnitType::utFrogmen);
}
// The seven aircraft types.
constexpr bool IsAirType(TUnitType t) {
  return InRange(t, TUnitType::utFighter, TUnitType::utABomb);
}
constexpr bool IsSpecialType(TUnitType t) {
  // Stops at utBuildPoints, 70, so that utNone, 71, does not count as a special type.
  return InRange(t, TUnitType::utSynthOil, TUnitType::utBuildPoints);
}
constexpr bool IsHQType(TUnitType t) {
  return InRange(t, TUnitType::utInfantryHQ, TUnitType::utPartisanHQ);
}
// The three ships with an air capacity.
constexpr bool IsCarrierType(TUnitType t) {
  // Listed singly because utASWCarrier, 46, stands apart from the other two, 39 and 40; a range
  // would take in battleships and cruisers.
  return t == TUnitType::utCarrier || t == TUnitType::utLightCarrier ||
         t == TUnitType::utASWCarrier;
}

// "Infantry", "Aircraft Carrier", ...; empty for utNone.
std::string_view UnitTypeNames(TUnitType t);
// "Inf", "Carrier", ...; empty for utNone.
std::string_view UnitTypeShortNames(TUnitType t);

}  // namespace veltrana
