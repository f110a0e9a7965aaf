#pragma once
// The end of every impulse: what belonged to the impulse is cleared on every
// computer, and the master computer decides whether the turn ends (record
// 350, from impulse 5 on by a die against the end-of-turn number). The
// record's effect ends the turn or starts the next impulse; the phase has no
// Process, TerminateMajorPower or Terminate of its own.

#include <cstdint>

#include "game/phase_obj.h"

namespace veltrana {

class Session;
struct TRL_ImRo;

class TPhaseEndOfAction : public TPhaseObj {
 public:
  TPhaseEndOfAction() : TPhaseObj(TPhase::pEndOfAction) {}
  void Initialize() override;
  void TerminateMajorPower(TMajorCountries /*MajPow*/) override {}
  void Terminate(bool /*DidNothing*/) override {}
};

// What the master computer decides at the end of an impulse: the case of
// the passes, the die (255 when none was rolled) and whether the turn ends.
struct TEndOfTurnDecision {
  std::int32_t PassCase = 0;
  std::uint8_t Roll = 255;
  bool TurnEnds = false;
};
TEndOfTurnDecision DecideEndOfTurn(Session& session);

// The effect of record 350, on every computer.
void EndOfTurnResult(Session& session, const TRL_ImRo& record);

}  // namespace veltrana
