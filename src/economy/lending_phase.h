#pragma once
// The lending phase (pLending, between reinforcement and initiative): each
// major power in the game makes, changes or ends the trade agreements it
// lends, in the lending dialog (economy/lending_form.h). The dialog opens at
// a control step of the deciding computer, never inside a record's effect;
// its close ends the power's part (record 14), at once for a power with
// nothing to do. When every power is done the master computer moves on to
// the initiative.

#include "game/phase_obj.h"

namespace veltrana {

class TPhaseLending : public TPhaseObj {
 public:
  TPhaseLending() : TPhaseObj(TPhase::pLending) {}
  void Initialize() override;
  // Opens the dialog for the local major power when one is to decide.
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;

  // The local major power is to be shown the dialog at the next step:
  // this computer's own business, neither saved nor compared.
  bool DialogWanted = false;
};

}  // namespace veltrana
