// The air mission, transport and paradrop records: every kind declared as
// documented, and lines written by hand read field by field.

#include "recordlog/records_air_missions.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"

namespace veltrana {
namespace {

using testing::ReadAndRewrite;

TEST(AirMissionRecords, AntiAircraftFireAndItsCancellationCarryOppositeFactors) {
  // Two shots of a 1.5-factor unit at the night attack on row 12, column 200,
  // then the form cancelled: the factors come back negative.
  auto fired = ReadAndRewrite<TRL_ATAA>("280,77,77,0,4,2210,300,12,200,-1");
  auto cancelled = ReadAndRewrite<TRL_PdAA>("293,78,78,0,4,2210,-300,12,200,-1");
  ASSERT_TRUE(fired && cancelled);
  EXPECT_EQ(fired->CNum, 4);
  EXPECT_EQ(fired->UNum, 2210);
  EXPECT_EQ(fired->AAFactors, 300);
  EXPECT_EQ(cancelled->AAFactors, -300);
  EXPECT_EQ(fired->Hex, (TSmallPoint{200, 12}));
  EXPECT_TRUE(cancelled->Night);
}

TEST(AirMissionRecords, DebarkAndGroundSupportLines) {
  auto debark = ReadAndRewrite<TRL_ADeb>("284,10,3,0,1,1500,1601,0,20,30");
  ASSERT_TRUE(debark);
  EXPECT_EQ(debark->UNum, 1500);
  EXPECT_EQ(debark->Transport, 1601);
  EXPECT_FALSE(debark->Night);
  EXPECT_EQ(debark->ToHex, (TSmallPoint{30, 20}));

  TRL_upDo done;
  done.EntryNum = 900;
  done.TransNum = 450;
  done.Hex = {120, 35};
  done.AttackerSupport = 150;
  done.DefenderSupport = 149;
  EXPECT_EQ(testing::LineOf(done), "313,900,450,0,35,120,150,149");
}

}  // namespace
}  // namespace veltrana
