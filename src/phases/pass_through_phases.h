#pragma once
// The objects of the phases whose own rules are not built yet, so that a
// whole turn runs: each follows the protocol of every phase object and
// nothing more. Such a phase lets every major power in the game decide
// where a Done can end it (its part of the phase, or the phase itself), and
// ends at once elsewhere. The phases' own objects replace these one by one.

#include <array>
#include <cstdint>
#include <memory>

#include "phases/phase_obj.h"

namespace veltrana {

class TPhaseDecidePassThrough : public TPhaseObj {
 public:
  using TPhaseObj::TPhaseObj;
  void Initialize() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  // The subphase each major power stands in, as record 12 sets it.
  std::uint8_t CurrentSubPhase(TMajorCountries MajPow) const override;
  void SetCurrentSubPhase(TMajorCountries MajPow, std::uint8_t SubPhase) override;
  void ChangeSubPhase(std::uint8_t SubPhase, TMajorCountries MajPow) override;
  // A game restored inside the phase offers Done again to the computer
  // that decides, as the phase's start did.
  void Resume();

 private:
  std::array<std::uint8_t, kMajorCountryCount> FSubPhases{};
};

// The pass-through object of a phase that has one (pEndOfAction, pSetup,
// pQuit and pNone have none).
std::unique_ptr<TPhaseObj> CreatePassThroughPhase(TPhase phase);

}  // namespace veltrana
