// Forts: the records that place and remove them (read back from the log;
// their effects are not part of this), which forts a hex owns, and what
// they give a defender against an invasion.

#include <gtest/gtest.h>

#include "world/hex_control_fixture.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using enum THexsideTerrainTypes;

class MapFortsTest : public testing::HexControlTest {};

TEST_F(MapFortsTest, FortsArePlacedAndRemovedThroughTheirRecords) {
  map().FortAdd(30, 30, 4);
  map().FortDelete(30, 30, 2, false);
  map().FortDeleteAll({31, 31});
  EXPECT_EQ(logged(), (std::vector<std::string>{"45,0,0,30,30,0,4", "46,0,0,30,30,0,2,0",
                                                "46,0,0,31,31,0,0,-1", "46,0,0,31,31,0,1,-1",
                                                "46,0,0,31,31,0,2,-1", "46,0,0,31,31,0,3,-1",
                                                "46,0,0,31,31,0,4,-1", "46,0,0,31,31,0,5,-1"}));
}

// A hex owns the forts on the half of each hexside that is its own: the west
// flags on hexsides 0, 1 and 5, the east flags on 2, 3 and 4.
TEST_F(MapFortsTest, AHexDestroysOnlyItsOwnFortsPermanentFirst) {
  Land(30, 30, Germany);
  map().SetHexsideTerrain(30, 30, 0, hsTempFortL, true);
  map().SetHexsideTerrain(30, 30, 1, hsFortL, true);
  map().SetHexsideTerrain(30, 30, 1, hsTempFortL, true);
  map().SetHexsideTerrain(30, 30, 2, hsTempFortL, true);  // the neighbour's
  map().SetHexsideTerrain(30, 30, 4, hsTempFortR, true);
  EXPECT_EQ(map().TempFortHexsides(30, 30), (1 << 0) | (1 << 1) | (1 << 4));
  EXPECT_TRUE(map().DestroyForts(30, 30));
  EXPECT_EQ(logged(), (std::vector<std::string>{"46,0,0,30,30,0,0,0", "46,0,0,30,30,0,1,-1",
                                                "46,0,0,30,30,0,4,0"}));
  Land(40, 40, Germany);
  EXPECT_FALSE(map().DestroyForts(40, 40));
}

TEST_F(MapFortsTest, AnInvasionFacesTheWeakestSeaHexside) {
  const TSmallPoint coast{30, 30};
  Land(coast.x, coast.y, Germany);
  for (THexsideRange i = 0; i < 6; ++i) {
    if (i == 0 || i == 3) continue;  // two sea hexsides
    const TSmallPoint n = TMap::AdjacentHex(coast.x, coast.y, i);
    Land(n.x, n.y, Germany);
  }
  EXPECT_EQ(map().InvasionFortModifier(coast, 0), 1);
  map().SetHexsideTerrain(coast.x, coast.y, 0, hsFortL, true);
  EXPECT_EQ(map().InvasionFortModifier(coast, 0), 1);  // hexside 3 is open
  map().SetHexsideTerrain(coast.x, coast.y, 3, hsTempFortR, true);
  EXPECT_EQ(map().InvasionFortModifier(coast, 0), 2);
  map().SetHexsideTerrain(coast.x, coast.y, 3, hsFortR, true);
  EXPECT_EQ(map().InvasionFortModifier(coast, 0), 3);
  EXPECT_EQ(map().InvasionFortModifier({50, 50}, 0), 1);  // at sea: no sea hexside of land
}

}  // namespace
}  // namespace veltrana
