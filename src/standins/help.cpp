/*
 * Opens no window: each call is noted with its arguments turned into text, so a test can check
 * which help was asked for, and the caller carries on.
 */
#include "standins/help.h"

#include <string>

namespace veltrana {

void ShowHelpMessage(Session& session, std::string_view Texts, int Entry, bool ChangeEndOfGame) {
  PassByRuleNotBuilt(session, "ShowHelpMessage",
                     {std::string(Texts), std::to_string(Entry), ChangeEndOfGame ? "1" : "0"});
}

void ShowHelpText(Session& session, std::string_view Text, bool UnitDescription) {
  PassByRuleNotBuilt(session, "ShowHelpText",
                     {UnitDescription ? "Historical Unit Description" : "Contextual Help Information",
                      std::string(Text)});
}

}  // namespace veltrana
