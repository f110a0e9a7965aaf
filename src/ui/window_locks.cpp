/*
 * Keeps nested drawing locks on a stack in the current session's view, with only the top window
 * locked at a time. Each push needs a matching pop, except after ReportIntegerError, which empties
 * the stack and so turns later pops into no-ops.
 */
#include "ui/window_locks.h"

#include "game/session.h"
#include "tables/diagnostics.h"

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
  // With A pushed twice, the first pop leaves A locked and the second unlocks it; with A then B,
  // popping unlocks B and relocks A.
  const bool keepLock = stack.size() >= 2 && stack[stack.size() - 2] == stack.back();
  if (!keepLock) stack.back()->SetDrawingLocked(false);
  stack.pop_back();
  if (!stack.empty() && !keepLock) stack.back()->SetDrawingLocked(true);
}

void ReportIntegerError(const std::exception& error) {
  auto& locks = CurrentSession().view.lockWindowUpdateStack;
  if (!locks.empty()) {
    locks.back()->SetDrawingLocked(false);
    locks.clear();
  }
  // Locks are released for any error, but only integer errors other than division by zero are
  // reported.
  if (dynamic_cast<const EIntError*>(&error) == nullptr ||
      dynamic_cast<const EDivByZero*>(&error) != nullptr) {
    return;
  }
  std::string_view text = error.what();
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
  // C++ knows no address where the error arose; the error's own stands in.
  DebugMessage("%s at %P.", TMsgDlgType::mtError, text, static_cast<const void*>(&error));
}

}  // namespace veltrana
