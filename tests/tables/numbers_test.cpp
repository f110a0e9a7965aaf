/*
 * Checks the clamping and rounding helpers and, at compile time, the swapping of sides.
 */
#include "tables/numbers.h"

#include <gtest/gtest.h>

#include "tables/sides.h"

namespace veltrana {
namespace {

TEST(Numbers, ClampKeepsWithinBoundsAndHighWinsWhenTheyCross) {
  EXPECT_EQ(ClampInt(5, 1, 10), 5);
  EXPECT_EQ(ClampInt(-3, 1, 10), 1);
  EXPECT_EQ(ClampInt(25, 1, 10), 10);
  // With crossed bounds the upper one decides, so 5 between 10 and 1 gives 1.
  EXPECT_EQ(ClampInt(5, 10, 1), 1);
  EXPECT_DOUBLE_EQ(ClampFloat(0.25, 0.5, 1.5), 0.5);
  EXPECT_DOUBLE_EQ(ClampFloat(2.0, 0.5, 1.5), 1.5);
  EXPECT_DOUBLE_EQ(ClampFloat(1.0, 0.5, 1.5), 1.0);
}

TEST(Numbers, RoundAwayFromZero) {
  const struct {
    double x;
    int expected;
  } cases[] = {{2.1, 3}, {-2.1, -3}, {-3.0, -3}, {0.01, 1},  {-0.01, -1},
               {0.0, 0}, {3.0, 3},   {2.5, 3},   {-2.5, -3}, {7.999, 8}};
  for (const auto& c : cases) EXPECT_EQ(RoundAwayFromZero(c.x), c.expected) << c.x;
}

// Halves go towards positive infinity, so -2.5 gives -2 where RoundAwayFromZero gives -3. The
// 0.49999999999999994 rules out a plain floor(x + 0.5): that sum rounds to 1.0 in double
// arithmetic and would give 1.
TEST(Numbers, RoundHalfUpSendsHalvesUpward) {
  const struct {
    double x;
    int expected;
  } cases[] = {{0.5, 1},
               {-0.5, 0},
               {2.5, 3},
               {-2.5, -2},
               {2.4, 2},
               {-2.6, -3},
               {1.5, 2},
               {-1.5, -1},
               {0.0, 0},
               {34.5, 35},
               {0.49999999999999994, 0},
               {-3.0, -3}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfUp(c.x), c.expected) << c.x;
}

TEST(Sides, OppositeSide) {
  // These are checked by the compiler, so a wrong answer stops the build.
  static_assert(OppositeSide(TSides::sdAxis) == TSides::sdAllied);
  static_assert(OppositeSide(TSides::sdAllied) == TSides::sdAxis);
  static_assert(OppositeSide(TSides::sdNone) == TSides::sdNone);
  SUCCEED();
}

}  // namespace
}  // namespace veltrana
