#pragma once
// The victory phase (pVictory), the last of every turn: every computer
// decides alike whether the game is over (an automatic victory, or the end
// date), stores the players' victory points and, when the game goes on,
// clears what is counted per turn. The "Victory Totals" dialog shows; the
// phase ends by itself at the next control step, the master computer
// naming the game's end or the next turn's first phase.

#include "countries/country_types.h"
#include "game/phase_obj.h"

namespace veltrana {

class Session;

class TPhaseVictory : public TPhaseObj {
 public:
  TPhaseVictory() : TPhaseObj(TPhase::pVictory) {}
  void Initialize() override;
  void Process() override;
  // Record 14 ends the phase with False.
  void TerminateMajorPower(TMajorCountries MajPow) override;
  // GameOver: the game ends; else the next turn begins.
  void Terminate(bool GameOver) override;
  void Digest(TStateDigest& digest) const override;

  bool ProcessedTerminateOnce = false;
  bool Game_Over = false;
};

// Every city of the victory list controlled by a major power of Side (only
// in the six scenarios that have automatic victories); writes the game's
// AutomaticVictorySide.
bool SideHoldsVictoryCities(Session& session, TSides Side);
// The Allies, then the Axis.
bool AutomaticVictory(Session& session);
// The Guadalcanal scenario: the United States' points for the Japanese
// convoys missing from the China Sea and the South China Sea.
void AddMissingConvoyPoints(Session& session);
// What is counted per turn goes back to its start.
void ClearTurnCounters(Session& session);

}  // namespace veltrana
