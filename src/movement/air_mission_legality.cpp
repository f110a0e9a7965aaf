// Whether the moving stack may fly its mission to a hex, declare or support a
// combat there, invade, unload, bombard the shore or rebase. The checks run
// in a fixed order within each phase and the first that fails decides; a
// flight at extended range is legal but answers mvDisruptedExt. Like the rest
// of the move check this reads the game and changes nothing.

#include "movement/air_mission_legality.h"

#include <algorithm>
#include <optional>

#include "game/land_combat.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/air_rebase_search.h"
#include "units/air_unit.h"
#include "units/land_combat_in_hex.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_filters_types.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/factory_list.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using R = TMoveResult;
using P = TPhase;
using SP = TAirSubPhase;

// Used both for flights and for ships' guns. RangeCheck and NavalAir answer mvAirWeather when it
// holds, Bombardment answers mvBombardWeather.
bool StormOrBlizzard(const TMap& Map, TSmallPoint Hex) {
  const TWeatherTypes w = Map.GetHexWeather(Hex.x, Hex.y);
  return w == TWeatherTypes::wStorm || w == TWeatherTypes::wBlizzard;
}

bool Returning(SP Sub) { return Sub == SP::AspReturnA || Sub == SP::AspReturnD; }

// The phases whose flights from sea are measured from the section flown from.
bool SectionRangePhase(const Session& session, P Phase) {
  // Read by DestinationCheck for a stack picked up at sea: when this holds, the cost of the unit's
  // section is taken off its range. DestinationCheck adds the return-to-base digression itself, so
  // that case is not listed here.
  return Phase == P::pNavalAir || Phase == P::pAirRebase || Phase == P::pReturnToBaseA ||
         Phase == P::pReturnToBaseD || NavalAirSupportSubphase(session) ||
         DigressionIs(session, TDigression::digNavalCombatAbort);
}

// A linear search by ID that skips empty slots. It gives null when there is no list or no area has
// the ID, and CarrierForPlane turns that into mvNoCarrier.
const TSeaArea* SeaAreaOf(const Session& session, std::uint8_t ID) {
  if (!session.seaAreas) return nullptr;
  for (std::int32_t i = 0; i < session.seaAreas->Count(); ++i) {
    const TSeaArea* area = session.seaAreas->GetItem(i);
    if (area != nullptr && area->ID == ID) return area;
  }
  return nullptr;
}

bool Is(const TUnit& U, TUnitType T) { return U.UnitType() == T; }

// A land unit not bombarding, or an air unit not aboard a transport.
bool LandOrAirTarget(const TUnit& U) {
  // The ground strike's idea of a target. Carpet bombing uses a wider one, which also takes land
  // units that are bombarding.
  return (U.IsLandUnit() && !U.Bombarding()) || (U.IsAirUnit() && !U.AboardTransport());
}

// What a strategic bombardment may aim at in the hex.
bool StrategicTarget(const TMap& Map, TSmallPoint Hex) {
  // One target of one kind is enough, and saved build points and saved oil count like factories
  // and oil. Synthetic oil counters are units rather than hex data, so StrategicBombardment looks
  // for them separately through LiveSynthOil.
  return Map.FFactoryList.GetFactoryTargetCount(Hex.x, Hex.y) > 0 ||
         Map.GetOilTargetCount(Hex.x, Hex.y) > 0 || Map.GetSavedBuildTargetCount(Hex.x, Hex.y) > 0 ||
         Map.GetSavedOilTargetCount(Hex.x, Hex.y) > 0;
}
bool LiveSynthOil(const TUnit& U) { return Is(U, TUnitType::utSynthOil) && !U.SynthOilLost(); }

// The counters that an air reorganisation may reach whoever they belong to.
bool AlwaysReorganisable(const TUnit& U) {
  // This replaces only the cooperation test in AirReorganisation. The counter must still be
  // disrupted and must still pass FriendlyUnit, so an enemy leader is not reached.
  switch (U.UnitType()) {
    case TUnitType::utLeader:
    case TUnitType::utVWeapon:
    case TUnitType::utABomb:
    case TUnitType::utSynthOil:
    case TUnitType::utPilot:
    case TUnitType::utFactory:
    case TUnitType::utFort:
    case TUnitType::utOffensive:
    case TUnitType::utOilPoints:
    case TUnitType::utBuildPoints:
      return true;
    default:
      return false;
  }
}

// Answers one question about one stack and one destination, then is thrown away. The constructor
// collects the facts, DestinationCheck judges the hex as a place for air units, and PhaseCheck
// judges the mission. PhaseCheck is not const because RangeCheck notes an extended flight in
// Extended, which PhaseCheck reads once the phase has answered. The object holds references to the
// stack and the destination and must not outlive them.
class TAirLegality {
 public:
  // The game, the map, the countries and the stack table's entry for the hex are dereferenced
  // untested, so all must exist before an object is built. The first moving unit may be null:
  // ComputeRange, DestinationCheck and PhaseCheck each test for it first.
  TAirLegality(const TMovingStack& Stack, const TUnitLocationFull& Dest)
      : S(Stack),
        D(Dest),
        session(CurrentSession()),
        G(*session.Game()),
        map(*session.map),
        cs(*session.countries),
        Hex{static_cast<std::int16_t>(Dest.Column), static_cast<std::int16_t>(Dest.Row)},
        AtSea(Dest.AtSea),
        Target(*UnitStacks(session).UnitStackTable->GetItem(Dest.Column, Dest.Row)),
        U(Stack.FirstMovingUnit()),
        Phase(G.Phase()),
        Sub(AirSubPhaseNow(session)),
        HasAir(Stack.HasAirUnit()) {
    ComputeRange();
  }

  R DestinationCheck(bool ExtendedRange) const;
  R PhaseCheck(const TMoveSubChecks& Checks, bool& Disrupt);

 private:
  // Members are initialised in the order declared here, whatever the constructor's list says. The
  // session must stay ahead of the game, map and countries taken from it, and the game ahead of
  // the phase, or an initialiser would read a member that is not yet set.
  const TMovingStack& S;
  const TUnitLocationFull& D;
  Session& session;
  const TKROVGame& G;
  const TMap& map;
  const CountryState& cs;
  const TSmallPoint Hex;
  const bool AtSea;
  const TMapStack& Target;
  const TUnit* U;
  const P Phase;
  const SP Sub;
  const bool HasAir;
  // Measured from the pick-up point: 255 and 0 for a stack picked up at sea.
  std::int32_t AirRange = 255;
  // Read only by AirRebase. It differs from AirRange only when RebaseRange reports a triple range;
  // the distance must then lie within both values.
  std::int32_t DoubleRange = 255;
  std::int32_t AirDist = 0;
  std::int32_t HexDist = 0;
  // A flight at extended range: a legal answer becomes mvDisruptedExt.
  bool Extended = false;

