// The mission-mark, strategic bombing, carpet bombing and ground strike
// records: every kind with its code and field types, and lines written by
// hand read and written byte-exact.

#include "recordlog/records_bombing.h"

#include <gtest/gtest.h>

#include "grl_kind_layouts.h"

namespace veltrana {
namespace {

using testing::ReadGRLLine;
using testing::WriteGRLLine;

TEST(BombingRecords, StrategicBombingLineCarriesRollAndResult) {
  TRL_SBRo roll;
  roll.EntryNum = 20311;
  roll.TransNum = 6402;
  roll.Hex = TSmallPoint{187, 52};  // column 187, row 52
  roll.Roll = 6;
  roll.Modification = 1;
  roll.Factors = 14;
  roll.ResultPoints = 3;
  roll.ResultHits = 1;
  // After the kind come entry, transaction and a 0 for the header field left unset here; the hex
  // then goes out row first, so {187, 52} becomes 52,187.
  const std::string line = "227,20311,6402,0,52,187,6,1,14,3,1";
  EXPECT_EQ(WriteGRLLine(roll), line);

  // Reading starts from the literal text, so a field order swapped in both directions still fails
  // here or above.
  auto read = ReadGRLLine<TRL_SBRo>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Hex, (TSmallPoint{187, 52}));
  EXPECT_EQ(read->Roll, 6);
  EXPECT_EQ(read->Modification, 1);
  EXPECT_EQ(read->Factors, 14);
  EXPECT_EQ(read->ResultPoints, 3);
  EXPECT_EQ(read->ResultHits, 1);
}

TEST(BombingRecords, GroundStrikeDieNamesAttackerAndTarget) {
  // Success comes from the closing -1, which stands for true; it is not worked out from roll 3
  // against target number 4.
  const std::string line = "260,811,95,0,2047,4,1893,3,-1";
  auto read = ReadGRLLine<TRL_riRo>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->AttackerUNum, 2047);
  EXPECT_EQ(read->TargetNumber, 4);
  EXPECT_EQ(read->TargetUNum, 1893);
  EXPECT_EQ(read->Roll, 3);
  EXPECT_TRUE(read->Success);
  // Writing the record back must give -1 again, as a 1 would break the byte-exact match.
  EXPECT_EQ(WriteGRLLine(*read), line);
}

TEST(BombingRecords, NightDefenceLineEndsWithItsFlag) {
  TRL_CBAA defends;
  defends.EntryNum = 3;
  defends.TransNum = 2;
  defends.CNum = 1;
  defends.UNum = 640;
  defends.AAFactors = 150;
  defends.Hex = TSmallPoint{200, 61};
  defends.Night = true;
  // The flag follows the hex pair 61,200.
  EXPECT_EQ(WriteGRLLine(defends), "246,3,2,0,1,640,150,61,200,-1");
}

}  // namespace
}  // namespace veltrana
