#pragma once
// The phase object: one per phase of the chain, owned by the game object. This
// base starts, steps and ends a phase without rules of its own; the phases
// with rules derive from it and are made by CreatePhaseObject.

#include <cstdint>
#include <memory>

#include "countries/country_types.h"
#include "phases/phase_types.h"

namespace veltrana {

class TPhaseObj {
 public:
  explicit TPhaseObj(TPhase name) : FName(name) {}
  virtual ~TPhaseObj() = default;

  TPhase Name() const { return FName; }

  // Enters the phase; called by the game's Phase write accessor.
  virtual void Initialize() {}
  // One step of the phase; it rests (does not re-arm the step) while it waits.
  virtual void Process() {}
  // A major power is done (record 14).
  virtual void TerminateMajorPower(TMajorCountries /*MajPow*/) {}
  // Enters a subphase of the current phase (a pending subphase change).
  virtual void ChangeSubPhase(std::uint8_t /*SubPhase*/, TMajorCountries /*MajPow*/) {}

 private:
  TPhase FName;
};

// The object of a phase; null for pSetup, pQuit and pNone, which have none.
std::unique_ptr<TPhaseObj> CreatePhaseObject(TPhase phase);

}  // namespace veltrana
