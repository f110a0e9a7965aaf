#pragma once
// The control step: one bounded piece of work per timer tick. With no game it
// runs the opening state machine; during a game it moves received lines
// along, applies at most one of them, applies a pending phase or subphase
// change and calls the current phase's Process. The step does not re-arm
// itself: whoever wants another one calls SetIdleCheckOn.

#include <cstdint>

namespace veltrana {

class Session;

// The run's cap on games: a game started (OpeningState 3, or 1 for the
// tutorial) or restored (2) past it is refused. Every way to a new game
// asks this before it closes the game in hand, so that the refusal loses
// nothing.
bool GameStartCapReached(const Session& session, std::uint8_t OpeningState);
// Says that the program must be restarted for another game.
void ShowGameStartCap(Session& session);

void CentralControl(Session& session);
// The step itself, without what the views do after it.
void RunControlStep(Session& session);

// Applies at most one received line.
void ProcessDecisionMade(Session& session);
void StepGame(Session& session);
void ApplyPendingPhase(Session& session);
void ProcessPhase(Session& session);

void SetIdleCheckOn(Session& session);
void SetIdleCheckOff(Session& session);
// A decision has been taken: sending and received lines go on, the step runs.
void ResumeGameControl(Session& session, bool ClearExecuting);

}  // namespace veltrana
