#pragma once
// The return-to-base phases at the end of a turn: first the side with the
// initiative (pReturnToBaseA), then the other (pReturnToBaseD). Ships of
// the side with nowhere to return to are lost, units on sentry are settled,
// and every power that still has units to bring home moves them and
// presses Done.

#include "game/phase_obj.h"

namespace veltrana {

class Session;

class TPhaseReturnToBase : public TPhaseObj {
 public:
  using TPhaseObj::TPhaseObj;
  void Initialize() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;

 private:
  TSides ActingSide(Session& session) const;
};

class TPhaseReturnToBaseA : public TPhaseReturnToBase {
 public:
  TPhaseReturnToBaseA() : TPhaseReturnToBase(TPhase::pReturnToBaseA) {}
};

class TPhaseReturnToBaseD : public TPhaseReturnToBase {
 public:
  TPhaseReturnToBaseD() : TPhaseReturnToBase(TPhase::pReturnToBaseD) {}
};

// Every ship of Side at sea, not aboard another, that can reach no base
// from where it is goes down with what it carries, the cargo first. Every
// computer does this alike, its records unsent.
void DestroyStrandedShips(Session& session, TSides Side);

}  // namespace veltrana
