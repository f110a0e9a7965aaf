#include "ui/form_placement.h"

#include <algorithm>

#include "game/session.h"

namespace veltrana {

std::vector<platform::MonitorRect> OrderMonitorRects(std::vector<platform::MonitorRect> rects) {
  if (rects.size() > 4) return {};
  std::stable_sort(rects.begin(), rects.end(),
                   [](const platform::MonitorRect& a, const platform::MonitorRect& b) {
                     return a.Left < b.Left;
                   });
  return rects;
}

std::vector<platform::MonitorRect> GetMonitorRects(Session& session) {
  return OrderMonitorRects(session.Monitors().Rects());
}

void ComputeDesktopBounds(Session& session) {
  const std::vector<platform::MonitorRect> rects = GetMonitorRects(session);
  if (rects.empty()) return;
  SessionView::DesktopRect& bounds = session.view.DesktopBounds;
  bounds.Left = rects.front().Left;
  bounds.Right = rects.back().Right;
  bounds.Top = rects.front().Top;
  bounds.Bottom = rects.front().Bottom;
  for (const platform::MonitorRect& r : rects) {
    bounds.Top = std::min(bounds.Top, r.Top);
    bounds.Bottom = std::max(bounds.Bottom, r.Bottom);
  }
}

int FormTop(const std::vector<platform::MonitorRect>& monitors, int height) {
  if (monitors.empty()) return 0;
  const platform::MonitorRect& m = monitors.front();
  return std::max(m.Top, m.Top + (m.Bottom - m.Top - height) / 2);
}

int FormLeft(const std::vector<platform::MonitorRect>& monitors, int width) {
  if (monitors.empty()) return 0;
  const platform::MonitorRect& m = monitors.front();
  return std::max(m.Left, m.Left + (m.Right - m.Left - width) / 2);
}

int FormTop(Session& session, int height) {
  return FormTop(session.Monitors().Rects(), height);
}

int FormLeft(Session& session, int width) {
  return FormLeft(session.Monitors().Rects(), width);
}

}  // namespace veltrana
