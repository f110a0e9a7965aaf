// Whether a unit of an air mission's stack finds the phase's target in a
// hex: protecting flights look for what they protect, attacking ones for
// what they attack, in weather they can fly in. Germany (Axis, phasing) and
// the Commonwealth are at war; the two land hexes of the stack world are
// German until a test hands one over.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../units/relations_fixture.h"
#include "game/krov_game.h"
#include "movement/air_mission_targets.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "support/land_combats.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "world/map_queries.h"

namespace veltrana::testing {
namespace {

using namespace fixture;
using enum TUnitType;
using enum TAirSubPhase;

enum class TAnswer { kNo, kYes };
using A = TAnswer;

class AirMissionTargetsTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TakeSides();
    GermanyActsForThePhasingAxis();
  }

  TMovingStack& moving() { return *stacks().MovingStack; }

  // A flying aircraft of the country over the hex, in the mission's stack
  // (a German one) or on its own.
  TAirUnit* Flying(TCountryID Country, TSmallPoint At, TUnitType Type = utFighter) {
    auto* air = new TAirUnit("Air", 1941, Type, Country);
    air->SetRange(4);
    air->SetActiveUnit(true);
    Place(*air, At);
    return air;
  }
  // The mission's aircraft, based at kLand and picked up there: its range
  // counts from the pick-up hex.
  TAirUnit* Mission(TUnitType Type = utFighter) {
    auto* air = new TAirUnit("Mission", 1941, Type, Germany);
    air->SetRange(4);
    air->SetActiveUnit(true);
    Place(*air, kLand);
    moving().PickUpPoint = MapLocationFull(kLand);
    air->MoveIntoPool(TUnitPlacement::upMoving, TTurn::tJanFeb);
    moving().Add(air);
    return air;
  }
  // A German land hex of its own, three hexes or less from the mission's
  // base, that no earlier case used.
  TSmallPoint GermanHex() {
    for (std::int16_t row = 18; row <= 24; ++row) {
      for (std::int16_t column = 51; column <= 57; ++column) {
        const TSmallPoint hex{column, row};
        if (PlainHexDistance(kLand, hex) > 3 || hex == kLand || hex == kOtherLand ||
            std::find(used.begin(), used.end(), hex) != used.end()) {
          continue;
        }
        used.push_back(hex);
        session().map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
        session().map->SetHexCountryID(hex.x, hex.y, Germany);
        session().map->SetHexControlID(hex.x, hex.y, Germany);
        return hex;
      }
    }
    ADD_FAILURE() << "no German hex left near the base";
    return kOtherLand;
  }
  void Weather(TWeatherTypes W) { session().weather[0] = W; }

  std::vector<TSmallPoint> used;

  TAnswer Ask(const TUnit& U, TAirSubPhase SP, TSmallPoint At) {
    return moving().UnitInTargetRange(U, SP, At, false) ? TAnswer::kYes : TAnswer::kNo;
  }
};

TEST_F(AirMissionTargetsTest, ProtectingFlightsLookForWhatTheyProtectAttackingOnesForTheEnemy) {
  struct Case {
    const char* what;
    TPhase phase;
    std::function<void(TSmallPoint)> set;
    A protecting;
    A attacking;
  };
  const Case cases[] = {
      {"enemy ships in port", TPhase::pPortAttack,
       [this](TSmallPoint H) {
         session().map->SetPort(H.x, H.y, TPortTypes::ptMinor);
         Place(*Ship(utCruiser, UnitedKingdom), H);
       },
       A::kNo, A::kYes},
      {"own ships in port", TPhase::pPortAttack,
       [this](TSmallPoint H) {
         session().map->SetPort(H.x, H.y, TPortTypes::ptMinor);
         Place(*Ship(utCruiser, Germany), H);
       },
       A::kYes, A::kNo},
      {"ships off a port are no port target", TPhase::pPortAttack,
       [this](TSmallPoint H) { Place(*Ship(utCruiser, UnitedKingdom), H); }, A::kNo, A::kNo},
      {"a factory", TPhase::pStrategicBombardment,
       [this](TSmallPoint H) {
         session().map->FFactoryList.Add(TSiteClass::FactoryHex, H.x, H.y,
                                          major(MC::mcGermany));
         session().map->FFactoryList.SetFactoryType(H.x, H.y,
                                                    TFactoryTypes::ftRBG);
         ASSERT_GT(session().map->FFactoryList.GetFactoryTargetCount(H.x, H.y),
                   0);
       },
       A::kYes, A::kYes},
      {"nothing to bomb", TPhase::pStrategicBombardment, [](TSmallPoint) {}, A::kNo, A::kNo},
      {"enemy land units", TPhase::pCarpetBombing,
       [this](TSmallPoint H) { Place(*Land(UnitedKingdom), H); }, A::kNo, A::kYes},
      {"own land units", TPhase::pCarpetBombing, [this](TSmallPoint H) { Place(*Land(Germany), H); },
       A::kYes, A::kNo},
      {"disorganised enemy land units", TPhase::pGroundStrike,
       [this](TSmallPoint H) {
         TLandUnit* british = Land(UnitedKingdom);
         british->SetDisrupted(true);
         Place(*british, H);
       },
       A::kNo, A::kNo},
      {"enemy land units to strike", TPhase::pGroundStrike,
       [this](TSmallPoint H) { Place(*Land(UnitedKingdom), H); }, A::kNo, A::kYes},
      {"disorganised enemies are reorganised by nobody", TPhase::pAirReorganization,
       [this](TSmallPoint H) {
         TLandUnit* british = Land(UnitedKingdom);
         british->SetDisrupted(true);
         Place(*british, H);
       },
       A::kYes, A::kNo},
      {"own disorganised units to supply", TPhase::pAirReorganization,
       [this](TSmallPoint H) {
         TLandUnit* german = Land(Germany);
         german->SetDisrupted(true);
         Place(*german, H);
       },
       A::kNo, A::kYes},
      {"a phase without air targets", TPhase::pLandMovement,
       [this](TSmallPoint H) { Place(*Land(UnitedKingdom), H); }, A::kNo, A::kNo},
  };
  TAirUnit* bomber = Mission(utLandAir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPhase(c.phase);
    const TSmallPoint target = GermanHex();
    c.set(target);
    EXPECT_EQ(Ask(*bomber, AspCAP, target), c.protecting);
    EXPECT_EQ(Ask(*bomber, AspFlyA, target), c.attacking);
  }
}

