#pragma once
// What the supply rules are told when units come and go. Supply paths are
// traced by the supply rules, which are not built yet: a unit has no path to
// forget (its SupplyPathIndex is -1), so the notes change nothing for now.
// Placement calls them at the points where the supply rules listen.

#include <cstdint>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

inline void NoteUnitLeavesHexSupply(TUnit&, TSmallPoint) {}
inline void NoteUnitEntersHexSupply(TUnit&, TSmallPoint) {}
inline void InvalidateLeavingUnitSupplyPath(TUnit&) {}
inline void InvalidateLeavingUnitSupplyPath2(TUnit&) {}
inline void InvalidateEnteringUnitSupplyPath(TUnit&) {}
inline void InvalidateEnteringUnitSupplyPath2(TUnit&) {}
inline void NoteLeaveSeaTraceSupplyChange(TUnit&, std::uint8_t) {}
inline void NoteEnterSeaTraceSupplyChange(TUnit&, std::uint8_t) {}
// A hex changes controller (country ids, 255 for none), told before the new
// one is stored.
inline void NoteHexControlSupplyChange(Session&, TSmallPoint, std::uint8_t, std::uint8_t) {}

}  // namespace veltrana
