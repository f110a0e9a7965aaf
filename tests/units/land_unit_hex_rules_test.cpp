// The land unit's rules that look at the hexes around it: the hexes an HQ
// reorganises in, the retreat search, and unloading onto a coast under the
// amphibious rules.

#include <gtest/gtest.h>

#include <algorithm>

#include "countries/major_country.h"
#include "game/options.h"
#include "stack_fixture.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/hex_list.h"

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

TEST_F(LandHexRulesTest, UnderTheAmphibiousRulesACorpsOffATransportNeedsAPortOrAnHQ) {
  SetOption(TOptionalRule::AmphibiousRules, true);
  const TSmallPoint shore{100, 95};
  session().seaAreas->GetItem(kSeaArea)->AdjacentHexes().AddHex(shore);
  Place(*Land(fixture::Germany), shore);
  const auto corpsAboard = [&](TUnitType transportType) {
    TNavalUnit* transport = Ship(transportType);
    Place(*transport, kSea);
    TLandUnit* corps = Land(fixture::Germany);
    transport->SetTransType(TTransType::trtyIng1);
    transport->SetTransLink(1, corps);
    corps->SetTransType(TTransType::trtyBy1);
    corps->SetTransLink(1, transport);
    Place(*corps, kSea);
    return corps;
  };
  TLandUnit* byTransport = corpsAboard(utNavalTransport);
  EXPECT_FALSE(byTransport->CanUnloadIntoHex(shore));
  EXPECT_TRUE(corpsAboard(utAmphibious)->CanUnloadIntoHex(shore));
  Place(*Land(fixture::Germany, utInfantryHQ), shore);
  EXPECT_TRUE(byTransport->CanUnloadIntoHex(shore));
  // Without the rules any coast of its side will do.
  SetOption(TOptionalRule::AmphibiousRules, false);
  EXPECT_TRUE(corpsAboard(utNavalTransport)->CanUnloadIntoHex(shore));
}

}  // namespace
}  // namespace veltrana::testing
