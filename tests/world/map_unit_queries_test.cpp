// What the unit rules ask of the map beyond a hex reading: forts facing an
// attacker, the colour of one factory, a city looked up without a dialog.

#include <gtest/gtest.h>

#include "support/session_fixture.h"
#include "world/map.h"
#include "world/map_label.h"

namespace veltrana {
namespace {

using enum THexsideTerrainTypes;
using testing::SessionTest;

TEST(MapUnitQueriesTest, AFortBelongsToOneHexOfItsHexside) {
  TMap map;
  const TSmallPoint a{100, 50};
  const TSmallPoint southWest = TMap::AdjacentHex(a.x, a.y, 5);
  const TSmallPoint east = TMap::AdjacentHex(a.x, a.y, 3);
  // A's own permanent fort on its hexside 5 is stored on hexside 2 of the
  // south-west neighbour.
  map.SetHexsideTerrain(a.x, a.y, 5, hsFortL, true);
  EXPECT_TRUE(map.GetHexsideTerrain(southWest.x, southWest.y, 2, hsFortL));
  EXPECT_TRUE(map.GetFortHexside(southWest, a));
  EXPECT_FALSE(map.GetFortHexside(a, southWest));
  // A temporary fort of the east neighbour faces A.
  map.SetHexsideTerrain(a.x, a.y, 3, hsTempFortL, true);
  EXPECT_TRUE(map.GetFortHexside(a, east));
  EXPECT_FALSE(map.GetFortHexside(east, a));
  // Hexes that do not touch share no hexside.
  EXPECT_FALSE(map.GetFortHexside(southWest, east));
}

TEST(MapUnitQueriesTest, FactoriesAreNumberedRedThenBlueThenGreen) {
  using enum TFactoryTypes;
  using enum TSingleFactoryTypes;
  struct Case {
    TFactoryTypes type;
    TSingleFactoryTypes f0, f1, f2;
  };
  // A hex holds three factories at most; a number past its count reads as
  // the last colour the rule falls to.
  const Case cases[] = {
      {ftR, ftRed, ftGreen, ftBlue},     {ftRB, ftRed, ftBlue, ftBlue},
      {ftRBG, ftRed, ftBlue, ftGreen},   {ftRRG, ftRed, ftRed, ftGreen},
      {ftRRR, ftRed, ftRed, ftRed},      {ftBG, ftBlue, ftGreen, ftGreen},
      {ftGG, ftGreen, ftGreen, ftGreen},
  };
  TMap map;
  map.FFactoryList.Add(TSiteClass::FactoryHex, 10, 20, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    map.FFactoryList.SetFactoryType(10, 20, c.type);
    EXPECT_EQ(map.GetFactorySingleType({10, 20}, 0), c.f0);
    EXPECT_EQ(map.GetFactorySingleType({10, 20}, 1), c.f1);
    EXPECT_EQ(map.GetFactorySingleType({10, 20}, 2), c.f2);
    EXPECT_EQ(map.GetFactorySingleType({10, 20}, 3), ftNone);
  }
  EXPECT_EQ(map.GetFactorySingleType({11, 20}, 0), ftNone);
}

class MapCityTest : public SessionTest {};

TEST_F(MapCityTest, TheUnitRulesFindACityWithoutAsking) {
  TMap map;
  for (const TSmallPoint hex : {TSmallPoint{10, 20}, TSmallPoint{30, 40}}) {
    map.SetCity(hex.x, hex.y, TCityTypes::cyCity);
    map.SetCityPortLabel(
        hex.x, hex.y, map.AddLabel(new TMapLabel("TRIPOLI", hex.x, hex.y, 0, 0, 0, 0, 0, 0, 8, 0)));
    map.FCityList.Add(TSiteClass::City, hex.x, hex.y, nullptr);
  }
  const TUnitMapQueries& rules = map;
  EXPECT_EQ(rules.FindCityInCountry("Tripoli", 255), (TSmallPoint{10, 20}));
  EXPECT_EQ(rules.FindCityInCountry("Benghazi", 255), kNoHex);
  EXPECT_TRUE(messages().lists.empty());
}

}  // namespace
}  // namespace veltrana
