#pragma once
// Unit filters that relate a unit to the reference unit (FilterUnit), to a
// country or a hex of the inputs: enemies, friends, cooperation, loading and
// zones of control.

namespace veltrana {
class TUnit;
}

namespace veltrana::ufilter {

bool CanBeParadroppedFilter(const TUnit& U);
bool CanBreakDownFilter(const TUnit& U);
bool CanLandAttackFilterHex(const TUnit& U);
bool CanHQLandAttackFilterHex(const TUnit& U);
bool CanNonHQLandAttackFilterHex(const TUnit& U);
bool CanRefLoadOnto(const TUnit& U);
bool CanRefLoadOntoOtherCarrier(const TUnit& U);
bool CanShatterFilter(const TUnit& U);
bool CanTraceSupplyToRef(const TUnit& U);
bool CannotSetupAtSea(const TUnit& U);
bool IsLandOrAirCooperatingWithRef(const TUnit& U);
bool IsLandOrAirEnemyOfRef(const TUnit& U);
bool CanRefLoadOntoCarrier(const TUnit& U);
bool CanRefLoadOntoCarrierInReach(const TUnit& U);
bool CanRefLoadOntoOtherCarrierInReach(const TUnit& U);
bool CanRefLoadOntoCarrierInSection(const TUnit& U);
bool CanRefLoadOntoOtherCarrierInSection(const TUnit& U);
bool IsEnemyArmorOfRef(const TUnit& U);
bool IsDisruptedGroundEnemyOfRef(const TUnit& U);
bool IsEnemyUndisruptedLandOrAirOfRef(const TUnit& U);
bool IsEnemyZOCAcrossOpenHexside(const TUnit& U);
bool IsEnemyGroundLandNotSupply(const TUnit& U);
bool IsEnemyOfFilterCountryNotPartisan(const TUnit& U);
bool IsEnemyLandInSupplyOfRef(const TUnit& U);
bool IsEnemyOfFilterStack(const TUnit& U);
bool IsEnemyWarshipOfRef(const TUnit& U);
bool IsGroundEnemyOfRef(const TUnit& U);
bool IsEnemyOfRef(const TUnit& U);
bool IsGroundEnemyOfFilterCountry(const TUnit& U);
bool IsEnemyZOCUnitOfRef(const TUnit& U);
bool ExertsZOCIntoFilterHex(const TUnit& U);
bool IsFriendlyDisruptedCooperating(const TUnit& U);
bool IsFriendlyDisruptedNonHQ(const TUnit& U);
bool IsFriendlyLandNotSupply(const TUnit& U);
bool IsFriendlyLand(const TUnit& U);
bool IsFriendlyInvading(const TUnit& U);
bool IsFriendlyLandMover(const TUnit& U);
bool IsFriendOfRef(const TUnit& U);
bool IsUndisruptedLandOrAirCooperatingWithRef(const TUnit& U);
bool IsUndisruptedLandOrAirEnemyOfRef(const TUnit& U);
bool IsAtWarEnemyOfFilterCountry(const TUnit& U);
bool CanLoadOntoRefInFilterPhase(const TUnit& U);
bool CanLoadOntoRef(const TUnit& U);
bool IsNeutralToFilterHex(const TUnit& U);
bool IsNeutralToRef(const TUnit& U);
bool IsCooperatingPartisan(const TUnit& U);
bool IsShatterableLand(const TUnit& U);
bool IsCooperatingSupplyUnit(const TUnit& U);
bool IsUsableSupplyUnit(const TUnit& U);
bool IsSurprisedByFilterCountry(const TUnit& U);
bool IsUndisruptedSurprised(const TUnit& U);
bool IsCooperatingSynthOil(const TUnit& U);
bool IsEnemySynthOil(const TUnit& U);
bool CooperatesWithRefOrMarker(const TUnit& U);
bool IsNotCooperatingWithRef(const TUnit& U);
bool IsFlyingNonCooperatingAir(const TUnit& U);
bool IsFlyingNonCooperatingAirOfFilterSide(const TUnit& U);
bool IsGroundNonCooperatingOfFilterSide(const TUnit& U);
bool IsNonCooperatingOfFilterSide(const TUnit& U);
bool IsSameSideAsRef(const TUnit& U);
bool IsNonCooperatingFriend(const TUnit& U);
bool HasZOCFilter(const TUnit& U);

}  // namespace veltrana::ufilter
