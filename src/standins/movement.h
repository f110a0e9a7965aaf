#pragma once
// Stand-ins of the movement and supply rules not built yet.

#include <cstdint>
#include <string_view>

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TMajorCountry;
class TSupply_Source;
class TSupplySourcesList;
class TUnit;
struct TSupplyNode;

// --- Movement -------------------------------------------------------------------------
// Units recorded for relocation (Vichy French units that defect from an
// overrun hex), and the relocation and overrun digressions an overrun
// starts.
[[noreturn]] void PendingUnitRelocation(std::string_view Asker);
[[noreturn]] void PendingOverrunDigressions(std::string_view Asker);
// The air mission limits worked out again once a power's flights used up
// what it may fly. Passes by.
void UpdateAirMissionLimits(Session& session);

// The supply sources display, shown modally on the supply command.
void ShowSupplySourcesDisplay(Session& session);
}  // namespace veltrana