  void ComputeRange();
  TSmallPoint PickUpHex() const {
    return {static_cast<std::int16_t>(S.PickUpPoint.Column),
            static_cast<std::int16_t>(S.PickUpPoint.Row)};
  }
  // CheckInvading is set for unloading, invasion and paradrop. IgnoreSelfBonus is set only by
  // Return.
  R Stacking(bool CheckInvading, bool IgnoreSelfBonus = false) const {
    return S.CanStack(Target, CheckInvading, nullptr, false, IgnoreSelfBonus, TSides::sdNone);
  }
  // The target flag before a phase looks at the hex.
  bool HexMayHoldTarget() const {
    // The starting value of most phases' target flag: false at sea, and on a lake true only with
    // an air unit in the stack. Sub-phases narrow it further and never turn a false flag back to
    // true, except that AirTransport clears a true flag and searches again for its empty bombers.
    if (AtSea) return false;
    if (map.GetWeatherTerrain(Hex.x, Hex.y) == TTerrainTypes::teLake) return HasAir;
    return true;
  }
  bool PortAttackFromSea() const {
    // Such a flight skips two parts of RangeCheck: it is not refused for distance and its distance
    // does not mark it as extended. The weather still applies.
    return Phase == P::pPortAttack && S.StartedAtSea && HexDist <= 1 &&
           map.GetPort(Hex.x, Hex.y) != TPortTypes::ptNone;
  }

  // Sub-checks: mvOK when they pass.
  R RangeCheck();
  R MissionLimits() const;
  R Cooperation() const;
  R UnescortedFighters() const;
  R Interception() const;
  R Return() const;
  R LandMoveLimits() const;
  R LandAttackLimits() const;
  bool Disorganising() const;
  R Bombardment(bool HasTarget) const;

  // The phases.
  R ByPhase(const TMoveSubChecks& Checks);
  R PortAttack(const TMoveSubChecks& Checks);
  R NavalAir(const TMoveSubChecks& Checks) const;
  R StrategicBombardment();
  R CarpetBombingOrGroundStrike();
  R AirTransport(const TMoveSubChecks& Checks);
  R Unload(const TMoveSubChecks& Checks) const;
  R Invasion() const;
  R Paradrop();
  R LandCombatDeclaration() const;
  // The combat air patrol's target: a friendly hex it may cover, whose
  // defenders the hex's land combat (if any) did not surprise.
  R CoverTarget(const TLandCombatHex* Combat) const;
  R ShoreBombardment() const;
  R HQSupportD() const;
  R HQSupportA() const;
  R GroundSupport();
  R AirRebase(const TMoveSubChecks& Checks) const;
  R AirReorganisation();
  // The flight's sub-phases that every mission phase shares: fly
  // (mission limits and cooperation), interception and return.
  bool FlightSubPhase(R& Res) const;
  R CarrierForPlane(std::int32_t RangeLeft) const;

  bool AnyUnit(bool (*Test)(const TUnit&)) const { return S.HasUnit(Test); }
  bool RefusedByController() const;
};

// With no unit, or a pick-up point off the map or at sea, the defaults stay, so the range tests
// that use these fields pass. DestinationCheck works out its own range for a pick-up at sea.
void TAirLegality::ComputeRange() {
  if (U == nullptr || !S.PickUpPoint.OnMap || S.PickUpPoint.AtSea) return;
  AirRange = S.AirRangeOfStack();
  const auto* air = dynamic_cast<const TAirUnit*>(U);
  if (air != nullptr &&
      (Phase == P::pAirRebase || DigressionIs(session, TDigression::digOverrun))) {
    // RebaseRange returns the range and fills both arguments. The second range counts only when
    // triple comes back true; otherwise both limits are made equal and the test against
    // DoubleRange adds nothing.
    bool triple = false;
    std::int32_t doubleRange = 0;
    AirRange = air->RebaseRange(triple, doubleRange);
    DoubleRange = triple ? doubleRange : AirRange;
  }
  // The range must be settled before this call, because it is handed over as the search limit.
  // AirDist follows the stack's own air measure, while HexDist is the map's plain hex distance,
  // used for the adjacency rules of bombardment and port attack.
  AirDist = S.AirDistanceFromTo(S.PickUpPoint, Hex, AirRange);
  HexDist = map.HexDistance(PickUpHex(), Hex);
}

// --- Sub-checks ----------------------------------------------------------------------

R TAirLegality::RangeCheck() {
  // The order decides the message: distance first, then weather, then extension. A returning
  // flight must still be in range but flies in any weather and is never marked extended. A stack
  // without air units passes at once, so phases that also admit ships' guns test their distance
  // elsewhere.
  if (!HasAir) return R::mvOK;
  const bool fromSea = PortAttackFromSea();
  if (AirDist > AirRange && !fromSea) return R::mvOutOfRange;
  if (Returning(Sub)) return R::mvOK;
  if (StormOrBlizzard(map, Hex)) return R::mvAirWeather;
  // With a normal range of 6, an AirRange of 12 and a distance of 9, the flight passes the first
  // test but 6 < 9 marks it extended. One unit with ForceExtended marks the whole stack at any
  // distance.
  if (!fromSea && (S.AirNormalRange() < AirDist ||
                   S.HasUnit([](const TUnit& X) { return X.ForceExtended(); }))) {
    Extended = true;
  }
  return R::mvOK;
}

// Each power pays for its own air units, and needs a mission for every one of them. A power with
// two air units in the stack and one mission left refuses the whole stack, even if another power
// in it has missions to spare.
R TAirLegality::MissionLimits() const {
  if (!HasAir) return R::mvOK;
  for (std::int32_t m = 0; m < kMajorCountryCount; ++m) {
    const TMajorCountry* major = cs.Major(static_cast<TMajorCountries>(m));
    if (major == nullptr) continue;
    const std::int32_t air = S.UnitCount(
        [major](const TUnit& X) { return X.IsAirUnit() && X.ControllingMajorPower() == major; });
    if (air > 0 && major->CurrLimits().AirMissions < air) return R::mvAirMissions;
  }
  return R::mvOK;
}

// Passing means three things: the stack stands with the hex, its units stand with one another, and
// its fighters have bombers to go with. Ground strike and ground support run the test even without
// air units, since ships' guns may take part there.
R TAirLegality::Cooperation() const {
  const bool groundPhase = Phase == P::pGroundStrike || Phase == P::pGroundSupport;
  if (!HasAir && !groundPhase) return R::mvOK;
  bool cooperates = true;
  // The side that is not phasing is measured by the general Cooperates test against the hex. The
  // phasing side uses the flying variant, and in the ground phases must also agree with the units
  // of a combat already in the hex.
  if (S.Side() != G.FPhasingSide) {
    cooperates = S.Cooperates(Target);
  } else if (groundPhase) {
    // With a land combat in the hex the stack must also stand with the
    // combat's units on the ground.
    const TLandCombatHex* combat = LandCombatIn(session, Hex);
    cooperates = (combat == nullptr || S.CooperatesNotFlying(combat->CombatHexUnits)) &&
                 S.CooperatesFlying(Target);
  } else {
    cooperates = S.CooperatesFlying(Target);
  }
  if (!cooperates || !S.Cooperates(S)) return R::mvStackingNoCoop;
  return UnescortedFighters();
}

