#pragma once
// Stand-ins of the help window and its texts, not built yet. Each passes by.

#include <string_view>

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// The context-help window shows entry Entry of the help texts Texts (such as
// "DialogHelpTexts" or "OptionalRulesHelp"); ChangeEndOfGame also shows the
// window's change-end-of-game button.
void ShowHelpMessage(Session& session, std::string_view Texts, int Entry,
                     bool ChangeEndOfGame = false);

// The context-help window shows Text itself; with UnitDescription under the
// caption "Historical Unit Description" (a unit's history), else
// "Contextual Help Information".
void ShowHelpText(Session& session, std::string_view Text, bool UnitDescription);

}  // namespace veltrana
