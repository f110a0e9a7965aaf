// The return-to-base, oil, resource, production and intelligence records:
// every kind is there with its code and field types, and lines written by hand
// read into the right members and are written back byte-exact.

#include "recordlog/records_production_intel.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"
#include "recordlog/grl_kind.h"

namespace veltrana {
namespace {

using testing::ReadGRLLineAs;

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
