// The monitors from left to right, the desktop's bounds and where a form goes.

#include "ui/form_placement.h"

#include <gtest/gtest.h>

#include "support/session_fixture.h"

namespace veltrana {
namespace {

class FormPlacement : public testing::SessionTest {
 protected:
  std::vector<platform::MonitorRect>& rects() { return computer.scripted.monitors().rects; }
};

TEST_F(FormPlacement, TheDesktopCoversEveryMonitor) {
  rects() = {{0, 0, 1920, 1080}, {1920, -200, 3200, 824}, {-1024, 100, 0, 868}};
  const auto ordered = GetMonitorRects(session());
  ASSERT_EQ(ordered.size(), 3u);
  EXPECT_EQ(ordered[0].Left, -1024);
  EXPECT_EQ(ordered[2].Left, 1920);
  ComputeDesktopBounds(session());
  EXPECT_EQ(session().view.DesktopBounds, (SessionView::DesktopRect{-1024, -200, 3200, 1080}));
}

TEST_F(FormPlacement, MoreThanFourMonitorsGiveNone) {
  rects() = {{0, 0, 10, 10}, {10, 0, 20, 10}, {20, 0, 30, 10}, {30, 0, 40, 10}, {40, 0, 50, 10}};
  EXPECT_TRUE(GetMonitorRects(session()).empty());
  session().view.DesktopBounds = {1, 2, 3, 4};
  ComputeDesktopBounds(session());
  EXPECT_EQ(session().view.DesktopBounds, (SessionView::DesktopRect{1, 2, 3, 4}));
}

TEST_F(FormPlacement, AFormIsCentredOnThePrimaryMonitor) {
  rects() = {{1920, 0, 3840, 1080}, {0, 0, 1920, 1080}};
  EXPECT_EQ(FormLeft(session(), 640), 1920 + 640);
  EXPECT_EQ(FormTop(session(), 180), 450);
  EXPECT_EQ(FormTop(session(), 2000), 0);  // never above the monitor
}

}  // namespace
}  // namespace veltrana
