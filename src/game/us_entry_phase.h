#pragma once
// The US entry phase (pUSEntry): once a turn the United States draws its
// entry markers (the pools dialog, by scenario and turn) and then chooses its
// entry options (game dialog 5). The United States decides alone. Its
// computer ends the phase with a Done (record 14) once all choices are made,
// or at once in a turn without draws, so that every computer ends it alike;
// an end that meets a running digression waits for its return.

#include "game/phase_obj.h"

namespace veltrana {

class Session;

class TPhaseUSEntry : public TPhaseObj {
 public:
  TPhaseUSEntry() : TPhaseObj(TPhase::pUSEntry) {}
  void Initialize() override;
  void Process() override;
  void Terminate(bool DidNothing) override;
  void Digest(TStateDigest& digest) const override;

  // An end waits for the running digression to return.
  bool EndWaiting = false;
  // This computer sent the Done that ends the phase (not game state).
  bool DoneSent = false;
};

// The options dialog closes with all choices made: the United States'
// computer ends the phase (in pUSEntry only).
void EndUSEntryChoices(Session& session);

}  // namespace veltrana
