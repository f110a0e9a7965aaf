#pragma once
// The phase object: one per phase of the chain, owned by the game object. It
// starts its phase (Initialize), is stepped while the phase is current
// (Process), hears that a major power is done (TerminateMajorPower) and ends
// the phase (Terminate). The phase that follows is never entered directly:
// the master computer records it, and every computer enters it at its next
// control step. The phases with rules derive from this base and are made by
// CreatePhaseObject.

#include <cstdint>
#include <memory>

#include "countries/country_types.h"
#include "game/phase_types.h"

namespace veltrana {

class Session;
class TStateDigest;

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
  // Ends the phase: nothing once the game has left it; else this computer
  // stops deciding, and the master computer sets the phase that follows as
  // pending while the others wait for its record. DidNothing: nobody acted,
  // so the phase's clean-up may be skipped.
  virtual void Terminate(bool DidNothing);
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
  // Adds the progress through the phase that every computer holds alike
  // and no saved game keeps.
  virtual void Digest(TStateDigest& /*digest*/) const {}

 protected:
  // The common first half of Terminate: false when the game is no longer in
  // this phase (a late or repeated call); else this computer stops deciding.
  bool LeavePhase(Session& session) const;
  // The common second half: the master computer makes the successor
  // pending, any other computer waits for its record.
  void SetSuccessorPending(Session& session) const;

 private:
  TPhase FName;
};

// The object of a phase; null for pSetup, pQuit and pNone, which have none.
std::unique_ptr<TPhaseObj> CreatePhaseObject(TPhase phase);

}  // namespace veltrana
