/*
 * Holds a caller until a flag changes while the fixture's event loop goes on running. Where a flag
 * is to change, the test queues the change, as a posted event or a pump, before it calls the wait,
 * since its own next line runs only after the wait returns. A wait ends when its flag changes or
 * the program terminates, and throws DeadlockError when nothing is left that could end it.
 */
#include "game/message_pump.h"

#include <gtest/gtest.h>

#include "game/digressions.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace {

class MessagePump : public testing::SessionTest {};

TEST_F(MessagePump, WaitUntilSetRunsTheLoopUntilTheFlagIsSet) {
  bool answered = false;
  int steps = 0;
  events().AddPump([&] {
    // The third step sets the flag, and the wait looks at it before asking for a fourth.
    if (++steps == 3) answered = true;
    return true;
  });
  WaitUntilSet(answered, true);
  EXPECT_TRUE(answered);
  EXPECT_EQ(steps, 3);
  WaitUntilSet(answered, true);  // already set: no step
  EXPECT_EQ(steps, 3);
}

TEST_F(MessagePump, WaitWhileSetRunsWhileTheFlagStaysSet) {
  bool moving = true;
  events().Post([] {});
  events().Post([&] { moving = false; });
  WaitWhileSet(moving, false);
  EXPECT_FALSE(moving);
}

TEST_F(MessagePump, AWaitNothingCanEndThrowsBlockingOrNot) {
  bool never = false;
  EXPECT_THROW(WaitUntilSet(never, true), platform::DeadlockError);
  EXPECT_THROW(WaitUntilSet(never, false), platform::DeadlockError);
  bool always = true;
  EXPECT_THROW(WaitWhileSet(always, true), platform::DeadlockError);
}

// A named wait inside another that can never end is the one named.
TEST_F(MessagePump, ADeadlockNamesTheInnermostWait) {
  bool outer = false;
  bool inner = false;
  // The outer wait runs this event from its own loop, so the inner wait starts inside it and its
  // exception passes out through both.
  events().Post([&] { WaitForDigressionFlag(session(), inner, "the inner flag"); });
  try {
    WaitForDigressionFlag(session(), outer, "the outer flag");
    FAIL() << "nothing can end the waits";
  } catch (const platform::DeadlockError& e) {
    EXPECT_STREQ(e.what(), "the wait for the inner flag can never end");
  }
}

TEST_F(MessagePump, AClosingProgramEndsTheWait) {
  bool never = false;
  events().Post([&] { events().Terminate(); });
  WaitUntilSet(never, true);
  EXPECT_FALSE(never);
  // The flag stays true here, so the return can come only from the earlier Terminate, which still
  // holds for later waits.
  WaitWhileSet(never = true, false);  // terminating: returns at once
}

}  // namespace
}  // namespace veltrana
