#pragma once
// Today's date and the time of day, as the platform writes them for the
// player. The opening record of a game carries both. The milliseconds of
// the day time the steps of the supply recompute.

#include <string>

namespace veltrana::platform {

// The local date and time, for texts the rules format themselves.
struct LocalDateTime {
  int Year = 2000;
  int Month = 1;    // 1 to 12
  int Day = 1;      // 1 to 31
  int WeekDay = 6;  // 0 Sunday to 6 Saturday
  int Hour = 0;     // 0 to 23
  int Minute = 0;
  int Second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Today's date in the platform's short date form ("3/14/2024").
  virtual std::string ShortDateText() = 0;
  // The time of day in the platform's time form ("13:05:09").
  virtual std::string TimeText() = 0;
  // Milliseconds since midnight, for timing the rules' steps.
  virtual int MillisecondsOfDay() = 0;
  // Now, in local time (the time a saved game was written).
  virtual LocalDateTime Now() = 0;
  // The locale's short date puts the month before the day.
  virtual bool ShortDateMonthFirst() { return true; }
};

}  // namespace veltrana::platform
