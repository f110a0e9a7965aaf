// The map control's view of the grid: scrolling with the east-west wrap,
// setting the first column and row, the keyboard steps, zooming about the
// middle hex, centring and the strip a scroll uncovers.

#include "mapview/map_viewport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrana {
namespace {

// 800 x 600 pixels at zoom factor 100: 12 columns and 11 rows in view.
class MapViewportTest : public ::testing::Test {
 protected:
  // The window gets its size before the handlers are attached, so the recorded events and strips
  // start out empty.
  void SetUp() override {
    view.SetClientSize(800, 600);
    auto note = [this](const char* what) { return [this, what]() { events.push_back(what); }; };
    view.events.OnWMScrollBefore = note("before");
    view.events.OnScrollBegin = note("begin");
    view.events.OnScrollEnd = note("end");
    view.events.OnWMScrollAfter = note("after");
    view.events.ScrollContent = [this](int, int, const TRect& strip) { strips.push_back(strip); };
  }
  TMapViewport view;
  std::vector<std::string> events;
  std::vector<TRect> strips;
};

// The columns wrap and have no end to scroll to, so the thumb stays at 179 while the first column
// steps from 359 to 0 and back.
TEST_F(MapViewportTest, ScrollsAcrossTheSeamAndCentresTheThumb) {
  ASSERT_EQ(view.VisibleColumns(), 12);
  ASSERT_EQ(view.VisibleRows(), 11);
  view.SetFirstColumn(359);
  EXPECT_EQ(view.FirstColumn(), 359);
  EXPECT_EQ(view.HorzThumb(), 179);
  view.HScroll(TScrollCode::LineForward);
  EXPECT_EQ(view.FirstColumn(), 0);
  EXPECT_EQ(view.HorzThumb(), 179);
  view.HScroll(TScrollCode::LineBack);
  EXPECT_EQ(view.FirstColumn(), 359);
  EXPECT_EQ(view.HorzThumb(), 179);

  // Setting a column outright clamps instead of wrapping: 400 becomes 359, not 40. Rows clamp too,
  // -5 to 0.
  view.SetFirstColumn(400);
  EXPECT_EQ(view.FirstColumn(), 359);
  view.SetFirstRow(10);
  EXPECT_EQ(view.FirstRow(), 10);
  view.SetFirstRow(-5);
  EXPECT_EQ(view.FirstRow(), 0);
}

TEST_F(MapViewportTest, AThumbStepOfNothingRaisesOnlyTheBeforeScrollEvent) {
  // The thumb rests at the middle of its range, so a drag to that position asks for a shift of no
  // columns.
  view.HScroll(TScrollCode::ThumbPosition, view.HorzRangeMax() / 2);
  EXPECT_EQ(events, std::vector<std::string>{"before"});
  events.clear();
  view.HScroll(TScrollCode::LineForward);
  EXPECT_EQ(events, (std::vector<std::string>{"before", "begin", "end", "after"}));
}

// At this zoom a column step is 68 pixels and a row step 57. A step forward bares the right edge
// (732 to 800) or the bottom edge (543 to 600), a step back the top one.
TEST_F(MapViewportTest, AScrollStepUncoversOnlyAStrip) {
  view.HScroll(TScrollCode::LineForward);
  view.VScroll(TScrollCode::LineForward);
  view.VScroll(TScrollCode::LineBack);
  ASSERT_EQ(strips.size(), 3u);
  EXPECT_EQ(strips[0], (TRect{800 - 68, 0, 800, 600}));
  EXPECT_EQ(strips[1], (TRect{0, 600 - 57, 800, 600}));
  EXPECT_EQ(strips[2], (TRect{0, 0, 800, 57}));
}

TEST_F(MapViewportTest, KeyboardSteps) {
  struct Case {
    int first;
    int inc;
    int dec;
  };
  // IncColumn and DecColumn return the column to go to and leave the view where it is: from 358
  // the first gives 359, and the second, called after it, still gives 357.
  for (const Case c : {Case{358, 359, 357}, Case{359, 0, 358}, Case{0, 1, 359}}) {
    view.SetFirstColumn(c.first);
    EXPECT_EQ(view.IncColumn(false), c.inc) << c.first;
    EXPECT_EQ(view.DecColumn(false), c.dec) << c.first;
  }
  view.SetFirstColumn(355);
  EXPECT_EQ(view.IncColumn(true), 5);  // a page is 10 columns
  view.SetFirstRow(190);
  // Rows have no seam, so the page stops at the last row, 194.
  EXPECT_EQ(view.IncRow(true), 194);
  EXPECT_EQ(view.DecRow(false), view.FirstRow() - 1);
}

TEST_F(MapViewportTest, ZoomingKeepsTheMiddleHexInTheMiddle) {
  view.SetFirstColumnRow(49, 16);  // the middle is (49 + 5, 16 + 5)
  view.SetZoomFactor(200);
  // The offset to the middle is worked out again after each zoom, because the number of hexes in
  // view changes with it.
  EXPECT_EQ(view.FirstColumn() + (view.VisibleColumns() - 1) / 2, 54);
  EXPECT_EQ(view.FirstRow() + (view.VisibleRows() - 1) / 2, 21);
  view.SetZoomFactor(100);
  EXPECT_EQ(view.FirstColumn() + (view.VisibleColumns() - 1) / 2, 54);
  EXPECT_EQ(view.FirstRow() + (view.VisibleRows() - 1) / 2, 21);
  // 400 is brought down to 200; had it been ignored, the factor would still be 100.
  view.SetZoomFactor(400);
  EXPECT_EQ(view.ZoomFactor(), 200);
}

TEST_F(MapViewportTest, AZoomNearTheSeamKeepsTheFirstColumnOnTheMap) {
  view.SetFirstColumnRow(0, 20);
  // The middle hex is in column 5. Zoomed out, more than five columns lie to its left, so the
  // first column must wrap below 0 back into 0..359.
  view.SetZoomFactor(25);
  EXPECT_GE(view.FirstColumn(), 0);
  EXPECT_LT(view.FirstColumn(), 360);
  // The hex west of the seam in view reads as shown.
  const int first = view.FirstColumn();
  view.MakeVisible(359, 25);
  EXPECT_EQ(view.FirstColumn(), first);
}

TEST_F(MapViewportTest, MakeVisibleAndCenterOnHex) {
  view.SetFirstColumnRow(100, 50);
  events.clear();
  view.MakeVisible(105, 55);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(view.FirstColumn(), 100);
  EXPECT_EQ(view.FirstRow(), 50);
  view.MakeVisible(200, 55);
  // Row 55 is odd, which puts six columns to the left of the centred hex instead of five.
  EXPECT_EQ(view.FirstColumn(), 200 - 6);
  view.CenterOnHex(3, 20);  // even row: 5 columns to its left
  // 3 - 5 = -2 wraps to 358, and the row is 20 - 5 = 15.
  EXPECT_EQ(view.FirstColumn(), 358);
  EXPECT_EQ(view.FirstRow(), 15);
}

}  // namespace
}  // namespace veltrana
