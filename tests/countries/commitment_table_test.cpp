// The two small tables a country keeps: its troop commitments per host and
// its cache of air distances.

#include <gtest/gtest.h>

#include "countries/air_distance_table.h"
#include "countries/commitment_table.h"

namespace veltrana {
namespace {

TEST(CommitmentTable, OneValueIsSetKeepingTheOtherAndARecordOfZerosGoes) {
  TCommitmentTable table;
  EXPECT_EQ(table.GetMax(7), 0);
  EXPECT_EQ(table.GetTotal(7), 0);
  table.SetTotal(7, 0);  // nothing is added for two zeros
  EXPECT_TRUE(table.Empty());

  table.SetMax(7, 4);
  table.SetTotal(7, 2);
  table.SetTotal(3, 1);
  EXPECT_EQ(table.GetMax(7), 4);
  EXPECT_EQ(table.GetTotal(7), 2);
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table.GetItem(0).HostCountry, 3);  // sorted by host

  table.SetMax(7, 0);
  EXPECT_EQ(table.GetTotal(7), 2);
  table.SetTotal(7, 0);
  EXPECT_EQ(table.Count(), 1);
  EXPECT_EQ(table.GetTotal(3), 1);
}

TUnitLocationFull Land(int column, int row) {
  TUnitLocationFull place;
  place.Column = column;
  place.Row = row;
  place.OnMap = true;
  place.OnLand = true;
  return place;
}
TUnitLocationFull Sea(int column, int row, std::uint8_t area) {
  TUnitLocationFull place;
  place.Column = column;
  place.Row = row;
  place.OnMap = true;
  place.AtSea = true;
  place.SeaAreaID = area;
  return place;
}

TEST(AirDistanceTable, APairIsOneRecordInEitherOrder) {
  TAirDistanceTable table;
  bool computed = true, exceeded = true;
  EXPECT_EQ(table.Distance(Land(1, 1), Land(2, 2), computed, exceeded), 65535);
  EXPECT_FALSE(computed);
  EXPECT_FALSE(exceeded);

  const std::int32_t index = table.Add(Land(5, 9), Land(8, 3), 6, true, false);
  EXPECT_EQ(table.Add(Land(8, 3), Land(5, 9), 6, true, false), index);
  EXPECT_EQ(table.Count(), 1);
  EXPECT_EQ(table.GetItem(0).First.Row, 3);
  EXPECT_EQ(table.Distance(Land(5, 9), Land(8, 3), computed, exceeded), 6);
  EXPECT_TRUE(computed);

  // Two sea hexes of the same two sea areas share one distance.
  table.Add(Sea(40, 10, 3), Sea(60, 20, 9), 12, true, false);
  EXPECT_EQ(table.Distance(Sea(61, 21, 9), Sea(41, 11, 3), computed, exceeded), 12);
}

TEST(AirDistanceTable, ABetterKnownDistanceIsKept) {
  struct Case {
    bool storedComputed, storedExceeded, newComputed, newExceeded;
    bool replaced;
  };
  const Case cases[] = {
      {false, false, true, false, true},   // computed replaces guessed
      {true, false, false, false, false},  // guessed never replaces computed
      {true, true, true, false, true},     // within reach replaces exceeded
      {true, false, true, true, false},
  };
  for (const Case& c : cases) {
    TAirDistanceTable table;
    table.Add(Land(1, 1), Land(4, 4), 10, c.storedComputed, c.storedExceeded);
    table.Add(Land(1, 1), Land(4, 4), 20, c.newComputed, c.newExceeded);
    bool computed = false, exceeded = false;
    EXPECT_EQ(table.Distance(Land(1, 1), Land(4, 4), computed, exceeded), c.replaced ? 20 : 10);
  }
}

}  // namespace
}  // namespace veltrana
