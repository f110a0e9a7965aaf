#pragma once
// The break-down phase (pBreakDown, after the final reorganisation) and the
// reform phase (pReform, after production), under the optional rule
// Divisions. They only open the stage: the major powers with a unit that
// may break down (or reform) decide, their units become selectable, and the
// player acts through the unit commands (economy/break_down_form.h,
// economy/reform_form.h). Without Divisions, or with nobody able to act,
// the phase ends at once. Vichy France never decides.

#include "game/phase_obj.h"

namespace veltrana {

class TPhaseBreakDownReform : public TPhaseObj {
 public:
  using TPhaseObj::TPhaseObj;
  void Initialize() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;
};

class TPhaseBreakDown : public TPhaseBreakDownReform {
 public:
  TPhaseBreakDown() : TPhaseBreakDownReform(TPhase::pBreakDown) {}
};

class TPhaseReform : public TPhaseBreakDownReform {
 public:
  TPhaseReform() : TPhaseBreakDownReform(TPhase::pReform) {}
};

}  // namespace veltrana
