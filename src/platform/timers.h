#pragma once
// The main window's timers as the rules see them: they switch them on and off;
// the window says what each one calls.

#include <array>
#include <functional>

namespace veltrana::platform {

enum class TimerId {
  MainKROVTimer,         // 10 ms: the control step
  GameDataControlTimer,  // 30 ms: the control step while received records wait
  GameDataTimer,         // 50 ms: receiving relay packets
  KROVGoTimer,           // 50 ms: the end-of-phase button blinks
  MailBlinkTimer,        // 400 ms: the chat button blinks
  RouteAnimationTimer,   // 1,000 ms until set: the next step of an animated route
};

inline constexpr int kTimerCount = 6;
// The intervals the timers start with, in milliseconds, by TimerId.
inline constexpr std::array<int, kTimerCount> kTimerIntervals{10, 30, 50, 50, 400, 1000};

class Timers {
 public:
  virtual ~Timers() = default;
  virtual void SetEnabled(TimerId timer, bool enabled) = 0;
  virtual bool Enabled(TimerId timer) const = 0;
  // What the timer calls at each tick while it is on.
  virtual void SetCallback(TimerId timer, std::function<void()> callback) = 0;
  // The milliseconds between ticks; a change applies from the next start.
  virtual void SetInterval(TimerId timer, int milliseconds) = 0;
  virtual int Interval(TimerId timer) const = 0;
};

}  // namespace veltrana::platform