TEST_F(AirMissionTargetsTest, NoTargetAtSeaNorInAStormOrBlizzard) {
  SetPhase(TPhase::pCarpetBombing);
  TAirUnit* bomber = Mission(utLandAir);
  Place(*Land(UnitedKingdom), kOtherLand);
  ASSERT_EQ(Ask(*bomber, AspFlyA, kOtherLand), A::kYes);
  for (TWeatherTypes w : {TWeatherTypes::wStorm, TWeatherTypes::wBlizzard}) {
    Weather(w);
    EXPECT_EQ(Ask(*bomber, AspFlyA, kOtherLand), A::kNo);
  }
  Weather(TWeatherTypes::wFine);
  Place(*Ship(utCruiser, UnitedKingdom), kSea);
  EXPECT_EQ(Ask(*bomber, AspFlyA, kSea), A::kNo);
}

TEST_F(AirMissionTargetsTest, InterceptorsLookForFlyingBombers) {
  SetPhase(TPhase::pAirTransport);
  TAirUnit* fighter = Mission();
  EXPECT_EQ(Ask(*fighter, AspInterceptD, kOtherLand), A::kNo);
  EXPECT_EQ(Ask(*fighter, AspInterceptA, kOtherLand), A::kNo);
  // A flying enemy fighter is no bomber.
  TAirUnit* british = Flying(UnitedKingdom, kOtherLand);
  EXPECT_EQ(Ask(*fighter, AspInterceptD, kOtherLand), A::kNo);
  british->MoveInto(Pool(TUnitPlacement::upForcePool), false);
  Flying(UnitedKingdom, kOtherLand, utAirTransport);
  EXPECT_EQ(Ask(*fighter, AspInterceptD, kOtherLand), A::kYes);
  EXPECT_EQ(Ask(*fighter, AspInterceptA, kOtherLand), A::kNo);
  Flying(Germany, kOtherLand, utAirTransport);
  EXPECT_EQ(Ask(*fighter, AspInterceptA, kOtherLand), A::kYes);
}

// An aircraft on the move reaches as far as its range from where the
// mission picked it up; one standing on the map, from its own hex.
TEST_F(AirMissionTargetsTest, TheRangeCountsFromThePickUpHexWhileOnTheMove) {
  SetPhase(TPhase::pCarpetBombing);
  TAirUnit* bomber = Mission(utLandAir);
  const TSmallPoint edge{58, 21};
  const TSmallPoint beyond{59, 21};
  ASSERT_EQ(PlainHexDistance(kLand, edge), 4);
  ASSERT_EQ(PlainHexDistance(kLand, beyond), 5);
  for (TSmallPoint hex : {edge, beyond}) {
    session().map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    session().map->SetHexCountryID(hex.x, hex.y, Germany);
    session().map->SetHexControlID(hex.x, hex.y, Germany);
    Place(*Land(UnitedKingdom), hex);
  }
  EXPECT_EQ(Ask(*bomber, AspFlyA, edge), A::kYes);
  EXPECT_EQ(Ask(*bomber, AspFlyA, beyond), A::kNo);
  Place(*bomber, kOtherLand);
  ASSERT_FALSE(bomber->OnTheMove);
  EXPECT_EQ(Ask(*bomber, AspFlyA, beyond), A::kYes);
}

