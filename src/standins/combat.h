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
// The naval decisions: the commit-submarines and US naval combat dialogs
// (game dialogs 26 and 30), the plane roles, the carrier landing after a
// round and the naval abort queue.
[[noreturn]] void PendingNavalDecisions(std::string_view Asker);
// The game's current naval combat in the air-to-air and anti-aircraft steps.
[[noreturn]] void PendingCurrentNavalCombat(std::string_view Asker);

// --- Air-to-air combat -----------------------------------------------------------------
// A port attack hex whose anti-aircraft fire was avoided with surprise
// points: its bombers return to base and the hex is finished.
[[noreturn]] void PendingSurpriseDecision(std::string_view Asker);
// The temporary carrier planes of a carrier leave play.
[[noreturn]] void PendingTempCarrierPlaneRemoval(std::string_view Asker);


}  // namespace veltrana
