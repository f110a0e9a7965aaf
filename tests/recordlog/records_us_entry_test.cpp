// The neutrality pact and United States entry records: every kind declared as
// documented, and lines written by hand read field by field.

#include "recordlog/records_us_entry.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"

namespace veltrana {
namespace {

using testing::ExpectKindsDeclared;
using testing::ReadAndRewrite;

TEST(USEntryRecords, EveryKindIsDeclaredWithItsCodeAndFields) {
  ExpectKindsDeclared({
      {367, "NPMS: Select and place a neutrality pact marker.", "IIIbbbbB"},
      {368, "NPMM: Move a neutrality pact marker.", "IIIbbbIBBbbb"},
      {369, "NPMC: Toggle a neutrality pact marker between offensive and defensive.", "IIIbbbB"},
      {370, "EOCh: US chooses an entry option.", "IIIbbb"},
      {371, "EORo: Die roll to decide whether to move an additional US entry marker.",
       "IIIbbbB" + std::string(6, 'b')},
      {372, "EO4a: Option #4 Bearn becomes a naval transport.", "IIIbWLL"},
      {373, "EO4b: Option #4 Bearn becomes a US naval CV.", "IIIbWLL"},
      {374, "NOwD: Choosing new owners for conquered naval units - Done.", "IIIbb"},
      {375, "EO09: Option #9 Resources to China.", "IIIbBB"},
      {376, "EO24: Option #24 Reopen Bruma Road.", "IIIbBB"},
      {377, "EO30: Option #30 Lend lease to the USSR; markers can be saved build pts.", "IIIbbbLL"},
      {378, "EO44: Option #44 Unit leave Northern Ireland.", "IIIb"},
      {379, "EACh: Player takes action that affects US Entry.", "IIIbbbbH"},
      {380, "EARo: Die roll to decide whether to move extra marker.",
       "IIIbbbB" + std::string(12, 'b')},
      {381, "EA01: Japan occupies Indo-China, units leave country.", "IIIbbWLL"},
      {382, "EA05: Japan occupies Madagascar, units leave country.", "IIIbbWLL"},
      {383, "EA6a: Japan closes Burma Road militarily.", "IIIbBB"},
      {384, "EA6b: Japan closes Burma Road using political pressure.", "IIIbBB"},
  });
}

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