// Fighters may not fly alone: bombers must be in the stack or already over the hex. In ground
// support this is asked only of AspFlyD, in the other phases only of AspFlyA; elsewhere it passes.
R TAirLegality::UnescortedFighters() const {
  const bool tested = Phase == P::pGroundSupport ? Sub == SP::AspFlyD : Sub == SP::AspFlyA;
  if (!tested) return R::mvOK;
  // Day and night are judged apart, because a bomber covers only fighters of its own kind. A stack
  // of one day fighter and one night bomber therefore fails the first pass unless a day bomber is
  // already flying over the hex.
  for (const bool night : {false, true}) {
    const auto fighter = [night](const TUnit& X) {
      return ufilter::IsFighter(X) && X.NightMission() == night;
    };
    const auto bomber = [night](const TUnit& X) {
      return ufilter::IsBomberAir(X) && X.NightMission() == night;
    };
    if (!S.HasUnit(fighter) || S.HasUnit(bomber)) continue;
    const auto flyingBomber = [&bomber](const TUnit& X) { return bomber(X) && X.Flying(); };
    bool escorting = false;
    // In AspFlyA any flying bomber of the right kind in the hex will do, with no test of its side.
    // In AspFlyD a friendly one is looked for first, and only without it do enemy bombers count,
    // provided the fighters can reach them.
    if (Sub == SP::AspFlyA) {
      escorting = Target.HasUnit(flyingBomber);
    } else {
      escorting = Target.HasUnit([&](const TUnit& X) {
        return flyingBomber(X) && U != nullptr && U->FriendlyUnit(X);
      });
      if (!escorting &&
          Target.HasUnit([&](const TUnit& X) { return flyingBomber(X) && U->EnemyUnit(X); })) {
        // Day fighters meet the enemy bombers within half their shortest
        // range, night fighters within their longest.
        std::int32_t reach = (S.AirRangeOfStack() + 1) / 2;
        // The halving above rounds up, so a range of 7 gives a reach of 4 and a range of 6 gives
        // 3. For night fighters that value is dropped and the maximum is built up again from 0
        // over the stack's air units.
        if (night) {
          reach = 0;
          for (std::int32_t i = 0; i < S.Count(); ++i) {
            if (const TUnit* X = S.GetItem(i); X != nullptr && X->IsAirUnit()) {
              reach = std::max<std::int32_t>(reach, X->AirRange(TAirSubPhase::AspNone, false));
            }
          }
        }
        // The reach serves as both the limit of the distance search and the value compared, so the
        // two must stay the same.
        escorting = S.AirDistanceFromTo(S.PickUpPoint, Hex, reach) <= reach;
      }
    }
    if (!escorting) return R::mvAirNoBombers;
  }
  return R::mvOK;
}

// Without enemy air units of the same day or night kind in the hex the answer is mvOK, not a
// refusal, and the same holds at sea. Otherwise the tests run in the order surprise (defender
// only), range, cooperation.
R TAirLegality::Interception() const {
  const bool byDefender = Sub == SP::AspInterceptD;
  const bool enemyAir = !AtSea && U != nullptr && Target.HasUnit([this](const TUnit& X) {
    return X.IsAirUnit() && U->EnemyUnit(X) && X.NightMission() == U->NightMission();
  });
  if (!enemyAir) return R::mvOK;
  if (byDefender) {
    if (Phase == P::pStrategicBombardment && Target.UnitsSurpriseHex()) {
      return R::mvAirSurprisedHex;
    }
    const TSides defender = G.FNonPhasingSide;
    // The hex's stack is asked first about the moving stack, in every phase. In the four phases
    // below it is then asked about itself, so that defenders surprised in the hex keep
    // interceptors away too.
    if (Target.SurprisedStack(S, defender, nullptr, nullptr)) return R::mvAirSurprisedIntercept;
    const bool hexSurprised =
        Phase == P::pPortAttack || Phase == P::pCarpetBombing || Phase == P::pGroundStrike ||
        Phase == P::pGroundSupport;
    if (hexSurprised && Target.SurprisedStack(Target, defender, nullptr, nullptr)) {
      return R::mvAirSurprisedIntercept;
    }
  }
  // One unit in range is enough for the whole stack; the loop stops at the first.
  bool inRange = false;
  for (std::int32_t i = 0; i < S.Count() && !inRange; ++i) {
    const TUnit* X = S.GetItem(i);
    inRange = X != nullptr && S.UnitInTargetRange(*X, Sub, Hex, false);
  }
  if (!inRange) return R::mvNoTarget;
  const bool flying = byDefender && Phase == P::pStrategicBombardment;
  if (!(flying ? S.CooperatesFlying(Target) : S.Cooperates(Target))) return R::mvStackingNoCoop;
  return R::mvOK;
}

// An internment landing is accepted before the friendly-hex, enemy and stacking tests, since a
// neutral's hex could fail them. Every other returning flight must pass all three.
R TAirLegality::Return() const {
  if (U != nullptr && !AtSea && InternmentLanding(session, *U, map.GetHexCountry(Hex.x, Hex.y))) {
    return R::mvOK;
  }
  if (!S.FriendlyHex(D)) return R::mvNotAFriendlyHex;
  if (S.EnemyStack(Target)) return R::mvEnemyUnit;
  return Stacking(false, true);
}

// Counted per controlling power like MissionLimits, but over land units, leaving out those that
// move for free. Two counted units of a power with one land move left refuse the stack.
R TAirLegality::LandMoveLimits() const {
  for (std::int32_t m = 0; m < kMajorCountryCount; ++m) {
    const TMajorCountry* major = cs.Major(static_cast<TMajorCountries>(m));
    if (major == nullptr) continue;
    const std::int32_t land = S.UnitCount([major](const TUnit& X) {
      return IsLandType(X.UnitType()) && !X.LandMovesForFree() &&
             X.ControllingMajorPower() == major;
    });
    if (land > 0 && major->CurrLimits().LandMoves < land) return R::mvLandMoves;
  }
  return R::mvOK;
}

