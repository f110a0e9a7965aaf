// The legality of air missions, combat declarations, support and rebases: a
// row of German land hexes east of the stack's hex, Germany and Italy at war
// with the Commonwealth, the Axis phasing with Germany's limits to spare.

#include "movement/air_mission_legality.h"

#include <gtest/gtest.h>

#include <functional>

#include "../units/relations_fixture.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "support/land_combats.h"
#include "units/air_unit.h"
#include "units/land_unit.h"

namespace veltrana::testing {
namespace {

using R = TMoveResult;
using enum TUnitType;
using namespace fixture;

// Tests fill the stack with PickUp, choose the phase and sub-phase with Phase, and then ask FlyTo
// for the verdict. Stack, map and limits keep their changes between calls within a test, so the
// order of the steps matters.
class AirMissionLegalityTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    GermanyActsForThePhasingAxis();
    // kLand is column 54; the row goes on east to column 60.
    for (std::int16_t c = 56; c <= 60; ++c) {
      // The loop covers East(2) to East(6). Column 55, which is East(1), stays as the base fixture
      // made it.
      session().map->SetTerrain(c, kLand.y, TTerrainTypes::teClear);
      session().map->SetHexCountryID(c, kLand.y, Germany);
      session().map->SetHexControlID(c, kLand.y, Germany);
    }
  }
  // The hex Distance hexes east of kLand.
  static TSmallPoint East(int Distance) {
    // The cast is needed because the sum is an int, and a braced initialiser refuses to narrow it
    // to 16 bits.
    return {static_cast<std::int16_t>(kLand.x + Distance), kLand.y};
  }
  void Phase(TPhase P, TAirSubPhase SP = TAirSubPhase::AspCAP) {
    SetPhase(P);
    // The sub-phase is written on every call, so a test that names none runs in AspCAP and not in
    // whatever an earlier call left.
    session().Game()->FAirSubPhase = static_cast<std::uint8_t>(SP);
  }
  TAirUnit* Air(TUnitType Type, std::uint16_t Range = 4, TCountryID Country = Germany) {
    // The aircraft is not placed on the map. It takes part through the stack, unless a test also
    // calls Place.
    auto* plane = new TAirUnit("Air", 1941, Type, Country);
    plane->SetRange(Range);
    return plane;
  }
  // The units are picked up at From.
  void PickUp(std::initializer_list<TUnit*> Units, TSmallPoint From = kLand) {
    // Units are added to those already held, so a test that wants a different stack must call
    // stack.Clear() first. The units' start is given by PickUpPoint alone; nothing is placed on
    // the map here.
    for (TUnit* u : Units) stack.Add(u);
    stack.PickUpPoint = MapLocationFull(From);
  }
  // The sub-checks of the main move check pass unless a test says otherwise.
  struct TScriptedSubChecks final : TMoveSubChecks {
    R Entry = R::mvOK, PreEntry = R::mvOK, Transit = R::mvOK, Minor = R::mvOK;
    R FriendlyCountryEntry() const override { return Entry; }
    R PreEntryRestrictions() const override { return PreEntry; }
    R LandTransit() const override { return Transit; }
    R MinorCheck() const override { return Minor; }
  };
  R FlyTo(TSmallPoint To, bool* Disrupt = nullptr) {
    // Each call starts with a fresh flag, so a disruption reported for one flight cannot carry
    // over to the next.
    bool disrupt = false;
    const R res = AirPhaseCheck(stack, MapLocationFull(To), checks, disrupt);
    if (Disrupt != nullptr) *Disrupt = disrupt;
    return res;
  }
  void Storm(TSmallPoint Hex) {
    // Weather is kept by zone and not by hex, so this storm also covers the other hexes of the
    // same zone until the weather is set again.
    session().weather[static_cast<std::size_t>(session().map->GetWeatherZone(Hex.x, Hex.y))] =
        TWeatherTypes::wStorm;
  }
  TLandUnit* PlaceLand(TSmallPoint Hex, TCountryID Country = Germany, TUnitType Type = utInfantry) {
    TLandUnit* u = Land(Country, Type);
    Place(*u, Hex);
    return u;
  }

