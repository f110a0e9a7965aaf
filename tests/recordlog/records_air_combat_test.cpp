// The port attack, air-to-air and anti-aircraft records: every kind with its
// code and field types, and lines written by hand read and written byte-exact.

#include "recordlog/records_air_combat.h"

#include <gtest/gtest.h>

#include "grl_kind_layouts.h"

namespace veltrana {
namespace {

using testing::ReadGRLLine;
using testing::WriteGRLLine;

TEST(AirCombatRecords, PortSearchLineCarriesTheHexRowFirst) {
  TRL_PoSR search;
  search.EntryNum = 4410;
  search.TransNum = 1203;
  search.Hex = TSmallPoint{120, 35};  // column 120, row 35
  search.AxisTotal = 12;
  search.AlliedRoll = 4;
  search.AlliedTotal = 9;
  search.AxisRoll = 7;
  const std::string line = "124,4410,1203,0,35,120,12,4,9,7";
  EXPECT_EQ(WriteGRLLine(search), line);

  auto read = ReadGRLLine<TRL_PoSR>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Hex, (TSmallPoint{120, 35}));
  EXPECT_EQ(read->AxisTotal, 12);
  EXPECT_EQ(read->AlliedRoll, 4);
  EXPECT_EQ(read->AlliedTotal, 9);
  EXPECT_EQ(read->AxisRoll, 7);
}

TEST(AirCombatRecords, CancelledAntiAircraftFactorsTravelNegative) {
  TRL_PoAA cancel;
  cancel.EntryNum = 77;
  cancel.TransNum = 30;
  cancel.CNum = 3;
  cancel.UNum = 1021;
  cancel.AAFactors = -250;
  cancel.Hex = kNoHex;
  const std::string line = "156,77,30,0,3,1021,-250,-1,-1";
  EXPECT_EQ(WriteGRLLine(cancel), line);

  auto read = ReadGRLLine<TRL_PoAA>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->AAFactors, -250);
  EXPECT_EQ(read->Hex, kNoHex);
}

TEST(AirCombatRecords, ReturnToBaseLineCarriesTwoLocations) {
  // From the map hex in row 35, column 120 to the repair pool.
  const std::string line = "163,12,5,0,6,1893,0,35,120,0,7,0,0,3";
  auto read = ReadGRLLine<TRL_AURB>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->CNum, 6);
  EXPECT_EQ(read->UNum, 1893);
  EXPECT_EQ(read->OldLoc, (TUnitLocation{TUnitPlacement::upOnMap, 120, 35, TTurn::tJanFeb}));
  EXPECT_EQ(read->NewLoc.UnitPlace, TUnitPlacement::upRepair);
  EXPECT_EQ(static_cast<int>(read->NewLoc.ProdTurn), 3);
  EXPECT_EQ(WriteGRLLine(*read), line);
}

}  // namespace
}  // namespace veltrana