// Unlike land moves, attacks are not counted per unit: the units join one attack on the hex, so
// three units of a power with a single land attack left all pass. Only a unit whose power has none
// left, and is not already attacking here, refuses the stack.
R TAirLegality::LandAttackLimits() const {
  constexpr std::uint8_t kUnlimited = 255;
  const TLandCombatHex* combat = LandCombatIn(session, Hex);
  const auto communist = [this](const TUnit& X) {
    return cs.Is(X.CountryObject(), TNamedCountry::ncCommunistChina);
  };
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* X = S.GetItem(i);
    if (X == nullptr || !X->IsLandUnit()) continue;
    // A unit joins an attack its own power (or Communist China) already
    // makes in the hex; else it needs a land attack left.
    std::uint8_t left = kUnlimited;
    // Communist China is tested before the controlling power, because it has limits of its own in
    // the game record. A unit that is neither Communist Chinese nor under a major power keeps
    // kUnlimited and passes.
    if (communist(*X)) {
      if (combat != nullptr && combat->CombatHexUnits.HasUnit(communist)) continue;
      left = G.CommunistChinaCurrLimits.LandAttacks;
    } else if (const TMajorCountry* major = X->ControllingMajorPower()) {
      // AttLandMPs is a set of powers held as bits, so the mask tells whether this unit's power is
      // already among the attackers.
      if (combat != nullptr && (combat->AttLandMPs & MajorSetOf(major->Value)) != 0) continue;
      left = major->CurrLimits().LandAttacks;
    }
    if (left == 0) return R::mvLandAttacks;
  }
  return R::mvOK;
}

// One land unit is enough. With a terrain cost of 3, a unit with 2 movement points left is
// disorganised, while one with exactly 3 is not. PhaseCheck asks this only for unloading and
// invasion, after the move has been found legal.
bool TAirLegality::Disorganising() const {
  return S.HasUnit([this](const TUnit& X) {
    return X.IsLandUnit() && X.GetTerrainMP(Hex.x, Hex.y) > X.CurrMove();
  });
}

// A missing target and a distance above one hex give the same answer; the weather is named only
// when both are in order.
R TAirLegality::Bombardment(bool HasTarget) const {
  if (!HasTarget || HexDist > 1) return R::mvBombardAdjacent;
  if (StormOrBlizzard(map, Hex)) return R::mvBombardWeather;
  return R::mvOK;
}

// Only a controller that AsSubCountry recognises can refuse; a hex with any other controller, or
// none, refuses nobody. A single unit it does not cooperate with is enough.
bool TAirLegality::RefusedByController() const {
  const TGovernedArea* controller = map.GetHexControl(Hex.x, Hex.y);
  const TSubCountry* sub = controller != nullptr ? controller->AsSubCountry() : nullptr;
  if (sub == nullptr) return false;
  return S.HasUnit([sub](const TUnit& X) { return !sub->CooperatesWith(X.Country()); });
}

// The result tells whether the sub-phase was an interception or a return. Only then is Res written
// and final, even when it is mvOK; on false the caller goes on with its own target flag.
bool TAirLegality::FlightSubPhase(R& Res) const {
  switch (Sub) {
    case SP::AspInterceptD:
    case SP::AspInterceptA:
      Res = Interception();
      return true;
    case SP::AspReturnA:
    case SP::AspReturnD:
      Res = Return();
      return true;
    default:
      return false;
  }
}

// --- The air destination -----------------------------------------------------------

R TAirLegality::DestinationCheck(bool ExtendedRange) const {
  // Only the first moving unit is looked at to decide whether this is an air stack. The tests run
  // from the hex (sea area or control), through range, to stacking, so a hex that is both hostile
  // and too far is reported as hostile.
  if (U == nullptr || !U->IsAirUnit()) return R::mvOK;
  if (AtSea) {
    if (S.StartedAtSea) {
      // From sea to sea a plane must stay in its sea area, and while returning to base or aborting
      // a naval combat it may not even do that. All these cases share one answer.
      if (Phase == P::pReturnToBaseA || Phase == P::pReturnToBaseD ||
          DigressionIs(session, TDigression::digNavalCombatAbort) ||
          D.SeaAreaID != S.PickUpPoint.SeaAreaID) {
        return R::mvNavalAirOtherSeaArea;
      }
      if (U->Section() == 0) return R::mvNavalAirSection0;
    }
  } else {
    // In these three Vichy sub-phases control by the other side's major power does not bar the
    // hex. Enemy units in it still do.
    const bool frenchNaval =
        Phase == P::pVichy && (G.VichySubPhase == TVichySubPhase::vspMoveFrenchAtSea ||
                               G.VichySubPhase == TVichySubPhase::vspMoveFrenchNavalAxis ||
                               G.VichySubPhase == TVichySubPhase::vspMoveFrenchNavalAllied);
    const TMajorCountry* controller = map.GetHexControlMajorCountry(Hex.x, Hex.y);
    if (!frenchNaval && controller != nullptr && controller->Side() != U->Side()) {
      return R::mvHexControl;
    }
    if (S.EnemyStack(Target)) return R::mvEnemyUnit;
  }
  // A pick-up point off the map has no range test. For one at sea the range is worked out here,
  // because ComputeRange leaves AirRange at 255; the triple and double values of RebaseRange are
  // not used.
  if (S.PickUpPoint.OnMap) {
    std::int32_t range = AirRange;
    if (S.PickUpPoint.AtSea) {
      range = S.AirRangeOfStack();
      if (const auto* air = dynamic_cast<const TAirUnit*>(U);
          air != nullptr &&
          (Phase == P::pAirRebase || DigressionIs(session, TDigression::digOverrun))) {
        bool triple = false;
        std::int32_t doubleRange = 0;
        range = air->RebaseRange(triple, doubleRange);
      }
    }
    // Doubling comes before the section cost is taken off. A range of 6 flown extended with a
    // section cost of 2 gives 12 - 2 = 10; the other order would give 8.
    if (ExtendedRange || U->FlyingExtended()) range *= 2;
    if (S.PickUpPoint.AtSea && (SectionRangePhase(session, Phase) ||
                                DigressionIs(session, TDigression::digReturnToBase))) {
      range -= SectionCost(U->Section());
    }
    // The search limit may not be negative, but the comparison keeps the true range. A range of 2
    // with a section cost of 3 leaves -1: the limit becomes 0, and even a distance of 0 exceeds
    // -1, so the flight is out of range.
    const std::int32_t limit = std::max<std::int32_t>(range, 0);
    if (S.AirDistanceFromTo(S.PickUpPoint, Hex, limit) > range) return R::mvOutOfRange;
  }
  return Stacking(false);
}

// --- By phase ----------------------------------------------------------------------------