  TMovingStack stack{true};
  TScriptedSubChecks checks;
};

// With range 2, distance 1 is fine, 3 lies beyond 2 but within the extended 4 and disorganises,
// and 5 is out of reach. The storm at distance 5 still gives mvOutOfRange, so range is judged
// before weather. German troops stand at each distance, so a missing target cannot be the cause.
TEST_F(AirMissionLegalityTest, TheAirRangeDecidesAndAnExtendedFlightArrivesDisorganised) {
  // A bomber of normal range 2 and extended range 4 covering German troops.
  for (int d : {1, 3, 5}) PlaceLand(East(d));
  struct Case {
    int distance;
    bool storm;
    R expected;
  };
  const Case cases[] = {
      {1, false, R::mvOK},
      {3, false, R::mvDisruptedExt},
      {5, false, R::mvOutOfRange},
      {1, true, R::mvAirWeather},
      {5, true, R::mvOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.distance << (c.storm ? " in a storm" : ""));
    // Without this reset the storm of one case would reach into the next, since it covers a whole
    // zone.
    session().weather.fill(TWeatherTypes::wFine);
    if (c.storm) Storm(East(c.distance));
    stack.Clear();
    TAirUnit* bomber = Air(utLandAir, 2);
    bomber->SetExtended(true);
    PickUp({bomber});
    Phase(TPhase::pCarpetBombing);
    EXPECT_EQ(FlyTo(East(c.distance)), c.expected);
  }
}

TEST_F(AirMissionLegalityTest, APortAttackNeedsAShipInPortAndBombersForItsFighters) {
  session().map->SetPort(kOtherLand.x, kOtherLand.y, TPortTypes::ptMinor);
  TNavalUnit* cruiser = Ship(utCruiser, UnitedKingdom);
  Place(*cruiser, kOtherLand);
  Phase(TPhase::pPortAttack, TAirSubPhase::AspFlyA);

  // The cruiser already gives the port a target, so the refusal of the lone fighter can come only
  // from the lack of bombers.
  PickUp({Air(utFighter)});
  EXPECT_EQ(FlyTo(kOtherLand), R::mvAirNoBombers);
  // Bombers flying to the hex already escort the fighters.
  TAirUnit* flyingBomber = Air(utLandAir);
  flyingBomber->SetActiveUnit(true);
  Place(*flyingBomber, kOtherLand);
  EXPECT_EQ(FlyTo(kOtherLand), R::mvOK);

  stack.Clear();
  PickUp({Air(utFighter), Air(utLandAir)});
  EXPECT_EQ(FlyTo(kOtherLand), R::mvOK);
  // The first limit counts air missions: with 1 left the stack of two aircraft is refused, and
  // with 5 it flies. The limits are restored so that the later refusals have other causes.
  major(MC::mcGermany)->SetCurrLimits({1, 5, 5, 5, 5});
  EXPECT_EQ(FlyTo(kOtherLand), R::mvAirMissions);
  major(MC::mcGermany)->SetCurrLimits({5, 5, 5, 5, 5});

  // The main check's restrictions come first.
  checks.PreEntry = R::mvCWPacific;
  EXPECT_EQ(FlyTo(kOtherLand), R::mvCWPacific);
  checks.PreEntry = R::mvOK;
  // Without an enemy ship in port there is nothing to attack.
  EXPECT_EQ(FlyTo(East(2)), R::mvNoTarget);
  // Item 1 is the bomber, the second unit picked up. One aircraft on a night mission is enough to
  // refuse the whole stack, even at the port that was a legal target before.
  stack.GetItem(1)->SetNightMission(true);
  EXPECT_EQ(FlyTo(kOtherLand), R::mvNightPortAttack);
}

