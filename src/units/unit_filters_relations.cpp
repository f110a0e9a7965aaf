/*
 * These predicates each take one unit and answer yes or no, and many of them compare it with
 * inputs read through In(U): a reference unit, a country, a hex, a stack, a section or a range.
 * The caller has to set those inputs before running a filter, because the unit is the sole
 * argument. Larger tests are chains of smaller ones, so a change to a base such as
 * IsGroundEnemyOfRef or CooperatesWithRefOrMarker alters the filters built on it. Where an input
 * is looked up here and proves null, the answer is usually false, though the negated filters turn
 * that round.
 */
#include "units/unit_filters_relations.h"

#include "countries/sub_country.h"
#include "units/moving_stack.h"
#include "game/unit_supply_search.h"
#include "units/unit_filter_terms.h"
#include "units/unit_filters_naval.h"
#include "units/unit_filters_state.h"
#include "units/unit_filters_types.h"
#include "units/unit_stack.h"
#include "world/map.h"

namespace veltrana::ufilter {

using namespace terms;
using enum TUnitType;

namespace {

// The range needed to reach each section of a sea area.
constexpr std::int32_t kSectionReach[5] = {0, 1, 3, 6, 10};

// May be null when no reference unit is set, so callers test the result before they use it.
const TUnit* Ref(const TUnit& U) {
  return In(U).FilterUnit;
}

// Null both when the country input finds no area and when the area found is not a sub-country.
const TSubCountry* FilterSubCountry(const TUnit& U) {
  const TGovernedArea* area = CountryAt(U, In(U).FilterCountry);
  return area != nullptr ? area->AsSubCountry() : nullptr;
}

bool EnemyOfFilterCountry(const TUnit& U) {
  const TSubCountry* country = FilterSubCountry(U);
  return country != nullptr && country->IsEnemyUnit(U);
}

// A null reference passes here, but the filters that use this test pair it with CanRefLoadOnto,
// which has already rejected null.
bool NotRefsParentCarrier(const TUnit& U) {
  const TUnit* ref = Ref(U);
  return ref == nullptr || ref->ParentCarrier() != &U;
}

// The two ranges depend on the order of the TUnitType enumerators, so moving or inserting a type
// can change what counts as a marker.
bool Marker(const TUnit& X) {
  return Is(X, utLeader) || Between(X, utABomb, utFort) || Between(X, utOffensive, utNone);
}

}  // namespace

bool CanBeParadroppedFilter(const TUnit& U) {
  return U.CanBeParadropped();
}
bool CanBreakDownFilter(const TUnit& U) {
  return U.CanBreakDown();
}
bool CanLandAttackFilterHex(const TUnit& U) {
  return U.CanLandAttackHex(In(U).FilterHex);
}
bool CanHQLandAttackFilterHex(const TUnit& U) {
  return HQType(U) && CanLandAttackFilterHex(U);
}
bool CanNonHQLandAttackFilterHex(const TUnit& U) {
  return !HQType(U) && CanLandAttackFilterHex(U);
}
// The reference unit is the cargo and U the carrier; CanLoadOntoRef and
// CanLoadOntoRefInFilterPhase ask the opposite question.
bool CanRefLoadOnto(const TUnit& U) {
  const TUnitFilterInputs& in = In(U);
  return in.FilterUnit != nullptr &&
         in.FilterUnit->CanLoadOnto(in.FilterPhase, in.FilterAirSubPhase, &U);
}
bool CanRefLoadOntoOtherCarrier(const TUnit& U) {
  return CanRefLoadOnto(U) && NotRefsParentCarrier(U);
}
bool CanShatterFilter(const TUnit& U) {
  return U.CanShatter();
}
bool CanTraceSupplyToRef(const TUnit& U) {
  // The cheap tests come first so that the path search runs just for cooperating, non-HQ units on
  // the map that are out of supply.
  if (!U.OutOfSupply() || !U.OnMap || !RefCooperates(U) || HQType(U)) return false;
  // The search takes a non-const unit, hence the cast; it starts from the unit's own hex with the
  // reference unit as its goal argument.
  return FindSupplyPathU(const_cast<TUnit&>(U), false, In(U).FilterUnit, U.Column(), U.Row());
}
bool CannotSetupAtSea(const TUnit& U) {
  return !U.CanSetupAtSea();
}
bool IsLandOrAirCooperatingWithRef(const TUnit& U) {
  return IsLandOrAirNotAboard(U) && RefCooperates(U);
}
bool IsLandOrAirEnemyOfRef(const TUnit& U) {
  return IsLandOrAirNotAboard(U) && EnemyOfRef(U);
}
bool CanRefLoadOntoCarrier(const TUnit& U) {
  return IsCarrierType(U) && CanRefLoadOnto(U);
}
bool CanRefLoadOntoCarrierInReach(const TUnit& U) {
  const TSectionRange section = U.Section();
  // The bound on section must stay ahead of the table read, since the table has five entries. With
  // FilterRange 3, a carrier in section 2 passes (needs 3) and one in section 3 fails (needs 6).
  return CanRefLoadOntoCarrier(U) && section < 5 && kSectionReach[section] <= In(U).FilterRange;
}
bool CanRefLoadOntoOtherCarrierInReach(const TUnit& U) {
  return CanRefLoadOntoCarrierInReach(U) && NotRefsParentCarrier(U);
}
bool CanRefLoadOntoCarrierInSection(const TUnit& U) {
  return CanRefLoadOntoCarrier(U) && U.Section() == In(U).FilterSection;
}
bool CanRefLoadOntoOtherCarrierInSection(const TUnit& U) {
  return CanRefLoadOntoCarrierInSection(U) && NotRefsParentCarrier(U);
}
bool IsEnemyArmorOfRef(const TUnit& U) {
  return IsArmorHQOrTank(U) && IsGroundEnemyOfRef(U);
}
bool IsDisruptedGroundEnemyOfRef(const TUnit& U) {
  return IsGroundEnemyOfRef(U) && U.Disrupted() && !HQType(U);
}
bool IsEnemyUndisruptedLandOrAirOfRef(const TUnit& U) {
  return IsUndisruptedLandOrAirType(U) && IsGroundEnemyOfRef(U);
}
// Asks whether an undisrupted land or air unit bears on the reference unit across the hexside
// between them. Alpine terrain on that side, or storm or blizzard in U's hex, cancels the effect.
bool IsEnemyZOCAcrossOpenHexside(const TUnit& U) {
  const TUnit* ref = Ref(U);
  const TMap* map = U.GameSession().map.get();
  if (ref == nullptr || map == nullptr) return false;
  const TSmallPoint hex = U.Hex();
  // Either the hex is hostile to the reference unit or U itself is its ground enemy. Both ways
  // demand an undisrupted land or air type.
  const bool enemy = (ref->EnemyHex(hex.x, hex.y) && IsUndisruptedLandOrAirType(U)) ||
                     IsEnemyUndisruptedLandOrAirOfRef(U);
  if (!enemy) return false;
  const TSmallPoint from = ref->Hex();
  // The hexside is taken from the reference unit's hex towards U's hex, so the two hexes must not
  // be swapped in just one of the arguments.
  if (map->GetHexsideTerrain(from.x, from.y, ConnectingHexsideRange(from, hex),
                             THexsideTerrainTypes::hsAlpine)) {
    return false;
  }
  const TWeatherTypes weather = map->GetHexWeather(hex.x, hex.y);
  return weather != TWeatherTypes::wStorm && weather != TWeatherTypes::wBlizzard;
}
bool IsEnemyGroundLandNotSupply(const TUnit& U) {
  return Between(U, utInfantry, utMotorizedHeavyAntiAir) && IsGroundEnemyOfRef(U);
}
// Flying aircraft and partisans are left out; IsAtWarEnemyOfFilterCountry narrows this result
// further.
bool IsEnemyOfFilterCountryNotPartisan(const TUnit& U) {
  return IsLandOrAirType(U) && !FlyingAir(U) && EnemyOfFilterCountry(U) && !IsPartisan(U);
}
bool IsEnemyLandInSupplyOfRef(const TUnit& U) {
  return LandType(U) && IsGroundEnemyOfRef(U) && IsInSupply(U);
}
bool IsEnemyOfFilterStack(const TUnit& U) {
  const TUnitStack* stack = In(U).FilterStack;
  return stack != nullptr && stack->EnemyUnit(U);
}
bool IsEnemyWarshipOfRef(const TUnit& U) {
  return IsGroundEnemyOfRef(U) && (IsCarrierWithAir(U) || IsWarshipType(U));
}
// The common base of the ground enemy filters: a flying aircraft or a bombarding unit does not
// count, even when it belongs to an enemy.
bool IsGroundEnemyOfRef(const TUnit& U) {
  return EnemyOfRef(U) && !FlyingAir(U) && !U.Bombarding();
}
bool IsEnemyOfRef(const TUnit& U) {
  return EnemyOfRef(U);
}
bool IsGroundEnemyOfFilterCountry(const TUnit& U) {
  return !FlyingAir(U) && EnemyOfFilterCountry(U);
}
bool IsEnemyZOCUnitOfRef(const TUnit& U) {
  return IsGroundEnemyOfRef(U) && U.HasZOC();
}
bool ExertsZOCIntoFilterHex(const TUnit& U) {
  const TUnitFilterInputs& in = In(U);
  const TGovernedArea* country = CountryAt(U, in.FilterCountry);
  // A unit on the filter country's own side skips the hex test. Otherwise the country controlling
  // the unit's hex must regard FilterHex as enemy controlled. A missing filter country counts as
  // side sdNone.
  if (U.Side() != (country != nullptr ? country->Side() : TSides::sdNone)) {
    const TGovernedArea* hexCountry = CountryAt(U, U.ControllingHexCountry());
    const TSubCountry* sub = hexCountry != nullptr ? hexCountry->AsSubCountry() : nullptr;
    if (sub == nullptr || !sub->EnemyControlledHex(in.FilterHex)) return false;
  }
  // Needed in both cases: passing or skipping the hex test does not by itself make the unit exert
  // a zone.
  return EnemyOfRef(U) && U.HasZOCAdjacent();
}
bool IsFriendlyDisruptedCooperating(const TUnit& U) {
  return IsFriendlyDisruptedNonHQ(U) && CooperatesWithRefOrMarker(U);
}
bool IsFriendlyDisruptedNonHQ(const TUnit& U) {
  return IsFriendOfRef(U) && U.Disrupted() && !HQType(U);
}
bool IsFriendlyLandNotSupply(const TUnit& U) {
  return IsFriendOfRef(U) && Between(U, utInfantry, utMotorizedHeavyAntiAir);
}
bool IsFriendlyLand(const TUnit& U) {
  return IsFriendOfRef(U) && LandType(U);
}
bool IsFriendlyInvading(const TUnit& U) {
  return IsFriendOfRef(U) && U.Invading();
}
bool IsFriendlyLandMover(const TUnit& U) {
  return IsFriendOfRef(U) && IsLandNotInvadingOrNotional(U);
}
bool IsFriendOfRef(const TUnit& U) {
  const TUnit* ref = Ref(U);
  return ref != nullptr && ref->FriendlyUnit(U);
}
bool IsUndisruptedLandOrAirCooperatingWithRef(const TUnit& U) {
  return IsUndisruptedLandOrAir(U) && RefCooperates(U);
}
bool IsUndisruptedLandOrAirEnemyOfRef(const TUnit& U) {
  return IsUndisruptedLandOrAir(U) && EnemyOfRef(U);
}
// Adds three conditions to the enemy test: the unit is not of FilterExceptCountry, a filter major
// power is set, and that power is at war with the unit's controlling major country. The
// kNoCountryID check comes before GetRelations so that relations are not asked for a country that
// does not exist.
bool IsAtWarEnemyOfFilterCountry(const TUnit& U) {
  const TUnitFilterInputs& in = In(U);
  return IsEnemyOfFilterCountryNotPartisan(U) && U.Country() != in.FilterExceptCountry &&
         in.FilterMajorPower != nullptr && U.ControllingMajorCountry() != kNoCountryID &&
         in.FilterMajorPower->GetRelations(U.ControllingMajorCountry()) == TRelations::crWar;
}
bool CanLoadOntoRefInFilterPhase(const TUnit& U) {
  const TUnitFilterInputs& in = In(U);
  return U.CanLoadOnto(in.FilterPhase, in.FilterAirSubPhase, in.FilterUnit);
}
// Passes pNone and AspNone rather than the phase inputs, so the current filter phase has no
// influence on the answer.
bool CanLoadOntoRef(const TUnit& U) {
  return U.CanLoadOnto(TPhase::pNone, TAirSubPhase::AspNone, In(U).FilterUnit);
}
bool IsNeutralToFilterHex(const TUnit& U) {
  return U.NeutralHex(In(U).FilterHex);
}
// The question is put to U about the reference unit, whereas IsFriendOfRef puts it to the
// reference unit about U.
bool IsNeutralToRef(const TUnit& U) {
  const TUnit* ref = Ref(U);
  return ref != nullptr && U.NeutralUnit(*ref);
}
bool IsCooperatingPartisan(const TUnit& U) {
  return IsPartisan(U) && CooperatesWithRefOrMarker(U);
}
bool IsShatterableLand(const TUnit& U) {
  return IsLandNotAboardNotSupply(U) && U.CanShatter();
}
bool IsCooperatingSupplyUnit(const TUnit& U) {
  return IsSupplyUnit(U) && CooperatesWithRefOrMarker(U);
}
bool IsUsableSupplyUnit(const TUnit& U) {
  return IsCooperatingSupplyUnit(U) && !U.Disrupted();
}
// Both countries are reduced to their home countries first, because the surprise record is kept on
// the unit's home country and looked up by the ID of the surpriser's home country.
bool IsSurprisedByFilterCountry(const TUnit& U) {
  const TGovernedArea* own = U.CountryObject();
  const TMinorCountry* home = own != nullptr ? own->HomeCountry() : nullptr;
  const TGovernedArea* country = CountryAt(U, In(U).FilterCountry);
  const TMinorCountry* surpriser = country != nullptr ? country->HomeCountry() : nullptr;
  return home != nullptr && surpriser != nullptr && home->SurprisedBy.test(surpriser->ID);
}
bool IsUndisruptedSurprised(const TUnit& U) {
  return IsSurprisedByFilterCountry(U) && !U.Disrupted();
}
bool IsCooperatingSynthOil(const TUnit& U) {
  return IsWorkingSynthOil(U) && RefCooperates(U);
}
bool IsEnemySynthOil(const TUnit& U) {
  return IsWorkingSynthOil(U) && EnemyOfRef(U);
}
// The null check precedes the marker check, so without a reference unit even a marker fails. With
// one, a marker on either side counts as cooperating and Cooperates is not asked.
bool CooperatesWithRefOrMarker(const TUnit& U) {
  const TUnit* ref = Ref(U);
  if (ref == nullptr) return false;
  if (Marker(*ref) || Marker(U)) return true;
  return ref->Cooperates(U);
}
// As a plain negation this is true for every unit when no reference unit is set, and the flying
// and ground variants inherit that.
bool IsNotCooperatingWithRef(const TUnit& U) {
  return !CooperatesWithRefOrMarker(U);
}
bool IsFlyingNonCooperatingAir(const TUnit& U) {
  return IsNotCooperatingWithRef(U) && FlyingAir(U);
}
bool IsFlyingNonCooperatingAirOfFilterSide(const TUnit& U) {
  return IsFlyingNonCooperatingAir(U) && OfSide(U);
}
bool IsGroundNonCooperatingOfFilterSide(const TUnit& U) {
  return !FlyingAir(U) && IsNotCooperatingWithRef(U) && OfSide(U);
}
bool IsNonCooperatingOfFilterSide(const TUnit& U) {
  return !CooperatesWithRefOrMarker(U) && OfSide(U);
}
bool IsSameSideAsRef(const TUnit& U) {
  const TUnit* ref = Ref(U);
  return ref != nullptr && U.Side() == ref->Side();
}
// The side test comes first and fails on a null reference, which keeps the negated half from
// accepting units when none is set.
bool IsNonCooperatingFriend(const TUnit& U) {
  return IsSameSideAsRef(U) && !CooperatesWithRefOrMarker(U);
}
bool HasZOCFilter(const TUnit& U) {
  return U.HasZOC();
}

}  // namespace veltrana::ufilter
