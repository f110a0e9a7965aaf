#pragma once
// Stand-ins of the movement and supply rules not built yet.

#include <cstdint>
#include <string_view>

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TUnit;

// --- Movement -------------------------------------------------------------------------
// The movement values of a moving stack: the hexes it reaches, whether it
// is back at base, whether it has dropped its load.
[[noreturn]] void PendingMovingStackValues(std::string_view Asker);
// The stacking limits a moving stack is held to.
[[noreturn]] void PendingStackingLimits(std::string_view Asker);
// The zones a unit may be set up in.
[[noreturn]] void PendingSetupZones(std::string_view Asker);
// The stack of units that a major power moved is emptied. Passes by.
void ClearMovedUnitsStack(Session& session, TMajorCountry& MajorPower);

// --- Supply ---------------------------------------------------------------------------
// With NewPath the unit's supply path is forgotten (it needs one) and, for a
// headquarters, its side's HQ supply flagged as changed; then the unit's
// supply is determined.
void DetermineUnitSupply(TUnit& U, bool NewPath);
// Supply recomputed for the whole map. Passes by.
void DetermineSupply(Session& session);
// The supply state of both sides flagged as changed. Passes by.
void MarkSupplyChangedBothSides(Session& session);

}  // namespace veltrana