R TAirLegality::PhaseCheck(const TMoveSubChecks& Checks, bool& Disrupt) {
  // A stack without a first unit is refused here, which is why the phase methods below use U
  // without testing it.
  if (U == nullptr) return R::mvMP;
  const R res = ByPhase(Checks);
  if (res != R::mvOK) return res;
  // Disorganisation and extended range both answer mvDisruptedExt; Disrupt tells the caller which
  // it was. It is written only when true, so the caller must clear it beforehand.
  if ((Phase == P::pUnloadLandUnits || Phase == P::pInvasion) && Disorganising()) {
    Disrupt = true;
    return R::mvDisruptedExt;
  }
  // This must follow ByPhase, since RangeCheck sets Extended on the way through it. A refusal has
  // already been returned and is never hidden by the extension.
  return Extended ? R::mvDisruptedExt : R::mvOK;
}

// The cases must match those of AirMissionLegalityPhase. A phase named there but not here would be
// found legal without a check.
R TAirLegality::ByPhase(const TMoveSubChecks& Checks) {
  switch (Phase) {
    case P::pPortAttack:
      return PortAttack(Checks);
    case P::pNavalAir:
      return NavalAir(Checks);
    case P::pStrategicBombardment:
      return StrategicBombardment();
    case P::pCarpetBombing:
    case P::pGroundStrike:
      return CarpetBombingOrGroundStrike();
    case P::pAirTransport:
      return AirTransport(Checks);
    case P::pUnloadLandUnits:
      return Unload(Checks);
    case P::pInvasion:
      return Invasion();
    case P::pParadrop:
      return Paradrop();
    case P::pLandCombatDeclaration:
      return LandCombatDeclaration();
    case P::pShoreBombardmentD:
    case P::pShoreBombardmentA:
      return ShoreBombardment();
    case P::pHQSupportD:
      return HQSupportD();
    case P::pHQSupportA:
      return HQSupportA();
    case P::pGroundSupport:
      return GroundSupport();
    case P::pAirRebase:
      return AirRebase(Checks);
    case P::pAirReorganization:
      return AirReorganisation();
    default:
      return R::mvOK;
  }
}

R TAirLegality::PortAttack(const TMoveSubChecks& Checks) {
  if (R res = Checks.PreEntryRestrictions(); res != R::mvOK) return res;
  if (R res = RangeCheck(); res != R::mvOK) return res;
  if (S.HasUnit([](const TUnit& X) { return X.NightMission(); })) return R::mvNightPortAttack;
  bool target = HexMayHoldTarget();
  const bool port = !AtSea && map.GetPort(Hex.x, Hex.y) != TPortTypes::ptNone;
  switch (Sub) {
    case SP::AspCAP:
      // The combat air patrol covers ships that cooperate with the first unit, while the attack
      // below needs enemy ships; both need a port.
      target = target && port &&
               Target.HasUnit([this](const TUnit& X) { return X.IsNavalUnit() && X.Cooperates(*U); });
      break;
    case SP::AspFlyA:
      if (R res = MissionLimits(); res != R::mvOK) return res;
      if (R res = Cooperation(); res != R::mvOK) return res;
      target = target && port &&
               Target.HasUnit([this](const TUnit& X) { return X.IsNavalUnit() && U->EnemyUnit(X); });
      break;
    default:
      if (R res = R::mvOK; FlightSubPhase(res)) return res;
  }
  return target ? R::mvOK : R::mvNoTarget;
}

R TAirLegality::NavalAir(const TMoveSubChecks& Checks) const {
  if (R res = Checks.PreEntryRestrictions(); res != R::mvOK) return res;
  if (S.HasUnit([](const TUnit& X) { return X.NightMission(); })) return R::mvNightNavalAir;
  if (StormOrBlizzard(map, Hex)) return R::mvAirWeather;
  // One end of the flight must be at sea, and if both are it must be the same sea area. The
  // distance is then left to DestinationCheck, which takes off the section cost. RangeCheck is not
  // used, so this phase never answers mvDisruptedExt.
  const bool landToLand = !AtSea && !S.PickUpPoint.AtSea;
  const bool otherSeaArea =
      AtSea && S.PickUpPoint.AtSea && D.SeaAreaID != S.PickUpPoint.SeaAreaID;
  if (landToLand || otherSeaArea) return R::mvNavalAirNotSeaArea;
  if (R res = DestinationCheck(false); res != R::mvOK) return res;
  return MissionLimits();
}

R TAirLegality::StrategicBombardment() {
  if (R res = RangeCheck(); res != R::mvOK) return res;
  bool target = HexMayHoldTarget();
  const bool synthOil = Target.HasUnit(LiveSynthOil);
  switch (Sub) {
    case SP::AspCAP:
      target = target && !RefusedByController() && (StrategicTarget(map, Hex) || synthOil);
      break;
    case SP::AspFlyA:
      if (R res = MissionLimits(); res != R::mvOK) return res;
      if (R res = Cooperation(); res != R::mvOK) return res;
      // Factories, oil and saved points count only in an enemy hex. A live synthetic oil counter
      // is a target by its presence, whatever EnemyHex says.
      target = target && ((U->EnemyHex(Hex.x, Hex.y) && StrategicTarget(map, Hex)) || synthOil);
      break;
    case SP::AspInterceptD:
      // The interceptors of a hex whose controller refuses one of them come
      // no further.
      if (RefusedByController()) return R::mvOK;
      [[fallthrough]];
    default:
      if (R res = R::mvOK; FlightSubPhase(res)) return res;
  }
  return target ? R::mvOK : R::mvNoTarget;
}

R TAirLegality::CarpetBombingOrGroundStrike() {
  if (R res = RangeCheck(); res != R::mvOK) return res;
  const bool strike = Phase == P::pGroundStrike;
  // A strike skips units already disrupted, besides those that LandOrAirTarget leaves out. Carpet
  // bombing takes disrupted ones as well.
  const auto aim = [strike](const TUnit& X) {
    return strike ? LandOrAirTarget(X) && !X.Disrupted()
                  : X.IsLandUnit() || (X.IsAirUnit() && !X.AboardTransport());
  };
  bool target = HexMayHoldTarget();
  switch (Sub) {
    case SP::AspCAP:
      target = target && Target.HasUnit([&](const TUnit& X) { return aim(X) && X.Cooperates(*U); });
      break;
    case SP::AspFlyA: {
      if (R res = MissionLimits(); res != R::mvOK) return res;
      if (R res = Cooperation(); res != R::mvOK) return res;
      const TSides defender = G.FNonPhasingSide;
      // There are two ways to a target: an enemy hex holding a suitable unit of the side that is
      // not phasing, or a suitable enemy unit in a hex that need not itself be an enemy one.
      target = target && ((U->EnemyHex(Hex.x, Hex.y) &&
                           Target.HasUnit([&](const TUnit& X) {
                             return aim(X) && X.Side() == defender;
                           })) ||
                          Target.HasUnit([&](const TUnit& X) { return aim(X) && U->EnemyUnit(X); }));
      break;
    }
    default:
      if (R res = R::mvOK; FlightSubPhase(res)) return res;
  }
  // Ships' guns have passed RangeCheck untested, so adjacency and weather are settled here.
  if (strike && !HasAir) return Bombardment(target);
  return target ? R::mvOK : R::mvNoTarget;
}

