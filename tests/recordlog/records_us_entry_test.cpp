// The neutrality pact and United States entry records: every kind declared as
// documented, and lines written by hand read field by field.

#include "recordlog/records_us_entry.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"

namespace veltrana {
namespace {

using testing::ReadAndRewrite;

TEST(USEntryRecords, EntryActionValueTravelsAsItsTwoHalves) {
  // -3 is 0xFFFFFFFD: the high half (row) -1, the low half (column) -3.
  auto r = ReadAndRewrite<TRL_EACh>("379,2200,1100,0,5,6,255,-1,-3");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Action, 5);
  EXPECT_EQ(r->MajPow, 6);
  EXPECT_EQ(r->CNum, 255);
  EXPECT_EQ(static_cast<std::int32_t>(r->ActionValue.Packed()), -3);

  TRL_EACh up;
  up.ActionValue = TSmallPoint::FromPacked(static_cast<std::uint32_t>(70000));
  EXPECT_EQ(testing::LineOf(up), "379,0,0,0,0,0,0,1,4464");
}

TEST(USEntryRecords, MarkerMoveWithinAPactCarriesMinusOne) {
  auto r = ReadAndRewrite<TRL_NPMM>("368,310,0,0,8,2,-1,-1,0,0,3,2");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->MajPow, 8);
  EXPECT_EQ(r->PactIndex, 2);
  EXPECT_EQ(r->DestPactIndex, -1);
  EXPECT_TRUE(r->Country1);
  EXPECT_FALSE(r->DestCountry1);
  EXPECT_EQ(r->MoveKind, 0);
  EXPECT_EQ(r->MarkerIndex, 3);
  EXPECT_EQ(r->Value, 2);
}

}  // namespace
}  // namespace veltrana
