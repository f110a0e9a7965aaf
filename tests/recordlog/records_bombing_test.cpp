// The mission-mark, strategic bombing, carpet bombing and ground strike
// records: every kind with its code and field types, and lines written by
// hand read and written byte-exact.

#include "recordlog/records_bombing.h"

#include <gtest/gtest.h>

#include "grl_kind_layouts.h"

namespace veltrana {
namespace {

using testing::ReadGRLLine;
using testing::TGRLKindLayout;
using testing::WriteGRLLine;

TEST(BombingRecords, EveryKindHasItsCodeAndFields) {
  const TGRLKindLayout layouts[] = {
      {217, "Nght", "IIIbWB"},        {218, "Extd", "IIIbWB"},      {219, "ExtF", "IIIbWB"},
      {220, "CAPS", "IIIbbWHH"},      {221, "WSSB", "IIIbbWHHBbb"}, {222, "UASB", "IIIbbWHHBbbbb"},
      {223, "UAIS", "IIIbbWHH"},      {224, "SBAA", "IIIbbWIHB"},   {225, "SBAT", "IIIbbb"},
      {226, "SBAR", "IIIbb"},         {227, "SBRo", "IIIbHbIbbb"},  {228, "SBPL", "IIIbbHb"},
      {229, "SBSL", "IIIbbHb"},       {230, "SBOL", "IIIbbHb"},     {231, "SBOS", "IIIbbHb"},
      {232, "SBBS", "IIIbbHb"},       {233, "SBGF", "IIIbbHb"},     {234, "SBBF", "IIIbbHb"},
      {235, "SBRF", "IIIbbHb"},       {236, "SBSO", "IIIbbH"},      {237, "SBOH", "IIIbbHb"},
      {238, "SBVD", "IIIbbW"},        {239, "SBAD", "IIIbbW"},      {240, "SBSu", "IIIbbWHb"},
      {241, "SBDo", "IIIb"},          {242, "CAPC", "IIIbbWHH"},    {243, "WSCB", "IIIbbWHHBbb"},
      {244, "UACB", "IIIbbWHHBbbbb"}, {245, "UAIC", "IIIbbWHH"},    {246, "CBAA", "IIIbbWIHB"},
      {247, "CBAT", "IIIbbb"},        {248, "CBAR", "IIIbb"},       {249, "CBRo", "IIIbHbbbb"},
      {250, "CBUX", "IIIbHbW"},       {251, "CBDo", "IIIb"},        {252, "CBSu", "IIIbbWHbb"},
      {253, "CAPi", "IIIbbWHH"},      {254, "WSri", "IIIbbWHHBbb"}, {255, "UAri", "IIIbbWHHBbbbb"},
      {256, "UAIi", "IIIbbWHH"},      {257, "riAA", "IIIbbWIHB"},   {258, "riAT", "IIIbbb"},
      {259, "riAR", "IIIbb"},         {260, "riRo", "IIIbWbWbB"},   {261, "riDo", "IIIb"},
  };
  testing::ExpectKindLayouts(layouts);
  EXPECT_EQ(GRLKinds().Find(244)->CodeText(),
            "UACB: Unit flies carpet bombing mission or last leg of same..");
  EXPECT_EQ(GRLKinds().Find(228)->CodeText(), "SBPL: # of production points lost for the turn.");
}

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
  const std::string line = "227,20311,6402,0,52,187,6,1,14,3,1";
  EXPECT_EQ(WriteGRLLine(roll), line);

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
  const std::string line = "260,811,95,0,2047,4,1893,3,-1";
  auto read = ReadGRLLine<TRL_riRo>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->AttackerUNum, 2047);
  EXPECT_EQ(read->TargetNumber, 4);
  EXPECT_EQ(read->TargetUNum, 1893);
  EXPECT_EQ(read->Roll, 3);
  EXPECT_TRUE(read->Success);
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
  EXPECT_EQ(WriteGRLLine(defends), "246,3,2,0,1,640,150,61,200,-1");
}

}  // namespace
}  // namespace veltrana
