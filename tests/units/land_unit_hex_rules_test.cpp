// The land unit's rules that look at the hexes around it: the hexes an HQ
// reorganises in, the retreat search, unloading onto a coast under the
// amphibious rules, attacking a hex and supporting its defence; and a
// ship's bombardment of a shore where a land combat is declared.

#include <gtest/gtest.h>

#include <algorithm>

#include "countries/major_country.h"
#include "game/options.h"
#include "countries/minor_country.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "stack_fixture.h"
#include "support/land_combats.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/hex_list.h"
#include "world/map_queries.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;
using MC = TMajorCountries;

constexpr TSmallPoint kCentre{100, 100};

class LandHexRulesTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    EveryPowerInPlayAtPeace();
    major(MC::mcGermany)->SetRelations(major(MC::mcCommonwealth)->ID, TRelations::crWar);
    major(MC::mcCommonwealth)->SetRelations(major(MC::mcGermany)->ID, TRelations::crWar);
    // German land all around the centre.
    for (int column = 94; column <= 106; ++column) {
      for (int row = 94; row <= 106; ++row)
        German({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
    }
  }
  void German(TSmallPoint hex) {
    session().map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    session().map->SetHexCountryID(hex.x, hex.y, fixture::Germany);
    session().map->SetHexControlID(hex.x, hex.y, fixture::Germany);
  }
  static std::vector<TSmallPoint> Around(TSmallPoint hex) {
    std::vector<TSmallPoint> around;
    for (THexsideRange side = 0; side < 6; ++side) {
      TSmallPoint next;
      AdjacentHexLegal(hex.x, hex.y, side, next, true);
      around.push_back(next);
    }
    return around;
  }
  TLandUnit* Land(TCountryID country, TUnitType type = utInfantry) {
    return new TLandUnit("Land", false, country, type, 1941);
  }
};

TEST_F(LandHexRulesTest, AnHQReachesItsSixNeighboursAtAnyCostAndFartherWithinItsValue) {
  TLandUnit* hq = Land(fixture::Germany, utInfantryHQ);
  hq->SetReorg(2);
  Place(*hq, kCentre);
  const std::vector<TSmallPoint> ring = Around(kCentre);
  session().map->SetTerrain(ring[0].x, ring[0].y, TTerrainTypes::teSwamp);
  THexList hexes;
  hq->ComputeReorgHexes(hexes);
  const auto has = [&](TSmallPoint hex) {
    for (std::int32_t i = 0; i < hexes.Count(); ++i) {
      if (hexes.GetItem(i) == hex) return true;
    }
    return false;
  };
  for (TSmallPoint hex : ring) EXPECT_TRUE(has(hex)) << hex.x << "," << hex.y;
  EXPECT_TRUE(has({102, 100}));
  EXPECT_FALSE(has({103, 100}));
  EXPECT_FALSE(session().unitStacks->ComputingReorgHexes);
}

TEST_F(LandHexRulesTest, ARetreatRingedByEnemyZonesOfControlFindsNothing) {
  TLandUnit* corps = Land(fixture::Germany);
  Place(*corps, kCentre);
  const std::vector<TSmallPoint> ring = Around(kCentre);
  // British corps in every other neighbour cover the rest.
  for (std::size_t i = 0; i < ring.size(); i += 2) Place(*Land(fixture::UnitedKingdom), ring[i]);
  EXPECT_FALSE(corps->FindRetreatHexes());
  EXPECT_TRUE(UnitStacks(session()).RetreatHexes.empty());
  EXPECT_EQ(UnitStacks(session()).TestMovingStacks[1]->Count(), 0);
}

// A hex where a land combat is declared is no place to stop: the retreat
// goes on past it.
TEST_F(LandHexRulesTest, ARetreatPassesHexesWhereACombatIsDeclared) {
  TLandUnit* corps = Land(fixture::Germany);
  Place(*corps, kCentre);
  ASSERT_TRUE(corps->FindRetreatHexes());
  EXPECT_EQ(UnitStacks(session()).RetreatHexes.size(), 6u);
  for (TSmallPoint hex : Around(kCentre)) DeclareLandCombat(session(), hex);
  ASSERT_TRUE(corps->FindRetreatHexes());
  for (TSmallPoint hex : UnitStacks(session()).RetreatHexes) {
    SCOPED_TRACE(::testing::Message() << hex.x << "," << hex.y);
    EXPECT_EQ(PlainHexDistance(kCentre, hex), 2);
  }
}