R TAirLegality::AirTransport(const TMoveSubChecks& Checks) {
  if (R res = Checks.LandTransit(); res != R::mvOK) return res;
  if (R res = RangeCheck(); res != R::mvOK) return res;
  if (R res = Checks.MinorCheck(); res != R::mvOK) return res;
  bool target = HexMayHoldTarget();
  switch (Sub) {
    case SP::AspCAP:
      target = target && U->EnemyHex(Hex.x, Hex.y);
      break;
    case SP::AspFlyA: {
      if (R res = MissionLimits(); res != R::mvOK) return res;
      if (R res = Cooperation(); res != R::mvOK) return res;
      if (R res = LandMoveLimits(); res != R::mvOK) return res;
      // A supply unit or armoured paratroops fly in two bombers together.
      for (std::int32_t i = 0; i < S.Count(); ++i) {
        const TUnit* T = S.GetItem(i);
        if (T == nullptr || !ufilter::IsBomberAir(*T) || T->TransportingTotal() == 0) continue;
        const TUnit* cargo = T->GetTransLink(1);
        if (cargo == nullptr || !(Is(*cargo, TUnitType::utSupply) ||
                                  Is(*cargo, TUnitType::utArmoredParatroop))) {
          continue;
        }
        // The cargo's two links name the bombers that carry it, and the partner is the link that
        // is not T. With links A and B, bomber A finds B and bomber B finds A. Both must be in the
        // moving stack, or the pair would be split.
        const TUnit* partner =
            cargo->GetTransLinkID(1) == T->ID ? cargo->GetTransLink(2) : cargo->GetTransLink(1);
        if (partner == nullptr || !S.UnitInStack(partner)) return R::mvNotSupplyLoaded;
      }
      if (R res = Stacking(false); res != R::mvOK) return res;
      target = target && S.FriendlyHex(D);
      const bool emptyBomber = S.HasUnit([](const TUnit& X) {
        return ufilter::IsBomberAir(X) && X.TransportingTotal() == 0;
      });
      // Loaded bombers only need the friendly hex. If any bomber is empty, the hex must also hold
      // something to fetch; one unit that one of the empty bombers can load is enough.
      if (target && emptyBomber) {
        target = false;
        for (std::int32_t i = 0; i < S.Count() && !target; ++i) {
          const TUnit* T = S.GetItem(i);
          if (T == nullptr || !ufilter::IsBomberAir(*T) || T->TransportingTotal() != 0) continue;
          target = Target.HasUnit(
              [&](const TUnit& X) { return X.CanLoadOnto(Phase, Sub, T); });
        }
      }
      break;
    }
    default:
      if (R res = R::mvOK; FlightSubPhase(res)) return res;
  }
  return target ? R::mvOK : R::mvNoTarget;
}

R TAirLegality::Unload(const TMoveSubChecks& Checks) const {
  if (R res = Checks.FriendlyCountryEntry(); res != R::mvOK) return res;
  if (R res = Checks.PreEntryRestrictions(); res != R::mvOK) return res;
  // An enemy hex bars unloading unless a unit of the stack's own side is already there. At sea the
  // question does not arise.
  if (!AtSea && (S.EnemyStack(Target) || S.EnemyStackOrHex(Target)) &&
      !Target.HasUnit([this](const TUnit& X) { return X.Side() == U->Side(); })) {
    return R::mvHexControl;
  }
  if (R res = Stacking(true); res != R::mvOK) return res;
  if (S.HasUnit([this](const TUnit& X) { return X.IsLandUnit() && !X.CanUnloadIntoHex(Hex); })) {
    return R::mvNoDebark;
  }
  return LandMoveLimits();
}

// The landing units spend both a land move and a land attack, so both limits are checked, after
// stacking and the terrain of the hex.
R TAirLegality::Invasion() const {
  if (R res = Stacking(true); res != R::mvOK) return res;
  if (S.HasUnit([this](const TUnit& X) { return X.IsLandUnit() && !X.CanInvadeIntoHex(Hex); })) {
    return R::mvNoInvasion;
  }
  if (R res = LandMoveLimits(); res != R::mvOK) return res;
  return LandAttackLimits();
}

R TAirLegality::CoverTarget(const TLandCombatHex* Combat) const {
  if (!HexMayHoldTarget() || !S.FriendlyHex(D)) return R::mvNoTarget;
  // In an empty hex the controller decides whether the patrol is welcome. Once units stand there,
  // they decide and the controller is not asked. Units of the other side are left out of the
  // comparison.
  if (Target.Empty()) {
    if (RefusedByController()) return R::mvNoTarget;
  } else {
    // Every unit of the side there stands with every unit of the stack,
    // by home country (the Commonwealth's members as the Commonwealth).
    const bool apart = Target.HasUnit([this](const TUnit& Y) {
      return Y.Side() == U->Side() && S.HasUnit([&Y](const TUnit& X) {
               return !Y.CooperatesWithCountry(X.HomeCountryCommonwealth());
             });
    });
    if (apart) return R::mvNoTarget;
  }
  // Nor may the hex hold a land combat whose defenders were surprised.
  if (Combat != nullptr &&
      Combat->CombatHexUnits.SurprisedStack(Target, G.FNonPhasingSide, nullptr, nullptr)) {
    return R::mvNoTarget;
  }
  return R::mvOK;
}

R TAirLegality::Paradrop() {
  if (R res = RangeCheck(); res != R::mvOK) return res;
  switch (Sub) {
    case SP::AspCAP:
      return CoverTarget(LandCombatIn(session, Hex));
    case SP::AspFlyA: {
      if (R res = MissionLimits(); res != R::mvOK) return res;
      if (R res = Cooperation(); res != R::mvOK) return res;
      if (AtSea || map.GetWeatherTerrain(Hex.x, Hex.y) == TTerrainTypes::teLake) {
        return R::mvNoTarget;
      }
      if (R res = Stacking(true); res != R::mvOK) return res;
      if (R res = LandMoveLimits(); res != R::mvOK) return res;
      if (R res = LandAttackLimits(); res != R::mvOK) return res;
      if (S.HasUnit([](const TUnit& X) {
            return ufilter::IsBomberAir(X) && X.TransportingTotal() == 0;
          })) {
        return R::mvNotLoaded;
      }
      // Each air-landing unit needs a paratroop aboard a transport that cooperates with it, either
      // in this stack or already over the hex. Air-landing units alone answer mvNoExistingPara.
      for (std::int32_t i = 0; i < S.Count(); ++i) {
        const TUnit* X = S.GetItem(i);
        if (X == nullptr || !Is(*X, TUnitType::utAirLanding) || !X->AboardTransport()) continue;
        const auto para = [X](const TUnit& Y) {
          return Is(Y, TUnitType::utParatroop) && Y.AboardTransport() && Y.Cooperates(*X);
        };
        if (!S.HasUnit(para) && !Target.HasUnit(para)) return R::mvNoExistingPara;
      }
      return U->EnemyHex(Hex.x, Hex.y) ? R::mvOK : R::mvNoTarget;
    }
    default: {
      // Sub-phases other than interception and return leave the initial mvOK in place, so they
      // pass without a target test.
      R res = R::mvOK;
      FlightSubPhase(res);
      return res;
    }
  }
}

