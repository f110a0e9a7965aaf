/*
 * Runs the session's event loop until a flag has the wanted value, the program is terminating or
 * ProcessMessages returns false, so the flag may still be unchanged on return.
 */
#include "ui/message_pump.h"

#include "game/session.h"

namespace veltrana {

namespace {

void WaitFor(const bool& flag, bool wanted, bool blocking) {
  platform::EventLoop& events = CurrentSession().Events();
  while (flag != wanted && !events.Terminating()) {
    if (!events.ProcessMessages(blocking)) break;
  }
}

}  // namespace

void WaitUntilSet(const bool& flag, bool blocking) {
  WaitFor(flag, true, blocking);
}

void WaitWhileSet(const bool& flag, bool blocking) {
  WaitFor(flag, false, blocking);
}

}  // namespace veltrana
