#pragma once
// The three movement phases of an impulse: naval, rail and land movement.
// The phasing side's powers that can still move decide; the naval phase
// hands out the naval move numbers; each phase cleans up behind its moves
// when it ends.

#include "game/phase_obj.h"

namespace veltrana {

class Session;
class TMajorCountry;

class TPhaseMovement : public TPhaseObj {
 public:
  using TPhaseObj::TPhaseObj;
  void Initialize() override;
  void Terminate(bool DidNothing) override;

 protected:
  // The phase's clean-up at the start, before the deciders are known.
  virtual void StartCleanUp(Session& session) = 0;
  // The candidate stays a decider.
  virtual bool Decides(Session& session, const TMajorCountry& Power) = 0;
  // With deciders, after they are set (naval move numbers, the moving stack).
  virtual void DecidersStart(Session& session) { (void)session; }
  // The clean-up when the phase did something or in Internet play.
  virtual void EndCleanUp(Session& session) = 0;
  // The clean-up whatever the phase did.
  virtual void EndAlways(Session& session) { (void)session; }
  // Units of a held moving stack not aboard a transport become selectable.
  void ShowHeldMovingStack(Session& session);
  // Done in the naval and land phases: by who may press it in the mode of
  // play.
  void EnableDoneByMode(Session& session);
};

class TPhaseNavalMovement : public TPhaseMovement {
 public:
  TPhaseNavalMovement() : TPhaseMovement(TPhase::pNavalMovement) {}
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;

 protected:
  void StartCleanUp(Session& session) override;
  bool Decides(Session& session, const TMajorCountry& Power) override;
  void DecidersStart(Session& session) override;
  void EndCleanUp(Session& session) override;
  void EndAlways(Session& session) override;
};

class TPhaseRailMovement : public TPhaseMovement {
 public:
  TPhaseRailMovement() : TPhaseMovement(TPhase::pRailMovement) {}
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;

 protected:
  void StartCleanUp(Session& session) override;
  bool Decides(Session& session, const TMajorCountry& Power) override;
  void DecidersStart(Session& session) override;
  void EndCleanUp(Session& session) override;
};

class TPhaseLandMovement : public TPhaseMovement {
 public:
  TPhaseLandMovement() : TPhaseMovement(TPhase::pLandMovement) {}
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;

 protected:
  void StartCleanUp(Session& session) override;
  bool Decides(Session& session, const TMajorCountry& Power) override;
  void EndCleanUp(Session& session) override;
  void EndAlways(Session& session) override;
};

// The naval move numbers of a power whose total naval moves are limited:
// number n is free exactly when n is within the limit. A power with no
// limit (255) keeps the flags it had.
void SetNavalMoveNumbers(Session& session, TMajorCountrySet Deciders);

// The naval move numbers in use worked out again from the game, after a
// restore: for each power with a limited naval total, a number is free
// when it is within the limit and none of the power's ships on the map
// took part in a move of that number.
void RebuildNavalMoveNumbers(Session& session);

}  // namespace veltrana
