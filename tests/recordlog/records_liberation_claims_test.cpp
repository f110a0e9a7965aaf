// The liberation, occupation and territorial claim records: every kind is
// there with its code and field types, and lines written by hand read into the
// right members and are written back byte-exact.

#include "recordlog/records_liberation_claims.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"
#include "recordlog/grl_kind.h"

namespace veltrana {
namespace {

using testing::ReadGRLLineAs;

TEST(LiberationClaimRecords, HandWrittenLinesReadIntoTheirFields) {
  const auto liberation = ReadGRLLineAs<TRL_Libr>("484,1200,500,0,-1,4,23");
  EXPECT_TRUE(liberation.Liberate);
  EXPECT_EQ(liberation.Liberator, 4);
  EXPECT_EQ(liberation.CNum, 23);

  const auto hex = ReadGRLLineAs<TRL_LiHC>("488,1201,500,0,40,359,4,23");
  EXPECT_EQ(hex.Hex, (TSmallPoint{359, 40}));
  EXPECT_EQ(hex.OldCtrl, 4);
  EXPECT_EQ(hex.NewCtrl, 23);

  const auto interned = ReadGRLLineAs<TRL_OcPI>("507,1250,520,0,1,733,0,60,200,0,12,0,0,0");
  EXPECT_EQ(interned.CNum, 1);
  EXPECT_EQ(interned.UNum, 733);
  EXPECT_EQ(interned.OldLoc, (TUnitLocation{TUnitPlacement::upOnMap, 200, 60, TTurn::tJanFeb}));
  EXPECT_EQ(interned.NewLoc.UnitPlace, TUnitPlacement::upInternment);

  // Interned units freed: a kind with no fields of its own, transaction 0.
  const auto freed = ReadGRLLineAs<TRL_OcPF>("508,1300,0,0");
  EXPECT_EQ(freed.EntryNum, 1300);
  EXPECT_EQ(freed.TransNum, 0);

  const auto points = ReadGRLLineAs<TRL_VPts>("504,1400,600,0,2,65535,120,7");
  EXPECT_EQ(points.MajPow, 2);
  EXPECT_EQ(points.VPs, 65535);
  EXPECT_EQ(points.VPsAdjusted, 120);
  EXPECT_EQ(points.VPsFinal, 7);
}

}  // namespace
}  // namespace veltrana