// Without land attacks left a unit may only join an attack its own power
// already makes on that very hex.
TEST_F(LandHexRulesTest, WithoutLandAttacksLeftOnlyThePowersOwnCombatIsJoined) {
  const std::vector<TSmallPoint> ring = Around(kCentre);
  TLandUnit* corps = Land(fixture::Germany);
  corps->SetCombat(3);
  corps->SetOutOfSupply(false);
  Place(*corps, kCentre);
  Place(*Land(fixture::UnitedKingdom), ring[0]);
  Place(*Land(fixture::UnitedKingdom), ring[1]);
  major(MC::mcGermany)->SetCurrLimits({5, 5, 5, 5, 5});
  ASSERT_TRUE(corps->CanLandAttackHex(ring[0]));
  major(MC::mcGermany)->SetCurrLimits({5, 5, 5, 5, 0});
  EXPECT_FALSE(corps->CanLandAttackHex(ring[0]));
  DeclareLandCombat(session(), ring[1], {Land(fixture::Germany)});
  TLandCombatHex& combat = DeclareLandCombat(session(), ring[0], {Land(fixture::Italy)});
  EXPECT_FALSE(corps->CanLandAttackHex(ring[0])) << "Italy's attack, and Germany's elsewhere";
  combat.CombatHexUnits.Add(Land(fixture::Germany));
  EXPECT_TRUE(corps->CanLandAttackHex(ring[0]));
}

// A unit in hand attacks from the moving stack's pick-up point: pointing at
// an enemy hex in the declaration phase asks with the units picked up (no
// attack could be declared by a click on the map).
TEST_F(LandHexRulesTest, AUnitInHandAttacksFromWhereItWasPickedUp) {
  const std::vector<TSmallPoint> ring = Around(kCentre);
  TLandUnit* corps = Land(fixture::Germany);
  corps->SetCombat(3);
  corps->SetOutOfSupply(false);
  Place(*corps, kCentre);
  Place(*Land(fixture::UnitedKingdom), ring[0]);
  major(MC::mcGermany)->SetCurrLimits({5, 5, 5, 5, 5});
  TMovingStack& moving = *UnitStacks(session()).MovingStack;
  moving.PickUpPoint = GetUnitLocationFull(*corps);
  corps->MoveToMovingStack(false);
  ASSERT_TRUE(corps->OnTheMove);
  EXPECT_TRUE(corps->CanLandAttackHex(ring[0]));
  EXPECT_FALSE(corps->CanLandAttackHex(ring[1])) << "no enemy there";
}

// A defending HQ supports a combat in its hex or beside it across a
// hexside it may cross, unless the attack surprised its country.
TEST_F(LandHexRulesTest, AnHQSupportsTheDefenceOfAHexItReaches) {
  const std::vector<TSmallPoint> ring = Around(kCentre);
  TLandUnit* hq = Land(fixture::UnitedKingdom, utInfantryHQ);
  hq->SetOutOfSupply(false);
  Place(*hq, ring[1]);
  Place(*Land(fixture::UnitedKingdom), ring[0]);
  EXPECT_FALSE(hq->CanHQSupportD()) << "no combat";
  DeclareLandCombat(session(), ring[3], {Land(fixture::Germany)});
  EXPECT_FALSE(hq->CanHQSupportD()) << "a combat out of reach";
  DeclareLandCombat(session(), ring[0], {Land(fixture::Germany)});
  EXPECT_TRUE(hq->CanHQSupportD());
  const THexsideRange across = ConnectingHexsideRange(ring[1], ring[0]);
  session().map->SetHexsideTerrain(ring[1].x, ring[1].y, across, THexsideTerrainTypes::hsAlpine,
                                   true);
  EXPECT_FALSE(hq->CanHQSupportD()) << "across an alpine hexside";
  session().map->SetHexsideTerrain(ring[1].x, ring[1].y, across, THexsideTerrainTypes::hsAlpine,
                                   false);
  hq->CountryObject()->HomeCountry()->SurprisedBy.set(fixture::Germany);
  EXPECT_FALSE(hq->CanHQSupportD()) << "surprised by the attack";
}

