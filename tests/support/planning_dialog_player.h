#pragma once
// A player who closes the production planning dialog at once, the plans as
// computed: the power is done (record 14) as the dialog goes.

#include <memory>

#include "economy/planning_form.h"
#include "game/session.h"
#include "support/session_fixture.h"

namespace veltrana::testing {

inline void ClosePlanningDialogsAtOnce(Computer& c) {
  c.shell().dialogFakes[TProductionPlanningForm::kDialogNumber] = [&c] {
    const std::shared_ptr<TProductionPlanningForm> form = c.session.view.planningForm;
    if (form) form->ModResult = 1;
    return 1;
  };
}

}  // namespace veltrana::testing
