#pragma once
// The chain of phases: which phase follows when a phase ends. The entry
// rules of the game's Phase write accessor may still skip the phase named
// here when it is entered.

#include "game/phase_types.h"

namespace veltrana {

class Session;

// The phase that the end of Phase makes pending; pNone where nothing
// follows (pGameEnd, pQuit, pNone) and for pEndOfAction, whose successor
// the end-of-turn roll names.
TPhase SuccessorPhase(Session& session, TPhase Phase);

// The phases whose object ends a major power's part itself when its Done
// (record 14) arrives.
bool PhaseObjectEndsMajorPower(TPhase p);

}  // namespace veltrana
