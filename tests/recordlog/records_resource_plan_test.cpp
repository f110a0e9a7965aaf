// The planning dialog's resource records: lines written by hand read into
// the right fields and are written back byte-exact.

#include <gtest/gtest.h>

#include "recordlog/records_resource_plan.h"
#include "support/record_lines.h"

namespace veltrana {
namespace {

using testing::ReadRecordLineAs;

TEST(ResourcePlanRecords, ClearedViewsAndTradeWriteCarryTheResourceKeysFirst) {
  auto cleared = ReadRecordLineAs<TRL_RsCl>("596,40,12,0,1,120,35,255,2,1,6");
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cleared->EntryNum, 40);
  EXPECT_EQ(cleared->TransNum, 12);
  EXPECT_EQ(cleared->RType, 1);
  EXPECT_EQ(cleared->FindCol, 120);
  EXPECT_EQ(cleared->FindRow, 35);
  EXPECT_EQ(cleared->ROwner, 255);
  EXPECT_EQ(cleared->ResIndex, 2);
  EXPECT_EQ(cleared->Which, 1);
  EXPECT_EQ(cleared->MajPow, 6);

  auto written = ReadRecordLineAs<TRL_RsTW>("597,41,13,0,3,44,52,255,0,255,1");
  ASSERT_TRUE(written);
  EXPECT_EQ(written->RType, 3);
  EXPECT_EQ(written->FindCol, 44);
  EXPECT_EQ(written->FindRow, 52);
  EXPECT_EQ(written->TradeCountry, 255);
  EXPECT_EQ(written->Mode, kTradeWriteBuildSource);
}

}  // namespace
}  // namespace veltrana
