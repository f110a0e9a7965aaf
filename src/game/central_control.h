#pragma once
// The control step: one bounded piece of work per timer tick. With no game it
// runs the opening state machine; during a game it moves received lines
// along, applies at most one of them, applies a pending phase or subphase
// change and calls the current phase's Process. The step does not re-arm
// itself: whoever wants another one calls SetIdleCheckOn.

namespace veltrana {

class Session;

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