// The British unit stands in East(1) and the German one in East(2), so the hex of a case decides
// whose troops are the target.
TEST_F(AirMissionLegalityTest, EachMissionFindsItsTargetInTheHex) {
  TLandUnit* british = PlaceLand(East(1), UnitedKingdom);
  session().map->SetHexControlID(East(1).x, East(1).y, UnitedKingdom);
  TLandUnit* german = PlaceLand(East(2));
  struct Case {
    TPhase phase;
    TAirSubPhase sub;
    TSmallPoint hex;
    bool disorganised;
    R expected;
  };
  // A carpet bombing flight in AspFlyA needs enemy troops, while in AspCAP it covers its own.
  // Ground strike cover is refused over a disorganised unit, and reorganization is the reverse: it
  // needs a disorganised unit of its own side.
  const Case cases[] = {
      {TPhase::pCarpetBombing, TAirSubPhase::AspFlyA, East(1), false, R::mvOK},
      {TPhase::pCarpetBombing, TAirSubPhase::AspFlyA, East(2), false, R::mvNoTarget},
      {TPhase::pCarpetBombing, TAirSubPhase::AspCAP, East(2), false, R::mvOK},
      {TPhase::pCarpetBombing, TAirSubPhase::AspCAP, East(1), false, R::mvNoTarget},
      {TPhase::pGroundStrike, TAirSubPhase::AspCAP, East(2), false, R::mvOK},
      {TPhase::pGroundStrike, TAirSubPhase::AspCAP, East(2), true, R::mvNoTarget},
      {TPhase::pAirReorganization, TAirSubPhase::AspFlyA, East(2), true, R::mvOK},
      {TPhase::pAirReorganization, TAirSubPhase::AspFlyA, East(2), false, R::mvNoTarget},
      {TPhase::pAirReorganization, TAirSubPhase::AspFlyA, East(1), true, R::mvNoTarget},
      {TPhase::pAirReorganization, TAirSubPhase::AspCAP, East(2), true, R::mvOK},
  };
  PickUp({Air(utLandAir)});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.phase) << " sub-phase "
                                      << static_cast<int>(c.sub) << " to " << c.hex.x
                                      << (c.disorganised ? " disorganised" : ""));
    Phase(c.phase, c.sub);
    // Both units are set anew for each case, so no state is left from the case before and the
    // result depends on the unit in the target hex.
    british->SetDisrupted(c.disorganised);
    german->SetDisrupted(c.disorganised);
    EXPECT_EQ(FlyTo(c.hex), c.expected);
  }
  // A ground strike's aircraft stand with the units of a combat in the hex.
  TakeSides();
  // The last case left the unit disorganised, and a ground strike needs a target that is not.
  british->SetDisrupted(false);
  Phase(TPhase::pGroundStrike, TAirSubPhase::AspFlyA);
  EXPECT_EQ(FlyTo(East(1)), R::mvOK);
  TLandCombatHex& combat = DeclareLandCombat(session(), East(1), {Land(Germany)});
  EXPECT_EQ(FlyTo(East(1)), R::mvOK);
  combat.CombatHexUnits.Add(Land(Japan));
  EXPECT_EQ(FlyTo(East(1)), R::mvStackingNoCoop);
}

TEST_F(AirMissionLegalityTest, ALandBombardmentReachesOnlyTheNextHex) {
  // The sub-phase falls to AspCAP, in which the side's own organised troops are the target, so
  // German units are placed in the hexes.
  Phase(TPhase::pGroundStrike);
  for (int d : {1, 2}) PlaceLand(East(d));
  PickUp({Land(Germany, utArtillery)});
  EXPECT_EQ(FlyTo(East(1)), R::mvOK);
  EXPECT_EQ(FlyTo(East(2)), R::mvBombardAdjacent);
  // The same bombardment was legal just above, so the storm alone causes this refusal.
  Storm(East(1));
  EXPECT_EQ(FlyTo(East(1)), R::mvBombardWeather);
  // An empty hex holds nothing to bombard.
  EXPECT_EQ(FlyTo(East(3)), R::mvBombardAdjacent);
}

