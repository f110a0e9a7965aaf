// The arrow keeps itself a square no smaller than its head needs, and its
// head and shaft are the lines it is painted with.

#include "game/arrow.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace veltrana {
namespace {

TEST(Arrow, StaysASquareNoSmallerThanItsDirectionNeeds) {
  const struct {
    TArrowDirection direction;
    int askedWidth, askedHeight;
    int side;
  } cases[] = {
      {TArrowDirection::adN, 6, 30, 30},   // the larger asked side
      {TArrowDirection::adN, 3, 3, 9},     // 2s - 1
      {TArrowDirection::adE, 3, 3, 9},
      {TArrowDirection::adNE, 3, 3, 7},    // s times the root of 2, rounded
      {TArrowDirection::adSW, 3, 3, 7},
      {TArrowDirection::adNE, 40, 12, 40},
  };
  for (const auto& c : cases) {
    TArrow arrow;
    arrow.SetDirection(c.direction);
    arrow.SetBounds(c.askedWidth, c.askedHeight);
    EXPECT_EQ(arrow.Width(), c.side) << static_cast<int>(c.direction) << " asked " << c.askedWidth << " x "
                                     << c.askedHeight;
    EXPECT_EQ(arrow.Height(), arrow.Width());
  }
}

TEST(Arrow, AHeadBelowTwoIsTwoAndTheShaftIsOddAndAFifthOfTheHead) {
  TArrow arrow;
  for (const int asked : {0, 1}) {
    arrow.SetArrowheadSize(asked);
    EXPECT_EQ(arrow.ArrowheadSize(), 2);
  }
  for (const auto& [head, shaft] : std::vector<std::pair<int, int>>{{5, 1}, {10, 3}, {15, 3}, {2, 1}}) {
    arrow.SetArrowheadSize(head);
    EXPECT_EQ(arrow.Shaft().Width, shaft) << "head " << head;
  }
}

TEST(Arrow, TheHeadIsAStackOfLinesPointingTheWayAsked) {
  TArrow arrow;
  arrow.SetBounds(9, 9);
  arrow.SetArrowheadSize(3);
  // North: 1, 3, 5 pixels, centred, from the top row.
  EXPECT_EQ(arrow.HeadLines(), (std::vector<TArrowHeadLine>{{4, 0, 1}, {3, 1, 3}, {2, 2, 5}}));
  EXPECT_EQ(arrow.Shaft(), (TArrowShaft{4, 3, 4, 9, 1}));
  // South: the same upside down at the bottom.
  arrow.SetDirection(TArrowDirection::adS);
  EXPECT_EQ(arrow.HeadLines(), (std::vector<TArrowHeadLine>{{2, 6, 5}, {3, 7, 3}, {4, 8, 1}}));
  EXPECT_EQ(arrow.Shaft(), (TArrowShaft{4, 0, 4, 6, 1}));
  // East: 1, 2, 3, 2, 1 pixels from the right, centred in height.
  arrow.SetDirection(TArrowDirection::adE);
  EXPECT_EQ(arrow.HeadLines(),
            (std::vector<TArrowHeadLine>{{6, 2, 1}, {6, 3, 2}, {6, 4, 3}, {6, 5, 2}, {6, 6, 1}}));
  // West: the same lines ending at the head's size.
  arrow.SetDirection(TArrowDirection::adW);
  EXPECT_EQ(arrow.HeadLines(),
            (std::vector<TArrowHeadLine>{{2, 2, 1}, {1, 3, 2}, {0, 4, 3}, {1, 5, 2}, {2, 6, 1}}));
  EXPECT_EQ(arrow.Shaft(), (TArrowShaft{3, 4, 9, 4, 1}));
  // North-east: a corner of D = 4 lines, long first, at the right edge.
  arrow.SetDirection(TArrowDirection::adNE);
  EXPECT_EQ(arrow.HeadLines(), (std::vector<TArrowHeadLine>{{5, 0, 4}, {6, 1, 3}, {7, 2, 2}, {8, 3, 1}}));
  EXPECT_EQ(arrow.Shaft(), (TArrowShaft{0, 8, 9, -1, 1}));
  // South-west: short first, at the bottom left.
  arrow.SetDirection(TArrowDirection::adSW);
  EXPECT_EQ(arrow.HeadLines(), (std::vector<TArrowHeadLine>{{0, 5, 1}, {0, 6, 2}, {0, 7, 3}, {0, 8, 4}}));
}

}  // namespace
}  // namespace veltrana
