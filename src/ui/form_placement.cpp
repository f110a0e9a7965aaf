/*
 * Turns the session's monitor rectangles into window positions and desktop bounds. Two orders are
 * in use: centring takes the platform's own list, whose first entry is the primary monitor, while
 * the desktop bounds need the list sorted by left edge. Fitting gets its monitors as an argument
 * and expects them sorted too.
 */
#include "ui/form_placement.h"

#include <algorithm>

#include "game/session.h"

namespace veltrana {

std::vector<platform::MonitorRect> OrderMonitorRects(std::vector<platform::MonitorRect> rects) {
  // More than four monitors give an empty list, which ComputeDesktopBounds treats as no monitors:
  // it leaves the bounds alone.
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

void EnsureDesktopBounds(Session& session) {
  const SessionView::DesktopRect& bounds = session.view.DesktopBounds;
  if (bounds.Right > bounds.Left && bounds.Bottom > bounds.Top) return;
  ComputeDesktopBounds(session);
}

int FormTop(const std::vector<platform::MonitorRect>& monitors, int height) {
  if (monitors.empty()) return 0;
  const platform::MonitorRect& m = monitors.front();
  // On a monitor from 0 to 1080 a height of 600 gives 240; a height of 1200 would give -60, and
  // the max holds it at 0.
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

TFormRect FitFormToScreen(const std::vector<platform::MonitorRect>& monitors, TFormRect F) {
  if (monitors.empty()) return F;
  // The monitor of the window's left edge.
  std::size_t m = 0;
  if (monitors.size() == 2) {
    // With two monitors the second one's left edge divides them; otherwise the loop steps right
    // while the window starts beyond the current monitor's right edge, and stops at the last.
    m = F.Left < monitors[1].Left ? 0 : 1;
  } else {
    while (m + 1 < monitors.size() && F.Left > monitors[m].Right) ++m;
  }
  const platform::MonitorRect& M = monitors[m];
  // The width is cut before the shift, so a window pushed back from the right edge cannot start
  // left of the monitor. On 0 to 1920, left 1800 and width 400 become left 1520.
  if (M.Right - M.Left < F.Width) F.Width = M.Right - M.Left;
  if (F.Left < M.Left) {
    F.Left = M.Left;
  } else if (M.Right < F.Left + F.Width) {
    F.Left = M.Right - F.Width;
  }
  // A window higher than the monitor is made as high as it: moved up to
  // end at the bottom it would start above the monitor, its caption and
  // menu out of reach (a layout saved on a larger screen).
  if (M.Bottom - M.Top < F.Height) F.Height = M.Bottom - M.Top;
  if (F.Top < M.Top) {
    F.Top = M.Top;
  } else if (M.Bottom < F.Top + F.Height) {
    F.Top = M.Bottom - F.Height;
  }
  return F;
}

}  // namespace veltrana
