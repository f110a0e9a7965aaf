/*
 * Builds a game session on a scripted platform and hands out references to that platform's parts.
 * A test that holds several computers uses the struct directly and picks the current session
 * itself, while a test on the fixture has one computer whose session is already current. The
 * fixture's accessors forward to that computer, so both routes reach the same objects.
 */
#pragma once
// A computer for tests: a scripted platform and a session on it.

#include <gtest/gtest.h>

#include "game/session.h"
#include "support/scripted_platform.h"

namespace veltrana::testing {

struct Computer {
  ScriptedPlatform scripted;
  // Take() is called on the member above, so scripted must stay declared first; the session is
  // then also destroyed before it.
  Session session{scripted.Take()};

  ScriptedMessages& messages() { return scripted.messages(); }
  ScriptedEventLoop& events() { return scripted.events(); }
  ScriptedTrace& trace() { return scripted.trace(); }
  ScriptedShell& shell() { return scripted.shell(); }
  ScriptedTimers& timers() { return scripted.timers(); }
  ScriptedTransport& transport() { return scripted.transport(); }
  ScriptedClock& clock() { return scripted.clock(); }
  RecordingStandIns& standIns() { return scripted.standIns(); }
  ScriptedFiles& files() { return scripted.files(); }
};

// A fresh session per test, current for the test's lifetime.
class SessionTest : public ::testing::Test {
 protected:
  Computer computer;
  // Must follow computer: it refers to the finished session and has to end before that session is
  // destroyed.
  SessionScope scope{computer.session};

  Session& session() { return computer.session; }
  ScriptedMessages& messages() { return computer.messages(); }
  ScriptedEventLoop& events() { return computer.events(); }
  ScriptedInput& input() { return computer.scripted.input(); }
  ScriptedProgramInfo& program() { return computer.scripted.program(); }
  ScriptedTrace& trace() { return computer.trace(); }
  ScriptedShell& shell() { return computer.shell(); }
  ScriptedTimers& timers() { return computer.timers(); }
  FixedWidthTextMeasurer& textMeasurer() { return computer.scripted.textMeasurer(); }
  ScriptedLoadStatus& loadStatus() { return computer.scripted.loadStatus(); }
  ScriptedViews& views() { return computer.scripted.views(); }
  ScriptedClock& clock() { return computer.scripted.clock(); }
  RecordingStandIns& standIns() { return computer.standIns(); }
  ScriptedFiles& files() { return computer.files(); }
};

}  // namespace veltrana::testing
