// The cells of a unit search's candidate sources: a query gives every
// candidate that a walk of the whole list would not pass over by the
// distance bound, in list order and once, across the map's wrapping columns
// and its edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "movement/candidate_cells.h"
#include "world/hex_grid.h"

namespace veltrana::testing {
namespace candidate_cells_test {

// What the walk of the whole list keeps: unplaced candidates and those the
// bound may put within the range.
bool WalkKeeps(TSmallPoint Hex, TSmallPoint Start, std::int32_t Range) {
  return Hex == kNoHex || HexDistanceAtLeast(Hex, Start) <= Range;
}

void ExpectCoversTheWalk(const TCandidateCells& Cells, const std::vector<TSmallPoint>& Hexes,
                         TSmallPoint Start, std::int32_t Range) {
  std::vector<std::int32_t> near;
  ASSERT_TRUE(Cells.Near(Start, Range, near));
  EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
  EXPECT_EQ(std::adjacent_find(near.begin(), near.end()), near.end());
  for (std::size_t i = 0; i < Hexes.size(); ++i) {
    if (!WalkKeeps(Hexes[i], Start, Range)) continue;
    EXPECT_TRUE(std::binary_search(near.begin(), near.end(), static_cast<std::int32_t>(i)))
        << "candidate " << i << " at " << Hexes[i].x << "," << Hexes[i].y << " from " << Start.x
        << "," << Start.y << " within " << Range;
  }
}

TEST(CandidateCellsTest, EdgesWrapAndUnplacedCandidates) {
  const std::vector<TSmallPoint> hexes{
      {0, 0},   {359, 0}, {352, 10}, {7, 10}, kNoHex,  {8, 194}, {180, 97},
      {-3, 50}, {5, 200}, {358, 97}, {1, 97}, {176, 90}, {184, 104}, {0, 0}};
  TCandidateCells cells;
  cells.Build(hexes);
  struct TCase {
    TSmallPoint Start;
    std::int32_t Range;
  };
  const std::vector<TCase> cases{
      {{0, 0}, 0},      {{0, 0}, 1},       {{359, 0}, 4},    {{356, 10}, 4},  {{3, 10}, 4},
      {{180, 97}, 4},   {{180, 97}, 7},    {{0, 97}, 2},     {{359, 97}, 2},  {{8, 194}, 3},
      {{100, 100}, 175}, {{100, 100}, 176}, {{100, 100}, 400}, {{50, 5}, 0}};
  for (const TCase& c : cases) ExpectCoversTheWalk(cells, hexes, c.Start, c.Range);

  // The unplaced ones (no hex, or off the map's rows or columns) always come.
  std::vector<std::int32_t> near;
  ASSERT_TRUE(cells.Near({180, 50}, 1, near));
  EXPECT_EQ(near, (std::vector<std::int32_t>{4, 7, 8}));
}

TEST(CandidateCellsTest, RandomListsMatchTheWalk) {
  std::mt19937 random(69);
  std::uniform_int_distribution<int> column(0, kMapColumns - 1);
  std::uniform_int_distribution<int> row(0, kMapRows - 1);
  std::uniform_int_distribution<int> range(0, 30);
  for (int list = 0; list < 20; ++list) {
    std::vector<TSmallPoint> hexes;
    for (int i = 0; i < 300; ++i)
      hexes.push_back({static_cast<std::int16_t>(column(random)),
                       static_cast<std::int16_t>(row(random))});
    TCandidateCells cells;
    cells.Build(hexes);
    for (int q = 0; q < 50; ++q) {
      const TSmallPoint start{static_cast<std::int16_t>(column(random)),
                              static_cast<std::int16_t>(row(random))};
      ExpectCoversTheWalk(cells, hexes, start, range(random));
    }
  }
}

TEST(CandidateCellsTest, AStartOffTheMapOrAnUnbuiltListLeavesTheWalkWhole) {
  TCandidateCells cells;
  std::vector<std::int32_t> near{9};
  EXPECT_FALSE(cells.Near({10, 10}, 4, near));
  cells.Build({{10, 10}});
  EXPECT_FALSE(cells.Near({-1, 10}, 4, near));
  EXPECT_FALSE(cells.Near({10, 195}, 4, near));
  EXPECT_EQ(near, std::vector<std::int32_t>{9});
}

}  // namespace candidate_cells_test
}  // namespace veltrana::testing