R TAirLegality::LandCombatDeclaration() const {
  // The attackable hexes are those of the stack's land hex list; without a list no hex can be
  // attacked. The units must then stand with those already in the combat and with one another.
  const TLandHexRecordList* list = S.LandHexList();
  if (list == nullptr || !list->Contains(Hex.x, Hex.y)) return R::mvAttack;
  if (R res = LandAttackLimits(); res != R::mvOK) return res;
  const TLandCombatHex* combat = LandCombatIn(session, Hex);
  if (combat != nullptr && !S.CooperatesNotFlying(combat->CombatHexUnits)) return R::mvAttackNoCoop;
  if (!S.CooperatesNotFlying(S)) return R::mvAttackNoCoop;
  return R::mvOK;
}

R TAirLegality::ShoreBombardment() const {
  const bool attacking = Phase == P::pShoreBombardmentA;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    // The cast also gives null for an empty slot, so only ships are tested. One ship that may not
    // bombard the hex, or has no factors against it, refuses the whole stack.
    const auto* ship = dynamic_cast<const TNavalUnit*>(S.GetItem(i));
    if (ship == nullptr) continue;
    if (!ship->CanShoreBombardHex(Hex.x, Hex.y, attacking)) return R::mvNoShoreBombardment;
    if (ship->GetBombardmentHex(Hex.x, Hex.y) == 0) return R::mvNoShoreBombardmentFactors;
  }
  return R::mvOK;
}

R TAirLegality::HQSupportD() const {
  const TSmallPoint own{static_cast<std::int16_t>(U->Column()),
                       static_cast<std::int16_t>(U->Row())};
  if (map.HexDistance(own, Hex) > 1) return R::mvHQSupportD;
  // Its own hex, or a hex beside it while its own is not attacked.
  const TLandCombatHex* combat = LandCombatIn(session, Hex);
  if (combat == nullptr) return R::mvHQSupportD;
  // For its own hex the combat has been found above. For a neighbouring hex the HQ must be free of
  // a combat at home and cooperate with the location. One HQ per combat is allowed, which the last
  // line enforces.
  if (Hex != own) {
    if (LandCombatIn(session, own) != nullptr) return R::mvHQSupportD;
    if (!U->CooperatesWithLocation(Hex)) return R::mvHQSupportDNoCoop;
  }
  return combat->HQD != nullptr ? R::mvHasHQSupportD : R::mvOK;
}

R TAirLegality::HQSupportA() const {
  // The combat attacked across the HQ's own hexside.
  const TLandCombatHex* combat = LandCombatIn(session, Hex);
  const std::optional<THexsideRange> side = U->AttackingHexside();
  // The optional hexside is tested before it is read, so an HQ that attacks across no hexside ends
  // here with mvHQSupportA.
  if (combat == nullptr || !side || !combat->HasHexside(*side)) return R::mvHQSupportA;
  return combat->HQA != nullptr ? R::mvHasHQSupportA : R::mvOK;
}

R TAirLegality::GroundSupport() {
  if (R res = RangeCheck(); res != R::mvOK) return res;
  // Ships' guns are stopped here before the sub-phase tests, so a distant hex is reported as not
  // adjacent rather than as a missing target. The weather waits for Bombardment at the end.
  if (!HasAir && HexDist > 1) return R::mvBombardAdjacent;
  const TLandCombatHex* combat = LandCombatIn(session, Hex);
  bool target = HexMayHoldTarget() && combat != nullptr;
  switch (Sub) {
    case SP::AspCAP:
      if (combat == nullptr) return R::mvNoTarget;
      return CoverTarget(combat);
    case SP::AspFlyA:
    case SP::AspFlyD:
      if (R res = MissionLimits(); res != R::mvOK) return res;
      if (R res = Cooperation(); res != R::mvOK) return res;
      // The target flag is true only if a combat was found, so testing it first also guards the
      // pointer.
      if (Sub == SP::AspFlyD && target &&
          combat->CombatHexUnits.SurprisedStack(Target, G.FNonPhasingSide, nullptr, nullptr)) {
        return R::mvAirSurprisedGroundSupport;
      }
      break;
    case SP::AspInterceptD:
    case SP::AspInterceptA:
      // Only over a hex where a combat is fought.
      if (combat == nullptr) return R::mvNoTarget;
      return Interception();
    default:
      if (R res = R::mvOK; FlightSubPhase(res)) return res;
  }
  if (!HasAir) return Bombardment(target);
  return target ? R::mvOK : R::mvNoTarget;
}

R TAirLegality::CarrierForPlane(std::int32_t RangeLeft) const {
  const TPhase phase = Phase;
  const TAirSubPhase sub = Sub;
  const auto takes = [&](const TUnit& C) { return U->CanLoadOnto(phase, sub, &C); };
  // On land the plane may load onto a unit in the hex or simply stack there. Any stacking refusal
  // is reported as mvNoCarrier.
  if (!AtSea) {
    if (Target.HasUnit(takes)) return R::mvOK;
    return Stacking(false) == R::mvOK ? R::mvOK : R::mvNoCarrier;
  }
  const TSeaArea* area = SeaAreaOf(session, D.SeaAreaID);
  const TUnitStack* sea = area != nullptr ? area->SeaStack() : nullptr;
  if (sea == nullptr) return R::mvNoCarrier;
  // Within the same sea area the plane must change to another carrier in its own section, so the
  // one it is on or came from does not count. Coming from elsewhere it pays the carrier's section
  // out of the range left: with a range of 8 and a distance of 6, a section costing 2 is reachable
  // and one costing 3 is not.
  const bool staying = S.PickUpPoint.AtSea && S.PickUpPoint.SeaAreaID == D.SeaAreaID;
  const TUnit* parent = U->AboardTransport() ? U->TransportedByWhom() : U->WasAboardWhom();
  const bool found = sea->HasUnit([&](const TUnit& C) {
    if (!IsCarrierType(C.UnitType()) || !takes(C)) return false;
    if (staying) return &C != parent && C.Section() == U->Section();
    return SectionCost(C.Section()) <= RangeLeft;
  });
  return found ? R::mvOK : R::mvNoCarrier;
}

