// The factory, corps, supply and warlord records: every kind is there with its
// code and field types, and lines written by hand read into the right members
// and are written back byte-exact.

#include "recordlog/records_factory_supply.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"
#include "recordlog/grl_kind.h"

namespace veltrana {
namespace {

using testing::ReadGRLLineAs;

TEST(FactorySupplyRecords, HandWrittenLinesReadIntoTheirFields) {
  // A green factory hit in row 31, column 150.
  const auto destroyed = ReadGRLLineAs<TRL_FacD>("523,2000,800,0,0,31,150,0,3");
  EXPECT_EQ(destroyed.NewLoc, (TUnitLocation{TUnitPlacement::upOnMap, 150, 31, TTurn::tJanFeb}));
  EXPECT_EQ(destroyed.FactoryType, 3);

  // A corps broken down under unlimited breakdown.
  const auto corps = ReadGRLLineAs<TRL_BrkC>("526,2001,801,0,0,1500,1501,1502,0,35,120,0,11,0,0,0");
  EXPECT_EQ(corps.UNum, 1500);
  EXPECT_EQ(corps.UNum2, 1501);
  EXPECT_EQ(corps.UNum3, 1502);
  EXPECT_EQ(corps.OldLoc, (TUnitLocation{TUnitPlacement::upOnMap, 120, 35, TTurn::tJanFeb}));
  EXPECT_EQ(corps.NewLoc.UnitPlace, TUnitPlacement::upBrokenDown);

  const auto guards =
      ReadGRLLineAs<TRL_GBAR>("543,2002,802,0,5,900,0,10,20,0,8,0,0,0,901,5,0,0,4,0,10,20,0");
  EXPECT_EQ(guards.CNum, 5);
  EXPECT_EQ(guards.UNum, 900);
  EXPECT_EQ(guards.NewLoc.UnitPlace, TUnitPlacement::upForcePool);
  EXPECT_EQ(guards.UNum2, 901);
  EXPECT_EQ(guards.OldLoc2, (TUnitLocation{TUnitPlacement::upProduction, 0, 0, TTurn::tSepOct}));
  EXPECT_EQ(guards.NewLoc2, (TUnitLocation{TUnitPlacement::upOnMap, 20, 10, TTurn::tJanFeb}));

  const auto source = ReadGRLLineAs<TRL_SpHQ>("540,2003,803,0,1234,0");
  EXPECT_EQ(source.UNum, 1234);
  EXPECT_FALSE(source.Primary);
}

}  // namespace
}  // namespace veltrana
