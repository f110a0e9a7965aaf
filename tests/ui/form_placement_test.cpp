// The monitors from left to right, the desktop's bounds and where a form goes.

#include "ui/form_placement.h"

#include <gtest/gtest.h>

#include "support/session_fixture.h"

namespace veltrana {
namespace {

class FormPlacement : public testing::SessionTest {
 protected:
  // Hands out the scripted monitor list itself, so a test replaces the monitors by plain
  // assignment before it calls the code.
  std::vector<platform::MonitorRect>& rects() { return computer.scripted.monitors().rects; }
};

// The monitors are given out of order and must come back sorted by left edge: -1024, 0, 1920. The
// desktop takes the smallest left and top and the largest right and bottom, so each side may come
// from a different monitor: here top -200 is from the second and bottom 1080 from the first.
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
  // Recognisable values, to show that with no usable monitors the old bounds are kept and not
  // cleared.
  session().view.DesktopBounds = {1, 2, 3, 4};
  ComputeDesktopBounds(session());
  EXPECT_EQ(session().view.DesktopBounds, (SessionView::DesktopRect{1, 2, 3, 4}));
}

TEST_F(FormPlacement, AFormIsCentredOnThePrimaryMonitor) {
  rects() = {{1920, 0, 3840, 1080}, {0, 0, 1920, 1080}};
  // The first monitor in the list counts as primary, not the leftmost. Half the spare width is
  // (1920 - 640) / 2 = 640, added to its left edge at 1920.
  EXPECT_EQ(FormLeft(session(), 640), 1920 + 640);
  EXPECT_EQ(FormTop(session(), 180), 450);
  EXPECT_EQ(FormTop(session(), 2000), 0);  // never above the monitor
}

// A window is moved into the monitor its left edge lies on, narrowed to it
// when wider and made lower when higher: never placed above the monitor.
TEST(FitFormToScreen, MovesAWindowIntoTheMonitorOfItsLeftEdge) {
  const std::vector<platform::MonitorRect> one{{0, 0, 1920, 1040}};
  const std::vector<platform::MonitorRect> small{{0, 0, 1366, 768}};
  const std::vector<platform::MonitorRect> two{{0, 0, 1920, 1040}, {1920, 0, 3840, 1080}};
  const std::vector<platform::MonitorRect> three{
      {0, 0, 1280, 1024}, {1280, 0, 3200, 1080}, {3200, 0, 5760, 1440}};
  // Monitors are given as left, top, right, bottom, but forms as left, top, width, height. So 1700
  // with width 500 would end at 2200 and is pulled back to 1920 - 500 = 1420. The crossing row
  // gives the same result although 280 of its 500 columns lie on the second monitor, because the
  // left edge decides.
  struct Case {
    const char* name;
    const std::vector<platform::MonitorRect>* monitors;
    TFormRect form, fitted;
  } cases[] = {
      {"inside stays", &one, {100, 100, 500, 400}, {100, 100, 500, 400}},
      {"too far right", &one, {1700, 0, 500, 400}, {1420, 0, 500, 400}},
      {"left of the screen", &one, {-300, -20, 500, 400}, {0, 0, 500, 400}},
      {"too low", &one, {0, 900, 500, 400}, {0, 640, 500, 400}},
      {"higher than the monitor", &one, {0, 900, 500, 1200}, {0, 0, 500, 1040}},
      {"a 1920 x 1080 layout on 1366 x 768", &small, {0, 200, 1920, 880}, {0, 0, 1366, 768}},
      {"wider than the monitor", &one, {10, 0, 2500, 300}, {0, 0, 1920, 300}},
      {"crossing into the right monitor", &two, {1700, 0, 500, 400}, {1420, 0, 500, 400}},
      {"on the right monitor", &two, {3500, 900, 500, 400}, {3340, 680, 500, 400}},
      {"the middle of three", &three, {3000, 0, 500, 400}, {2700, 0, 500, 400}},
      {"the last of three", &three, {5500, 0, 500, 400}, {5260, 0, 500, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitFormToScreen(*c.monitors, c.form), c.fitted);
  }
}

}  // namespace
}  // namespace veltrana
