/*
 * Answers a command that has no form yet: the caption goes into the pass-by report, then into the
 * help text.
 */
#include "standins/ui.h"

#include <string>

#include "game/deciders.h"
#include "ui/main_form.h"
#include "units/unit.h"
#include "world/game_res.h"

namespace veltrana {

void CommandNotBuilt(Session& session, TMainForm& Form, std::string_view Caption) {
  PassByRuleNotBuilt(session, "CommandNotBuilt", {std::string(Caption)});
  Form.SetHelpText(std::string(Caption) + " is not available yet.");
}

}  // namespace veltrana
