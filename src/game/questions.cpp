/*
 * Passes messages and questions to the session's Messages service and turns its replies into bools
 * or the mr codes. The boxes and direct questions hand back the service's reply in the same call.
 * The two waits open a form with a callback that sets shared state, then run the session's event
 * loop until that state changes, the loop is terminating or ProcessMessages returns false.
 */
#include "game/questions.h"

#include <memory>

#include "game/session.h"

namespace veltrana {

namespace {

int ToModalResult(platform::YesNoCancel answer) {
  switch (answer) {
    case platform::YesNoCancel::Yes:
      return mrYes;
    case platform::YesNoCancel::No:
      return mrNo;
    case platform::YesNoCancel::Cancel:
      // Cancel leaves the switch for the shared return below, so a value outside the three answers
      // also gives mrCancel.
      break;
  }
  return mrCancel;
}

}  // namespace

bool ShowInformativeMessage(Session& session, std::string_view id, std::string_view text) {
  return session.Messages().Show(platform::MessageKind::Information, id, text);
}

bool ShowErrorMessage(Session& session, std::string_view id, std::string_view text) {
  return session.Messages().Show(platform::MessageKind::Error, id, text);
}

bool ShowWarningMessage(Session& session, std::string_view id, std::string_view text) {
  return session.Messages().Show(platform::MessageKind::Warning, id, text);
}

void ShowSimpleMessage(Session& session, std::string_view id, std::string_view text) {
  session.Messages().Show(platform::MessageKind::Simple, id, text);
}

bool AskNoYes(Session& session, std::string_view id, std::string_view question) {
  return session.Messages().AskYesNo(id, question);
}

int AskYesNoCancel(Session& session, std::string_view id, std::string_view question) {
  return ToModalResult(session.Messages().AskYesNoCancel(id, question));
}

int AskYesNoCancelLines(Session& session, std::string_view id,
                        const std::array<std::string, 3>& lines) {
  return ToModalResult(session.Messages().AskYesNoCancelLines(id, lines));
}

void WaitForYesNoAnswer(Session& session, bool& Answered, bool& Answer, std::string_view id,
                        std::string_view Question) {
  // The form may answer after this wait has given up (the program closing):
  // what it answers into must outlive the wait.
  struct State {
    bool answered = false;
    bool yes = false;
  };
  auto state = std::make_shared<State>();
  Answered = false;
  session.Messages().OpenYesNoForm(id, Question, [state](bool yes) {
    state->yes = yes;
    // Set after yes, so a true flag means the answer is already stored.
    state->answered = true;
  });
  platform::EventLoop& events = session.Events();
  while (!state->answered && !events.Terminating()) {
    if (!events.ProcessMessages(true)) break;
  }
  // If the loop ended without an answer, yes is still false and the caller reads No.
  Answer = state->yes;
  Answered = true;
}

void WaitForDecision(Session& session, bool& Acknowledged, std::string_view id,
                     std::string_view Text) {
  auto acknowledged = std::make_shared<bool>(false);
  Acknowledged = false;
  session.Messages().OpenDecisionForm(id, Text, [acknowledged] { *acknowledged = true; });
  platform::EventLoop& events = session.Events();
  while (!*acknowledged && !events.Terminating()) {
    // False where the yes/no wait passes true: this loop handles what is pending and comes round
    // again.
    if (!events.ProcessMessages(false)) break;
  }
  // Also reached when the loop ended early, so true does not prove that the button was pressed.
  Acknowledged = true;
}

}  // namespace veltrana
