#pragma once
// The Vichy phase (pVichy): while an Axis power holds Paris it may install
// Vichy France; the French administrative groups are rolled for, units
// that may no longer stay move away, the powers may destroy the French
// units in their hexes, French production and units are divided, units
// change control and France is conquered, one sub-phase at a time.

#include <cstdint>

#include "game/phase_obj.h"

namespace veltrana {

class Session;
class TMajorCountry;

class TPhaseVichy : public TPhaseObj {
 public:
  TPhaseVichy() : TPhaseObj(TPhase::pVichy) {}
  void Initialize() override;
  void Process() override;
  void Terminate(bool DidNothing) override;
  std::uint8_t CurrentSubPhase(TMajorCountries MajPow) const override;
  void ChangeSubPhase(std::uint8_t SubPhase, TMajorCountries MajPow) override;
  void Digest(TStateDigest& digest) const override;

  // Carries out the current sub-phase once.
  void VichyStep();

  bool ProcessedTerminateOnce = false;
};

// On the master computer the phase moves to its next sub-phase (or ends
// after the conquest of France); elsewhere it waits for that.
void NextVichySubPhase(Session& session);
// The Vichy units are being set up.
bool IsVichySetup(const Session& session);

// The end of a digression the Vichy phase started (return point drVichy):
// the waits it releases, France's new home after the installation's
// overrun, and the next sub-phase.
void ReturnToVichyPhase(Session& session);

// The formation decision: Germany, Italy and Japan in turn, each holding
// Paris with a supplied land unit, are asked; the answer travels in 116.
// The installing power, or null.
TMajorCountry* AskVichyFormation(Session& session);

}  // namespace veltrana
