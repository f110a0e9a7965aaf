/*
 * Decides which units count in naval movement, search, combat, port attacks and the US escort
 * rules. Broad tests of side, kind and place feed narrower ones: a unit must be in the current
 * naval combat and satisfy the return-to-base rule before its section or kind is weighed. Besides
 * the filter inputs, the answers draw on live session state such as the current combat, the map,
 * the unit stacks and the chosen US entry options. The escort filters overwrite FilterUnit as they
 * work, so a search that relies on the reference unit must set it again after them.
 */
#include "units/unit_filters_naval.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_options.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/naval_combat_hex.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/unit_filter_terms.h"
#include "units/unit_filters_allegiance.h"
#include "units/unit_filters_relations.h"
#include "units/unit_filters_state.h"
#include "units/unit_filters_types.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/map_sea_locator.h"
#include "world/route_hex_list.h"
#include "world/sea_area.h"
#include "world/surprise_hexes.h"

namespace veltrana::ufilter {

using namespace terms;
using enum TUnitType;
using MC = TMajorCountries;
using O = TUSEntryOption;

namespace {

// Null for a unit that is not a TNavalUnit, so the result doubles as the test for a ship.
const TNavalUnit* Ship(const TUnit& U) {
  return dynamic_cast<const TNavalUnit*>(&U);
}

bool Chosen(const TUnit& U, TUSEntryOption Option) {
  return USEntryOptions(U.GameSession()).OptionChosen(Option);
}

// Gives 255 when the session has no table of sea areas; the callers compare the result with an
// area number as it stands.
std::uint8_t SeaAreaNamed(const TUnit& U, const char* Name) {
  const Session& session = U.GameSession();
  return session.seaAreaIDs != nullptr ? session.seaAreaIDs->Of(Name) : 255;
}

// At sea in a sea area that the resource route of the inputs crosses.
bool AtSeaOnFilterRoute(const TUnit& U) {
  const TRouteHexList* route = In(U).FilterRoute;
  const TMap* map = U.GameSession().map.get();
  // Both pointers are dereferenced below, and FilterRoute is null unless the search has set it.
  if (!U.AtSea || route == nullptr || map == nullptr) return false;
  return route->TraversesSeaArea(U.SeaArea(), TMapSeaLocator(*map));
}

// Outside the return-to-base phase every unit passes; within it only one that stays at sea.
bool NotInReturnToBaseUnlessStaying(const TUnit& U) {
  return !InReturnToBasePhase(U) || U.StayingAtSea();
}

// Disruption alone does not rule a unit out while Interception() holds.
bool UndisruptedOrIntercepting(const TUnit& U) {
  return !U.Disrupted() || U.Interception();
}

// The stack of the unit's hex holds an enemy of it.
bool EnemyInOwnHex(const TUnit& U) {
  const Session& session = U.GameSession();
  // The stacks or their table may be absent; either way there is no enemy to find.
  if (session.unitStacks == nullptr || session.unitStacks->UnitStackTable == nullptr) return false;
  return session.unitStacks->UnitStackTable->GetItem(U.Column(), U.Row())->EnemyUnit(U);
}

bool ActiveAxisPower(const TUnit& U) {
  const TMajorCountry* major = U.ControllingMajorPower();
  return major != nullptr && major->Side() == TSides::sdAxis && major->Active();
}

// Works one way only, with X as the US unit, so IsNavalCombatOpponentOfRef asks it both ways
// round.
bool USAgainstActiveAxis(const TUnit& X, const TUnit& Y) {
  return ControlledBy(X, MC::mcUnitedStates) && ActiveAxisPower(Y);
}

// A fighting ship: carrier to ASW carrier.
bool FightingShip(const TUnit& U) {
  return Between(U, utCarrier, utASWCarrier);
}

}  // namespace

bool CanFightInNavalAirCombatFilter(const TUnit& U) {
  return U.CanFightInNavalAirCombat();
}
bool IsAlliedNavalAirFighter(const TUnit& U) {
  return CanFightInNavalAirCombatFilter(U) && IsAlliedBelligerent(U);
}
bool IsAxisNavalAirFighter(const TUnit& U) {
  return CanFightInNavalAirCombatFilter(U) && IsAxisBelligerent(U);
}
bool IsNavalAirFighterOfMajorPower(const TUnit& U) {
  return CanFightInNavalAirCombatFilter(U) && IsOfMajorPower(U);
}
bool IsNavalAirFighterOfMajorPowerOnRoute(const TUnit& U) {
  // The fighter itself is at sea on the route: it is never a convoy.
  return IsNavalAirFighterOfMajorPower(U) && AtSeaOnFilterRoute(U);
}
bool IsCarrierWithAir(const TUnit& U) {
  const TNavalUnit* ship = Ship(U);
  return ship != nullptr && ship->CarrierHasAir();
}
// Disrupted units aboard a carrier count along with the ships themselves.
bool IsDisruptedNavalOfMajorPower(const TUnit& U) {
  return IsOfMajorPower(U) && U.Disrupted() && (Ship(U) != nullptr || IsAboardCarrier(U));
}
bool IsConvoyOfMajorPower(const TUnit& U) {
  return IsConvoy(U) && IsOfMajorPower(U);
}
bool IsConvoyFromSourceCountry(const TUnit& U) {
  return IsConvoy(U) && IsFromSourceCountry(U);
}
// FilterUnit is the convoy to merge with and FilterCountry the source country both searches go by.
// The reference never matches itself, and the two must agree in being disrupted, aborting and
// staying at sea.
bool IsMergeableConvoy(const TUnit& U) {
  const TUnit* ref = In(U).FilterUnit;
  if (ref == nullptr || ref == &U || !IsConvoyFromSourceCountry(U)) return false;
  if (U.Disrupted() != ref->Disrupted() || U.Aborting() != ref->Aborting() ||
      U.StayingAtSea() != ref->StayingAtSea()) {
    return false;
  }
  const TPhase p = Phase(U);
  // In these five phases the Working8Bits() values must agree too. Two convoys with 1 and 2 there
  // stay apart now but can merge in another phase.
  const bool tags = p == TPhase::pSetup || p == TPhase::pReinforcement ||
                    p == TPhase::pPortAttack || p == TPhase::pNavalCombatA ||
                    p == TPhase::pNavalCombatD;
  return !tags || U.Working8Bits() == ref->Working8Bits();
}
bool IsDamagedOrAbortingNonInitiator(const TUnit& U) {
  if (!IsDamagedOrAbortingShip(U)) return false;
  const TNavalCombatHex* combat = CurrNavalCombat(U.GameSession());
  return combat != nullptr && U.Side() == combat->NCNonInitiatingSide;
}
bool IsDamagedOrAbortingInitiator(const TUnit& U) {
  if (!IsDamagedOrAbortingShip(U)) return false;
  const TNavalCombatHex* combat = CurrNavalCombat(U.GameSession());
  return combat != nullptr && U.Side() == combat->NCInitiatingSide;
}
// Either condition is enough. Damage is asked of the ship class, hence the cast, while aborting is
// known to every unit.
bool IsDamagedOrAbortingShip(const TUnit& U) {
  const TNavalUnit* ship = Ship(U);
  return ship != nullptr && (ship->Damaged() || U.Aborting());
}
bool IsEnemyNavalCombatUnitOfRef(const TUnit& U) {
  const TUnit* ref = In(U).FilterUnit;
  return ref != nullptr && ref->EnemyNavalCombatUnit(U);
}
// The reference must not be aboard a transport, and a unit that it has surprised is refused. The
// weather is that of FilterSeaArea, not of the unit's own area, and it holds back aircraft only.
bool IsSearchableEnemyOfRef(const TUnit& U) {
  const TUnitFilterInputs& in = In(U);
  if (in.FilterUnit == nullptr || in.FilterUnit->AboardTransport() || !IsSearcher(U)) return false;
  if (U.Surprised_By(*in.FilterUnit)) return false;
  if (AirType(U) && StormyWeather(U, in.FilterSeaArea)) return false;
  return IsEnemyNavalCombatUnitOfRef(U);
}
// Compares the two controlling powers as pointers. If neither the unit's country nor FilterCountry
// has one, they count as the same power and the answer is false.
bool IsShipOfOtherMajorPower(const TUnit& U) {
  if (Ship(U) == nullptr) return false;
  const TGovernedArea* own = U.CountryObject();
  const TGovernedArea* other = CountryAt(U, In(U).FilterCountry);
  return (own != nullptr ? own->ControllingMajorPower() : nullptr) !=
         (other != nullptr ? other->ControllingMajorPower() : nullptr);
}
bool IsFriendlyUnmovedSearcher(const TUnit& U) {
  if (!IsSearcher(U) || !IsFriendOfRef(U)) return false;
  if (AirType(U) && StormyWeather(U, In(U).FilterSeaArea)) return false;
  // A unit that has moved still passes if its undo record shows that it started in the sea area
  // where it is now. One that began in area 12 and is still in 12 passes; one that came from area
  // 11 or from a hex that is not sea fails.
  if (!U.MovedThisImpulse()) return true;
  const TMap* map = U.GameSession().map.get();
  if (U.UndoData == nullptr || map == nullptr || !U.AtSea) return false;
  const TUnitLocation& from = U.UndoData->UUL;
  return map->SeaHex(from.Column, from.Row) &&
         map->GetHexSeaArea(from.Column, from.Row) == U.SeaArea();
}
bool IsConvoyOnFilterRoute(const TUnit& U) {
  return IsConvoy(U) && AtSeaOnFilterRoute(U);
}
bool IsShipOfMajorPower(const TUnit& U) {
  return IsCounterOfMajorPower(U) && Ship(U) != nullptr;
}
bool IsSurfaceShipOfMajorPower(const TUnit& U) {
  return IsShipOfMajorPower(U) && !IsSubmarine(U);
}
bool IsPooledSurfaceShipOfMajorPower(const TUnit& U) {
  const TSubCountry* sub = UnitSubCountry(U);
  return IsSurfaceShipOfMajorPower(U) && sub != nullptr && sub->ForcePoolMP() != nullptr;
}
bool IsSubOfMajorPower(const TUnit& U) {
  return IsCounterOfMajorPower(U) && IsSubmarine(U);
}
bool IsPooledSubOfMajorPower(const TUnit& U) {
  const TSubCountry* sub = UnitSubCountry(U);
  return IsSubOfMajorPower(U) && sub != nullptr && sub->ForcePoolMP() != nullptr;
}
bool IsConvoyInNavalCombatOfFilterSide(const TUnit& U) {
  return IsConvoy(U) && IsNavalCombatUnitOfFilterSide(U);
}
// OfSide comes first, so the combat is asked about FilterSide only when that is the unit's own
// side.
bool IsIncludedInNavalCombatOfFilterSide(const TUnit& U) {
  if (!OfSide(U)) return false;
  const Session& session = U.GameSession();
  const TNavalCombatHex* combat = CurrNavalCombat(session);
  return combat != nullptr && combat->UnitIncluded(session, In(U).FilterSide, U, true, false);
}
// A temporary carrier plane counts even when there is no current combat, because its test stands
// outside the combat check.
bool IsInCurrentNavalCombat(const TUnit& U) {
  const Session& session = U.GameSession();
  const TNavalCombatHex* combat = CurrNavalCombat(session);
  return (combat != nullptr && combat->UnitIncluded(session, U.Side(), U, true, true)) ||
         U.IsTempCarrierPlane();
}
bool IsNavalCombatUnitInFilterSection(const TUnit& U) {
  return IsNavalCombatUnitOfFilterSide(U) && IsInFilterSection(U);
}
// In the return-to-base phase a unit that is not staying at sea still counts if it is in the stack
// now moving.
bool IsNavalCombatUnitOfFilterSide(const TUnit& U) {
  return OfSide(U) && IsInCurrentNavalCombat(U) &&
         (NotInReturnToBaseUnlessStaying(U) || InCurrentMovingStack(U));
}
// Rules out by kind and state first, then asks what the unit's controlling power may do. The
// special cases below can only be reached by a unit that has passed all of the first tests.
bool IsNavalCombatTargetOfRef(const TUnit& U) {
  if (IsConvoy(U) || IsASWShip(U) || Aboard(U) || !UndisruptedOrIntercepting(U) ||
      !IsEnemyNavalCombatUnitOfRef(U) || !NotInReturnToBaseUnlessStaying(U)) {
    return false;
  }
  // The return point the digression keeps is that of the interception
  // inside a naval combat abort.
  const TKROVGame* game = U.GameSession().Game();
  // An interception during a naval combat abort settles the matter before phase and action are
  // looked at.
  if (game != nullptr && game->DigressionInProgress &&
      game->DigNIReturn == static_cast<std::uint8_t>(TDigressionReturns::drNavalCombatAbort)) {
    return true;
  }
  // The chosen action matters in pNavalCombatA only. There a land or pass action admits nothing,
  // an air action aircraft only, and other actions everything. A ship whose power chose aAir is
  // thus no target in pNavalCombatA but can be one in pNavalCombatD.
  if (Phase(U) != TPhase::pNavalCombatA) return true;
  const TMajorCountry* major = U.ControllingMajorPower();
  if (major == nullptr) return true;
  switch (major->Action_Choice) {
    case TMPAction::aLand:
    case TMPAction::aPass:
      return false;
    case TMPAction::aAir:
      return AirType(U);
    default:
      return true;
  }
}
// Under useUnrestricted, a US unit and a unit of an active Axis power oppose each other even when
// EnemyOfRef says they are not enemies.
bool IsNavalCombatOpponentOfRef(const TUnit& U) {
  const TUnit* ref = In(U).FilterUnit;
  if (ref == nullptr) return false;
  const bool opponent =
      EnemyOfRef(U) || (Chosen(U, O::useUnrestricted) &&
                        (USAgainstActiveAxis(U, *ref) || USAgainstActiveAxis(*ref, U)));
  return opponent && CanTakePartInNavalCombat(U) && !IsConvoy(U) && !IsASWShip(U) &&
         NotInReturnToBaseUnlessStaying(U) && UndisruptedOrIntercepting(U);
}
bool IsShipOrCargoInNavalCombatOfFilterSide(const TUnit& U) {
  return (Aboard(U) || Ship(U) != nullptr) && IsNavalCombatUnitOfFilterSide(U);
}
bool IsSurfaceOrCargoInNavalCombatOfFilterSide(const TUnit& U) {
  return (Aboard(U) || (!IsSubmarine(U) && !AirType(U))) && IsNavalCombatUnitOfFilterSide(U);
}
bool IsFlyingAirOrPlaneCarrier(const TUnit& U) {
  const TNavalUnit* ship = Ship(U);
  return FlyingAir(U) || (ship != nullptr && ship->HasCarrierPlane());
}
// A unit aboard a transport counts only when that transport is a carrier.
bool IsNavalAirInCombatOfFilterSide(const TUnit& U) {
  return IsFlyingAirOrPlaneCarrier(U) && (!Aboard(U) || IsAboardCarrier(U)) &&
         IsNavalCombatUnitOfFilterSide(U);
}
bool IsBomberInNavalCombatOfFilterSide(const TUnit& U) {
  return IsBomberAir(U) && IsNavalCombatUnitOfFilterSide(U);
}
bool IsSubInNavalCombatOfFilterSide(const TUnit& U) {
  return IsSubmarine(U) && IsNavalCombatUnitOfFilterSide(U);
}
// A ship passes the first test wherever it is; another unit must be a flying aircraft at sea, out
// of stormy weather. A unit returning to base then counts only while it is on the move or in a
// naval moving stack.
bool CanTakePartInNavalCombat(const TUnit& U) {
  if (Ship(U) == nullptr && !(FlyingAir(U) && U.AtSea && !StormyWeather(U, U.SeaArea()))) {
    return false;
  }
  return !U.ReturningToBase() || U.OnTheMove || U.InNavalMovingStack();
}
bool IsNavalCombatTargetOfNonSubRef(const TUnit& U) {
  const TUnit* ref = In(U).FilterUnit;
  return ref != nullptr && !IsSubmarine(*ref) && IsNavalCombatTargetOfRef(U);
}
bool IsShipOrCarrierCargo(const TUnit& U) {
  return Ship(U) != nullptr || IsAboardCarrier(U);
}
// Cargo is judged by the ship that carries it, so a land unit aboard a surface ship passes with
// it. Only the direct transport is looked at.
bool IsSurfaceOfFilterSideWithEnemy(const TUnit& U) {
  if (!OfSide(U) || !EnemyInOwnHex(U)) return false;
  const TUnit* transport = Aboard(U) ? U.TransportedByWhom() : nullptr;
  return IsSurfaceShip(U) || (transport != nullptr && IsSurfaceShip(*transport));
}
bool IsShipOfFilterSideWithEnemy(const TUnit& U) {
  if (!OfSide(U) || !EnemyInOwnHex(U)) return false;
  const TUnit* transport = Aboard(U) ? U.TransportedByWhom() : nullptr;
  return Ship(U) != nullptr || (transport != nullptr && Ship(*transport) != nullptr);
}
// Aircraft aboard do not search in their own right; they count through their ship in
// IsCarrierWithAir.
bool IsSearcher(const TUnit& U) {
  return IsCarrierWithAir(U) || IsWarshipType(U) || (AirType(U) && !Aboard(U));
}
// A target of a port attack's surprise: a flying aircraft, or a ship in
// port (a submarine only when submarines are committed), with an enemy in
// its hex.
bool IsSurpriseTarget(const TUnit& U) {
  if (!EnemyInOwnHex(U)) return false;
  if (U.Flying()) return true;
  if (!IsShipInPort(U)) return false;
  if (U.UnitType() != TUnitType::utSubmarine) return true;
  // The first air attack hex alone decides whether submarines are included; the count is checked
  // before that entry is read.
  const TAirAttackHexes* hexes = U.GameSession().airAttackHexes.get();
  return hexes != nullptr && hexes->Count() > 0 && hexes->GetItemData(0).AIncludeSubs;
}
bool IsSurpriseLoserTarget(const TUnit& U) {
  return IsOnSurpriseLosingSide(U) && IsSurpriseTarget(U);
}
bool IsSurpriseWinnerTarget(const TUnit& U) {
  return IsOnSurpriseWinningSide(U) && IsSurpriseTarget(U);
}
bool IsShipInPort(const TUnit& U) {
  const TMap* map = U.GameSession().map.get();
  return Ship(U) != nullptr && map != nullptr &&
         map->GetPort(U.Column(), U.Row()) != TPortTypes::ptNone;
}
bool IsCooperatingShipInPort(const TUnit& U) {
  return IsShipInPort(U) && RefCooperates(U);
}
bool IsEnemyShipInPort(const TUnit& U) {
  return IsShipInPort(U) && EnemyOfRef(U);
}
bool IsNavalReplacement(const TUnit& U) {
  const TNavalUnit* ship = Ship(U);
  return ship != nullptr && ship->Replacement();
}
// There are two ways to be a target. At war with the unit's country, a fighting ship or an
// aircraft with an air-to-sea factor above 0 is enough. Short of war, only a US-controlled unit
// can qualify, against an Axis FilterMajorPower, with FilterOtherMajorPower set to the United
// States and a fitting US entry option chosen.
bool IsNavalTargetOfFilterMajorPower(const TUnit& U) {
  const TUnitFilterInputs& in = In(U);
  const TMajorCountry* power = in.FilterMajorPower;
  if (power == nullptr) return false;
  const auto* air = AirType(U) ? dynamic_cast<const TAirUnit*>(&U) : nullptr;
  const bool airSea =
      air != nullptr && air->AirSea() > 0 && !Aboard(U) && !StormyWeather(U, in.FilterSeaArea);
  const bool fighting = FightingShip(U);
  const bool atWar = power->GetRelations(U.Country()) == TRelations::crWar;
  if (atWar && (fighting || airSea)) return true;
  const TMajorCountry* unitedStates = terms::Power(U, MC::mcUnitedStates);
  // A war that gets this far has already failed on the unit's kind, so the entry options cannot
  // help it.
  if (atWar || power->Side() != TSides::sdAxis || unitedStates == nullptr ||
      in.FilterOtherMajorPower != unitedStates || U.ControllingMajorPower() != unitedStates) {
    return false;
  }
  // Fighting ships need no extra option here, but aircraft need useAirEscort.
  if (!fighting && !(airSea && Chosen(U, O::useAirEscort))) return false;
  if (Chosen(U, O::useUnrestricted) && power->Active()) return true;
  // Without unrestricted warfare against an active power, only units in section 0 can be targets.
  if (U.Section() != 0) return false;
  if (Chosen(U, O::useArmMerchantmen)) return true;
  const std::uint8_t sea = in.FilterSeaArea;
  const bool eastCoast = sea == SeaAreaNamed(U, "East Coast");
  const bool caribbean = sea == SeaAreaNamed(U, "Caribbean Sea");
  // The options nest: North Atlantic escorts cover three areas, East Coast escorts only the first
  // two. With FilterSeaArea in the North Atlantic and only useEastCoastEscorts chosen, the answer
  // is false.
  if (Chosen(U, O::useNorthAtlanticEscorts) &&
      (eastCoast || caribbean || sea == SeaAreaNamed(U, "North Atlantic"))) {
    return true;
  }
  return Chosen(U, O::useEastCoastEscorts) && (eastCoast || caribbean);
}
// On the side that won (Winning) or lost the current surprise; no side
// without one.
bool OnSurpriseSide(const TUnit& U, bool Winning) {
  const Session& session = U.GameSession();
  const TKROVGame* game = session.Game();
  const TSurpriseHex* hex = game != nullptr ? game->CurrSurpriseHex : nullptr;
  const TMajorCountry* winner =
      hex != nullptr && session.countries ? session.countries->Major(hex->WinningMajorPower) : nullptr;
  // One comparison serves both callers: a unit of the winner's side goes on when Winning is true,
  // a unit of another side when it is false.
  if (winner == nullptr || (U.Side() == winner->Side()) != Winning) return false;
  return NotInReturnToBaseUnlessStaying(U) || InCurrentMovingStack(U);
}
bool IsOnSurpriseWinningSide(const TUnit& U) { return OnSurpriseSide(U, true); }
bool IsSurpriseWinnerInCombat(const TUnit& U) {
  return IsOnSurpriseWinningSide(U) && IsInCurrentNavalCombat(U);
}
bool IsOnSurpriseLosingSide(const TUnit& U) { return OnSurpriseSide(U, false); }
bool IsSurpriseLoserInCombat(const TUnit& U) {
  return IsOnSurpriseLosingSide(U) && IsInCurrentNavalCombat(U);
}
bool IsSubmarineOfMajorPowerOnRoute(const TUnit& U) {
  // The submarine itself is at sea on the route: it is never a convoy.
  return IsSubmarineOfMajorPower(U) && AtSeaOnFilterRoute(U);
}
bool IsSubEnemyOfFilterStack(const TUnit& U) {
  return IsSubmarine(U) && IsEnemyOfFilterStack(U);
}
// Goes by the side of FilterCountry, so a convoy of another country on that side passes too.
bool IsConvoyOnRouteOfCountrySide(const TUnit& U) {
  const TGovernedArea* country = CountryAt(U, In(U).FilterCountry);
  return IsSurfaceNavalType(U) && country != nullptr && U.Side() == country->Side() &&
         IsConvoyOnFilterRoute(U);
}
bool IsUSWarship(const TUnit& U) {
  return ControlledBy(U, MC::mcUnitedStates) && Ship(U) != nullptr &&
         !Between(U, utNavalTransport, utConvoy);
}
// The cost draws the line: a ship of cost 2 passes, one of cost 1 does not.
bool IsUSCapitalShip(const TUnit& U) {
  return ControlledBy(U, MC::mcUnitedStates) && Ship(U) != nullptr && U.Cost() > 1;
}
bool IsUSFleetCarrierNotLangley(const TUnit& U) {
  return IsUSCapitalShip(U) && IsCarrierType(U) && U.Name() != "Langley";
}
// The type range relies on the order of TUnitType, as in FightingShip, but with other ends.
bool IsUSCapitalWarship(const TUnit& U) {
  return IsUSCapitalShip(U) && Between(U, utBattleship, utASWEscort);
}
bool IsAlliedConvoyUnderAttack(const TUnit& U) {
  // The convoy becomes the reference because the filter given to HasUnit below takes only the unit
  // under test. The input is set before any check and stays set, even when the answer is false.
  In(U).FilterUnit = &U;
  if (!IsAllied(U) || !IsConvoy(U)) return false;
  const TNavalCombatHex* combat = CurrNavalCombat(U.GameSession());
  const TUnitStack* stack = combat != nullptr ? combat->NCHStack() : nullptr;
  return stack != nullptr && stack->HasUnit(IsEnemyNavalCombatUnitOfRef);
}
// With AllSeaAreas the list is ignored and may be empty; the unit must be at sea either way.
bool IsUSEscortInSeaAreaSet(const TUnit& U, std::initializer_list<std::uint8_t> SeaAreas,
                            bool AllSeaAreas) {
  if (!U.AtSea) return false;
  if (!AllSeaAreas && std::find(SeaAreas.begin(), SeaAreas.end(), U.SeaArea()) == SeaAreas.end()) {
    return false;
  }
  // Both the unit and the combat must be in section 0. A FilterCombatSections of 5, sections 0 and
  // 2, passes; 6, sections 1 and 2, does not.
  if (U.Section() != 0 || (In(U).FilterCombatSections & 1u) == 0) return false;
  // An aircraft that is not aboard needs useAirEscort; ships and cargo pass without it.
  return Ship(U) != nullptr || Aboard(U) || (AirType(U) && Chosen(U, O::useAirEscort));
}
namespace {

// Step 1 of the escort rule, along the chain of transports.
bool USEscortKind(const TUnit& U, int Depth) {
  // Asked again at each transport, so a US unit on another power's transport passes only by its
  // own kind.
  if (!ControlledBy(U, MC::mcUnitedStates)) return false;
  if (FightingShip(U) || FlyingAir(U)) return true;
  const TUnit* transport = Aboard(U) ? U.TransportedByWhom() : nullptr;
  // The depth limit ends the recursion even if transports should form a loop; at most eight
  // transports are climbed.
  return transport != nullptr && Depth < 8 && USEscortKind(*transport, Depth + 1);
}

}  // namespace

// Combines the unit's kind, an Allied convoy under attack in the current combat, and the entry
// options with their sea areas. The options are tried from the widest to the narrowest and the
// first one chosen decides.
bool IsPermittedUSEscort(const TUnit& U) {
  if (!USEscortKind(U, 0)) return false;
  const TNavalCombatHex* combat = CurrNavalCombat(U.GameSession());
  const TUnitStack* stack = combat != nullptr ? combat->NCHStack() : nullptr;
  if (stack == nullptr) return false;
  bool underAttack = false;
  // Stops at the first convoy found under attack. Each unit tested becomes FilterUnit in turn, so
  // the last one tested remains there.
  for (std::int32_t i = 0; i < stack->Count() && !underAttack; ++i) {
    if (const TUnit* unit = stack->GetItem(i)) underAttack = IsAlliedConvoyUnderAttack(*unit);
  }
  // With useUnrestricted chosen this rule grants nothing, whatever the other options say.
  if (!underAttack || Chosen(U, O::useUnrestricted)) return false;
  if (Chosen(U, O::useArmMerchantmen)) return IsUSEscortInSeaAreaSet(U, {}, true);
  const std::uint8_t eastCoast = SeaAreaNamed(U, "East Coast");
  const std::uint8_t caribbean = SeaAreaNamed(U, "Caribbean Sea");
  // When both escort options are chosen, this wider list is used and the next test is not reached.
  if (Chosen(U, O::useNorthAtlanticEscorts)) {
    return IsUSEscortInSeaAreaSet(U, {eastCoast, SeaAreaNamed(U, "North Atlantic"), caribbean},
                                  false);
  }
  if (Chosen(U, O::useEastCoastEscorts)) {
    return IsUSEscortInSeaAreaSet(U, {eastCoast, caribbean}, false);
  }
  return false;
}
bool IsPermittedUSEscortOrCargo(const TUnit& U) {
  if (IsPermittedUSEscort(U)) return true;
  // The direct transport is judged by its own sea area and section, so cargo can pass where its
  // own test failed.
  const TUnit* transport = Aboard(U) ? U.TransportedByWhom() : nullptr;
  return transport != nullptr && IsPermittedUSEscort(*transport);
}

}  // namespace veltrana::ufilter
