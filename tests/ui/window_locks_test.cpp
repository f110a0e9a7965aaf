/*
 * Pushes and pops window update locks on scripted windows that record each lock and unlock call.
 * The nesting is kept on a stack in the session's view, and only the window on top is locked: a
 * push unlocks a different window beneath it, and a pop locks that one again. Each push needs its
 * own pop, unless a reported exception empties the stack first.
 */
#include "ui/window_locks.h"

#include <gtest/gtest.h>

#include "support/scripted_form.h"
#include "support/session_fixture.h"
#include "tables/diagnostics.h"

namespace veltrana {
namespace {

using testing::ScriptedWindow;

class WindowLocks : public testing::SessionTest {
 protected:
  const std::vector<platform::Window*>& Stack() { return session().view.lockWindowUpdateStack; }
  ScriptedWindow map;
  ScriptedWindow list;
};

TEST_F(WindowLocks, TheSameWindowTwiceStaysLockedAfterOnePop) {
  PushLockWindowUpdate(&map);
  PushLockWindowUpdate(&map);
  EXPECT_EQ(map.LockCalls(), std::vector<bool>{true});  // locked once only
  PopLockWindowUpdate();
  EXPECT_TRUE(map.Locked());
  // The entry below is the same window, so this pop makes no call; an unlock and relock would add
  // false and true to the record.
  EXPECT_EQ(map.LockCalls(), std::vector<bool>{true});
  PopLockWindowUpdate();
  EXPECT_FALSE(map.Locked());
  EXPECT_TRUE(Stack().empty());
}

TEST_F(WindowLocks, OnlyTheTopWindowIsLockedAndTheOneBelowReturns) {
  PushLockWindowUpdate(&map);
  PushLockWindowUpdate(&list);
  EXPECT_FALSE(map.Locked());
  EXPECT_TRUE(list.Locked());
  PopLockWindowUpdate();
  EXPECT_FALSE(list.Locked());
  EXPECT_TRUE(map.Locked());
  EXPECT_EQ(map.LockCalls(), (std::vector<bool>{true, false, true}));
  PopLockWindowUpdate();
  EXPECT_FALSE(map.Locked());
}

TEST_F(WindowLocks, NullAndEmptyStackDoNothing) {
  PushLockWindowUpdate(nullptr);
  EXPECT_TRUE(Stack().empty());
  PopLockWindowUpdate();
  EXPECT_TRUE(Stack().empty());
}

TEST_F(WindowLocks, AnExceptionReportReleasesEveryLock) {
  PushLockWindowUpdate(&map);
  PushLockWindowUpdate(&list);
  ReportIntegerError(EIntError("Integer overflow\r\n"));
  EXPECT_FALSE(list.Locked());
  EXPECT_FALSE(map.Locked());
  EXPECT_TRUE(Stack().empty());
  ReportIntegerError(EDivByZero("Division by zero"));  // nothing held: nothing to do
  ReportIntegerError(std::runtime_error("other"));
  EXPECT_TRUE(Stack().empty());
}

}  // namespace
}  // namespace veltrana
