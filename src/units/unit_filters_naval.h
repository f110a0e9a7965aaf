#pragma once
// Unit filters of the naval phases and of naval combat: search, the sides of
// the current naval combat, surprise, ports, convoy routes and the United
// States' escorts before its entry.

#include <cstdint>
#include <initializer_list>

namespace veltrana {
class TUnit;
}

namespace veltrana::ufilter {

bool CanFightInNavalAirCombatFilter(const TUnit& U);
bool IsAlliedNavalAirFighter(const TUnit& U);
bool IsAxisNavalAirFighter(const TUnit& U);
bool IsNavalAirFighterOfMajorPower(const TUnit& U);
bool IsNavalAirFighterOfMajorPowerOnRoute(const TUnit& U);
bool IsCarrierWithAir(const TUnit& U);
bool IsDisruptedNavalOfMajorPower(const TUnit& U);
bool IsConvoyOfMajorPower(const TUnit& U);
bool IsConvoyFromSourceCountry(const TUnit& U);
bool IsMergeableConvoy(const TUnit& U);
bool IsDamagedOrAbortingNonInitiator(const TUnit& U);
bool IsDamagedOrAbortingInitiator(const TUnit& U);
bool IsDamagedOrAbortingShip(const TUnit& U);
bool IsEnemyNavalCombatUnitOfRef(const TUnit& U);
bool IsSearchableEnemyOfRef(const TUnit& U);
bool IsShipOfOtherMajorPower(const TUnit& U);
bool IsFriendlyUnmovedSearcher(const TUnit& U);
bool IsConvoyOnFilterRoute(const TUnit& U);
bool IsShipOfMajorPower(const TUnit& U);
bool IsSurfaceShipOfMajorPower(const TUnit& U);
bool IsPooledSurfaceShipOfMajorPower(const TUnit& U);
bool IsSubOfMajorPower(const TUnit& U);
bool IsPooledSubOfMajorPower(const TUnit& U);
bool IsConvoyInNavalCombatOfFilterSide(const TUnit& U);
bool IsIncludedInNavalCombatOfFilterSide(const TUnit& U);
bool IsInCurrentNavalCombat(const TUnit& U);
bool IsNavalCombatUnitInFilterSection(const TUnit& U);
bool IsNavalCombatUnitOfFilterSide(const TUnit& U);
bool IsNavalCombatTargetOfRef(const TUnit& U);
bool IsNavalCombatOpponentOfRef(const TUnit& U);
bool IsShipOrCargoInNavalCombatOfFilterSide(const TUnit& U);
bool IsSurfaceOrCargoInNavalCombatOfFilterSide(const TUnit& U);
bool IsFlyingAirOrPlaneCarrier(const TUnit& U);
bool IsNavalAirInCombatOfFilterSide(const TUnit& U);
bool IsBomberInNavalCombatOfFilterSide(const TUnit& U);
bool IsSubInNavalCombatOfFilterSide(const TUnit& U);
bool CanTakePartInNavalCombat(const TUnit& U);
bool IsNavalCombatTargetOfNonSubRef(const TUnit& U);
bool IsShipOrCarrierCargo(const TUnit& U);
bool IsSurfaceOfFilterSideWithEnemy(const TUnit& U);
bool IsShipOfFilterSideWithEnemy(const TUnit& U);
bool IsSearcher(const TUnit& U);
bool IsSurpriseLoserTarget(const TUnit& U);
bool IsSurpriseWinnerTarget(const TUnit& U);
bool IsShipInPort(const TUnit& U);
bool IsCooperatingShipInPort(const TUnit& U);
bool IsEnemyShipInPort(const TUnit& U);
bool IsNavalReplacement(const TUnit& U);
// May FilterMajorPower fight the unit at sea in FilterSeaArea.
bool IsNavalTargetOfFilterMajorPower(const TUnit& U);
bool IsOnSurpriseWinningSide(const TUnit& U);
bool IsSurpriseWinnerInCombat(const TUnit& U);
bool IsOnSurpriseLosingSide(const TUnit& U);
bool IsSurpriseLoserInCombat(const TUnit& U);
bool IsSubmarineOfMajorPowerOnRoute(const TUnit& U);
bool IsSubEnemyOfFilterStack(const TUnit& U);
bool IsConvoyOnRouteOfCountrySide(const TUnit& U);
bool IsUSWarship(const TUnit& U);
bool IsUSCapitalShip(const TUnit& U);
bool IsUSFleetCarrierNotLangley(const TUnit& U);
bool IsUSCapitalWarship(const TUnit& U);
// Sets FilterUnit to the unit first.
bool IsAlliedConvoyUnderAttack(const TUnit& U);
// At sea in one of the sea areas, in section 0 of the combat.
bool IsUSEscortInSeaAreaSet(const TUnit& U, std::initializer_list<std::uint8_t> SeaAreas,
                            bool AllSeaAreas);
// May this United States unit defend an Allied convoy before the United
// States is at war. Leaves FilterUnit set to the last unit examined.
bool IsPermittedUSEscort(const TUnit& U);
bool IsPermittedUSEscortOrCargo(const TUnit& U);

}  // namespace veltrana::ufilter
