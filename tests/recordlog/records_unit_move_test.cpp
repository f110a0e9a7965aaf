// The unit move record: its fields in line order, with both places written
// column before row, the ten path hexes always written, and the unit list last.

#include "recordlog/records_unit_move.h"

#include <gtest/gtest.h>

#include "grl_kind_layouts.h"

namespace veltrana {
namespace {

using testing::ReadGRLLine;
using testing::WriteGRLLine;

TEST(UnitMoveRecord, SingleUnitMovedByTheRulesHasAnEmptyPath) {
  // Unit 1021 from the force pool to the map hex in row 35, column 120.
  TRL_UMov move;
  // StraitsID, MinorPortHex and the path are left alone here, so the -1 values expected for them
  // below also check the defaults of a new record.
  move.EntryNum = 7001;
  move.TransNum = 2200;
  move.FromUnitPlace = 8;
  move.ToColumn = 120;
  move.ToRow = 35;
  move.UnitCount = 1;
  move.Units = {{1021, 0, 0}};
  // The start is 8,0,0,0, then -1,-1 is the minor port, then 0,120,35,0 is the destination. The
  // path count is 0, yet twenty -1 values follow, two for each of ten hexes, so the fields behind
  // the path keep their positions.
  const std::string line =
      "340,7001,2200,0,0,0,-1,0,0,0,0,8,0,0,0,-1,-1,0,120,35,0,0,0,1,0,0,0,0,0,0,0,"
      "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,0,|1,1021,0,0|";
  EXPECT_EQ(WriteGRLLine(move), line);

  auto read = ReadGRLLine<TRL_UMov>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->StraitsID, -1);
  EXPECT_EQ(read->FromUnitPlace, 8);
  EXPECT_EQ(read->ToColumn, 120);
  EXPECT_EQ(read->ToRow, 35);
  EXPECT_EQ(read->MinorPortHex, kNoHex);
  EXPECT_EQ(read->PathCount, 0);
  for (std::size_t i = 0; i < kGRLMovePathHexes; ++i) EXPECT_EQ(read->PathHex(i), kNoHex) << i;
  EXPECT_EQ(read->UnitCount, 1);
  ASSERT_EQ(read->Units.size(), 1u);
  EXPECT_EQ(read->Units[0], (TGRLUnitItem{1021, 0, 0}));
}

TEST(UnitMoveRecord, LandMoveCarriesItsPathAndEachUnitsCost) {
  // Two units from row 35, column 120 through two hexes to row 36, column 122.
  const std::string line =
      "340,812,301,0,-1,-1,-1,0,-1,0,0,0,120,35,0,-1,-1,0,122,36,0,0,0,2,0,0,0,0,0,0,3,"
      "35,121,36,121,36,122,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,0,|2,1021,2,0,1893,3,0|";
  auto read = ReadGRLLine<TRL_UMov>(line);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->BecomesDisorganized);
  EXPECT_TRUE(read->SaveUndo);
  EXPECT_FALSE(read->StartedAtSea);
  EXPECT_TRUE(read->HQMovedOffRail);
  EXPECT_EQ(read->FromColumn, 120);
  EXPECT_EQ(read->FromRow, 35);
  EXPECT_EQ(read->PathCount, 3);
  // Unlike the two ends, path hexes are row first: 35,121 becomes column 121, row 35. Slots 3 to 9
  // are unused and stand in the line as fourteen -1 values.
  EXPECT_EQ(read->PathHex(0), (TSmallPoint{121, 35}));
  EXPECT_EQ(read->PathHex(1), (TSmallPoint{121, 36}));
  EXPECT_EQ(read->PathHex(2), (TSmallPoint{122, 36}));
  EXPECT_EQ(read->PathHex(3), kNoHex);
  EXPECT_EQ(read->Units, (std::vector<TGRLUnitItem>{{1021, 2, 0}, {1893, 3, 0}}));
  EXPECT_EQ(WriteGRLLine(*read), line);
  // PathHex is bounded by the ten slots and not by PathCount: with a count of 3, slot 3 can still
  // be read, while index 10 throws.
  EXPECT_THROW(read->PathHex(kGRLMovePathHexes), std::out_of_range);
}

TEST(UnitMoveRecord, AFullStackAndAFullPathRoundTrip) {
  TRL_UMov move;
  move.EntryNum = 9;
  move.FromUnitPlace = 0;
  move.FromColumn = 359;
  move.FromRow = 194;
  // Column 0, row 0 is a hex like any other and must not be confused with kNoHex, which is -1,-1.
  move.ToColumn = 0;
  move.ToRow = 0;
  move.NavalMoves = 65535;
  move.PathCount = 10;
  for (std::size_t i = 0; i < kGRLMovePathHexes; ++i) {
    // PathHex gives access to the stored slot, so filling it does not set PathCount. The hexes run
    // from column 350, row 190 to column 359, row 181.
    move.PathHex(i) = {static_cast<std::int16_t>(350 + i), static_cast<std::int16_t>(190 - i)};
  }
  move.UnitCount = 200;
  for (std::uint16_t i = 0; i < 200; ++i) {
    // Each unit differs and its two bytes are never equal, from 8190,0,255 to 7991,199,56, so a
    // lost, reordered or swapped value shows up in the comparison of the lists.
    move.Units.push_back({static_cast<std::uint16_t>(8190 - i), static_cast<std::uint8_t>(i),
                          static_cast<std::uint8_t>(255 - i)});
  }
  const std::string line = WriteGRLLine(move);
  auto read = ReadGRLLine<TRL_UMov>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->UnitCount, 200);
  EXPECT_EQ(read->Units, move.Units);
  EXPECT_EQ(read->Path, move.Path);
  EXPECT_EQ(read->NavalMoves, 65535);
  EXPECT_EQ(WriteGRLLine(*read), line);
}

}  // namespace
}  // namespace veltrana