// A ship bombards a shore only where a land combat is declared: attacking,
// beside attackers it stands with against an enemy there; defending,
// beside defenders it stands with that the attack did not surprise.
TEST_F(LandHexRulesTest, AShipBombardsTheShoreOfADeclaredCombat) {
  const TSmallPoint shore{100, 95};
  session().seaAreas->GetItem(kSeaArea)->AdjacentHexes().AddHex(shore);
  session().map->SetHexControlID(shore.x, shore.y, fixture::UnitedKingdom);
  Place(*Land(fixture::UnitedKingdom), shore);
  const auto battleship = [&](TCountryID country) {
    TNavalUnit* ship = Ship(utBattleship, country);
    ship->SetBombardment(4);
    Place(*ship, kSea);
    ship->SetSection(1);
    return ship;
  };
  TNavalUnit* german = battleship(fixture::Germany);
  TNavalUnit* british = battleship(fixture::UnitedKingdom);
  SetPhase(TPhase::pShoreBombardmentA);
  EXPECT_FALSE(german->CanShoreBombardHex(shore.x, shore.y, true)) << "no combat";
  TLandCombatHex& combat = DeclareLandCombat(session(), shore, {Land(fixture::Germany)});
  EXPECT_TRUE(german->CanShoreBombardHex(shore.x, shore.y, true));
  EXPECT_FALSE(british->CanShoreBombardHex(shore.x, shore.y, true)) << "not with the attackers";
  SetPhase(TPhase::pShoreBombardmentD);
  EXPECT_TRUE(british->CanShoreBombardHex(shore.x, shore.y, false));
  EXPECT_FALSE(german->CanShoreBombardHex(shore.x, shore.y, false)) << "not with the defenders";
  country(fixture::UnitedKingdom)->HomeCountry()->SurprisedBy.set(fixture::Germany);
  EXPECT_FALSE(british->CanShoreBombardHex(shore.x, shore.y, false)) << "the defenders surprised";
  combat.CombatHexUnits.Clear();
  EXPECT_FALSE(british->CanShoreBombardHex(shore.x, shore.y, false)) << "nobody to fire at";
}

TEST_F(LandHexRulesTest, UnderTheAmphibiousRulesACorpsOffATransportNeedsAPortOrAnHQ) {
  SetOption(TOptionalRule::AmphibiousRules, true);
  const TSmallPoint shore{100, 95};
  session().seaAreas->GetItem(kSeaArea)->AdjacentHexes().AddHex(shore);
  Place(*Land(fixture::Germany), shore);
  TLandUnit* byTransport = CorpsAboard(utNavalTransport);
  EXPECT_FALSE(byTransport->CanUnloadIntoHex(shore));
  EXPECT_TRUE(CorpsAboard(utAmphibious)->CanUnloadIntoHex(shore));
  Place(*Land(fixture::Germany, utInfantryHQ), shore);
  EXPECT_TRUE(byTransport->CanUnloadIntoHex(shore));
  // Without the rules any coast of its side will do.
  SetOption(TOptionalRule::AmphibiousRules, false);
  EXPECT_TRUE(CorpsAboard(utNavalTransport)->CanUnloadIntoHex(shore));
}


// A corps aboard a transport at sea invades a coast of its sea area that the
// enemy holds, and still may once it is picked up to go ashore: in hand it
// stands where it was picked up. A hex off that sea area it may not invade.
TEST_F(LandHexRulesTest, ACorpsInHandInvadesFromTheSeaAreaItWasPickedUpIn) {
  const TSmallPoint shore{100, 95};
  const TSmallPoint inland{100, 100};
  for (TSmallPoint hex : {shore, inland}) {
    session().map->SetHexCountryID(hex.x, hex.y, fixture::UnitedKingdom);
    session().map->SetHexControlID(hex.x, hex.y, fixture::UnitedKingdom);
  }
  session().map->SetTerrain(100, 94, TTerrainTypes::teSea);
  session().seaAreas->GetItem(kSeaArea)->AdjacentHexes().AddHex(shore);
  TLandUnit* corps = CorpsAboard(utNavalTransport);
  ASSERT_TRUE(session().map->InvasionHex(shore.x, shore.y));
  EXPECT_TRUE(corps->CanInvadeIntoHex(shore));
  EXPECT_FALSE(corps->CanInvadeIntoHex(inland)) << "off the sea area";
  TMovingStack& moving = *UnitStacks(session()).MovingStack;
  moving.PickUpPoint = GetUnitLocationFull(*corps);
  corps->MoveToMovingStack(false);
  ASSERT_TRUE(corps->OnTheMove);
  EXPECT_TRUE(corps->CanInvadeIntoHex(shore));
  EXPECT_FALSE(corps->CanInvadeIntoHex(inland));
}

}  // namespace
}  // namespace veltrana::testing
