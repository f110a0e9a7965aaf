/*
 * Tests whose unit it is. The answers rest on separate ties that need not agree: the unit's side,
 * its own country, its home country, its source country and the major power that controls it. One
 * small predicate per tie is combined with filters of type and state from the sibling files.
 * FilterCountry is compared with a major country's ID in some filters and with the unit's own,
 * home or source country in others, so the caller sets it to suit the filter it picks.
 */
#include "units/unit_filters_allegiance.h"

#include "game/krov_game.h"
#include "game/options.h"
#include "units/unit_filter_terms.h"
#include "units/unit_filters_state.h"
#include "units/unit_filters_types.h"

namespace veltrana::ufilter {

using namespace terms;
using enum TUnitType;
using MC = TMajorCountries;

namespace {

// Being on the side is not enough: a controlling power must exist and must not be neutral. An
// Allied unit of a neutral power passes IsAllied but fails IsAlliedBelligerent.
bool Belligerent(const TUnit& U, TSides Side) {
  const TMajorCountry* major = U.ControllingMajorPower();
  return major != nullptr && !major->Neutral() && major->Side() == Side;
}

// Compares country IDs, where ControlledBy compares the power objects. A power that is not in the
// game matches no unit.
bool MajorCountryIs(const TUnit& U, MC Power) {
  // The qualifier is needed because the parameter Power hides the function of the same name.
  const TMajorCountry* power = terms::Power(U, Power);
  return power != nullptr && U.ControllingMajorCountry() == power->ID;
}

bool WesternAllied(const TUnit& U) {
  return MajorCountryIs(U, MC::mcUnitedStates) || MajorCountryIs(U, MC::mcCommonwealth) ||
         MajorCountryIs(U, MC::mcFrance);
}

// The unit's country holds its units in a major power's force pool.
bool Pooled(const TUnit& U) {
  // Two links can be missing, the subcountry and its force pool power; either one gives false.
  const TSubCountry* sub = UnitSubCountry(U);
  return sub != nullptr && sub->ForcePoolMP() != nullptr;
}

bool CountryIs(const TUnit& U, TNamedCountry NC) {
  return CountriesOf(U).Is(U.CountryObject(), NC);
}

}  // namespace

bool IsAlliedBelligerent(const TUnit& U) {
  return Belligerent(U, TSides::sdAllied);
}
bool IsAxisBelligerent(const TUnit& U) {
  return Belligerent(U, TSides::sdAxis);
}
bool IsAirOfFilterSide(const TUnit& U) {
  return AirType(U) && OfSide(U);
}
bool IsAllied(const TUnit& U) {
  return U.Side() == TSides::sdAllied;
}
bool IsAlliedLandOrLandBasedAir(const TUnit& U) {
  return (IsAirNotOnCarrier(U) || LandType(U)) && IsAllied(U);
}
bool IsAxisLand(const TUnit& U) {
  return LandType(U) && U.Side() == TSides::sdAxis;
}
bool IsAxisLandNotVichy(const TUnit& U) {
  return IsAxisLand(U) && IsNotVichy(U);
}
bool IsBuildPointsOfMajorPower(const TUnit& U) {
  return IsBuildPoints(U) && IsCounterOfMajorPower(U);
}
bool IsLandOrAirOfFilterSide(const TUnit& U) {
  return IsLandOrAirNotAboard(U) && OfSide(U);
}
// Goes by the unit's home country, not by who controls it. The home may be the Commonwealth itself
// or one of the six member countries listed below.
bool IsCommonwealthHome(const TUnit& U) {
  const CountryState& cs = CountriesOf(U);
  const TGovernedArea* home = CountryAt(U, U.HomeCountry());
  if (cs.Is(home, MC::mcCommonwealth)) return true;
  for (TNamedCountry member : {TNamedCountry::ncAustralia, TNamedCountry::ncCanada,
                               TNamedCountry::ncIndia, TNamedCountry::ncNewZealand,
                               TNamedCountry::ncSouthAfrica, TNamedCountry::ncUnitedKingdom}) {
    if (cs.Is(home, member)) return true;
  }
  return false;
}
bool IsCommonwealthNonHQ(const TUnit& U) {
  return IsCommonwealthHome(U) && !HQType(U);
}
bool IsCommonwealthLand(const TUnit& U) {
  return IsCommonwealthNonHQ(U) && LandType(U);
}
bool IsCommunistChinese(const TUnit& U) {
  return CountryIs(U, TNamedCountry::ncCommunistChina);
}
// FilterCountry must hold a major country's ID here; IsOfCountry compares the same field with the
// unit's own country instead.
bool IsOfMajorPower(const TUnit& U) {
  return U.ControllingMajorCountry() == In(U).FilterCountry;
}
// Compares pointers, so with FilterMajorPower null the units that no major power controls are the
// ones that match.
bool IsNormalOfFilterMajorPower(const TUnit& U) {
  return U.ControllingMajorPower() == In(U).FilterMajorPower && !U.Small();
}
bool IsSmallOfFilterMajorPower(const TUnit& U) {
  return U.ControllingMajorPower() == In(U).FilterMajorPower && U.Small();
}
bool IsOfCountry(const TUnit& U) {
  return U.Country() == In(U).FilterCountry;
}
bool IsFrenchOrUS(const TUnit& U) {
  return MajorCountryIs(U, MC::mcFrance) || MajorCountryIs(U, MC::mcUnitedStates);
}
bool IsGerman(const TUnit& U) {
  return ControlledBy(U, MC::mcGermany);
}
bool IsUndisruptedLandOrAirOfFilterSide(const TUnit& U) {
  return IsUndisruptedLandOrAir(U) && OfSide(U);
}
bool IsHQOfMajorPower(const TUnit& U) {
  return IsHQ(U) && IsOfMajorPower(U);
}
bool IsOfHomeCountry(const TUnit& U) {
  return U.HomeCountry() == In(U).FilterCountry;
}
bool IsNonHQOfHomeCountry(const TUnit& U) {
  return IsOfHomeCountry(U) && !HQType(U);
}
bool IsNonHQLandOfHomeCountry(const TUnit& U) {
  return IsNonHQOfHomeCountry(U) && LandType(U);
}
bool IsJapanese(const TUnit& U) {
  return ControlledBy(U, MC::mcJapan);
}
// The excepted country and the partisan test bind land units only. An aircraft passes even when
// its country is FilterExceptCountry.
bool IsOtherCountryCombatUnit(const TUnit& U) {
  return (IsLandCombatType(U) && U.Country() != In(U).FilterExceptCountry && !IsPartisan(U)) ||
         AirType(U);
}
bool IsLandOfMajorPower(const TUnit& U) {
  return LandType(U) && IsOfMajorPower(U);
}
bool IsSuppliedLandOfMajorPower(const TUnit& U) {
  return IsLandOfMajorPower(U) && IsInSupply(U);
}
bool IsLandOfFilterSide(const TUnit& U) {
  return LandType(U) && OfSide(U);
}
// The same test as IsOfMajorPower under a second name; a change there reaches every filter built
// on this one.
bool IsCounterOfMajorPower(const TUnit& U) {
  return IsOfMajorPower(U);
}
// Widens the plain test only under the Territorials option. Say a unit's controlling major country
// is 5 and the territorial controller of its subcountry is 9: it passes for FilterCountry 5 in
// either case, but for 9 only with the option on.
bool IsOfMajorPowerOrTerritorial(const TUnit& U) {
  if (IsCounterOfMajorPower(U)) return true;
  if (!OptionOn(TOptionalRule::Territorials)) return false;
  const TSubCountry* sub = UnitSubCountry(U);
  const TMajorCountry* controller = sub != nullptr ? sub->ControllingTerritorialCountry() : nullptr;
  return controller != nullptr && controller->ID == In(U).FilterCountry;
}
bool IsNonSubOfMajorPower(const TUnit& U) {
  return IsCounterOfMajorPower(U) && !IsSubmarine(U);
}
bool IsPooledNonSubOfMajorPower(const TUnit& U) {
  return IsNonSubOfMajorPower(U) && Pooled(U);
}
bool IsMovedByFilterCountry(const TUnit& U) {
  const TCountryID mover = U.MovingMajorCountry();
  const TCountryID country = In(U).FilterCountry;
  if (mover == country) return true;
  // Vichy France also answers for the power that runs it. With Vichy's ID 7 and its controller's
  // ID 3, a unit moved by 3 passes when FilterCountry is 7; a unit moved by 7 does not pass when
  // FilterCountry is 3.
  const TMajorCountry* vichy = terms::Power(U, MC::mcVichyFrance);
  const TKROVGame* game = U.GameSession().Game();
  return vichy != nullptr && country == vichy->ID && game != nullptr &&
         game->VichyFranceController != nullptr && mover == game->VichyFranceController->ID;
}
bool IsNationalistChinese(const TUnit& U) {
  return CountryIs(U, TNamedCountry::ncNationalistChina);
}
bool IsShipOfFilterSide(const TUnit& U) {
  return IsShipNotAboard(U) && OfSide(U);
}
// The side comes from the game, not from FilterSide; without a game the answer is false.
bool IsNonPhasing(const TUnit& U) {
  const TKROVGame* game = U.GameSession().Game();
  return game != nullptr && U.Side() == game->FNonPhasingSide;
}
bool IsNotOfFilterSide(const TUnit& U) {
  return !OfSide(U);
}
bool IsLandNotOfFilterSide(const TUnit& U) {
  return IsNotOfFilterSide(U) && LandType(U);
}
// When Vichy France is not in the game, ControlledBy is false and so every unit passes.
bool IsNotVichy(const TUnit& U) {
  return !ControlledBy(U, MC::mcVichyFrance);
}
// Compares with the power that runs Vichy France, not with Vichy itself. Without a game or a
// controller the comparison is with null, so the units that some major power controls pass and the
// others fail.
bool IsNotUnderVichyController(const TUnit& U) {
  const TKROVGame* game = U.GameSession().Game();
  return U.ControllingMajorPower() != (game != nullptr ? game->VichyFranceController : nullptr);
}
bool IsOilPointsOfCountry(const TUnit& U) {
  return IsOilPoints(U) && IsOfCountry(U);
}
bool IsNotOfMajorPower(const TUnit& U) {
  return !IsOfMajorPower(U);
}
bool IsLandNotOfMajorPower(const TUnit& U) {
  return IsNotOfMajorPower(U) && LandType(U);
}
// The French are left out by the unit's own country, so a unit of another country under French
// control can still pass. Without France in the game that last test holds for every unit.
bool IsOtherPowerLandNotPartisanOrFrench(const TUnit& U) {
  const TMajorCountry* france = terms::Power(U, MC::mcFrance);
  return IsLandNotOfMajorPower(U) && !IsPartisan(U) &&
         (france == nullptr || U.Country() != france->ID);
}
bool IsLiveOtherPowerLand(const TUnit& U) {
  return IsOtherPowerLandNotPartisanOrFrench(U) && !U.Destroyed();
}
bool IsPartisanOfFilterSide(const TUnit& U) {
  return IsPartisan(U) && OfSide(U);
}
bool IsReturningToBaseOfMajorPower(const TUnit& U) {
  return IsReturningToBase(U) && IsCounterOfMajorPower(U);
}
// The range relies on the order of TUnitType: a type placed between its two ends would be admitted
// as well. Submarines come in by their own test.
bool IsWarshipOrSubOfFilterMajorPower(const TUnit& U) {
  return U.ControllingMajorPower() == In(U).FilterMajorPower &&
         (Between(U, utCarrier, utASWCarrier) || IsSubmarine(U));
}
bool IsOfFilterSide(const TUnit& U) {
  return OfSide(U);
}
bool IsFromSourceCountry(const TUnit& U) {
  return U.SourceCountry() == In(U).FilterCountry;
}
bool IsSpecialOfFilterSide(const TUnit& U) {
  return IsSpecialUnit(U) && OfSide(U);
}
bool IsGroundUnitOfFilterSide(const TUnit& U) {
  return (IsAirUnitOnGround(U) || IsLandNotAboardNotSupply(U)) && OfSide(U);
}
bool IsLandOfFilterSideOnGround(const TUnit& U) {
  return IsLandNotAboardNotSupply(U) && OfSide(U);
}
// Goes by control: a unit of another country that France controls is dropped too.
bool IsNonFrenchLandOfFilterSide(const TUnit& U) {
  return IsLandOfFilterSideOnGround(U) && !ControlledBy(U, MC::mcFrance);
}
bool IsAlliedSubmarine(const TUnit& U) {
  return IsSubmarine(U) && IsAlliedBelligerent(U);
}
bool IsAxisSubmarine(const TUnit& U) {
  return IsSubmarine(U) && IsAxisBelligerent(U);
}
bool IsSubmarineOfMajorPower(const TUnit& U) {
  return IsSubmarine(U) && IsOfMajorPower(U);
}
bool IsAlliedSurfaceNaval(const TUnit& U) {
  return IsSurfaceNavalType(U) && IsAlliedBelligerent(U);
}
bool IsAxisSurfaceNaval(const TUnit& U) {
  return IsSurfaceNavalType(U) && IsAxisBelligerent(U);
}
bool IsSurfaceNavalOfMajorPower(const TUnit& U) {
  return IsSurfaceNavalType(U) && IsOfMajorPower(U);
}
bool IsWesternAlliedSubmarine(const TUnit& U) {
  return IsSubmarine(U) && WesternAllied(U);
}
bool IsPooledWesternAlliedSubmarine(const TUnit& U) {
  return IsWesternAlliedSubmarine(U) && Pooled(U);
}
bool IsWesternAlliedSurfaceShip(const TUnit& U) {
  return IsNavalUnit(U) && !IsSubmarine(U) && WesternAllied(U);
}
bool IsPooledWesternAlliedSurfaceShip(const TUnit& U) {
  return IsWesternAlliedSurfaceShip(U) && Pooled(U);
}
// Goes by the unit's own country, while IsNotVichy goes by the controlling power, so one unit can
// pass both.
bool IsVichyLand(const TUnit& U) {
  const TMajorCountry* vichy = terms::Power(U, MC::mcVichyFrance);
  return vichy != nullptr && U.Country() == vichy->ID && LandType(U);
}
// An Allied unit without a controlling power passes, as there is no power whose hostility could
// rule it out.
bool IsAlliedNotHostileToVichy(const TUnit& U) {
  const TMajorCountry* major = U.ControllingMajorPower();
  return IsAllied(U) && (major == nullptr || !major->HostileToVichyFrance());
}

}  // namespace veltrana::ufilter
