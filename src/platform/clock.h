#pragma once
// Today's date and the time of day, as the platform writes them for the
// player. The opening record of a game carries both. The milliseconds of
// the day time the steps of the supply recompute.

#include <string>

namespace veltrana::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Today's date in the platform's short date form ("3/14/2024").
  virtual std::string ShortDateText() = 0;
  // The time of day in the platform's time form ("13:05:09").
  virtual std::string TimeText() = 0;
  // Milliseconds since midnight, for timing the rules' steps.
  virtual int MillisecondsOfDay() = 0;
};

}  // namespace veltrana::platform
