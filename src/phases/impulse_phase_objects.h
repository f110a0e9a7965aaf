#pragma once
// The objects of the impulse's phases with rules of their own: movement,
// naval combat, return to base, and naval air to naval reorganization.

#include <memory>

#include "game/phase_obj.h"

namespace veltrana {

// Null for a phase that is not one of them.
std::unique_ptr<TPhaseObj> CreateImpulsePhaseObject(TPhase phase);

}  // namespace veltrana