TEST_F(AirMissionLegalityTest, AnAirUnitReturnsToAFriendlyHexWithoutEnemies) {
  Phase(TPhase::pStrategicBombardment, TAirSubPhase::AspReturnA);
  // The pick-up point is East(1) because kLand is the destination here.
  PickUp({Air(utFighter)}, East(1));
  EXPECT_EQ(FlyTo(kLand), R::mvOK);
  // East(2) is still under German control, so the refusal comes from the enemy unit and not from
  // the hex's owner.
  PlaceLand(East(2), UnitedKingdom);
  EXPECT_EQ(FlyTo(East(2)), R::mvEnemyUnit);
  // A hex of the enemy is no base.
  session().map->SetHexControlID(kLand.x, kLand.y, UnitedKingdom);
  EXPECT_EQ(FlyTo(kLand), R::mvNotAFriendlyHex);
}

TEST_F(AirMissionLegalityTest, OnlyAMinorCountrysAircraftAreInternedInANeutralMinor) {
  const TGovernedArea* spain = country(Spain);
  // The test stops here if Spain is not neutral, because the refusals below would then prove
  // nothing about the unit or the option.
  ASSERT_TRUE(minor(Spain)->Neutral());
  TAirUnit* polish = Air(utFighter, 4, Poland);
  TAirUnit* german = Air(utFighter);
  TLandUnit* polishInfantry = Land(Poland);
  // The identical call succeeds once the option is on, which shows that the option decides. The
  // three refusals after it each change one condition: a major power's aircraft, a land unit, and
  // a landing in Germany.
  EXPECT_FALSE(InternmentLanding(session(), *polish, spain));
  SetOption(TOptionalRule::Internment, true);
  EXPECT_TRUE(InternmentLanding(session(), *polish, spain));
  EXPECT_FALSE(InternmentLanding(session(), *german, spain));
  EXPECT_FALSE(InternmentLanding(session(), *polishInfantry, spain));
  EXPECT_FALSE(InternmentLanding(session(), *polish, country(Germany)));
}

// A defending HQ supports a combat in its own hex, or beside it while its
// own hex is not attacked; a stack it stands with; once per combat.
TEST_F(AirMissionLegalityTest, DefendingHQSupportReachesOnlyItsOwnAndTheNextHexes) {
  Phase(TPhase::pHQSupportD);
  // The steps build up one condition at a time: distance, a combat in the hex, no HQ supporting it
  // yet, and no attack on the HQ's own hex.
  TLandUnit* hq = PlaceLand(kLand, Germany, utInfantryHQ);
  PlaceLand(East(1));
  PickUp({hq});
  EXPECT_EQ(FlyTo(East(2)), R::mvHQSupportD);
  EXPECT_EQ(FlyTo(East(1)), R::mvHQSupportD) << "no combat there";
  TLandCombatHex& next = DeclareLandCombat(session(), East(1), {Land(UnitedKingdom)});
  EXPECT_EQ(FlyTo(East(1)), R::mvOK);
  next.HQD = Land(Germany, utInfantryHQ);
  EXPECT_EQ(FlyTo(East(1)), R::mvHasHQSupportD);
  // The slot must be emptied again, or the next refusal could come from the HQ already supporting
  // the combat.
  next.HQD = nullptr;
  DeclareLandCombat(session(), kLand, {Land(UnitedKingdom)});
  EXPECT_EQ(FlyTo(East(1)), R::mvHQSupportD) << "its own hex is attacked";
  EXPECT_EQ(FlyTo(kLand), R::mvOK);
  // Beside it, only a stack it stands with.
  session().landCombats->Clear();
  // The combats were cleared because the attack on kLand would by itself keep the HQ from
  // supporting the next hex. Only the combat in East(1) is declared again.
  DeclareLandCombat(session(), East(1), {Land(UnitedKingdom)});
  // The German unit is still in East(1), so one unit that does not stand with the HQ is enough to
  // refuse it.
  PlaceLand(East(1), Japan);
  TakeSides();
  EXPECT_EQ(FlyTo(East(1)), R::mvHQSupportDNoCoop);
}

