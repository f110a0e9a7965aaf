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
  // A major power is done (record 14): by default the decision passes to
  // the next major power, and the phase ends when all are done.
  virtual void TerminateMajorPower(TMajorCountries MajPow);
  // Ends the phase: the master computer sets the phase that follows as
  // pending, the others wait for its record.
  virtual void Terminate();
  // The subphase a major power stands in, for phases that have subphases.
  virtual std::uint8_t CurrentSubPhase(TMajorCountries /*MajPow*/) const { return 0; }
  // Ready for its decisions: Initialize has run (the phases that track it).
  bool Initialized = false;
  // A decision has come: the next Process may go on (the phases that wait
  // for one before they step).
  bool MayProcess = false;
  // Puts a major power into a subphase, for phases whose major powers each
  // stand in their own.
  virtual void SetCurrentSubPhase(TMajorCountries /*MajPow*/, std::uint8_t /*SubPhase*/) {}
  // Enters a subphase of the current phase (a pending subphase change).
  virtual void ChangeSubPhase(std::uint8_t /*SubPhase*/, TMajorCountries /*MajPow*/) {}

 private:
  TPhase FName;
};

// The phase that follows in playing order (pQuit after pGameEnd).
TPhase SuccessorPhase(TPhase phase);

// The object of a phase; null for pSetup, pQuit and pNone, which have none.
std::unique_ptr<TPhaseObj> CreatePhaseObject(TPhase phase);

}  // namespace veltrana
