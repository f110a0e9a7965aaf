/*
 * Answers yes-or-no questions about where a unit is and what it is doing, by reading its flags and
 * joining them with the type tests from unit_filters_types.h. The first helpers reach past the
 * unit into its session for weather, phase and moving stack. Filters that compare the unit with a
 * wanted pool, type, class or country take that value from In(U), so the inputs have to be set
 * before such a filter runs. Small filters are stacked into larger ones, so a change to
 * IsInFilterForcePool or IsAirNotFlying also changes those built on it.
 */
#include "units/unit_filters_state.h"

#include "game/krov_game.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_filter_terms.h"
#include "units/unit_filters_allegiance.h"
#include "units/unit_filters_relations.h"
#include "units/unit_filters_special.h"
#include "units/unit_filters_types.h"
#include "units/unit_stacks.h"
#include "world/sea_area.h"

namespace veltrana::ufilter {

using namespace terms;
using enum TUnitType;

namespace terms {

// U serves only to reach the session; the sea area judged is the one the caller passes.
bool StormyWeather(const TUnit& U, std::uint8_t SeaArea) {
  const TWeatherTypes w = TNavalUnit::SeaAreaWeather(U.GameSession(), SeaArea);
  return w == TWeatherTypes::wStorm || w == TWeatherTypes::wBlizzard;
}

// Without a game the phase reads as pSetup, so the tests for return to base and invasion come out
// false instead of reading through a null pointer.
TPhase Phase(const TUnit& U) {
  const TKROVGame* game = U.GameSession().Game();
  return game != nullptr ? game->Phase() : TPhase::pSetup;
}

bool InReturnToBasePhase(const TUnit& U) {
  const TPhase p = Phase(U);
  return p == TPhase::pReturnToBaseA || p == TPhase::pReturnToBaseD;
}

// Having no stack object or no stack in motion gives false, which makes IsNotInMovingStack accept
// the unit in those cases.
bool InCurrentMovingStack(const TUnit& U) {
  const Session& session = U.GameSession();
  if (session.unitStacks == nullptr) return false;
  const TMovingStack* moving = session.unitStacks->CurrentMovingStack();
  return moving != nullptr && moving->UnitInStack(&U);
}

}  // namespace terms

namespace {

// Null for a unit that fails the type test or is not a TAirUnit, so callers check the result
// before using it.
const TAirUnit* Air(const TUnit& U) {
  return AirType(U) ? dynamic_cast<const TAirUnit*>(&U) : nullptr;
}

// False also for units that are not aircraft, which is why the filters that negate it test AirType
// as well.
bool OnCarrier(const TUnit& U) {
  const TAirUnit* air = Air(U);
  return air != nullptr && air->OnCarrier();
}

// A unit that is not a TNavalUnit counts as no replacement, so this test does not make
// IsPoolShipNotReplacement turn it away.
bool Replacement(const TUnit& U) {
  const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
  return ship != nullptr && ship->Replacement();
}

}  // namespace

bool IsAborting(const TUnit& U) {
  return U.Aborting();
}
bool IsReserveAirWithPilots(const TUnit& U) {
  if (!AirType(U) || !U.InReservePool || !IsOfMajorPower(U)) return false;
  // The pilots counted are those of the country FilterCountry names, which must be a major one;
  // otherwise the answer is false, as it is for a count of 0.
  const TGovernedArea* country = CountryAt(U, In(U).FilterCountry);
  const TMajorCountry* major = country != nullptr ? country->AsMajorCountry() : nullptr;
  return major != nullptr && major->AvailablePilots > 0;
}
bool IsAirNotFlying(const TUnit& U) {
  return AirType(U) && !U.Flying();
}
bool IsGroundedLandBasedAir(const TUnit& U) {
  return IsAirNotFlying(U) && !OnCarrier(U);
}
bool IsAirNotOnCarrier(const TUnit& U) {
  return AirType(U) && !OnCarrier(U);
}
bool IsBombarding(const TUnit& U) {
  return U.Bombarding();
}
bool IsPoolCarrierAirUpToFilterClass(const TUnit& U) {
  return IsCarrierAirUpToFilterClass(U) && U.InForcePool;
}
bool IsCarrierAirAboard(const TUnit& U) {
  return IsCarrierAir(U) && Aboard(U);
}
bool IsCombatEngineer(const TUnit& U) {
  return U.CombatEngineer();
}
bool IsConquered(const TUnit& U) {
  return U.BeenConquered;
}
bool IsFactoryInRepair(const TUnit& U) {
  return dynamic_cast<const TFactoryUnit*>(&U) != nullptr &&
         U.UnitPlace() == TUnitPlacement::upRepair;
}
bool IsToBeDestroyed(const TUnit& U) {
  return U.DestroyType() == TDestroyUnitType::duDestroy;
}
bool IsDisrupted(const TUnit& U) {
  return U.Disrupted();
}
bool IsFlyingAir(const TUnit& U) {
  return FlyingAir(U);
}
bool IsGroundedFlyingBoat(const TUnit& U) {
  return IsFlyingBoat(U) && !U.Flying();
}
bool IsInFilterForcePool(const TUnit& U) {
  // A unit without a country, or whose country is not legal, is refused before the pools are
  // compared, even if the pool would match.
  const TGovernedArea* country = U.CountryObject();
  return country != nullptr && country->LegalCountry() && U.ForcePool() == In(U).FilterForcePool;
}
bool IsPoolShipNotReplacement(const TUnit& U) {
  return IsInFilterForcePool(U) && (U.InForcePool || U.InFutureForcePool) && !Replacement(U);
}
bool IsForceExtended(const TUnit& U) {
  return U.ForceExtended();
}
bool IsMovedHQ(const TUnit& U) {
  return HQType(U) && U.MPUsed() > 0;
}
bool IsInForcePool(const TUnit& U) {
  return U.InForcePool;
}
bool IsPoolAirOfFilterType(const TUnit& U) {
  const TUnitFilterInputs& in = In(U);
  if (U.UnitType() != in.FilterUnitType) return false;
  // Carrier aircraft and V-weapons match on type alone; other types must be aircraft of exactly
  // FilterBaseCost. With FilterBaseCost 3, a unit of the wanted type costing 2 is refused, whereas
  // for utCarrierAir the cost is not read.
  if (in.FilterUnitType != utCarrierAir && in.FilterUnitType != utVWeapon) {
    const TAirUnit* air = Air(U);
    if (air == nullptr || air->BaseCost() != in.FilterBaseCost) return false;
  }
  return U.InForcePool;
}
bool IsPoolAirOfFilterTypeUpToClass(const TUnit& U) {
  const TAirUnit* air = Air(U);
  return air != nullptr && air->AClass() <= In(U).FilterAirClass && IsPoolAirOfFilterType(U);
}
bool IsPoolArtillery(const TUnit& U) {
  return IsArtilleryType(U) && U.InForcePool;
}
bool IsPoolASWShip(const TUnit& U) {
  return IsASWShip(U) && U.InForcePool;
}
bool IsPoolEngineer(const TUnit& U) {
  return IsEngineerType(U) && U.InForcePool;
}
bool IsInFilterForcePoolNow(const TUnit& U) {
  return U.InForcePool && IsInFilterForcePool(U);
}
bool IsPoolOfFilterType(const TUnit& U) {
  return IsOfFilterType(U) && U.InForcePool;
}
bool IsPoolOfFilterTypeFromSourceCountry(const TUnit& U) {
  return IsOfFilterType(U) && U.InForcePool && U.SourceCountry() == In(U).FilterCountry;
}
bool IsPoolOfFilterTypeAndSizeNotCBV(const TUnit& U) {
  // The cast may give null: a unit that is not a TLandUnit has no Reserve value to exclude it and
  // passes that part.
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  return IsOfFilterTypeAndSize(U) && U.InForcePool &&
         !(land != nullptr && land->Reserve() == TLandReserve::lrCBV);
}
bool IsInProduction(const TUnit& U) {
  return U.InProduction;
}
bool IsPilotInProductionOfFilterMajorPower(const TUnit& U) {
  return U.ControllingMajorPower() == In(U).FilterMajorPower && U.InProduction && Is(U, utPilot);
}
bool IsInProductionOrReserve(const TUnit& U) {
  return U.InProduction || U.InReservePool;
}
bool IsNewAirOfFilterMajorPower(const TUnit& U) {
  return U.ControllingMajorPower() == In(U).FilterMajorPower && IsInProductionOrReserve(U) &&
         AirType(U);
}
bool IsInReservePool(const TUnit& U) {
  return U.InReservePool;
}
bool IsInSupply(const TUnit& U) {
  return !U.OutOfSupply();
}
bool IsInvading(const TUnit& U) {
  return U.Invading();
}
bool IsInvadingBySea(const TUnit& U) {
  return U.Invading() && !U.Paradropping();
}
bool IsInvadingNow(const TUnit& U) {
  // During the invasion phase a unit on the move counts even while its own Invading state is still
  // false.
  return U.Invading() || (U.OnTheMove && Phase(U) == TPhase::pInvasion);
}
bool IsLandNotInvadingOrNotional(const TUnit& U) {
  return LandType(U) && !U.Invading() && !U.NotionalUnit();
}
bool IsUnsurprisedLand(const TUnit& U) {
  return IsLandNotInvadingOrNotional(U) && !IsSurprisedByFilterCountry(U);
}
bool IsAboardCarrier(const TUnit& U) {
  const TUnit* transport = U.TransportedByWhom();
  // The qualified name picks the test on a type value, not the filter on a unit of the same name.
  // What kind of unit is aboard is not asked.
  return Aboard(U) && transport != nullptr && veltrana::IsCarrierType(transport->UnitType());
}
bool IsUndisrupted(const TUnit& U) {
  return !U.Disrupted();
}
bool IsNotInMovingStack(const TUnit& U) {
  return !InCurrentMovingStack(U);
}
bool IsNotRemoved(const TUnit& U) {
  return !U.BeenRemoved;
}
bool IsNotRemovedNotTerritorial(const TUnit& U) {
  return !U.BeenRemoved && !Is(U, utTerritorial);
}
bool IsLandMoverNotTerritorial(const TUnit& U) {
  return !Is(U, utTerritorial) && IsLandNotInvadingOrNotional(U);
}
bool IsNotAboard(const TUnit& U) {
  return !Aboard(U);
}
bool IsOnMap(const TUnit& U) {
  return U.OnMap;
}
bool HasUndoOnMap(const TUnit& U) {
  return U.OnMap && U.UndoData != nullptr;
}
bool IsParadropping(const TUnit& U) {
  return U.Paradropping();
}
bool IsReserveMilitia(const TUnit& U) {
  return Is(U, utMilitia) && U.InReservePool;
}
bool IsReturningToBase(const TUnit& U) {
  return U.ReturningToBase();
}
bool IsInFilterSection(const TUnit& U) {
  return U.Section() == In(U).FilterSection;
}
bool IsActiveUnit(const TUnit& U) {
  return U.ActiveUnit();
}
bool IsGroundedAirNotBoat(const TUnit& U) {
  return IsAirUnitOnGround(U) && !IsFlyingBoat(U);
}
// Leaves out aircraft by the Aboard test, where IsGroundedLandBasedAir asks only whether they are
// on a carrier.
bool IsAirUnitOnGround(const TUnit& U) {
  return IsAirNotAboard(U) && !U.Flying();
}
bool IsDivisionNotAboard(const TUnit& U) {
  return IsDivision(U) && !Aboard(U);
}
bool IsSupplied(const TUnit& U) {
  return IsInSupply(U);
}
bool IsWorkingSynthOil(const TUnit& U) {
  return Is(U, utSynthOil) && !U.SynthOilLost();
}
bool IsAboard(const TUnit& U) {
  return Aboard(U);
}
// Submarines and frogmen count as ships here, convoys do not.
bool IsShipInProduction(const TUnit& U) {
  return IsNonConvoyShipType(U) && U.InProduction;
}

}  // namespace veltrana::ufilter
