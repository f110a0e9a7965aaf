#pragma once
// Holding back a window's drawing while many changes are made to it. Only one
// window at a time can be locked; the session keeps a stack of lock requests,
// and its top is the window locked now.

#include <exception>

#include "platform/window.h"

namespace veltrana {

// Locks `window` (nothing for null), unlocking the window locked before when
// it is another one.
void PushLockWindowUpdate(platform::Window* window);

// Ends the top lock request. The window stays locked when the request below
// is for the same window; otherwise it is unlocked and the window below, if
// any, is locked again.
void PopLockWindowUpdate();

// Called with every exception that reaches the program's exception handler:
// releases the window-update locks, so that no window stays frozen, and
// traces integer errors other than division by zero.
void ReportIntegerError(const std::exception& error);

}  // namespace veltrana
