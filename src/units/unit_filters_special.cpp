/*
 * These filters cover rules tied to particular countries, conquered units, repairs, carrier planes
 * and the reforming of divisions. Each takes a unit, reads further conditions from the shared
 * filter inputs and reaches the map, unit stacks and game date through the unit's session. Absent
 * session objects are checked before use and generally make a filter fail. One filter,
 * IsRepairableOilOfMajorPower, also writes an input, which the engineer search it starts reads
 * back.
 */
#include "units/unit_filters_special.h"
#include "units/break_down_types.h"

#include "countries/country_unit_select.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/reserved_unit_names.h"
#include "units/special_unit.h"
#include "units/unit_filter_terms.h"
#include "units/unit_filters_allegiance.h"
#include "units/unit_filters_selection.h"
#include "units/unit_filters_state.h"
#include "units/unit_filters_types.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana::ufilter {

using namespace terms;
using enum TUnitType;
using MC = TMajorCountries;
using NC = TNamedCountry;

namespace {

TMap* MapOf(const TUnit& U) {
  return U.GameSession().map.get();
}

bool CountryIs(const TUnit& U, const TGovernedArea* Area, NC Named) {
  return CountriesOf(U).Is(Area, Named);
}

// U supplies the session's country table and X is the unit tested, so a call with (U, U) asks
// about U itself.
bool IsGermanCountry(const TUnit& U, const TUnit& X) {
  return CountriesOf(U).Is(X.CountryObject(), MC::mcGermany);
}

bool IsGermanSS(const TUnit& U, const TUnit& X) {
  return CountryIs(U, X.CountryObject(), NC::ncGermanSS);
}

// Without a running game no unit qualifies; otherwise the unit's year may equal the current one.
bool NotLaterThanGameYear(const TUnit& U) {
  const TKROVGame* game = U.GameSession().Game();
  return game != nullptr && U.Year() <= game->Date().Year;
}

TLandReserve ReserveKind(const TUnit& U) {
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  return land != nullptr ? land->Reserve() : TLandReserve::lrNone;
}

// The map stack of the hex holds an engineer of FilterMajorPower's side.
bool EngineerIn(const TUnit& U, TSmallPoint Hex) {
  const Session& session = U.GameSession();
  if (session.unitStacks == nullptr || session.unitStacks->UnitStackTable == nullptr) return false;
  return session.unitStacks->UnitStackTable->HasUnit(Hex.x, Hex.y,
                                                     IsEngineerOfFilterMajorPowerSide);
}

// Units that carry no location yield kNoHex instead of their map position.
TSmallPoint LocationHex(const TUnit& U) {
  const auto* located = dynamic_cast<const TLocationUnit*>(&U);
  return located != nullptr ? located->NewLocationHex : kNoHex;
}

bool HexHomeIn(const TUnit& U, std::initializer_list<NC> Countries) {
  const TMap* map = MapOf(U);
  if (map == nullptr) return false;
  const TSmallPoint hex = In(U).FilterHex;
  const TCountryID home = map->GetHexHomeCountryOrTerritoryID(hex.x, hex.y);
  // A unit standing for the hex's own home country is refused before the list is searched, even if
  // that country is on it.
  if (home == U.Country()) return false;
  const TGovernedArea* area = CountryAt(U, home);
  for (NC named : Countries) {
    if (CountryIs(U, area, named)) return true;
  }
  return false;
}

bool CombatIs(const TUnit& U, std::int32_t Value) {
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  return land != nullptr && land->Combat() == Value;
}

}  // namespace