// The CAP of an air transport covers enemy hexes; that of a paradrop covers
// a friendly hex held or defended by a country it cooperates with.
TEST_F(AirMissionTargetsTest, TheCombatAirPatrolOfTransportsAndParadrops) {
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, Commonwealth);
  SetPhase(TPhase::pAirTransport);
  TAirUnit* fighter = Mission();
  EXPECT_EQ(Ask(*fighter, AspCAP, kOtherLand), A::kYes);
  EXPECT_EQ(Ask(*fighter, AspCAP, kLand), A::kNo);
  SetPhase(TPhase::pParadrop);
  EXPECT_EQ(Ask(*fighter, AspCAP, kOtherLand), A::kNo);
  EXPECT_EQ(Ask(*fighter, AspCAP, kLand), A::kYes);
  // A German hex with German units of the phasing side is not defended.
  Place(*Land(Germany), kLand);
  EXPECT_EQ(Ask(*fighter, AspCAP, kLand), A::kNo);
}

// A transport finds a target where it carries units or can load some.
TEST_F(AirMissionTargetsTest, AnAirTransportFliesWhereItCanLoad) {
  SetPhase(TPhase::pParadrop);
  TAirUnit* transport = Mission(utAirTransport);
  EXPECT_EQ(Ask(*transport, AspFlyA, kOtherLand), A::kNo);
}


// Ground support reads the land combat of the hex; its part after the
// combat is found is asked with the combat's units.
class GroundSupportTest : public AirMissionTargetsTest {
 protected:
  void SetUp() override {
    AirMissionTargetsTest::SetUp();
    SetPhase(TPhase::pGroundSupport);
    session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, Commonwealth);
  }
  const TMapStack& Hex() { return *grid().GetItem(kOtherLand.x, kOtherLand.y); }
  bool Supports(const TMovingStack& Mission, const TUnit& U, TAirSubPhase SP) {
    return GroundSupportTarget(Mission, U, SP, Hex(), combat);
  }

  TUnitStack combat;
};

// Only a hex where a land combat is declared is supported, with the units
// of that combat.
TEST_F(GroundSupportTest, OnlyTheHexOfADeclaredCombatIsSupported) {
  TAirUnit* bomber = Mission(utLandAir);
  Place(*Land(UnitedKingdom), kOtherLand);
  EXPECT_FALSE(moving().UnitInTargetRange(*bomber, AspFlyA, kOtherLand, false));
  TLandCombatHex& declared = DeclareLandCombat(session(), kOtherLand, {Land(Germany)});
  EXPECT_TRUE(moving().UnitInTargetRange(*bomber, AspFlyA, kOtherLand, false));
  TLandUnit* japanese = Land(Japan);
  ASSERT_FALSE(bomber->Cooperates(*japanese));
  declared.CombatHexUnits.Add(japanese);
  EXPECT_FALSE(moving().UnitInTargetRange(*bomber, AspFlyA, kOtherLand, false))
      << "an attacker it does not stand with";
}

TEST_F(GroundSupportTest, TheAttackerSupportsAnAttackOnEnemiesWithoutStrangersInIt) {
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, Germany);
  TAirUnit* bomber = Mission(utLandAir);
  combat.Add(Land(Germany));
  EXPECT_FALSE(Supports(moving(), *bomber, AspFlyA));
  Place(*Land(UnitedKingdom), kOtherLand);
  EXPECT_TRUE(Supports(moving(), *bomber, AspFlyA));
  // Past the flight, only a surprised defender is supported against.
  EXPECT_FALSE(Supports(moving(), *bomber, AspInterceptA));
  // A unit of the side that the bomber does not cooperate with spoils it.
  TLandUnit* japanese = Land(Japan);
  ASSERT_FALSE(bomber->Cooperates(*japanese));
  combat.Add(japanese);
  EXPECT_FALSE(Supports(moving(), *bomber, AspFlyA));
}

TEST_F(GroundSupportTest, TheDefenderSupportsItsOwnOrFightsTheAttackers) {
  TMovingStack defence{true};
  auto* fighter = new TAirUnit("Spitfire", 1941, utFighter, UnitedKingdom);
  fighter->SetActiveUnit(true);
  defence.Add(fighter);
  combat.Add(Land(Germany));
  TLandUnit* british = Land(UnitedKingdom);
  Place(*british, kOtherLand);
  // Not surprised: only the CAP of a friendly hex that a unit defends.
  EXPECT_TRUE(Supports(defence, *fighter, AspCAP));
  EXPECT_FALSE(Supports(defence, *fighter, AspFlyD));
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, Germany);
  EXPECT_FALSE(Supports(defence, *fighter, AspCAP));
  // Flying in, its own country's units or the combat's attackers are
  // reason enough.
  EXPECT_TRUE(Supports(defence, *fighter, AspFlyA));
  combat.Clear();
  EXPECT_TRUE(Supports(defence, *fighter, AspFlyA));
  british->MoveInto(Pool(TUnitPlacement::upForcePool), false);
  EXPECT_FALSE(Supports(defence, *fighter, AspFlyA));
  combat.Add(Land(Germany));
  EXPECT_TRUE(Supports(defence, *fighter, AspFlyA));
  // A unit of the side that the fighter does not cooperate with spoils it.
  TLandUnit* french = Land(France);
  ASSERT_FALSE(fighter->Cooperates(*french));
  Place(*french, kOtherLand);
  EXPECT_FALSE(Supports(defence, *fighter, AspFlyA));
}

}  // namespace
}  // namespace veltrana::testing
