#pragma once
// The main window's timers as the rules see them: they switch them on and off;
// the window says what each one calls.

#include <functional>

namespace veltrana::platform {

enum class TimerId {
  MainKROVTimer,         // 10 ms: the control step
  GameDataControlTimer,  // 30 ms: the control step while received records wait
  GameDataTimer,         // 50 ms: receiving relay packets
  KROVGoTimer,           // 50 ms: the end-of-phase button blinks
  MailBlinkTimer,        // 400 ms: the chat button blinks
};

inline constexpr int kTimerCount = 5;

class Timers {
 public:
  virtual ~Timers() = default;
  virtual void SetEnabled(TimerId timer, bool enabled) = 0;
  virtual bool Enabled(TimerId timer) const = 0;
  // What the timer calls at each tick while it is on.
  virtual void SetCallback(TimerId timer, std::function<void()> callback) = 0;
};

}  // namespace veltrana::platform
