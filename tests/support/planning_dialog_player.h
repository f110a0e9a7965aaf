#pragma once
// A player who closes the production planning dialog at once, the plans as
// computed, with its Close button: the power is done (record 14) as the
// dialog goes. Saved oil beyond what its hex holds is let go.

#include <memory>
#include <optional>
#include <string_view>

#include "economy/planning_form.h"
#include "game/session.h"
#include "support/session_fixture.h"

namespace veltrana::testing {

inline void ClosePlanningDialogsAtOnce(Computer& c) {
  auto asked = c.messages().player;
  c.messages().player = [asked](std::string_view id,
                                std::string_view text) -> std::optional<platform::YesNoCancel> {
    if (id == "planning.saved_oil_excess") return platform::YesNoCancel::Yes;
    return asked ? asked(id, text) : std::nullopt;
  };
  c.shell().dialogFakes[TProductionPlanningForm::kDialogNumber] = [&c] {
    const std::shared_ptr<TProductionPlanningForm> form = c.session.view.planningForm;
    if (!form) return 0;
    form->BCloseClick();
    return form->Closed() ? form->ModResult : 0;
  };
}

}  // namespace veltrana::testing
