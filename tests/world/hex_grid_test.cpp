#include "world/hex_grid.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace veltrana {
namespace hex_grid_test {

constexpr TSmallPoint H(int c, int r) {
  return {static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
}

struct NeighbourCase {
  int column, row;
  THexsideRange side;
  TSmallPoint expected;
};

TEST(HexGrid, AdjacentHexFollowsRowParityWithoutWrapOrRangeTest) {
  const NeighbourCase cases[] = {
      // Even row.
      {5, 2, 0, H(4, 2)},
      {5, 2, 1, H(4, 1)},
      {5, 2, 2, H(5, 1)},
      {5, 2, 3, H(6, 2)},
      {5, 2, 4, H(5, 3)},
      {5, 2, 5, H(4, 3)},
      // Odd row: shifted half a hex east.
      {5, 3, 0, H(4, 3)},
      {5, 3, 1, H(5, 2)},
      {5, 3, 2, H(6, 2)},
      {5, 3, 3, H(6, 3)},
      {5, 3, 4, H(6, 4)},
      {5, 3, 5, H(5, 4)},
      // Off the grid edges.
      {0, 4, 0, H(-1, 4)},
      {0, 4, 1, H(-1, 3)},
      {0, 4, 5, H(-1, 5)},
      {359, 7, 3, H(360, 7)},
      {359, 7, 2, H(360, 6)},
      {359, 7, 4, H(360, 8)},
      {10, 0, 1, H(9, -1)},
      {10, 0, 2, H(10, -1)},
      {10, 194, 4, H(10, 195)},
      {10, 194, 5, H(9, 195)},
      // Row -1 counts as odd.
      {10, -1, 4, H(11, 0)},
      {10, -1, 5, H(10, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.column << "," << c.row << " side " << int(c.side));
    EXPECT_EQ(AdjacentHex(c.column, c.row, c.side), c.expected);
    TSmallPoint out = kNoHex;
    AdjacentHex(c.column, c.row, c.side, out);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(HexGrid, AdjacentHexIgnoresASideOutsideTheRange) {
  TSmallPoint out = H(42, 17);
  AdjacentHex(5, 5, 6, out);
  EXPECT_EQ(out, H(42, 17));
  EXPECT_EQ(AdjacentHex(5, 5, 255), kNoHex);
  EXPECT_FALSE(AdjacentHexLegal(5, 5, 6, out, true));
}

// Every hex near the map's corners, seam and middle, across every side: the
// neighbour leads back, is one step away, and is seen in the same direction.
TEST(HexGrid, NeighboursAreConsistentEverywhereIncludingTheSeam) {
  const int columns[] = {0, 1, 2, 178, 179, 180, 181, 357, 358, 359};
  const int rows[] = {0, 1, 2, 3, 96, 97, 191, 192, 193, 194};
  for (int c : columns) {
    for (int r : rows) {
      for (THexsideRange s = 0; s < 6; ++s) {
        SCOPED_TRACE(::testing::Message() << c << "," << r << " side " << int(s));
        const TSmallPoint n = AdjacentHex(c, r, s);
        const auto back = static_cast<THexsideRange>((s + 3) % 6);
        EXPECT_EQ(AdjacentHex(n.x, n.y, back), H(c, r));

        TSmallPoint wrapped;
        const bool legal = AdjacentHexLegal(c, r, s, wrapped, true);
        EXPECT_EQ(legal, n.y >= 0 && n.y < kMapRows);
        if (!legal) continue;
        EXPECT_EQ(wrapped, H(WrapColumn(n.x), n.y));
        EXPECT_TRUE(AdjacentHexes(c, r, wrapped.x, wrapped.y));
        EXPECT_EQ(ConnectingHexsideRange(H(c, r), wrapped), s);
        EXPECT_EQ(ConnectingHexsideRange(wrapped, H(c, r)), back);
        EXPECT_EQ(MainHexDirection(H(c, r), wrapped, kMapColumns, true), s);
        EXPECT_EQ(HexDistance(H(c, r), wrapped, kMapColumns, true), 1);
        EXPECT_EQ(HexDistance(wrapped, H(c, r), kMapColumns, true), 1);
      }
    }
  }
}

TEST(HexGrid, AdjacentHexesIsFalseForTheHexItselfAndFartherHexes) {
  EXPECT_FALSE(AdjacentHexes(5, 2, 5, 2));
  EXPECT_FALSE(AdjacentHexes(5, 2, 6, 1));  // NE of the odd row, not of an even one
  EXPECT_FALSE(AdjacentHexes(5, 3, 4, 2));  // NW of an even row, not of an odd one
  EXPECT_FALSE(AdjacentHexes(5, 2, 7, 2));
  EXPECT_FALSE(AdjacentHexes(0, 10, 358, 10));
  EXPECT_TRUE(AdjacentHexes(0, 10, 359, 10));
  EXPECT_TRUE(AdjacentHexes(359, 9, 0, 8));
}

struct LegalCase {
  int column, row;
  THexsideRange side;
  bool wrap;
  bool legal;
  TSmallPoint hex;
};

TEST(HexGrid, AdjacentHexLegalWrapsColumnsOnlyWhenAskedAndNeverRows) {
  const LegalCase cases[] = {
      {0, 4, 0, true, true, H(359, 4)},      {0, 4, 0, false, false, H(-1, 4)},
      {359, 4, 3, true, true, H(0, 4)},      {359, 4, 3, false, false, H(360, 4)},
      {359, 5, 4, true, true, H(0, 6)},      {0, 6, 5, true, true, H(359, 7)},
      {10, 0, 1, true, false, H(9, -1)},     {10, 0, 2, true, false, H(10, -1)},
      {10, 194, 4, true, false, H(10, 195)}, {10, 194, 5, false, false, H(9, 195)},
      {10, 1, 1, false, true, H(10, 0)},     {10, 193, 5, false, true, H(10, 194)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.column << "," << c.row << " side " << int(c.side) << " wrap " << c.wrap);
    TSmallPoint hex = kNoHex;
    EXPECT_EQ(AdjacentHexLegal(c.column, c.row, c.side, hex, c.wrap), c.legal);
    EXPECT_EQ(hex, c.hex);
  }
}

TEST(HexGrid, LegalHexChecksColumnsOnlyWithoutWrap) {
  EXPECT_TRUE(LegalHex(0, 0, false));
  EXPECT_TRUE(LegalHex(359, 194, false));
  EXPECT_FALSE(LegalHex(-1, 10, false));
  EXPECT_FALSE(LegalHex(360, 10, false));
  EXPECT_TRUE(LegalHex(-1, 10, true));
  EXPECT_TRUE(LegalHex(360, 10, true));
  EXPECT_FALSE(LegalHex(10, -1, true));
  EXPECT_FALSE(LegalHex(10, 195, true));
}

TEST(HexGrid, WrapColumnTakesAnyColumnIntoTheMap) {
  EXPECT_EQ(WrapColumn(-1), 359);
  EXPECT_EQ(WrapColumn(360), 0);
  EXPECT_EQ(WrapColumn(-361), 359);
  EXPECT_EQ(WrapColumn(725), 5);
  EXPECT_EQ(WrapColumn(0), 0);
}

struct DistanceCase {
  TSmallPoint a, b;
  int columns;
  bool wrap;
  int expected;
};

TEST(HexGrid, HexDistanceCharacterization) {
  const DistanceCase cases[] = {
      {H(0, 0), H(0, 5), 360, true, 5},
      {H(0, 0), H(1, 1), 360, true, 2},
      {H(0, 1), H(1, 2), 360, true, 1},
      {H(0, 7), H(359, 7), 360, true, 1},
      {H(0, 7), H(359, 7), 360, false, 359},
      {H(0, 0), H(180, 0), 360, true, 180},
      {H(0, 0), H(181, 0), 360, true, 179},
      {H(4, 4), H(4, 4), 360, true, 0},
      {H(10, 20), H(13, 26), 360, false, 6},  // the zigzag absorbs the columns
      {H(10, 20), H(14, 26), 360, false, 7},
      {H(10, 21), H(14, 26), 360, false, 6},  // an odd start row gains the extra half hex
      {H(14, 26), H(10, 21), 360, false, 6},
      {H(358, 0), H(2, 194), 360, true, 194},
      {H(359, 1), H(0, 0), 360, true, 1},
      {H(359, 1), H(0, 0), 360, false, 360},
      // Half the map apart: both ways are 180 columns, the way across the seam
      // starts on the odd row and is one step shorter.
      {H(0, 0), H(180, 1), 360, true, 180},
      {H(180, 1), H(0, 0), 360, true, 180},
      {H(0, 1), H(180, 0), 360, true, 180},
      // The width of the wrap matters only with wrap.
      {H(0, 3), H(9, 3), 10, true, 1},
      {H(0, 3), H(9, 3), 10, false, 9},
      // Far-off coordinates saturate rather than wrap to a short distance.
      {H(-30000, -30000), H(30000, 30000), 360, false, 65535},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << ","
                                    << c.b.y << ") wrap " << c.wrap);
    EXPECT_EQ(HexDistance(c.a, c.b, c.columns, c.wrap), c.expected);
  }
}

// Breadth-first distances over the whole map from one hex.
std::vector<int> StepsFrom(TSmallPoint start, bool wrap) {
  std::vector<int> steps(kMapColumns * kMapRows, -1);
  std::deque<TSmallPoint> queue{start};
  steps[start.y * kMapColumns + start.x] = 0;
  while (!queue.empty()) {
    const TSmallPoint h = queue.front();
    queue.pop_front();
    for (THexsideRange s = 0; s < 6; ++s) {
      TSmallPoint n;
      if (!AdjacentHexLegal(h.x, h.y, s, n, wrap)) continue;
      int& seen = steps[n.y * kMapColumns + n.x];
      if (seen >= 0) continue;
      seen = steps[h.y * kMapColumns + h.x] + 1;
      queue.push_back(n);
    }
  }
  return steps;
}

TEST(HexGrid, HexDistanceEqualsTheShortestWalkOverTheWholeMap) {
  const TSmallPoint starts[] = {H(0, 0),    H(359, 0),  H(0, 1),   H(359, 194),
                                H(180, 97), H(179, 96), H(3, 193), H(357, 2)};
  for (bool wrap : {true, false}) {
    for (TSmallPoint start : starts) {
      const std::vector<int> steps = StepsFrom(start, wrap);
      int mismatches = 0;
      for (int r = 0; r < kMapRows; ++r) {
        for (int c = 0; c < kMapColumns; ++c) {
          const int expected = steps[r * kMapColumns + c];
          if (HexDistance(start, H(c, r), kMapColumns, wrap) != expected ||
              HexDistance(H(c, r), start, kMapColumns, wrap) != expected) {
            if (++mismatches <= 3)
              ADD_FAILURE() << "from " << start.x << "," << start.y << " to " << c << "," << r
                            << " wrap " << wrap << ": walk " << expected;
          }
        }
      }
      EXPECT_EQ(mismatches, 0);
    }
  }
}

// The cheap bound never exceeds the distance, and is the distance along a
// row or a column (across the seam too): a search that passes over what the
// bound puts out of reach passes over nothing within it.
TEST(HexGrid, HexDistanceAtLeastBoundsTheDistanceFromBelow) {
  const TSmallPoint starts[] = {H(0, 0), H(359, 194), H(180, 97), H(179, 96), H(357, 2)};
  for (TSmallPoint start : starts) {
    int tight = 0;
    for (int r = 0; r < kMapRows; ++r) {
      for (int c = 0; c < kMapColumns; ++c) {
        const int distance = HexDistance(start, H(c, r), kMapColumns, true);
        const int bound = HexDistanceAtLeast(start, H(c, r));
        ASSERT_LE(bound, distance) << start.x << "," << start.y << " to " << c << "," << r;
        ASSERT_EQ(HexDistanceAtLeast(H(c, r), start), bound);
        if (bound == distance) ++tight;
      }
    }
    EXPECT_GT(tight, kMapRows) << "a bound of 0 would pass no hex over";
  }
  EXPECT_EQ(HexDistanceAtLeast(H(2, 40), H(355, 40)), 7);
  EXPECT_EQ(HexDistanceAtLeast(H(10, 10), H(10, 30)), 20);
  EXPECT_EQ(HexDistanceAtLeast(H(-1, 10), H(10, 30)), 0);
}

struct DirectionCase {
  TSmallPoint a, b;
  bool wrap;
  THexsideRange expected;
};

TEST(HexGrid, MainHexDirectionCharacterization) {
  const DirectionCase cases[] = {
      {H(10, 10), H(10, 10), true, 4},  // itself: by the parity of the row
      {H(10, 11), H(10, 11), true, 5},
      {H(10, 10), H(10, 3), true, 2},  // straight north from an even row
      {H(10, 11), H(10, 3), true, 1},  // and from an odd row
      {H(10, 10), H(10, 30), true, 4},
      {H(10, 11), H(10, 30), true, 5},
      {H(10, 10), H(15, 10), true, 3},
      {H(10, 10), H(15, 14), true, 3},  // shallower than the diagonal
      {H(10, 10), H(15, 15), true, 4},  // ties go to the diagonal
      {H(10, 10), H(15, 5), true, 2},
      {H(10, 10), H(15, 6), true, 3},
      {H(10, 10), H(5, 10), true, 0},
      {H(10, 10), H(5, 15), true, 5},
      {H(10, 10), H(5, 14), true, 0},
      {H(10, 10), H(5, 5), true, 1},
      {H(10, 10), H(5, 6), true, 0},
      {H(358, 10), H(2, 10), true, 3},  // the way east across the seam is shorter
      {H(358, 10), H(2, 10), false, 0},
      {H(2, 10), H(358, 10), true, 0},
      {H(2, 10), H(358, 14), true, 5},
      {H(0, 10), H(180, 10), true, 3},  // exactly half way round: no wrap
      {H(180, 10), H(0, 10), true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << ","
                                    << c.b.y << ") wrap " << c.wrap);
    EXPECT_EQ(MainHexDirection(c.a, c.b, kMapColumns, c.wrap), c.expected);
  }
}

TEST(HexGrid, HexDirectionRanksMainThenPairsThenOpposite) {
  EXPECT_EQ(HexDirection(H(10, 10), H(5, 10), kMapColumns, true),
            (THexsideArray{0, 1, 5, 2, 4, 3}));
  EXPECT_EQ(HexDirection(H(10, 10), H(15, 10), kMapColumns, true),
            (THexsideArray{3, 4, 2, 5, 1, 0}));
  EXPECT_EQ(HexDirection(H(10, 11), H(10, 30), kMapColumns, true),
            (THexsideArray{5, 0, 4, 1, 3, 2}));
  // The game's ranking goes across the seam.
  EXPECT_EQ(HexDirection(H(358, 10), H(2, 10)), (THexsideArray{3, 4, 2, 5, 1, 0}));
}

struct ConnectingCase {
  TSmallPoint a, b;
  THexsideRange range;
  TSmallPoint storingHex;
  THexside stored;
};

TEST(HexGrid, ConnectingHexsideNamesTheHexThatStoresTheSide) {
  const ConnectingCase cases[] = {
      {H(7, 4), H(8, 4), 3, H(8, 4), 0},
      {H(7, 4), H(7, 5), 4, H(7, 5), 1},
      {H(7, 4), H(6, 5), 5, H(6, 5), 2},
      {H(7, 4), H(6, 4), 0, H(7, 4), 0},
      {H(7, 4), H(6, 3), 1, H(7, 4), 1},
      {H(7, 4), H(7, 3), 2, H(7, 4), 2},
      {H(7, 5), H(8, 6), 4, H(8, 6), 1},
      {H(7, 5), H(7, 6), 5, H(7, 6), 2},
      {H(7, 5), H(7, 4), 1, H(7, 5), 1},
      {H(7, 5), H(8, 4), 2, H(7, 5), 2},
      {H(7, 4), H(7, 4), 3, H(8, 4), 0},  // a hex with itself gives E
      // Across the seam the storing hex lies at the other edge of the grid.
      {H(359, 4), H(0, 4), 3, H(0, 4), 0},
      {H(0, 4), H(359, 4), 0, H(0, 4), 0},
      {H(359, 5), H(0, 6), 4, H(0, 6), 1},
      {H(0, 4), H(359, 5), 5, H(359, 5), 2},
      {H(0, 4), H(359, 3), 1, H(0, 4), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << "," << c.b.y << ")");
    THexsideRange range = 9;
    ConnectingHexsideRange(c.a, c.b, range);
    EXPECT_EQ(range, c.range);
    TSmallPoint hex = kNoHex;
    THexside side = 9;
    ConnectingHexside(c.a, c.b, hex, side);
    EXPECT_EQ(hex, c.storingHex);
    EXPECT_EQ(side, c.stored);
  }
}

}  // namespace hex_grid_test
}  // namespace veltrana
