/*
 * Checks that the current session follows nested scopes and comes back when each one closes, and
 * that scripted questions and waits for events fail loudly when nothing can answer them. The scope
 * test makes its own two computers; the other tests share a fixture whose answers must be queued
 * before the code asks.
 */
#include "game/session.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "game/krov_game.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace {

using testing::Computer;

TEST(Session, ScopesSwitchBetweenComputersAndRestore) {
  Computer first;
  Computer second;
  EXPECT_FALSE(HasCurrentSession());
  {
    SessionScope outer(first.session);
    EXPECT_EQ(&CurrentSession(), &first.session);
    {
      SessionScope inner(second.session);
      EXPECT_EQ(&CurrentSession(), &second.session);
      // Only the inner computer gets a game, so the null check after this scope closes shows that
      // the first session was left alone.
      CurrentSession().CreateGame().FDate = TDate(TTurn::tMayJun, 1941);
    }
    EXPECT_EQ(&CurrentSession(), &first.session);
    EXPECT_EQ(CurrentSession().Game(), nullptr);
  }
  EXPECT_FALSE(HasCurrentSession());
  ASSERT_NE(second.session.Game(), nullptr);
  EXPECT_EQ(second.session.Game()->Date().AsString(), "May/Jun 1941");
}

class ScriptedQuestions : public testing::SessionTest {};

TEST_F(ScriptedQuestions, AnswersComeFromTheQueueInOrder) {
  messages().ExpectYesNo("save.overwrite", true);
  messages().ExpectQuestion("game.quit", platform::YesNoCancel::Cancel);
  EXPECT_TRUE(session().Messages().AskYesNo("save.overwrite", "Replace the saved game?"));
  EXPECT_EQ(session().Messages().AskYesNoCancel("game.quit", "Save before quitting?"),
            platform::YesNoCancel::Cancel);
  EXPECT_EQ(messages().PendingAnswers(), 0u);
  session().Messages().Show(platform::MessageKind::Information, "info.hello", "Hello");
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, "info.hello");
}

TEST_F(ScriptedQuestions, AnUnexpectedQuestionFailsTheTest) {
  messages().ExpectYesNo("expected.id", true);
  bool threw = false;
  // The exception is caught inside the statement, so the flag carries the news out; the macro
  // itself sees only the recorded failure.
  EXPECT_NONFATAL_FAILURE(
      {
        try {
          session().Messages().AskYesNo("other.id", "Something else?");
        } catch (const testing::UnexpectedQuestion&) {
          threw = true;
        }
      },
      "unexpected question other.id");
  EXPECT_TRUE(threw);
}

TEST_F(ScriptedQuestions, AWaitThatCanNeverEndThrows) {
  int steps = 0;
  // The pump returns true on steps 1 and 2 and false on step 3, so the third wait throws.
  events().AddPump([&] { return ++steps < 3; });
  EXPECT_TRUE(session().Events().ProcessMessages(true));
  EXPECT_TRUE(session().Events().ProcessMessages(true));
  EXPECT_THROW(session().Events().ProcessMessages(true), platform::DeadlockError);
}

}  // namespace
}  // namespace veltrana
