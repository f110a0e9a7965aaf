// Whether an air unit has something to do in the current phase and
// subphase (CanAirUnitRebase). Germany (Axis, phasing) and the Commonwealth
// are at war; the stack world's two land hexes are German, every other hex
// is sea. Tested: a carrier plane aboard a carrier in port, a strategic
// bomber against a factory by weather, a fighter's escort test by phase,
// and that the player's moving stack is left alone.

#include <gtest/gtest.h>

#include "../units/relations_fixture.h"
#include "game/krov_game.h"
#include "units/air_unit_rebase.h"
#include "units/moving_stack.h"
#include "support/land_combats.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"

namespace veltrana::testing {
namespace {

using namespace fixture;
using enum TUnitType;
using enum TAirSubPhase;
using enum TPhase;

class AirUnitRebaseTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TakeSides();
    GermanyActsForThePhasingAxis();
    // At war with the United Kingdom as with its major power.
    major(MC::mcGermany)->SetRelations(UnitedKingdom, TRelations::crWar);
  }
  TAirUnit* Plane(TUnitType Type, TCountryID Country, TSmallPoint At) {
    auto* plane = new TAirUnit("Plane", 1941, Type, Country);
    plane->SetRange(4);
    plane->SetOutOfSupply(false);
    Place(*plane, At);
    return plane;
  }
  void Phase(TPhase P) { session().Game()->BypassPhase(P); }
  void Weather(TWeatherTypes W) { session().weather[0] = W; }
  // A factory of the Commonwealth on the other land hex.
  void BritishFactory() {
    session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, UnitedKingdom);
    session().map->FFactoryList.Add(TSiteClass::FactoryHex, kOtherLand.x, kOtherLand.y,
                                    major(MC::mcCommonwealth));
    session().map->FFactoryList.SetFactoryType(kOtherLand.x, kOtherLand.y, TFactoryTypes::ftRBG);
    ASSERT_GT(session().map->FFactoryList.GetFactoryTargetCount(kOtherLand.x, kOtherLand.y), 0);
  }
};

// Aboard its carrier in port the carrier's plane (and the carrier itself)
// may fly only in the naval air phase, the air rebase phase or a naval air
// support; in the naval air phase the sea round the port is its target.
TEST_F(AirUnitRebaseTest, ACarrierPlaneAboardItsCarrierInPortFliesOnlyInTheNavalPhases) {
  TNavalUnit* carrier = Ship(utCarrier);
  Place(*carrier, kLand);
  TAirUnit* plane = Plane(utCarrierAir, Germany, kLand);
  carrier->SetTransType(TTransType::trtyIng1);
  carrier->SetTransLink(1, plane);
  plane->SetTransType(TTransType::trtyBy1);
  plane->SetTransLink(1, carrier);
  ASSERT_TRUE(plane->OnCarrier());
  Place(*Land(UnitedKingdom), kOtherLand);
  struct Case {
    TPhase phase;
    bool answer;
  };
  for (const Case& c : {Case{pPortAttack, false}, Case{pGroundStrike, false},
                        Case{pNavalAir, true}}) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    Phase(c.phase);
    EXPECT_EQ(CanAirUnitRebase(AspFlyA, *plane), c.answer);
    if (!c.answer) {
      EXPECT_FALSE(CanAirUnitRebase(AspFlyA, *carrier));
    }
  }
}

// A strategic bomber finds the enemy's factory in range only while its
// weather lets it fly there.
TEST_F(AirUnitRebaseTest, AStrategicBomberHasNothingToDoWithOnlyAStormBoundFactoryInRange) {
  BritishFactory();
  TAirUnit* bomber = Plane(utLandAir, Germany, kLand);
  bomber->SetStrategic(2);
  Phase(pStrategicBombardment);
  for (const auto& [weather, answer] : {std::pair{TWeatherTypes::wStorm, false},
                                        std::pair{TWeatherTypes::wBlizzard, false},
                                        std::pair{TWeatherTypes::wRain, true},
                                        std::pair{TWeatherTypes::wFine, true}}) {
    SCOPED_TRACE(static_cast<int>(weather));
    Weather(weather);
    EXPECT_EQ(CanAirUnitRebase(AspFlyA, *bomber), answer);
  }
  // Defending, the factory must be a friend's, under a flying enemy bomber.
  EXPECT_FALSE(CanAirUnitRebase(AspInterceptD, *bomber));
}

