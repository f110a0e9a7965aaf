#pragma once
// Where forms go on the screen: the monitors from left to right, the bounds of
// the whole desktop, and the top and left of a form of a given size.

#include <vector>

#include "platform/monitors.h"

namespace veltrana {

class Session;

// A window's place and size, its frame included.
struct TFormRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TFormRect&, const TFormRect&) = default;
};

// The monitors ordered from the leftmost to the rightmost, for up to four
// monitors; none for more than four.
std::vector<platform::MonitorRect> GetMonitorRects(Session& session);
std::vector<platform::MonitorRect> OrderMonitorRects(std::vector<platform::MonitorRect> rects);

// Sets the session's DesktopBounds from the ordered monitors: the left edge of
// the leftmost, the right edge of the rightmost, the smallest top and the
// largest bottom. Without monitors the bounds stay as they were.
void ComputeDesktopBounds(Session& session);
// Works the desktop out from the monitors when it is not known yet (an
// empty rectangle): the screen layouts read it before the main window, which
// works it out when it is made, may exist.
void EnsureDesktopBounds(Session& session);

// A form of that size centred on the primary monitor (the first of
// `monitors`, as the platform lists them), never above or left of it.
int FormTop(const std::vector<platform::MonitorRect>& monitors, int height);
int FormLeft(const std::vector<platform::MonitorRect>& monitors, int width);
int FormTop(Session& session, int height);
int FormLeft(Session& session, int width);

// Moves a window into the monitor on which its left edge lies (monitors
// ordered from left to right): narrowed to that monitor's width when
// wider, then shifted inside it; its height is never reduced.
TFormRect FitFormToScreen(const std::vector<platform::MonitorRect>& monitors, TFormRect form);

}  // namespace veltrana
