/*
 * Nests drawing locks so that the window on top of the session's stack holds the lock; each push
 * of a window needs its own pop.
 */
#include "tables/window_locks.h"

#include "game/session.h"

namespace veltrana {

void PushLockWindowUpdate(platform::Window* window) {
  if (window == nullptr) return;
  auto& stack = CurrentSession().view.lockWindowUpdateStack;
  const bool otherOnTop = !stack.empty() && stack.back() != window;
  if (otherOnTop) stack.back()->SetDrawingLocked(false);
  if (stack.empty() || otherOnTop) window->SetDrawingLocked(true);
  stack.push_back(window);
}

void PopLockWindowUpdate() {
  auto& stack = CurrentSession().view.lockWindowUpdateStack;
  if (stack.empty()) return;
  // After pushes A, A, B, the first pop unlocks B and relocks A, and the second leaves A locked.
  const bool keepLock = stack.size() >= 2 && stack[stack.size() - 2] == stack.back();
  if (!keepLock) stack.back()->SetDrawingLocked(false);
  stack.pop_back();
  if (!stack.empty() && !keepLock) stack.back()->SetDrawingLocked(true);
}

}  // namespace veltrana