// An attacking HQ supports the combat it attacks itself, across the hexside
// it attacks over, once per combat.
TEST_F(AirMissionLegalityTest, AttackingHQSupportGoesToTheHexItAttacks) {
  Phase(TPhase::pHQSupportA);
  TLandUnit* hq = PlaceLand(kLand, Germany, utInfantryHQ);
  PickUp({hq});
  EXPECT_EQ(FlyTo(East(1)), R::mvHQSupportA) << "attacking nowhere";
  // Naming the HQ as an attacker is not enough. The combat must also list the hexside the HQ
  // attacks over, which is added in the next step.
  TLandCombatHex& attacked = DeclareLandCombat(session(), East(1), {hq});
  EXPECT_EQ(FlyTo(East(1)), R::mvHQSupportA) << "not attacked across its hexside";
  // The hexside is dereferenced, so this has to come after the HQ has been made an attacker.
  attacked.AddHexside(*hq->AttackingHexside());
  EXPECT_EQ(FlyTo(East(1)), R::mvOK);
  attacked.HQA = Land(Germany, utInfantryHQ);
  EXPECT_EQ(FlyTo(East(1)), R::mvHasHQSupportA);
}

// The stack's land hex list is left empty here, so even the adjacent East(1) is refused. The next
// test adds a record for that hex and the same declaration passes.
TEST_F(AirMissionLegalityTest, ACombatIsDeclaredOnlyAgainstAHexOfTheLandValues) {
  Phase(TPhase::pLandCombatDeclaration);
  PickUp({Land(Germany)});
  EXPECT_EQ(FlyTo(East(1)), R::mvAttack);
}

// Without land attacks left a power's units only join an attack it already
// makes in the hex, among attackers they stand with.
TEST_F(AirMissionLegalityTest, AnAttackWithoutAttacksLeftJoinsThePowersOwnCombat) {
  TakeSides();
  Phase(TPhase::pLandCombatDeclaration);
  PickUp({Land(Germany)});
  // This record makes East(1) a hex the stack can attack: it is entered from kLand, with one
  // movement value for the one unit. Without it each check below would give mvAttack.
  TLandHexRecord record;
  record.X = static_cast<std::uint16_t>(East(1).x);
  record.Y = static_cast<std::uint16_t>(East(1).y);
  record.Last = kLand;
  record.UnitMP = {1};
  stack.LandHexList()->Add(record);
  EXPECT_EQ(FlyTo(East(1)), R::mvOK);
  // The fifth limit counts land attacks. With none left, a new combat is refused although the hex
  // is in the list.
  major(MC::mcGermany)->SetCurrLimits({5, 5, 5, 5, 0});
  EXPECT_EQ(FlyTo(East(1)), R::mvLandAttacks);
  TLandCombatHex& combat = DeclareLandCombat(session(), East(1), {Land(Italy)});
  // The powers in AttLandMPs decide who may join, not the units in the combat. Adding Germany to
  // the set is enough for mvOK, although the only attacking unit is still Italian.
  combat.AttLandMPs = MajorSetOf(MC::mcItaly);
  EXPECT_EQ(FlyTo(East(1)), R::mvLandAttacks) << "Italy's attack";
  combat.AttLandMPs |= MajorSetOf(MC::mcGermany);
  EXPECT_EQ(FlyTo(East(1)), R::mvOK);
  combat.CombatHexUnits.Add(Land(Japan));
  EXPECT_EQ(FlyTo(East(1)), R::mvAttackNoCoop);
}

