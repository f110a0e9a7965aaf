// The return-to-base, oil, resource, production and intelligence records:
// every kind is there with its code and field types, and lines written by hand
// read into the right members and are written back byte-exact.

#include "recordlog/records_production_intel.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"
#include "recordlog/grl_kind.h"

namespace veltrana {
namespace {

using testing::ExpectKindsDeclared;
using testing::ReadGRLLineAs;
using testing::TGRLKindCase;

TEST(ProductionIntelRecords, EveryKindIsDeclaredWithItsFieldTypes) {
  const TGRLKindCase cases[] = {
      {385, "UNRB", "IIIbbWHH"},       {386, "UNRX", "IIIbbWLL"},
      {387, "MCPo", "IIIbbWH"},        {388, "MCSu", "IIIbbWH"},
      {389, "MCUX", "IIIbbWWLL"},      {390, "UARB", "IIIbbWHH"},
      {391, "UARX", "IIIbbWLL"},       {392, "UROT", "IIIbbWHHWHWW"},
      {393, "OilM", "IIIbbWHW"},       {394, "OilR", "IIIbbWHW"},
      {395, "OilS", "IIIbbWHW"},       {396, "OilC", "IIIbbbWHW"},
      {397, "OilB", "IIIbbWH"},        {398, "OilD", "IIIbbWH"},
      {400, "RMSt", "IIIbbH"},         {401, "RMEm", "IIIbbHBHHHWWWWW"},
      {402, "RMSe", "IIIbbHBHHHWWW"},  {403, "RMDe", "IIIbbHBHHHWW"},
      {404, "RMSS", "IIIbbbb"},        {405, "RMFF", "IIIbb"},
      {406, "Prod", "IIIbbHbbbbbWW"},  {407, "PrMS", "IIIbbW"},
      {408, "PrMI", "IIIbbWW"},        {409, "PrMA", "IIIbbWW"},
      {410, "PrLo", "IIIbbbW"},        {411, "LELe", "IIIbbbWLLWLL"},
      {412, "GrLm", "IIIbbbb"},        {413, "BldU", "IIIbbWLLbbBW"},
      {414, "URpr", "IIIbbWLLbbW"},    {415, "BldA", "IIIbbWbLL"},
      {416, "BInt", "IIIbbbbb"},       {417, "BldH", "IIIbbbWLLWLL"},
      {418, "BldS", "IIIbbbWLLWLL"},   {419, "BldR", "IIIbbbWLLWLL"},
      {420, "CoTk", "IIIbbbWLLWWLL"},  {421, "TkCo", "IIIbbbWLLWWLL"},
      {422, "BMRa", "IIIbbHHHH"},      {423, "BMSt", "IIIbbH"},
      {424, "BMEm", "IIIbbHHHHWWWWW"}, {425, "BMSe", "IIIbbHHHHWWW"},
      {426, "BMDe", "IIIbbHHHHWW"},    {427, "SBld", "IIIbbbH"},
      {428, "CBld", "IIIbbbbH"},       {429, "PBld", "IIIbbbbbb"},
      {430, "IntO", "IIIbbbb"},        {431, "IntR", "IIIbbbbbbb"},
      {432, "IntC", "IIIbbbb"},        {433, "In01", "IIIbbbW"},
      {434, "In02", "IIIbbWLL"},       {435, "In03", "IIIbbW"},
      {436, "In04", "IIIbb"},          {437, "In05", "IIIbbb"},
      {438, "In06", "IIIbbbb"},        {439, "In07", "IIIbbbbbbbb"},
      {440, "In08", "IIIbbbb"},        {441, "In09", "IIIbbbbbbb"},
      {442, "In10", "IIIbbbbbbb"},
  };
  ExpectKindsDeclared(cases);
  EXPECT_EQ(GRLKinds().Find(412)->CodeText(), "GrLm: Gearing limit - for next turn");
  EXPECT_EQ(GRLKinds().Find(405)->CodeText(),
            "RMFF: Commonwealth gains production points due to Mealtide");
}

TEST(ProductionIntelRecords, HandWrittenLinesReadIntoTheirFields) {
  // A unit bought from the force pool, due in May/Jun 1941, four turns away.
  const auto build = ReadGRLLineAs<TRL_BldU>("413,1500,412,0,3,1021,8,0,0,0,5,0,0,2,0,4,-1,1941");
  EXPECT_EQ(build.EntryNum, 1500);
  EXPECT_EQ(build.TransNum, 412);
  EXPECT_EQ(build.CNum, 3);
  EXPECT_EQ(build.UNum, 1021);
  EXPECT_EQ(build.OldLoc.UnitPlace, TUnitPlacement::upForcePool);
  EXPECT_EQ(build.NewLoc, (TUnitLocation{TUnitPlacement::upProduction, 0, 0, TTurn::tMayJun}));
  EXPECT_EQ(build.Byte1, 0);
  EXPECT_EQ(build.TurnsToGo, 4);
  EXPECT_TRUE(build.InFirstCycle);
  EXPECT_EQ(build.YearDue, 1941);

  // Hexes are row then column; "no hex" is -1,-1.
  const auto embark =
      ReadGRLLineAs<TRL_RMEm>("401,77,30,0,6,-1,-1,-1,35,120,12,7,0,0,65535,2,3,4,5");
  EXPECT_EQ(embark.CNum, 6);
  EXPECT_EQ(embark.Hex1, kNoHex);
  EXPECT_TRUE(embark.Flag1);
  EXPECT_EQ(embark.Hex2, (TSmallPoint{120, 35}));
  EXPECT_EQ(embark.Hex3, (TSmallPoint{7, 12}));
  EXPECT_EQ(embark.Hex4, (TSmallPoint{0, 0}));
  EXPECT_EQ(embark.Word1, 65535);
  EXPECT_EQ(embark.Word5, 5);

  // Build points captured carry who captured them in the header.
  const auto captured = ReadGRLLineAs<TRL_CBld>("428,88,20,4,1,5,12,31,150");
  EXPECT_EQ(captured.By, 4);
  EXPECT_EQ(captured.CNum2, 1);
  EXPECT_EQ(captured.CNum3, 5);
  EXPECT_EQ(captured.Byte1, 12);
  EXPECT_EQ(captured.Hex, (TSmallPoint{150, 31}));
}

}  // namespace
}  // namespace veltrana