// Accepts Allied corps and armies whose home is not the filter country. Units from the USSR or
// Siberia have one exception: they do not count when the filter country is Poland and they stand
// in Eastern Poland. Without a map the exception cannot apply.
bool IsForeignAlliedCorps(const TUnit& U) {
  const TUnitFilterInputs& in = In(U);
  if (U.Side() != TSides::sdAllied || !IsCorpsOrArmy(U) || U.HomeCountry() == in.FilterCountry) {
    return false;
  }
  const CountryState& cs = CountriesOf(U);
  const TGovernedArea* home = CountryAt(U, U.HomeCountry());
  if (!cs.Is(home, MC::mcUSSR) && !cs.Is(home, NC::ncSiberia)) return true;
  const TMap* map = MapOf(U);
  return !(cs.Is(CountryAt(U, in.FilterCountry), NC::ncPoland) && map != nullptr &&
           cs.Is(map->GetHexCountry(U.Column(), U.Row()), NC::ncEasternPoland));
}
bool IsConqueredOfFilterTypeNotBanner(const TUnit& U) {
  return U.BeenConquered && NotLaterThanGameYear(U) && IsOfFilterType(U) &&
         ReserveKind(U) != TLandReserve::lrBanner;
}
// Differs from the filter above in two ways: size must match too, and the reserve kind left out is
// lrCBV instead of lrBanner.
bool IsConqueredOfFilterTypeAndSizeNotCBV(const TUnit& U) {
  return U.BeenConquered && NotLaterThanGameYear(U) && IsOfFilterTypeAndSize(U) &&
         ReserveKind(U) != TLandReserve::lrCBV;
}
// Finds planes that could change places with the reference plane during setup: same setup group,
// matching setup air type and, if the reference plane is on a carrier, small enough for the space
// it would leave.
bool IsSetupSwapPlaneForRef(const TUnit& U) {
  const TUnit* ref = In(U).FilterUnit;
  if (ref == nullptr || !IsOfMajorPower(U) || !IsOfFilterSetupAirType(U) ||
      U.SetupGroupIndex() != ref->SetupGroupIndex()) {
    return false;
  }
  const auto* refPlane = dynamic_cast<const TAirUnit*>(ref);
  if (refPlane == nullptr || !refPlane->OnCarrier()) return true;
  const auto* carrier = dynamic_cast<const TNavalUnit*>(ref->TransportedByWhom());
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  if (carrier == nullptr || plane == nullptr) return false;
  // The reference plane's class is added because it would leave, and the loop then subtracts each
  // plane aboard, the reference plane included. With capacity 3, a reference plane of class 1 and
  // another of class 2, room is 3 + 1 - 1 - 2 = 1, so a class 1 plane fits and a class 2 plane
  // does not.
  int room = carrier->AirCapacity() + refPlane->AClass();
  for (int link : {1, 2}) {
    // An empty link or a cargo that is not a plane fails the cast and takes no room.
    if (const auto* aboard = dynamic_cast<const TAirUnit*>(carrier->GetTransLink(link))) {
      room -= aboard->AClass();
    }
  }
  return plane->AClass() <= room;
}
bool IsFreeFrenchLeaderHQ(const TUnit& U) {
  return Is(U, utArmorHQ) && U.Name() == kFreeFrenchLeaderHQ;
}
// Compares sides, not countries, so an engineer of an ally on the same side qualifies. EngineerIn
// passes this filter to the stack search, and FilterMajorPower must be set by then.
bool IsEngineerOfFilterMajorPowerSide(const TUnit& U) {
  const TMajorCountry* power = In(U).FilterMajorPower;
  const TMajorCountry* own = U.ControllingMajorPower();
  return IsEngineerType(U) && own != nullptr && power != nullptr && own->Side() == power->Side();
}
bool IsFrenchCarrierAbroad(const TUnit& U) {
  const TMajorCountry* france = terms::Power(U, MC::mcFrance);
  if (france == nullptr || U.Country() != france->ID) return false;
  // The range relies on the enumerator order of TUnitType; the ASW carrier is accepted by a test
  // of its own.
  if (!Between(U, utCarrier, utBattleship) && !Is(U, utASWCarrier)) return false;
  const TMap* map = MapOf(U);
  return U.OnMap && map != nullptr &&
         map->GetHexHomeCountryOrTerritory(U.Column(), U.Row()) != france;
}
bool IsInFilterCountryHexOfVichyOrFrance(const TUnit& U) {
  if (!U.OnMap || U.AtSea || IsPartisan(U)) return false;
  if (!ControlledBy(U, MC::mcVichyFrance) && !ControlledBy(U, MC::mcFrance)) return false;
  const TMap* map = MapOf(U);
  const TMajorCountry* controller =
      map != nullptr ? map->GetHexControlMajorCountry(U.Column(), U.Row()) : nullptr;
  // FilterCountry is compared with the major country controlling the unit's hex, not with the
  // unit's own country.
  return controller != nullptr && controller->ID == In(U).FilterCountry;
}
bool IsHQOfMajorPowerInPort(const TUnit& U) {
  const TMap* map = MapOf(U);
  return IsHQOfMajorPower(U) && U.OnMap && !Aboard(U) && map != nullptr &&
         map->GetPort(U.Column(), U.Row()) != TPortTypes::ptNone;
}
bool IsNamedHQ(const TUnit& U) {
  return IsHQ(U) && IsNamed(U);
}
bool IsRepairFactoryOfMajorPower(const TUnit& U) {
  return IsCounterOfMajorPower(U) && IsFactoryInRepair(U);
}
bool IsRepairableFactoryOfMajorPower(const TUnit& U) {
  const auto* factory = dynamic_cast<const TDamagedFactoryUnit*>(&U);
  if (factory == nullptr || !IsRepairFactoryOfMajorPower(U) || !factory->Usable()) return false;
  const TMap* map = MapOf(U);
  const TGovernedArea* country = CountryAt(U, In(U).FilterCountry);
  // The factory's place is its stored location, not the unit's column and row. The side check and
  // the engineer search must both use this hex.
  const TSmallPoint hex = factory->NewLocationHex;
  if (map == nullptr || country == nullptr ||
      map->GetHexControlSide(hex.x, hex.y) != country->Side()) {
    return false;
  }
  // An engineer in the hex is demanded just when the ConstructionEngineers option is on.
  return !OptionOn(TOptionalRule::ConstructionEngineers) || EngineerIn(U, hex);
}
bool IsDamagedOilOfMajorPower(const TUnit& U) {
  return IsCounterOfMajorPower(U) && IsDamagedOil(U);
}
bool IsRepairableOilOfMajorPower(const TUnit& U) {
  // Must come before the engineer search, which compares sides with this input. The value stays in
  // the shared inputs after the call, replacing whatever the caller had set.
  In(U).FilterMajorPower = U.ControllingMajorPower();
  return IsDamagedOilOfMajorPower(U) &&
         (!OptionOn(TOptionalRule::ConstructionEngineers) || EngineerIn(U, LocationHex(U)));
}
bool IsJapaneseNextToMarshalls(const TUnit& U) {
  Session& session = U.GameSession();
  if (!IsJapanese(U) || U.NotionalUnit() || session.map == nullptr ||
      session.seaAreaIDs == nullptr) {
    return false;
  }
  // The hex tested is the filter input, not the unit's position; the unit only has to be Japanese
  // and not notional.
  const TSmallPoint hex = In(U).FilterHex;
  return session.map->GetAdjacentToSeaArea(hex.x, hex.y, session.seaAreaIDs->Of("The Marshalls"));
}
bool IsGermanPactBreakingUnit(const TUnit& U) {
  return ControlledBy(U, MC::mcGermany) &&
         HexHomeIn(U, {NC::ncEstonia, NC::ncLatvia, NC::ncLithuania, NC::ncTurkey});
}
bool IsSovietPactBreakingUnit(const TUnit& U) {
  return ControlledBy(U, MC::mcUSSR) &&
         HexHomeIn(U, {NC::ncDenmark, NC::ncGreece, NC::ncHungary, NC::ncNorway, NC::ncSweden,
                       NC::ncYugoslavia});
}
bool IsDamagedOilInFilterHex(const TUnit& U) {
  return IsDamagedOil(U) && LocationHex(U) == In(U).FilterHex;
}
// The first part of a division must share the candidate's country, type and move, and have the
// combat value computed as First.
bool MatchesReformFirst(const TUnit& U, const TLandUnit& Candidate, const TDivisionFactors& F) {
  return U.Country() == Candidate.Country() && U.UnitType() == Candidate.UnitType() &&
         CombatIs(U, F.First) && U.Move() == Candidate.Move();
}
// The second part is infantry with the foot move or motorized with the motorized move. An ordinary
// German unit is also accepted when the candidate is German SS.
bool MatchesReformSecond(const TUnit& U, const TLandUnit& Candidate, const TDivisionFactors& F) {
  const bool country =
      U.Country() == Candidate.Country() || (IsGermanSS(U, Candidate) && IsGermanCountry(U, U));
  return country && CombatIs(U, F.Second) &&
         ((Is(U, utInfantry) && U.Move() == F.FootMove) ||
          (Is(U, utMotorized) && U.Move() == F.MotorizedMove));
}
// Decides whether U and the reference unit can be joined into one larger unit. Both must be land
// units, U must be small and of a type that breaks down, and their countries must match, with
// German and German SS units allowed to mix in either order.
bool CanReformWithRef(const TUnit& U) {
  const TUnit* ref = In(U).FilterUnit;
  if (ref == nullptr || ref == &U) return false;
  if (!BreaksDown(U.UnitType()) || !U.Small()) return false;
  const bool sameCountry = U.Country() == ref->Country() ||
                           (IsGermanCountry(U, *ref) && IsGermanSS(U, U)) ||
                           (IsGermanCountry(U, U) && IsGermanSS(U, *ref));
  if (!sameCountry) return false;
  const bool unlimited = OptionOn(TOptionalRule::UnlimitedBreakdown);
  // Under unlimited breakdown a unit with a nonzero UnitIDRead is turned away.
  if (unlimited && U.UnitIDRead() != 0) return false;
  const auto* refLand = dynamic_cast<const TLandUnit*>(ref);
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  if (refLand == nullptr || land == nullptr) return false;
  // Without the option, ReformStack supplies the possible results and one is enough. With it, the
  // loop below tests the pair against each land unit in the broken-down stack.
  if (!unlimited) {
    const TSubCountry* country = UnitSubCountry(*ref);
    return country != nullptr && ReformStack(*country, *refLand, *land)->Count() > 0;
  }
  const Session& session = U.GameSession();
  const TUnitStack* brokenDown =
      session.unitStacks != nullptr ? session.unitStacks->BrokenDownStack.get() : nullptr;
  if (brokenDown == nullptr) return false;
  for (std::int32_t i = 0; i < brokenDown->Count(); ++i) {
    const auto* candidate = dynamic_cast<const TLandUnit*>(brokenDown->GetItem(i));
    if (candidate == nullptr) continue;
    TDivisionFactors f;
    candidate->CalculateDivisionFactors(f.First, f.Second, f.FootMove, f.MotorizedMove);
    // Either unit may be the first part, so both orders are tried. If First is 4 and Second is 3,
    // a pair with U at combat 3 and the reference unit at 4 can match only in the second order.
    if ((MatchesReformFirst(U, *candidate, f) && MatchesReformSecond(*ref, *candidate, f)) ||
        (MatchesReformFirst(*ref, *candidate, f) && MatchesReformSecond(U, *candidate, f))) {
      return true;
    }
  }
  return false;
}
bool IsOfFilterSetupAirType(const TUnit& U) {
  const auto* air = AirType(U) ? dynamic_cast<const TAirUnit*>(&U) : nullptr;
  return air != nullptr &&
         static_cast<std::uint8_t>(air->SetupAirUnitType()) == In(U).FilterSetupAirType;
}
bool IsOfFilterType(const TUnit& U) {
  return U.UnitType() == In(U).FilterUnitType;
}
// A low byte of 1 selects small units and 0 the others; any other value matches nothing, as the
// left side is 0 or 1.
bool IsOfFilterTypeAndSize(const TUnit& U) {
  // Small against the low byte only.
  return IsOfFilterType(U) && (U.Small() ? 1 : 0) == (In(U).FilterSmall & 0xFF);
}
bool IsOfFilterVichyGroup(const TUnit& U) {
  return static_cast<std::uint8_t>(U.VichyGroup()) == In(U).FilterVichyGroup;
}
bool IsFrenchUnitOfVichyGroup(const TUnit& U) {
  return (ControlledBy(U, MC::mcFrance) || ControlledBy(U, MC::mcVichyFrance)) &&
         IsOfFilterVichyGroup(U) && IsLandOrAirType(U) && !IsPartisan(U) && !Aboard(U);
}

}  // namespace veltrana::ufilter
