#include "standins/ui.h"

#include <string>

#include "game/deciders.h"
#include "ui/main_form.h"
#include "units/unit.h"
#include "world/game_res.h"

namespace veltrana {

void OpenUnitDecisionDialog(Session& session, int Number, const TUnit& U) {
  PassByRuleNotBuilt(session, "OpenUnitDecisionDialog", {std::to_string(Number), std::to_string(U.ID)});
}

void GameDialogNotBuilt(Session& session, int Number) {
  PassByRuleNotBuilt(session, "GameDialogNotBuilt", {std::to_string(Number)});
  MajorPowerDone(session);
}

void CycleToNextUnit(Session& session) {
  PassByRuleNotBuilt(session, "CycleToNextUnit");
}

void CommandNotBuilt(Session& session, TMainForm& Form, std::string_view Caption) {
  PassByRuleNotBuilt(session, "CommandNotBuilt", {std::string(Caption)});
  Form.SetHelpText(std::string(Caption) + " is not available yet.");
}

}  // namespace veltrana
