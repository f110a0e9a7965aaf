#pragma once
// The monitors of this machine, as the window layout reads them.

#include <vector>

namespace veltrana::platform {

struct MonitorRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const MonitorRect&, const MonitorRect&) = default;
};

class Monitors {
 public:
  virtual ~Monitors() = default;
  // One rectangle per monitor, the primary monitor first, in desktop pixels.
  virtual std::vector<MonitorRect> Rects() const = 0;
  // The screen's pixels per inch (96 at the usual scale).
  virtual int PixelsPerInch() const = 0;
};

}  // namespace veltrana::platform
