#pragma once
// Stand-ins of the main window's commands not built yet. Each passes by.

#include <cstdint>
#include <string_view>

#include "phases/phase_types.h"
#include "tables/small_point.h"
#include "standins/rule_not_built.h"

namespace veltrana {

class Session;
class TUnit;
class TMainForm;
class TGameRes;

// Decision dialog Number opens for the unit taken up (21: its anti-aircraft
// fire; 35: the reorganization of units). Passes by: the dialog is not
// shown.
void OpenUnitDecisionDialog(Session& session, int Number, const TUnit& U);

// Game dialog Number of an end-of-turn phase, not built yet (the
// search-and-seizure phase's, whose list refuses before it), opens for the
// local major power. Passes by: a trace line, and the power answers Done (record
// 14) as closing the dialog would.
void GameDialogNotBuilt(Session& session, int Number);

// The main window moves on to the next unit to act (its automatic cycling
// through the selectable units). Passes by: the current unit stays.
void CycleToNextUnit(Session& session);

// A main window command whose form is not built yet (Caption without its
// "&"). Passes by: a trace line, and the hint bar says "<Caption> is not
// available yet.".
void CommandNotBuilt(Session& session, TMainForm& Form, std::string_view Caption);

}  // namespace veltrana
