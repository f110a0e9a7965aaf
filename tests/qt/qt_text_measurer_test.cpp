/*
 * Compares measurements with each other instead of with fixed pixel sizes, which would depend on
 * the fonts installed; only the empty text has an exact width to meet, 0.
 */
#include <gtest/gtest.h>

#include "qt/qt_platform.h"

namespace veltrana::qt {
namespace {

TEST(QtTextMeasurer, LongerTextAndBiggerFontsMeasureLarger) {
  QtTextMeasurer measurer;
  const platform::TextFont small{"Verdana", 10, true};
  const platform::TextFont large{"Verdana", 20, true};
  EXPECT_GT(measurer.TextWidth(small, "North Atlantic"), measurer.TextWidth(small, "North"));
  EXPECT_GT(measurer.TextWidth(large, "North"), measurer.TextWidth(small, "North"));
  EXPECT_EQ(measurer.TextWidth(small, ""), 0);
  EXPECT_GT(measurer.TextHeight(large, "x"), measurer.TextHeight(small, "x"));
}

}  // namespace
}  // namespace veltrana::qt