// Ground support flies to a declared combat; the defenders' flight is
// refused over defenders the attack surprised, and a land unit bombards
// only the next hex.
TEST_F(AirMissionLegalityTest, GroundSupportFliesToADeclaredCombat) {
  TakeSides();
  TLandUnit* british = PlaceLand(East(1), UnitedKingdom);
  session().map->SetHexControlID(East(1).x, East(1).y, UnitedKingdom);
  Phase(TPhase::pGroundSupport, TAirSubPhase::AspFlyA);
  PickUp({Air(utLandAir)});
  // The British unit is in the hex already, but without a declared combat it is no target for
  // ground support.
  EXPECT_EQ(FlyTo(East(1)), R::mvNoTarget);
  DeclareLandCombat(session(), East(1), {Land(Germany)});
  EXPECT_EQ(FlyTo(East(1)), R::mvOK);

  // The British defence: its bombers over their own troops.
  major(MC::mcCommonwealth)->SetCurrLimits({5, 5, 5, 5, 5});
  stack.Clear();
  PickUp({Air(utLandAir, 4, UnitedKingdom)}, East(2));
  session().map->SetHexControlID(East(2).x, East(2).y, UnitedKingdom);
  Phase(TPhase::pGroundSupport, TAirSubPhase::AspFlyD);
  EXPECT_EQ(FlyTo(East(1)), R::mvOK);
  // Surprise is recorded on the home country of the defending unit and names the country that
  // surprised it. The same flight was legal just before.
  british->CountryObject()->HomeCountry()->SurprisedBy.set(Germany);
  EXPECT_EQ(FlyTo(East(1)), R::mvAirSurprisedGroundSupport);
  // The reason depends on the sub-phase: over the same surprised defenders the flight in AspFlyD
  // gets mvAirSurprisedGroundSupport, while cover finds no target.
  Phase(TPhase::pGroundSupport, TAirSubPhase::AspCAP);
  EXPECT_EQ(FlyTo(East(1)), R::mvNoTarget) << "no cover over surprised defenders";
  Phase(TPhase::pGroundSupport, TAirSubPhase::AspInterceptD);
  EXPECT_EQ(FlyTo(East(3)), R::mvNoTarget) << "no combat there";

  // German artillery beside the attacked hex, and two hexes away.
  stack.Clear();
  // The distance runs from the pick-up point, as the artillery is never placed on the map. From
  // kLand the combat in East(1) is one hex away; from East(3), below, it is two.
  PickUp({Land(Germany, utArtillery)});
  Phase(TPhase::pGroundSupport, TAirSubPhase::AspFlyA);
  EXPECT_EQ(FlyTo(East(1)), R::mvOK);
  stack.Clear();
  PickUp({Land(Germany, utArtillery)}, East(3));
  EXPECT_EQ(FlyTo(East(1)), R::mvBombardAdjacent);
}

// The order of the checks shows in the results. A refused country entry comes first, and once the
// hex is British the answer is mvHexControl although it is still inland, so control is judged
// before the coast.
TEST_F(AirMissionLegalityTest, UnloadedUnitsNeedAHexOfTheirSideOnTheCoast) {
  Phase(TPhase::pUnloadLandUnits);
  PickUp({Land(Germany)});
  checks.Entry = R::mvForeignCommitment;
  EXPECT_EQ(FlyTo(East(1)), R::mvForeignCommitment);
  checks.Entry = R::mvOK;
  // Inland: nowhere to debark.
  EXPECT_EQ(FlyTo(East(1)), R::mvNoDebark);
  session().map->SetHexControlID(East(1).x, East(1).y, UnitedKingdom);
  EXPECT_EQ(FlyTo(East(1)), R::mvHexControl);
}

