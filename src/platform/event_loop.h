#pragma once
// The program's message loop as the rules see it. Waits (for another
// computer's record, for a dialog to close) run it in place, so the timers and
// with them the game's control step keep going while the rules wait.

#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrana::platform {

class EventLoop {
 public:
  virtual ~EventLoop() = default;

  // Handles window messages once: waits for one and handles it when
  // `blocking`, else handles those that are pending without waiting.
  // Answers false when the program is closing, so that waits give up.
  virtual bool ProcessMessages(bool blocking) = 0;

  // True once the program has begun to close.
  virtual bool Terminating() const = 0;
};

// Thrown by a loop that knows a wait can never end: nothing is left that
// could set the flag being waited for. Only the scripted loop of tests can
// know this; in the program a wait simply goes on.
class DeadlockError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A named wait that can never end says what it waits for; when the deadlock
// came from a named wait inside it, that innermost name is kept.
[[noreturn]] inline void ThrowNamedDeadlock(const DeadlockError& Caught, std::string_view Name) {
  constexpr std::string_view kNamed = "the wait for ";
  if (std::string_view(Caught.what()).starts_with(kNamed)) throw Caught;
  throw DeadlockError(std::string(kNamed) + std::string(Name) + " can never end");
}

}  // namespace veltrana::platform
