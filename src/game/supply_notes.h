#pragma once
// What the supply rules are told when something on the map changes: a hex
// changes controller, a unit enters or leaves a hex or a sea area, a moved
// stack comes to rest. The notes do no search: they mark the paths the change
// spoils, take the units concerned out of their sources, and raise the change
// flags of the sides concerned for the next recompute. Their callers keep
// them quiet while a game is made or restored; before the supply network
// exists (the supply countries not set up) there is nothing to note.

#include <cstdint>

#include "countries/country_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;
class TUnitStack;

// Before the new controller is stored, only when it really changes; 255
// stands for no controller.
void NoteHexControlSupplyChange(Session& session, TSmallPoint Hex, TCountryID New, TCountryID Old);
// Before a land unit is added to the hex's stack.
void NoteUnitEntersHexSupply(TUnit& U, TSmallPoint Hex);
// After a land unit left the hex's stack.
void NoteUnitLeavesHexSupply(TUnit& U, TSmallPoint Hex);
// An air unit (the first), a naval unit (the second) enters a land hex.
void InvalidateEnteringUnitSupplyPath(TUnit& U);
void InvalidateEnteringUnitSupplyPath2(TUnit& U);
// An air unit (the first), a naval unit (the second) leaves a land hex.
void InvalidateLeavingUnitSupplyPath(TUnit& U);
void InvalidateLeavingUnitSupplyPath2(TUnit& U);
// A naval unit, or an air unit flying at sea, enters or leaves a sea area.
void NoteEnterSeaTraceSupplyChange(TUnit& U, std::uint8_t SeaArea);
void NoteLeaveSeaTraceSupplyChange(TUnit& U, std::uint8_t SeaArea);
// A moved stack came to rest: its units look for new paths.
void NoteStackMoveSupplyChange(Session& session, const TUnitStack& Stack);

}  // namespace veltrana
