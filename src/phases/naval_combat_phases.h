#pragma once
// The two naval combat phases after naval movement: in pNavalCombatA the
// phasing side's powers may start naval combats, in pNavalCombatD the
// other side's. The phase lists the sea areas where a combat can take place
// and hands the fighting to the naval combat step; with nowhere to fight,
// or nobody to fight, it ends at once.

#include "game/phase_obj.h"

namespace veltrana {

class TKROVGame;

class TPhaseNavalCombat : public TPhaseObj {
 public:
  using TPhaseObj::TPhaseObj;
  void Initialize() override;
  void Process() override;
  void Terminate(bool DidNothing) override;

 private:
  // The phase has ended on this computer: the step that finds no combat
  // left after a Done that ended the choice does not end it a second time.
  // The pending phase change cannot tell it: only the master names the next
  // phase, so the others end the phase with nothing pending until its record
  // comes in.
  bool Ended = false;
  TSides ActingSide(const TKROVGame& game) const;
};

class TPhaseNavalCombatA : public TPhaseNavalCombat {
 public:
  TPhaseNavalCombatA() : TPhaseNavalCombat(TPhase::pNavalCombatA) {}
};

class TPhaseNavalCombatD : public TPhaseNavalCombat {
 public:
  TPhaseNavalCombatD() : TPhaseNavalCombat(TPhase::pNavalCombatD) {}
};

// The end of naval movement makes both naval combat phases start afresh.
void ClearNavalCombatPhases(TKROVGame& game);

}  // namespace veltrana