R TAirLegality::AirRebase(const TMoveSubChecks& Checks) const {
  if (R res = Checks.FriendlyCountryEntry(); res != R::mvOK) return res;
  if (R res = Checks.PreEntryRestrictions(); res != R::mvOK) return res;
  const TAirHexRecordList* air = S.AirHexList();
  const bool held = air != nullptr && air->Contains(D.RefCol, D.RefRow);
  const TUnit* transport = U->AboardTransport() ? U->TransportedByWhom() : nullptr;
  // A plane carried by a ship other than a carrier is unloaded rather than flown: the hex must be
  // in the air hex list, have room and allow unloading. No air mission is asked for.
  if (transport != nullptr && transport->IsNavalUnit() &&
      !IsCarrierType(transport->UnitType())) {
    if (air == nullptr || !air->Contains(Hex.x, Hex.y)) return R::mvOutOfRange;
    if (R res = Stacking(false); res != R::mvOK) return res;
    return U->CanUnloadIntoHex(Hex) ? R::mvOK : R::mvNoUnload;
  }
  const auto* plane = dynamic_cast<const TAirUnit*>(U);
  if (AtSea) {
    if (!U->IsCarrierPlane()) return R::mvLandAirInSeaArea;
    if (!held) return R::mvNoCarrier;
  } else {
    const TMajorCountry* controller = U->ControllingMajorPower();
    const bool missionsLeft = controller != nullptr && controller->CurrLimits().AirMissions > 0;
    // A plane without a mission left may still rebase for free, but only into the hex it was
    // picked up from, hence mvOnlyInSameHex for any other.
    const bool free = plane != nullptr && plane->CanAirRebaseForFree() &&
                      D.Column == S.PickUpPoint.Column && D.Row == S.PickUpPoint.Row;
    if (!missionsLeft && !free) return R::mvOnlyInSameHex;
    if (S.EnemyStack(Target)) return R::mvEnemyUnit;
    if (InternmentLanding(session, *U, map.GetHexCountry(Hex.x, Hex.y))) {
      return AirDist <= AirRange ? R::mvOK : R::mvOutOfRange;
    }
    // The list already holds the hexes found reachable, so only control is checked for them; a hex
    // without a controlling major power is refused. For a hex not in the list every path below is
    // a refusal, and the tests only choose the reason, with mvStackingAir when nothing else
    // explains it.
    if (air != nullptr && air->Contains(Hex.x, Hex.y)) {
      const TMajorCountry* hexMP = map.GetHexControlMajorCountry(Hex.x, Hex.y);
      if (hexMP == nullptr || hexMP->Side() != U->Side()) return R::mvHexControl;
    } else {
      if (!S.Cooperates(Target)) return R::mvStackingNoCoop;
      // Both limits matter after a triple range. If AirRange is 12 and DoubleRange 8, a distance
      // of 10 passes the first test and fails the second.
      if (AirDist > AirRange || AirDist > DoubleRange) return R::mvOutOfRange;
      if (R res = Checks.MinorCheck(); res != R::mvOK) return res;
      return R::mvStackingAir;
    }
  }
  if (!U->IsCarrierPlane()) return R::mvOK;
  return CarrierForPlane(AirRange - AirDist);
}

R TAirLegality::AirReorganisation() {
  if (R res = RangeCheck(); res != R::mvOK) return res;
  bool target = HexMayHoldTarget();
  // HQs are left out in both sub-phases, however they were disrupted.
  const auto reorganisable = [](const TUnit& X) {
    return X.Disrupted() && !IsHQType(X.UnitType());
  };
  switch (Sub) {
    case SP::AspCAP:
      // Units on the ground that are not bombarding.
      target = target && Target.HasUnit([&](const TUnit& X) {
                 return reorganisable(X) && !(X.IsAirUnit() && X.Flying()) && !X.Bombarding();
               });
      break;
    case SP::AspFlyA:
      if (R res = MissionLimits(); res != R::mvOK) return res;
      if (R res = Cooperation(); res != R::mvOK) return res;
      // Only a stack with a flying boat must also have room in the hex; other planes are not asked
      // for it here.
      if (AnyUnit(ufilter::IsFlyingBoat)) {
        if (R res = Stacking(false); res != R::mvOK) return res;
      }
      target = target && Target.HasUnit([&](const TUnit& X) {
                 return reorganisable(X) && U->FriendlyUnit(X) &&
                        (AlwaysReorganisable(X) || U->Cooperates(X));
               });
      break;
    default:
      if (R res = R::mvOK; FlightSubPhase(res)) return res;
  }
  return target ? R::mvOK : R::mvNoTarget;
}

}  // namespace

// Names the phases that ByPhase handles. A phase added to one switch must be added to the other.
bool AirMissionLegalityPhase(TPhase Phase) {
  switch (Phase) {
    case P::pPortAttack:
    case P::pNavalAir:
    case P::pStrategicBombardment:
    case P::pCarpetBombing:
    case P::pGroundStrike:
    case P::pAirTransport:
    case P::pUnloadLandUnits:
    case P::pInvasion:
    case P::pParadrop:
    case P::pLandCombatDeclaration:
    case P::pShoreBombardmentD:
    case P::pShoreBombardmentA:
    case P::pHQSupportD:
    case P::pHQSupportA:
    case P::pGroundSupport:
    case P::pAirRebase:
    case P::pAirReorganization:
      return true;
    default:
      return false;
  }
}

// Both entry points build a fresh object for each call, so no range or extension carries over from
// an earlier question.
TMoveResult AirDestinationCheck(const TMovingStack& Stack, const TUnitLocationFull& Dest,
                                bool ExtendedRange) {
  return TAirLegality(Stack, Dest).DestinationCheck(ExtendedRange);
}

TMoveResult AirPhaseCheck(const TMovingStack& Stack, const TUnitLocationFull& Dest,
                          const TMoveSubChecks& Checks, bool& Disrupt) {
  return TAirLegality(Stack, Dest).PhaseCheck(Checks, Disrupt);
}

// Holds when the option is on, the air unit belongs to a minor country, and the hex's country is a
// neutral, unconquered minor. Missing countries on either side give false. Return and AirRebase
// ask this first to let such a landing past their control and stacking tests.
bool InternmentLanding(const Session& session, const TUnit& Unit, const TGovernedArea* Country) {
  const auto* minor = Country != nullptr && Country->IsExactly(TCountryClass::MinorCountry)
                          ? static_cast<const TMinorCountry*>(Country)
                          : nullptr;
  return OptionOn(session, TOptionalRule::Internment) && Unit.IsAirUnit() &&
         Unit.CountryObject() != nullptr &&
         Unit.CountryObject()->IsExactly(TCountryClass::MinorCountry) && minor != nullptr &&
         minor->Neutral() && !minor->Conquered();
}

}  // namespace veltrana
