#include "ui/pseudo_modal.h"

#include <gtest/gtest.h>

#include "support/scripted_form.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace {

using testing::RecordingFormListener;
using testing::ScriptedForm;

constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;

class PseudoModal : public testing::SessionTest {
 protected:
  const std::vector<TModelessForm*>& Stack() { return session().view.pseudoModalForms; }
};

TEST_F(PseudoModal, NullFormIsMinusOneAndShowsNothing) {
  EXPECT_EQ(ShowPseudoModal(nullptr), -1);
  EXPECT_TRUE(Stack().empty());
}

TEST_F(PseudoModal, AFormClosedByAnEventReturnsItsResultAndGetsItsListenerBack) {
  RecordingFormListener own;  // outlives the form, which tells it of its end
  ScriptedForm form(events());
  form.SetListener(&own);
  events().Post([&] {
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.StayOnTop());
    EXPECT_TRUE(form.ButtonsHooked());
    ASSERT_EQ(Stack().size(), 1u);
    EXPECT_EQ(Stack()[0]->MForm, &form);
    EXPECT_NE(form.Listener(), &own);
  });
  form.CloseLater(mrOk);
  EXPECT_EQ(ShowPseudoModal(&form), mrOk);
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(form.Listener(), &own);
  EXPECT_EQ(own.heard, std::vector<std::string>{"closed form"});  // passed on
}

TEST_F(PseudoModal, ClosingTheTopFormReenablesAndFocusesTheOneBelow) {
  ScriptedForm lower(events(), "lower");
  ScriptedForm upper(events(), "upper");
  int upperResult = 0;
  int focusBefore = 0;
  // The lower form's loop runs this: it shows the upper form over it.
  events().Post([&] {
    events().Post([&] {
      ASSERT_EQ(Stack().size(), 2u);
      EXPECT_FALSE(lower.Enabled());
      EXPECT_TRUE(upper.Enabled());
      focusBefore = lower.FocusCount();
      upper.Close(mrYes);
    });
    upperResult = ShowPseudoModal(&upper);
    EXPECT_TRUE(lower.Enabled());
    EXPECT_GT(lower.FocusCount(), focusBefore);
    lower.CloseLater(mrCancel);
  });
  EXPECT_EQ(ShowPseudoModal(&lower), mrCancel);
  EXPECT_EQ(upperResult, mrYes);
  EXPECT_TRUE(Stack().empty());
}

TEST_F(PseudoModal, AFormDestroyedUnclosedGivesMinusOne) {
  RecordingFormListener own;
  auto form = std::make_unique<ScriptedForm>(events());
  form->SetListener(&own);
  events().Post([&] { form.reset(); });
  EXPECT_EQ(ShowPseudoModal(form.get()), -1);
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(own.heard, std::vector<std::string>{"destroyed form"});
}

// A lower form closed while an upper one is still up leaves the stack from
// the middle; the upper form stays on top and enabled.
TEST_F(PseudoModal, ALowerFormClosedFirstLeavesTheMiddleOfTheStack) {
  ScriptedForm lower(events(), "lower");
  ScriptedForm upper(events(), "upper");
  int upperResult = 0;
  events().Post([&] {
    events().Post([&] {
      lower.Close(mrCancel);
      ASSERT_EQ(Stack().size(), 1u);
      EXPECT_EQ(Stack()[0]->MForm, &upper);
      EXPECT_TRUE(upper.Enabled());
      upper.CloseLater(mrOk);
    });
    upperResult = ShowPseudoModal(&upper);
  });
  EXPECT_EQ(ShowPseudoModal(&lower), mrCancel);
  EXPECT_EQ(upperResult, mrOk);
  EXPECT_TRUE(Stack().empty());
}

// When the program closes, the wait gives up; the record must not stay on the
// stack after ShowPseudoModal has returned.
TEST_F(PseudoModal, AClosingProgramEndsTheWaitAndClearsTheRecord) {
  RecordingFormListener own;  // outlives the form, which tells it of its end
  ScriptedForm form(events());
  form.SetListener(&own);
  events().Post([&] { events().Terminate(); });
  EXPECT_EQ(ShowPseudoModal(&form), -1);
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(form.Listener(), &own);
}

TEST_F(PseudoModal, AnExceptionInTheWaitLeavesNoRecordBehind) {
  ScriptedForm form(events());
  EXPECT_THROW(ShowPseudoModal(&form), platform::DeadlockError);  // nothing will close it
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(form.Listener(), nullptr);
}

TEST_F(PseudoModal, ReleaseFreesEveryFormFromTheTopDownAndWaits) {
  RecordingFormListener heard;
  ScriptedForm lower(events(), "lower");
  ScriptedForm upper(events(), "upper");
  lower.SetListener(&heard);
  upper.SetListener(&heard);
  int upperResult = 0;
  events().Post([&] {
    events().Post([&] {
      ReleasePseudoModalForms(true);
      EXPECT_TRUE(Stack().empty());
    });
    upperResult = ShowPseudoModal(&upper);
  });
  EXPECT_EQ(ShowPseudoModal(&lower), -1);
  EXPECT_EQ(upperResult, -1);
  EXPECT_TRUE(lower.Released());
  EXPECT_TRUE(upper.Released());
  EXPECT_EQ(heard.heard, (std::vector<std::string>{"destroyed upper", "destroyed lower"}));
}

}  // namespace
}  // namespace veltrana
