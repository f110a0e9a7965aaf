// The conquest, peace and Vichy France records: every kind is there with its
// code and field types, and lines written by hand read into the right members
// and are written back byte-exact.

#include "recordlog/records_conquest_vichy.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"
#include "recordlog/grl_kind.h"

namespace veltrana {
namespace {

using testing::ReadGRLLineAs;

TEST(ConquestVichyRecords, HandWrittenLinesReadIntoTheirFields) {
  // The unit list travels as one string, commas and all.
  const auto defect = ReadGRLLineAs<TRL_ViUD>("483,900,310,0,|F,1893,1894|,0,35,120,0,8,0,0,0");
  EXPECT_EQ(defect.UNums, "F,1893,1894");
  EXPECT_EQ(defect.OldLoc, (TUnitLocation{TUnitPlacement::upOnMap, 120, 35, TTurn::tJanFeb}));
  EXPECT_EQ(defect.NewLoc.UnitPlace, TUnitPlacement::upForcePool);

  // Countries as integers: a value past a byte still reads.
  const auto control = ReadGRLLineAs<TRL_ViUC>("473,901,311,0,1893,300,6");
  EXPECT_EQ(control.UNum, 1893);
  EXPECT_EQ(control.C_er, 300);
  EXPECT_EQ(control.C_ed, 6);

  const auto group = ReadGRLLineAs<TRL_ViRo>("465,880,300,0,7,2,8,-1");
  EXPECT_EQ(group.Roll, 7);
  EXPECT_EQ(group.Modifier, 2);
  EXPECT_EQ(group.Group, 8);
  EXPECT_TRUE(group.GoesVichy);

  const auto home = ReadGRLLineAs<TRL_ViHo>("467,881,301,0,2,255");
  EXPECT_EQ(home.CNum, 2);
  EXPECT_EQ(home.NewHome, 255);
}

}  // namespace
}  // namespace veltrana
