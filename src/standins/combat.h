#pragma once
// Stand-ins of the land and naval combat rules not built yet.

#include <cstdint>
#include <string>
#include <string_view>

#include "countries/country_types.h"
#include "standins/rule_not_built.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

// --- Naval combats ----------------------------------------------------------------------
// The naval combat selection dialog (game dialog 29): every combat is left
// unfought ("No Combat"). Passes by.
void NoNavalCombatChosen(Session& session);
// The naval decisions: the commit-submarines and US naval combat dialogs
// (game dialogs 26 and 30), the plane roles, the carrier landing after a
// round and the naval abort queue.
[[noreturn]] void PendingNavalDecisions(std::string_view Asker);
// The player chooses the unit that initiates a naval combat (or an
// interception, where the sea area has no interception unit of the side).
[[noreturn]] void PendingNavalCombatInitiator(std::string_view Asker);

// --- Air-to-air combat -----------------------------------------------------------------
// The temporary carrier planes of a carrier leave play.
[[noreturn]] void PendingTempCarrierPlaneRemoval(std::string_view Asker);


// The naval replacements dialog of the reinforcement phase (game dialog 4)
// opens for the local major power. Passes by: no replacement is built.
void OpenNavalReplacementsDialog(Session& session);
}  // namespace veltrana
