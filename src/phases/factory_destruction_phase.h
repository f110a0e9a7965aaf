#pragma once
// The factory destruction phase (pFactoryDestruction), at the end of a turn
// under the optional rule for factory construction and destruction: each
// major power with units that may act picks them on the map, and each one
// wrecks what stands in its hex (DestroyFactoryQuery, the unit action of the
// phase). The phase ends when the deciding powers are done; with nobody able
// to act it waits for the first Done.

#include "game/phase_obj.h"

namespace veltrana {

class Session;

class TPhaseFactoryDestruction : public TPhaseObj {
 public:
  TPhaseFactoryDestruction() : TPhaseObj(TPhase::pFactoryDestruction) {}
  void Initialize() override;
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;
  void Digest(TStateDigest& digest) const override;

  // Terminate has run.
  bool ProcessedTerminateOnce = false;
  // The phase had deciders, or a unit acted (it carries Working8Bits 255,
  // which its record 41 sets on every computer): the phase's end frees the
  // units that acted and clears their disruption.
  bool DidSomething = false;
};

// The phase object while the game is in the phase; null else.
TPhaseFactoryDestruction* FactoryDestructionPhase(Session& session);

}  // namespace veltrana
