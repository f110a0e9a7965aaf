#pragma once
// The phases of the second half of an impulse, from naval air to naval
// reorganization (but the air missions and the land combat resolution).
// They share one shape: the acting side is set, the phase's rule picks the
// major powers that must decide, those act through the map and press Done,
// and the phase cleans up behind them. Each member gives only its hooks.

#include <functional>
#include <memory>

#include "game/phase_obj.h"

namespace veltrana {

class Session;
class TUnit;

class TImpulseMember : public TPhaseObj {
 public:
  using TPhaseObj::TPhaseObj;
  void Initialize() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;

 protected:
  // The non-phasing side acts (else the phasing side).
  virtual bool NonPhasing() const { return false; }
  // The phase's optional rule is off: nobody decides.
  virtual bool RuleOff(const Session& /*session*/) const { return false; }
  // Every phasing power passed: nobody decides.
  virtual bool ChecksAllPassed() const { return true; }
  virtual bool ClearsSkipped() const { return true; }
  // The steps of the start, before the deciders are known; those after the
  // pass check, whatever it found.
  virtual void StartSteps(Session& /*session*/) {}
  virtual void AfterPassCheck(Session& /*session*/) {}
  // The rule: the powers that must decide.
  virtual TMajorCountrySet Deciders(Session& session) = 0;
  // Nobody found by the rule ends the phase as having done something.
  virtual bool NobodyDidSomething() const { return false; }
  virtual bool Centres() const { return true; }
  virtual bool ShowsPhaseForNextPower() const { return true; }
  // With deciders, after the phase is shown.
  virtual void DecidersSteps(Session& /*session*/) {}
  // Record 14, before the decision passes on.
  virtual void BeforePassingOn(Session& /*session*/, TMajorCountries /*MajPow*/) {}
  // The next local power's steps; Done enabled after them (or as
  // LocalDeciding when NextPowerDoneAsDeciding).
  virtual void NextPowerSteps(Session& /*session*/) {}
  virtual bool NextPowerDoneAsDeciding() const { return false; }
  // The clean-up: unless the phase did nothing outside Internet play.
  virtual void CleanUp(Session& /*session*/) {}
  // What every end does, whatever the phase did.
  virtual void EveryEnd(Session& /*session*/) {}

  void ComputeSelectable(Session& session) const;
  // A phase whose every decider is done ends, unless its end is already
  // under way (Ending); otherwise the local deciding player may press Done.
  void EndOnceDecided(Session& session, bool Ending);
};

// The object of a phase of this family; null for the others.
std::unique_ptr<TPhaseObj> CreateImpulseMember(TPhase phase);

// The powers of the units of the whole unit table that pass Test: each
// unit's controlling major power, Vichy France counting for its controller
// (for France, with FranceForVichy, while Vichy France is not in the game);
// with NotPassed a power that chose to pass is left out.
TMajorCountrySet PowersOfUnits(Session& session, bool NotPassed,
                               const std::function<bool(const TUnit&)>& Test,
                               bool FranceForVichy = false);

}  // namespace veltrana