TEST_F(AirMissionLegalityTest, ASupplyUnitFliesInTwoTransportsToAFriendlyHex) {
  session().map->SetCity(East(1).x, East(1).y, TCityTypes::cyCity);
  Phase(TPhase::pAirTransport, TAirSubPhase::AspFlyA);
  TAirUnit* first = Air(utAirTransport);
  TAirUnit* second = Air(utAirTransport);
  TLandUnit* supply = Land(Germany, utSupply);
  // The links run both ways: each transport names the supply unit, and the supply unit names both
  // transports in its slots 1 and 2.
  for (TAirUnit* transport : {first, second}) {
    transport->SetTransType(TTransType::trtyIng1);
    transport->SetTransLink(1, supply);
  }
  supply->SetTransType(TTransType::trtyBy2);
  supply->SetTransLink(1, first);
  supply->SetTransLink(2, second);
  // With one of the two carriers in the stack the supply unit counts as not loaded. Adding the
  // second is the whole difference between the refusal and mvOK.
  PickUp({first, supply});
  EXPECT_EQ(FlyTo(East(1)), R::mvNotSupplyLoaded);
  stack.Add(second);
  EXPECT_EQ(FlyTo(East(1)), R::mvOK);
  checks.Minor = R::mvMinorLimit;
  EXPECT_EQ(FlyTo(East(1)), R::mvMinorLimit);
  checks.Minor = R::mvOK;
  // Transports land only where their side holds the hex.
  session().map->SetHexControlID(East(1).x, East(1).y, UnitedKingdom);
  EXPECT_EQ(FlyTo(East(1)), R::mvNoTarget);
}

TEST_F(AirMissionLegalityTest, NavalAirFliesOnlyOverTheSea) {
  Phase(TPhase::pNavalAir);
  PickUp({Air(utNavalAir)});
  EXPECT_EQ(FlyTo(East(1)), R::mvNavalAirNotSeaArea);
  // The hex is still land, yet the reason changes, so the night mission is judged before the sea
  // area.
  stack.GetItem(0)->SetNightMission(true);
  EXPECT_EQ(FlyTo(East(1)), R::mvNightNavalAir);
}

TEST_F(AirMissionLegalityTest, AnAirRebaseNeedsAMissionLeftAndAHeldHexOfItsSide) {
  Phase(TPhase::pAirRebase);
  TAirUnit* fighter = Air(utFighter);
  PickUp({fighter});
  // The stack's air hex list holds East(1) alone, which is why East(2) is refused below although
  // it is German and in range.
  TAirHexRecord record;
  record.X = static_cast<std::uint16_t>(East(1).x);
  record.Y = static_cast<std::uint16_t>(East(1).y);
  stack.AirHexList()->Add(record);

  EXPECT_EQ(FlyTo(East(1)), R::mvOK);
  // Control by an ally is enough for a base: the hex need not belong to the aircraft's own
  // country.
  session().map->SetHexControlID(East(1).x, East(1).y, Italy);
  EXPECT_EQ(FlyTo(East(1)), R::mvOK);
  // A hex the air values left out is too full.
  EXPECT_EQ(FlyTo(East(2)), R::mvStackingAir);
  // The first limit is the air missions. With none left, even the listed hex that was legal above
  // is refused.
  major(MC::mcGermany)->SetCurrLimits({0, 5, 5, 5, 5});
  EXPECT_EQ(FlyTo(East(1)), R::mvOnlyInSameHex);
}

TEST_F(AirMissionLegalityTest, TheAirDestinationOfAReturnToBaseIsAHexOfTheSideInRange) {
  Phase(TPhase::pReturnToBaseA);
  PickUp({Air(utFighter, 2)});
  // The last argument allows the extended range. A fighter of range 2 reaches East(2) without it,
  // while East(4) needs it, being twice the normal range away.
  EXPECT_EQ(AirDestinationCheck(stack, MapLocationFull(East(2)), false), R::mvOK);
  EXPECT_EQ(AirDestinationCheck(stack, MapLocationFull(East(4)), false), R::mvOutOfRange);
  EXPECT_EQ(AirDestinationCheck(stack, MapLocationFull(East(4)), true), R::mvOK);
  session().map->SetHexControlID(East(2).x, East(2).y, UnitedKingdom);
  EXPECT_EQ(AirDestinationCheck(stack, MapLocationFull(East(2)), false), R::mvHexControl);
  // East(3) is beyond the normal range of 2, yet the answer is mvEnemyUnit, so enemy units are
  // looked for before the range is measured.
  PlaceLand(East(3), UnitedKingdom);
  EXPECT_EQ(AirDestinationCheck(stack, MapLocationFull(East(3)), false), R::mvEnemyUnit);
}

}  // namespace
}  // namespace veltrana::testing
