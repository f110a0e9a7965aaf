// The boxes and questions as the rules use them: what each answers when the
// player closes it by its close box, the three-line question, and the two
// questions that let the game go on while they wait.

#include "game/questions.h"

#include <gtest/gtest.h>

#include "game/central_control.h"
#include "game/krov_game.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_state.h"
#include "support/session_fixture.h"
#include "ui/main_form.h"

namespace veltrana {
namespace {

class Questions : public testing::SessionTest {};

TEST_F(Questions, TheOkBoxesAnswerFalseOnlyWhenClosedByTheCloseBox) {
  using Show = bool (*)(Session&, std::string_view, std::string_view);
  struct Case {
    Show show;
    platform::MessageKind kind;
  };
  for (const Case& c : {Case{&ShowInformativeMessage, platform::MessageKind::Information},
                        Case{&ShowErrorMessage, platform::MessageKind::Error},
                        Case{&ShowWarningMessage, platform::MessageKind::Warning}}) {
    // The boxes shown are counted afresh for each kind; without this the second round would find
    // four instead of two.
    messages().ClearShown();
    EXPECT_TRUE(c.show(session(), "box", "Text"));
    // This holds for the next box of that name only, so the first call answers true and the
    // second, at index 1, false.
    messages().CloseNextBoxByCloseBox("box");
    EXPECT_FALSE(c.show(session(), "box", "Text"));
    ASSERT_EQ(messages().Shown().size(), 2u);
    EXPECT_EQ(messages().Shown()[1].kind, c.kind);
  }
  ShowSimpleMessage(session(), "plain", "Seven units moved.");
  EXPECT_EQ(messages().Shown().back().kind, platform::MessageKind::Simple);
}

TEST_F(Questions, TheCloseBoxAnswersNoAndCancel) {
  messages().ExpectYesNo("ask", false);
  EXPECT_FALSE(AskNoYes(session(), "ask", "Proceed?"));
  messages().ExpectYesNo("ask", true);
  EXPECT_TRUE(AskNoYes(session(), "ask", "Proceed?"));
  messages().ExpectQuestion("ask3", platform::YesNoCancel::Cancel);
  EXPECT_EQ(AskYesNoCancel(session(), "ask3", "Save first?"), mrCancel);
  messages().ExpectQuestion("ask3", platform::YesNoCancel::Yes);
  EXPECT_EQ(AskYesNoCancel(session(), "ask3", "Save first?"), mrYes);
  messages().ExpectQuestion("ask3", platform::YesNoCancel::No);
  EXPECT_EQ(AskYesNoCancel(session(), "ask3", "Save first?"), mrNo);
}

TEST_F(Questions, TheThreeLineQuestionKeepsItsLinesInOrder) {
  messages().ExpectQuestion("lines", platform::YesNoCancel::No);
  EXPECT_EQ(AskYesNoCancelLines(session(), "lines", {"one", "two", "three"}), mrNo);
  ASSERT_EQ(messages().questionLines.size(), 1u);
  EXPECT_EQ(messages().questionLines[0], (std::array<std::string, 3>{"one", "two", "three"}));
}

// The record is received before the question and must not be applied until the wait runs its pump,
// which ticks the main window's timer. The form and the enabled timer therefore have to be in
// place first. The last record applied and the powers that must decide then show that it took
// effect.
TEST_F(Questions, AReceivedRecordIsAppliedWhileTheYesNoQuestionWaits) {
  session().control.NoGameActive = false;
  TKROVGame& game = session().CreateGame();
  TGRLState& grl = session().GRL();
  grl.NetPlayActive = true;
  grl.ProcessingGRLsOK = true;
  ASSERT_TRUE(ReceiveGRLLine(session(), "16,6,0,0,4"));
  // The main window's timer of received records, as the wait's message
  // loop runs it.
  TMainForm form(session());
  timers().SetEnabled(platform::TimerId::GameDataControlTimer, true);
  events().AddPump([&] { return timers().Tick(platform::TimerId::GameDataControlTimer); });
  messages().ExpectYesNo("claim", true);
  bool answered = false;
  bool answer = false;
  WaitForYesNoAnswer(session(), answered, answer, "claim", "Allow the claim?");
  EXPECT_TRUE(answered);
  EXPECT_TRUE(answer);
  EXPECT_EQ(grl.LastGRLApplied, 0);
  EXPECT_EQ(game.NeedToDecideMajorPowers, MajorSetOf(TMajorCountries::mcChina));
}

// A yes is prepared, yet the ended program gives no, and answer starts as true so that the wait
// itself must write the false. A caller sees answered set either way and cannot tell this from a
// real no.
TEST_F(Questions, AClosingProgramEndsTheWaitsAsIfAnswered) {
  messages().ExpectYesNo("claim", true);
  events().Terminate();
  bool answered = false;
  bool answer = true;
  WaitForYesNoAnswer(session(), answered, answer, "claim", "Allow the claim?");
  EXPECT_TRUE(answered);
  EXPECT_FALSE(answer);

  messages().ExpectQuestion("entry", platform::YesNoCancel::Yes);
  bool acknowledged = false;
  WaitForDecision(session(), acknowledged, "entry", "Choose the entry option.");
  EXPECT_TRUE(acknowledged);
}

TEST_F(Questions, TheAcknowledgementWaitsForItsButton) {
  messages().ExpectQuestion("entry", platform::YesNoCancel::Yes);
  int polls = 0;
  // The pump reports no work done and only counts. At least one poll proves that events ran before
  // the acknowledgement was taken; the exact number is left open.
  events().AddPump([&] {
    ++polls;
    return false;
  });
  bool acknowledged = false;
  WaitForDecision(session(), acknowledged, "entry", "Choose the entry option.");
  EXPECT_TRUE(acknowledged);
  EXPECT_GE(polls, 1);
}

}  // namespace
}  // namespace veltrana
