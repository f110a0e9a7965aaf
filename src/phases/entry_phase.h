#pragma once
// The entry phase (pEntry), once a turn after the partisans: the major
// powers of the side with the initiative that belong to a neutrality pact
// work their entry markers in the pact dialog (game dialog 18), one after
// the other; then the other side's pact powers do. Closing the dialog is the
// power's Done (record 14), so every computer passes the decision on alike.

#include "game/phase_obj.h"

namespace veltrana {

class Session;

class TPhaseEntry : public TPhaseObj {
 public:
  TPhaseEntry() : TPhaseObj(TPhase::pEntry) {}
  void Initialize() override;
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;

  // The pact dialog is open on this computer (not game state).
  bool ProcessingPact = false;
};

// The powers of Side in the game (the Axis without Vichy France) that are
// one of the two countries of some neutrality pact.
TMajorCountrySet PactPowersOfSide(const Session& session, TSides Side);

}  // namespace veltrana
