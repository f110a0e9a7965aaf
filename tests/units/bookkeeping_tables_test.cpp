// The broken-down corps table's reforms and the per-row tables of traced
// hexes.

#include <gtest/gtest.h>

#include "units/broken_down_units.h"
#include "units/trace_hex_rows.h"

namespace veltrana {
namespace {

using enum TUnitType;

TEST(BrokenDownUnits, AReformTakesAnUnreformedMotorisedCorpsOrNotesItself) {
  TBrokenDownUnits table;
  table.Add(2, utInfantry, false, true);
  table.Add(2, utArmor, true, false);
  // The motorised infantry corps goes.
  table.Reform(2, utInfantry);
  ASSERT_EQ(table.Count(), 1);
  EXPECT_EQ(table.GetItem(0).UnitType, utArmor);
  // The armour corps is not motorised: a reformed record is noted, twice
  // for two reforms, for reformed records never match.
  table.Reform(2, utArmor);
  table.Reform(2, utArmor);
  ASSERT_EQ(table.Count(), 3);
  EXPECT_FALSE(table.GetItem(0).Reformed);
  EXPECT_TRUE(table.GetItem(1).Reformed && table.GetItem(2).Reformed);
  EXPECT_FALSE(table.GetItem(2).German);
  // A new unreformed record still sorts before the reformed ones.
  table.Add(4, utMotorized, false, true);
  EXPECT_FALSE(table.GetItem(1).Reformed);
  EXPECT_TRUE(table.GetItem(2).Reformed);
}

TEST(TraceHexRows, EachHexIsFoundInItsRowByColumn) {
  TArrayOfRBTHexRows rows;
  for (TSmallPoint hex : {TSmallPoint{10, 5}, TSmallPoint{3, 5}, TSmallPoint{10, 6}}) {
    TRebaseTraceHex entry;
    entry.Location = hex;
    entry.ShortestDist = static_cast<std::uint8_t>(hex.x + hex.y);
    rows.Add(entry);
  }
  ASSERT_NE(rows.Search({10, 6}), nullptr);
  EXPECT_EQ(rows.Search({10, 6})->ShortestDist, 16);
  EXPECT_EQ(rows.Search({3, 5})->ShortestDist, 8);
  EXPECT_EQ(rows.Search({3, 6}), nullptr);
  EXPECT_EQ(rows.Search({3, 200}), nullptr);
  rows.Clear();
  EXPECT_EQ(rows.Search({10, 5}), nullptr);
  // The resource rows keep the routing's blocks with each hex.
  TArrayOfRTHexRows resources;
  TResourceTraceHex hex;
  hex.Location = {7, 7};
  hex.HBad[128] = 9;
  resources.Add(hex);
  EXPECT_EQ(resources.Search({7, 7})->HBad[128], 9);
}

TEST(TraceHexRows, TheRebaseQueueFindsTheFirstEntryOfAHex) {
  TRebaseTraceHexList list;
  TRebaseTraceHex entry;
  entry.Location = {4, 4};
  entry.ShortestDist = 1;
  list.Add(entry);
  entry.ShortestDist = 2;
  list.Add(entry);
  ASSERT_NE(list.Search(TSmallPoint{4, 4}), nullptr);
  EXPECT_EQ(list.Search(TSmallPoint{4, 4})->ShortestDist, 1);
  EXPECT_EQ(list.Search(TSmallPoint{4, 5}), nullptr);
}

}  // namespace
}  // namespace veltrana