// A fighter attacking in ground strike needs a bomber of its own side with
// a target within the bomber's range to escort (or may strike itself when
// it can); in ground support it needs no escort test.
TEST_F(AirUnitRebaseTest, AFighterEscortsABomberButNotInGroundSupport) {
  TLandUnit* british = Land(UnitedKingdom);
  Place(*british, kOtherLand);
  TAirUnit* fighter = Plane(utFighter, Germany, kLand);
  Phase(pGroundStrike);
  EXPECT_FALSE(CanAirUnitRebase(AspFlyA, *fighter)) << "nobody to escort";
  TAirUnit* bomber = Plane(utLandAir, Germany, kLand);
  bomber->SetTactical(2);
  ASSERT_TRUE(bomber->CanBombInPhase(pGroundStrike));
  EXPECT_TRUE(CanAirUnitRebase(AspFlyA, *fighter)) << "the bomber's target is in range";
  Weather(TWeatherTypes::wStorm);
  EXPECT_FALSE(CanAirUnitRebase(AspFlyA, *fighter)) << "the target is storm-bound";
  Weather(TWeatherTypes::wFine);

  // Ground support: the combat on the British hex is the target; no bomber
  // is asked for.
  bomber->SetTactical(0);
  TLandUnit* german = Land(Germany);
  Place(*german, kLand);
  DeclareLandCombat(session(), kOtherLand, {german});
  Phase(pGroundSupport);
  EXPECT_TRUE(CanAirUnitRebase(AspFlyA, *fighter));
}

// A tactical bomber in ground strike finds an enemy stack within its range
// wherever it stands, across the seam of the map as well; one farther off
// is no target.
TEST_F(AirUnitRebaseTest, ABomberStrikesAnEnemyWithinItsRangeAcrossTheSeam) {
  const TSmallPoint base{1, 21};
  for (TSmallPoint hex : {base, TSmallPoint{358, 21}, TSmallPoint{355, 21}}) {
    session().map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    session().map->SetHexCountryID(hex.x, hex.y, hex == base ? Germany : UnitedKingdom);
    session().map->SetHexControlID(hex.x, hex.y, hex == base ? Germany : UnitedKingdom);
  }
  TAirUnit* bomber = Plane(utLandAir, Germany, base);
  bomber->SetTactical(2);
  Phase(pGroundStrike);
  struct Case {
    TSmallPoint enemy;
    bool target;
  };
  for (const Case& c : {Case{{355, 21}, false}, Case{{358, 21}, true}}) {
    SCOPED_TRACE(c.enemy.x);
    Place(*Land(UnitedKingdom), c.enemy);
    EXPECT_EQ(CanAirUnitRebase(AspFlyA, *bomber), c.target);
  }
}

// The test works on a stack of its own: the unit the player holds stays
// in the moving stack, and nothing else joins it.
TEST_F(AirUnitRebaseTest, TheTestLeavesThePlayersMovingStackAsItWas) {
  Place(*Land(UnitedKingdom), kOtherLand);
  TAirUnit* held = Plane(utFighter, Germany, kLand);
  TAirUnit* asked = Plane(utFighter, Germany, kLand);
  TMovingStack& moving = *stacks().MovingStack;
  moving.Add(held);
  Phase(pGroundStrike);
  CanAirUnitRebase(AspCAP, *asked);
  CanAirUnitRebase(AspFlyA, *asked);
  ASSERT_EQ(moving.Count(), 1);
  EXPECT_EQ(moving.GetItem(0), held);
  moving.Clear();
}

}  // namespace
}  // namespace veltrana::testing
