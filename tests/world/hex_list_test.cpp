#include "world/hex_list.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "tables/base_table.h"
#include "world/hex_grid.h"

namespace veltrana {
namespace {

using Hexes = std::vector<std::pair<int, int>>;

Hexes ListOf(const THexList& list) {
  Hexes hexes;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    hexes.emplace_back(list.GetItem(i).x, list.GetItem(i).y);
  }
  return hexes;
}

TSmallPoint P(int c, int r) {
  return {static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
}

TEST(HexList, KeepsHexesByRowThenColumnWithDuplicates) {
  THexList list;
  list.Add(5, 2);
  list.AddHex(P(300, 1));
  list.Add(4, 2);
  list.InsertHex(0, P(4, 2));  // goes to its sorted place all the same
  EXPECT_EQ(ListOf(list), (Hexes{{300, 1}, {4, 2}, {4, 2}, {5, 2}}));
  EXPECT_EQ(list.BlockSize(), 64);

  std::int32_t index = 7;
  EXPECT_TRUE(list.SearchIndex(4, 2, index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(list.SearchHexIndex(P(2, 4), index));
  EXPECT_EQ(index, -1);
  list.DeleteHex(4, 2);
  EXPECT_EQ(ListOf(list), (Hexes{{300, 1}, {4, 2}, {5, 2}}));
  list.DeleteHex(P(9, 9));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_THROW(list.SetItem(0, P(1, 1)), ETableSortedNoReplace);
}

TEST(HexListComputeDistance, ListsTheHexesWithinTheDistance) {
  struct Case {
    TSmallPoint start;
    int distance;
    bool includeStart;
    Hexes expected;
  };
  const Case cases[] = {
      {P(10, 20), 1, false, {{9, 19}, {10, 19}, {9, 20}, {10, 20}, {11, 20}, {9, 21}, {10, 21}}},
      // Odd row: the even rows around lie half a hex west.
      {P(10, 21), 1, false, {{10, 20}, {11, 20}, {9, 21}, {10, 21}, {11, 21}, {10, 22}, {11, 22}}},
      // Column 0 wraps to 359.
      {P(0, 20), 1, false, {{0, 19}, {359, 19}, {0, 20}, {1, 20}, {359, 20}, {0, 21}, {359, 21}}},
      // The start flag does not list the start hex a second time.
      {P(10, 20), 1, true, {{9, 19}, {10, 19}, {9, 20}, {10, 20}, {11, 20}, {9, 21}, {10, 21}}},
      {P(10, 20), 0, true, {{10, 20}}},
      {P(10, 20), 0, false, {}},
      // Rows off the map are left out.
      {P(10, 0), 1, false, {{9, 0}, {10, 0}, {11, 0}, {9, 1}, {10, 1}}},
      {P(10, 194), 1, false, {{9, 193}, {10, 193}, {9, 194}, {10, 194}, {11, 194}}},
  };
  for (const Case& c : cases) {
    THexList list;
    list.Add(1, 1);  // cleared first
    list.ComputeDistance(c.start, c.distance, c.includeStart);
    EXPECT_EQ(ListOf(list), c.expected) << c.start.x << "," << c.start.y << " d" << c.distance;
  }
}

TEST(HexListComputeDistance, AgreesWithHexDistanceEverywhere) {
  for (const TSmallPoint start : {P(10, 20), P(359, 21), P(0, 2), P(180, 193)}) {
    THexList list;
    list.ComputeDistance(start, 3, true);
    std::set<std::pair<int, int>> listed;
    for (const auto& hex : ListOf(list)) {
      EXPECT_TRUE(listed.insert(hex).second) << "listed twice";
    }
    for (int r = 0; r < kMapRows; ++r) {
      for (int c = 0; c < kMapColumns; ++c) {
        const bool near = HexDistance(start, P(c, r), kMapColumns, true) <= 3;
        EXPECT_EQ(listed.count({c, r}) == 1, near) << c << "," << r;
      }
    }
  }
}

// A map of land hexes where listed hexes are neutral, one listed hex passes
// the destination test, and one sea area has the given edge hexes.
struct FakeMap : TWithinRangeContext {
  TPlace place{false, true, 255};
  THexList edge;
  std::set<std::pair<int, int>> neutral, destinations;
  std::vector<std::pair<int, int>> tested;

  TPlace StartPlace(TSmallPoint) override { return place; }
  const THexList& EdgeHexes(std::uint8_t) override { return edge; }
  bool CountryNeutralHex(std::uint8_t, TSmallPoint hex) override {
    return neutral.count({hex.x, hex.y}) != 0;
  }
  bool DestinationTest(TSmallPoint hex) override {
    tested.emplace_back(hex.x, hex.y);
    return destinations.count({hex.x, hex.y}) != 0;
  }
};

TEST(HexListComputeWithinRange, FillsTheHexesWithinRangeAroundNeutrals) {
  FakeMap map;
  THexList list;
  EXPECT_FALSE(list.ComputeWithinRange(P(10, 20), 255, 0, false, false, map));
  EXPECT_EQ(ListOf(list), (Hexes{{10, 20}}));

  EXPECT_FALSE(list.ComputeWithinRange(P(10, 20), 255, 2, false, false, map));
  THexList disc;
  disc.ComputeDistance(P(10, 20), 2, false);
  EXPECT_EQ(ListOf(list), ListOf(disc));

  // A neutral ring west of the start is not entered by the checking country;
  // its hexes are reached round it or not at all.
  map.neutral = {{9, 20}, {9, 19}, {9, 21}};
  EXPECT_FALSE(list.ComputeWithinRange(P(10, 20), 3, 1, false, false, map));
  EXPECT_EQ(ListOf(list), (Hexes{{10, 19}, {10, 20}, {11, 20}, {10, 21}}));
  EXPECT_FALSE(list.ComputeWithinRange(P(10, 20), 255, 1, false, false, map));
  EXPECT_EQ(list.Count(), 7);
}

TEST(HexListComputeWithinRange, AShorterWayFoundLaterIsExpandedAgain) {
  // Depth first, west first: hexes north of the start are first reached the
  // long way round; with range 2 the later short way reaches further.
  FakeMap map;
  THexList list;
  list.ComputeWithinRange(P(10, 20), 255, 2, false, false, map);
  THexList disc;
  disc.ComputeDistance(P(10, 20), 2, false);
  EXPECT_EQ(ListOf(list), ListOf(disc));
}

TEST(HexListComputeWithinRange, StopsAtTheFirstDestination) {
  FakeMap map;
  map.destinations = {{11, 20}};
  THexList list;
  EXPECT_TRUE(list.ComputeWithinRange(P(10, 20), 255, 3, false, true, map));
  EXPECT_FALSE(list.SearchHex(P(11, 20)));  // the destination is not added
  // Range 0: only the start is tested.
  map.tested.clear();
  EXPECT_FALSE(list.ComputeWithinRange(P(10, 20), 255, 0, false, true, map));
  EXPECT_EQ(map.tested, (Hexes{{10, 20}}));
  EXPECT_EQ(ListOf(list), (Hexes{{10, 20}}));
}

TEST(HexListComputeWithinRange, FromSeaStartsAtTheEdgeHexes) {
  FakeMap map;
  map.place = {true, false, 7};
  map.edge.Add(100, 50);
  map.edge.Add(200, 50);
  map.destinations = {{200, 50}};
  THexList list;
  EXPECT_TRUE(list.ComputeWithinRange(P(0, 0), 255, 1, false, true, map));
  EXPECT_EQ(ListOf(list), (Hexes{{100, 50}}));
  // Range 0 from sea lists the edge hexes and goes no further.
  map.destinations.clear();
  EXPECT_FALSE(list.ComputeWithinRange(P(0, 0), 255, 0, false, false, map));
  EXPECT_EQ(ListOf(list), (Hexes{{100, 50}, {200, 50}}));
  map.place = {false, false, 255};
  EXPECT_FALSE(list.ComputeWithinRange(P(0, 0), 255, 3, false, false, map));
  EXPECT_EQ(list.Count(), 0);
}

TEST(UtilHexes, OneValuePerHexReadInFourWays) {
  TUtilHexes table;
  table.Add(P(3, 4), std::uint8_t{200});
  table.Add(P(1, 1), std::int32_t{-5});
  table.Add(P(2, 1), std::uint16_t{60000});
  table.Add(P(9, 9), true);
  EXPECT_THROW(table.Add(P(3, 4), false), ETableDuplicate);
  std::uint8_t b = 1;
  std::int32_t i = 1;
  std::uint16_t w = 1;
  bool flag = false;
  EXPECT_TRUE(table.SearchForData(P(3, 4), b));
  EXPECT_EQ(b, 200);
  EXPECT_TRUE(table.SearchForData(P(1, 1), i));
  EXPECT_EQ(i, -5);
  EXPECT_TRUE(table.SearchForData(P(2, 1), w));
  EXPECT_EQ(w, 60000);
  EXPECT_TRUE(table.SearchForData(P(9, 9), flag));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(table.SearchForData(P(5, 5), b));
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(table.SearchForData(P(5, 5), i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(table.SearchForData(P(5, 5), flag));
  EXPECT_FALSE(flag);
}

TEST(SubStartingHexList, CountsSubmarinesPerHex) {
  TSubStartingHexList list;
  list.Add(10, 20);
  list.Add(10, 20);
  list.Add(11, 20);
  list.Delete(10, 20);
  EXPECT_TRUE(list.Find(10, 20));
  list.Delete(10, 20);
  EXPECT_FALSE(list.Find(10, 20));
  list.Delete(10, 20);
  EXPECT_TRUE(list.Find(11, 20));
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
}  // namespace veltrana
