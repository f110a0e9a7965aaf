// The log of the map's changes: a fort placed where its destruction is logged
// takes that entry back, hexsides are kept as the map keeps them, only some
// kinds can be taken back, and a restore replays the log in its order.

#include "world/changed_terrain.h"

#include <gtest/gtest.h>

#include "support/small_world.h"

namespace veltrana {
namespace {

using enum TChangedTerrainTypes;
using enum THexsideTerrainTypes;
using namespace testing::fixture;

class ChangedTerrainTest : public testing::SmallWorldTest {
 protected:
  TChangedTerrainTable& log() { return *session().changedTerrain; }
};

TEST_F(ChangedTerrainTest, APlacedFortTakesBackItsLoggedDestruction) {
  log().Add(ctRail, {3, 3}, 0, 0);
  log().Add(ctOilDamaged, {4, 4}, 0, 0);
  // Hexside 4 of (10, 5) is hexside 1 of its south-east neighbour (11, 6).
  EXPECT_EQ(log().Add(ctFortDeleted, {11, 6}, 1, 0), 2);
  EXPECT_EQ(log().GetItem(2).Hex, (TSmallPoint{11, 6}));

  EXPECT_EQ(log().Add(ctFortAdded, {10, 5}, 4, 0), -1);
  EXPECT_EQ(log().Count(), 2);
  // The fort being placed is on the map whichever way it came back.
  EXPECT_TRUE(map().GetHexsideTerrain(10, 5, 4, hsTempFortL));

  // Without a logged destruction the fort is logged, normalised.
  EXPECT_EQ(log().Add(ctFortAdded, {10, 5}, 4, 1), 2);
  EXPECT_EQ(log().GetItem(2).Hex, (TSmallPoint{11, 6}));
  EXPECT_EQ(log().GetItem(2).Hexside, 1);
  EXPECT_EQ(log().Search(ctFortAdded, {10, 5}, 4), 2);
}

// A hexside holds the forts of both its hexes. Taking back the destruction
// of one kind puts back that fort only, so that the map reads as a restore
// replays the shortened log: a temporary fort placed where a permanent one
// was destroyed is logged, not taken for the permanent one.
TEST_F(ChangedTerrainTest, OnlyTheDestructionOfTheSameFortKindIsTakenBack) {
  map().SetHexsideTerrain(11, 6, 1, hsFortL, false);
  log().Add(ctFortDeleted, {11, 6}, 1, 2);
  map().SetHexsideTerrain(11, 6, 1, hsTempFortR, true);  // placed by the fort record
  EXPECT_EQ(log().Add(ctFortAdded, {11, 6}, 1, 1), 1);
  EXPECT_FALSE(map().GetHexsideTerrain(11, 6, 1, hsFortL));

  TMap replayed;
  replayed.Bind(&countries(), session().seaAreas.get());
  log().PostProcess(replayed);
  for (const THexsideTerrainTypes fort : {hsFortL, hsFortR, hsTempFortL, hsTempFortR}) {
    EXPECT_EQ(replayed.GetHexsideTerrain(11, 6, 1, fort), map().GetHexsideTerrain(11, 6, 1, fort));
  }

  // The undo of a change of control asks kind by kind.
  EXPECT_FALSE(log().Delete(ctFortDeleted, {11, 6}, 1, 3));
  EXPECT_TRUE(log().Delete(ctFortDeleted, {11, 6}, 1, 2));
  EXPECT_TRUE(map().GetHexsideTerrain(11, 6, 1, hsFortL));
  EXPECT_TRUE(map().GetHexsideTerrain(11, 6, 1, hsTempFortR));
  EXPECT_EQ(log().Count(), 1);
}

TEST_F(ChangedTerrainTest, RailAndFactoryChangesNeverCancel) {
  log().Add(ctNoRail, {3, 3}, 0, 0);
  EXPECT_EQ(log().Add(ctRail, {3, 3}, 0, 0), 1);
  EXPECT_EQ(log().Add(ctFactoryAdded, {5, 5}, 0, 1), 2);
  EXPECT_FALSE(log().Delete(ctFactoryAdded, {5, 5}, 0, 1));
  EXPECT_EQ(log().Count(), 3);
  EXPECT_EQ(log().Search(ctFactoryDeleted, {5, 5}, 0), -1);
}

TEST_F(ChangedTerrainTest, TakingBackACaptureClearsItOnTheMap) {
  Land(20, 20, Germany);
  map().FFactoryList.Add(TSiteClass::FactoryHex, 20, 20, nullptr);
  map().FFactoryList.SetCaptured(20, 20, true);
  map().SetCaptured(20, 20, true);
  log().Add(ctFactoryCaptured, {20, 20}, 0, 0);
  log().Add(ctMajorPortCaptured, {20, 20}, 0, 0);

  EXPECT_TRUE(log().Delete(ctFactoryCaptured, {20, 20}, 0, 0));
  EXPECT_FALSE(map().FFactoryList.GetCaptured(20, 20));
  EXPECT_TRUE(map().GetCaptured(20, 20));
  EXPECT_TRUE(log().Delete(ctMajorPortCaptured, {20, 20}, 0, 0));
  EXPECT_FALSE(map().GetCaptured(20, 20));
  EXPECT_EQ(log().Count(), 0);
  EXPECT_FALSE(log().Delete(ctMajorPortCaptured, {20, 20}, 0, 0));
}

TEST_F(ChangedTerrainTest, ARestoreReplaysTheLogInItsOrder) {
  Land(20, 20, Germany);
  Land(21, 20, Germany);
  session().control.RestoringGame = true;
  TChangedTerrainTable saved;
  saved.Add(ctRail, {20, 20}, 0, 0);
  saved.Add(ctNoRail, {20, 20}, 0, 0);  // the later entry wins
  saved.Add(ctRail, {21, 20}, 3, 0);
  saved.Add(ctFortAdded, {20, 20}, 2, 3);
  saved.Add(ctFactoryAdded, {20, 20}, 0, 0);
  saved.Add(ctFactoryAdded, {20, 20}, 0, 1);
  saved.Add(ctFactoryCaptured, {20, 20}, 0, 0);
  saved.Add(ctMajorPortCaptured, {21, 20}, 0, 0);
  saved.Add(ctFactoryDeleted, {20, 20}, 0, 1);
  saved.PostProcess(map());

  EXPECT_FALSE(map().GetHexsideTerrain(20, 20, 0, hsRail));
  EXPECT_TRUE(map().GetHexsideTerrain(21, 20, 3, hsRail));
  EXPECT_TRUE(map().GetHexsideTerrain(20, 20, 2, hsFortR));
  EXPECT_EQ(map().FFactoryList.GetFactoriesBlue(20, 20), 1);
  EXPECT_EQ(map().FFactoryList.GetFactoriesGreen(20, 20), 0);
  EXPECT_TRUE(map().FFactoryList.Search(20, 20)->GreenDestroyed);
  EXPECT_TRUE(map().FFactoryList.GetCaptured(20, 20));
  EXPECT_TRUE(map().GetCaptured(21, 20));
  // Replaying logs nothing more.
  EXPECT_EQ(log().Count(), 0);
}

}  // namespace
}  // namespace veltrana
