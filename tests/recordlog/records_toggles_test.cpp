// The rail, unit toggle, bidding, hex control and selection records: every
// kind declared as documented, and lines written by hand read field by field.

#include "recordlog/records_toggles.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"

namespace veltrana {
namespace {

using testing::ReadAndRewrite;

TEST(TogglesRecords, FactoryRailLineCarriesTwoLocations) {
  // A permanent factory leaving the hex in row 40, column 101.
  auto r = ReadAndRewrite<TRL_RaiF>("264,88,12,0,2,0,0,-1,-1,0,0,40,101,0,0,0");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->EntryNum, 88);
  EXPECT_EQ(r->CNum, 2);
  EXPECT_EQ(r->OldLoc.Row, -1);
  EXPECT_EQ(r->OldLoc.Column, -1);
  EXPECT_EQ(r->NewLoc.UnitPlace, TUnitPlacement::upOnMap);
  EXPECT_EQ(r->NewLoc.Row, 40);
  EXPECT_EQ(r->NewLoc.Column, 101);
}

TEST(TogglesRecords, HexControlAndBidLines) {
  auto hex = ReadAndRewrite<TRL_HexC>("273,5120,930,4,35,120,7");
  ASSERT_TRUE(hex);
  EXPECT_EQ(hex->By, 4);
  EXPECT_EQ(hex->Hex, (TSmallPoint{120, 35}));
  EXPECT_EQ(hex->CNum, 7);

  auto bid = ReadAndRewrite<TRL_BidH>("271,3,0,0,2,-20,-1");
  ASSERT_TRUE(bid);
  EXPECT_EQ(bid->Player, 2);
  EXPECT_EQ(bid->Bid, -20);
  EXPECT_TRUE(bid->Auto);

  TRL_Snty sentry;
  sentry.EntryNum = 17;
  sentry.TransNum = 9;
  sentry.UNum = 1893;
  sentry.Value = true;
  EXPECT_EQ(testing::LineOf(sentry), "269,17,9,0,1893,-1");
}

}  // namespace
}  // namespace veltrana
