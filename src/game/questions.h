#pragma once
// What the rules tell the player and ask of them: the three boxes with an OK
// button, the yes/no and yes/no/cancel questions, and the two questions that
// wait without holding the program (the main window's timers, and with them
// the control step, go on while they are open).

#include <array>
#include <string>
#include <string_view>

namespace veltrana {

class Session;

// The platform's answers.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// True when closed by OK or a key, false by the close box.
bool ShowInformativeMessage(Session& session, std::string_view id, std::string_view text);
bool ShowErrorMessage(Session& session, std::string_view id, std::string_view text);
bool ShowWarningMessage(Session& session, std::string_view id, std::string_view text);

// The plain box of a text the caller has formatted; no answer.
void ShowSimpleMessage(Session& session, std::string_view id, std::string_view text);

// True when answered Yes; the close box answers No.
bool AskNoYes(Session& session, std::string_view id, std::string_view question);
// mrYes, mrNo or mrCancel; the close box answers mrCancel.
int AskYesNoCancel(Session& session, std::string_view id, std::string_view question);
// The same in three left-justified lines.
int AskYesNoCancelLines(Session& session, std::string_view id,
                        const std::array<std::string, 3>& lines);

// Shows the question on top of the other windows and handles messages, each
// one waited for, until it is answered or the program closes: then Answered is
// true and Answer whether the player answered Yes (the close box and a closing
// program answer No).
void WaitForYesNoAnswer(Session& session, bool& Answered, bool& Answer, std::string_view id,
                        std::string_view Question);
// Shows the text with its "OK - Done" button and handles the pending messages
// again and again until the player acknowledges or the program closes.
void WaitForDecision(Session& session, bool& Acknowledged, std::string_view id,
                     std::string_view Text);

}  // namespace veltrana
