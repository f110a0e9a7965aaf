// Claims on a hex's control withdrawn one by one: control follows the
// largest claim left and, with the last, goes back to the old controller
// with the temporary forts the change destroyed (record 45) and no stale
// destruction left in the log of map changes.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "units/change_control_table.h"
#include "world/hex_control_fixture.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;
using enum THexsideTerrainTypes;

constexpr TSmallPoint kHex{30, 30};

class ControlClaimsTest : public testing::HexControlTest {
 protected:
  void SetUp() override {
    HexControlTest::SetUp();
    major(MC::mcGermany)->SetSide(TSides::sdAxis);
    for (const MC power : {MC::mcUSSR, MC::mcFrance}) {
      major(power)->SetSide(TSides::sdAllied);
      major(power)->SetRelations(Germany, TRelations::crWar);
    }
    CreateChangeControlTable(session());
  }
  TChangeControlTable& claims() { return *session().hexControlChanges; }
};

TEST_F(ControlClaimsTest, ControlFollowsTheLargestClaimAndTheLastGivesTheHexAndItsFortsBack) {
  Hex(kHex, Germany, Germany);
  map().SetHexsideTerrain(kHex.x, kHex.y, 1, hsTempFortL, true);

  claims().Add(kHex.x, kHex.y, minor(France), 2);
  claims().Add(kHex.x, kHex.y, minor(USSR), 3);
  const TChangeControlData* record = claims().Find(kHex.x, kHex.y);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->COldCountry, Germany);
  EXPECT_EQ(record->CFortHexsides, 1 << 1);
  // The change destroyed the fort: the fort record's effect logs it.
  changes().Add(TChangedTerrainTypes::ctFortDeleted, kHex, 1, 0);
  changes().Add(TChangedTerrainTypes::ctFortDeleted, {5, 5}, 0, 0);  // another hex's

  claims().Delete(kHex.x, kHex.y, minor(France), 1, false, false, false);
  EXPECT_EQ(map().HexControlID(kHex.x, kHex.y), USSR);
  claims().Delete(kHex.x, kHex.y, minor(USSR), 3, false, false, false);
  EXPECT_EQ(map().HexControlID(kHex.x, kHex.y), France);
  EXPECT_NE(claims().Find(kHex.x, kHex.y), nullptr);

  // More than France has left: its claim goes all the same.
  claims().Delete(kHex.x, kHex.y, minor(France), 2, false, false, false);
  EXPECT_EQ(map().HexControlID(kHex.x, kHex.y), Germany);
  EXPECT_EQ(claims().Find(kHex.x, kHex.y), nullptr);
  EXPECT_EQ(logged().back(), "45,0,0,30,30,0,1");
  EXPECT_EQ(changes().Search(TChangedTerrainTypes::ctFortDeleted, kHex, 1), -1);
  EXPECT_EQ(changes().Search(TChangedTerrainTypes::ctFortDeleted, {5, 5}, 0), 0);
  EXPECT_FALSE(map().UndoingControlMove);
}

TEST_F(ControlClaimsTest, NoClaimIsRecordedForAHexTheCountryMayNotClaim) {
  // The USSR is not at war with a neutral Spain, whose hex it cannot take.
  major(MC::mcUSSR)->SetRelations(Spain, TRelations::crNeutral);
  minor(Spain)->SetControllingMajorPower(nullptr);
  Hex(kHex, Spain, Spain);
  EXPECT_EQ(ClaimingCountry(kHex.x, kHex.y, minor(USSR)), nullptr);
  claims().Add(kHex.x, kHex.y, minor(USSR), 2);
  EXPECT_EQ(claims().Count(), 0);
}

}  // namespace
}  // namespace veltrana
