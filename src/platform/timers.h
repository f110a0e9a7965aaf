#pragma once
// The main window's timers as the control step sees them: it only switches
// them on and off; what each one calls is wired up by the window.

namespace veltrana::platform {

enum class TimerId {
  MainKROVTimer,         // 10 ms: the control step
  GameDataControlTimer,  // 30 ms: the control step while received records wait
  GameDataTimer,         // 50 ms: receiving relay packets
};

class Timers {
 public:
  virtual ~Timers() = default;
  virtual void SetEnabled(TimerId timer, bool enabled) = 0;
  virtual bool Enabled(TimerId timer) const = 0;
};

}  // namespace veltrana::platform
