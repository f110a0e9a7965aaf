// The land attack and land combat records: every kind declared as documented,
// and lines written by hand read field by field.

#include "recordlog/records_land_combat.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"

namespace veltrana {
namespace {

using testing::ReadAndRewrite;

TEST(LandCombatRecords, ShoreBombardmentCarriesItsUnitsTwice) {
  // The count stands once as its own field and once inside the bars.
  auto r = ReadAndRewrite<TRL_LASB>("315,640,212,0,35,120,2,|2,3301,0,0,3302,0,0|");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Hex, (TSmallPoint{120, 35}));
  EXPECT_EQ(r->UnitCount, 2);
  ASSERT_EQ(r->Units.size(), 2u);
  EXPECT_EQ(r->Units[0].UNum, 3301);
  EXPECT_EQ(r->Units[1].UNum, 3302);

  std::string error;
  EXPECT_FALSE(GRLKinds().Find(315)->Read("315,640,212,0,35,120,3,|2,3301,0,0,3302,0,0|", error))
      << "a count field that differs from the list";
}

TEST(LandCombatRecords, SplitConvoyWritesItsLocationColumnFirst) {
  auto r = ReadAndRewrite<TRL_CrMo>("334,41,0,0,5021,5,120,35,2,1942,4800,-1,0");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->UNum, 5021);
  EXPECT_EQ(r->NewLocPlace, 5);
  EXPECT_EQ(r->NewLocColumn, 120);
  EXPECT_EQ(r->NewLocRow, 35);
  EXPECT_EQ(r->NewLocProdTurn, 2);
  EXPECT_EQ(r->YearArrives, 1942);
  EXPECT_EQ(r->FromUnit, 4800);
  EXPECT_TRUE(r->MovedInImpulse);
  EXPECT_FALSE(r->MovedInTurn);
}

TEST(LandCombatRecords, ResultLineLeavesOutTheInvadingFields) {
  auto r = ReadAndRewrite<TRL_LCSR>("331,700,300,0,1,2,1,0,-1,0,0,0,0,-1,3,-1");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->LUnitsA, 1);
  EXPECT_EQ(r->LUnitsD, 2);
  EXPECT_EQ(r->LRetreat, 1);
  EXPECT_FALSE(r->LStayUp);
  EXPECT_TRUE(r->LHalfStayUp);
  EXPECT_TRUE(r->LArmor);
  EXPECT_EQ(r->LDisruptCount, 3);
  EXPECT_TRUE(r->LNotionalDestroyed);
}

}  // namespace
}  // namespace veltrana
