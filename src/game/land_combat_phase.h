#pragma once
// The land combat resolution phase: every land combat of the impulse is
// resolved in turn through one state machine that every computer runs
// alike. A subphase changes only through the master computer's record 12;
// the choices of the players and the master's rolls reach every computer
// as records, and the state they leave is the game's (digested).

#include <cstdint>
#include <memory>

#include "countries/country_types.h"
#include "game/game_subphases.h"
#include "game/phase_obj.h"
#include "tables/small_point.h"

namespace veltrana {

class LandCombatDialogModel;
class Session;
class TMajorCountry;
class TStateDigest;
class TUnit;

// What the phase keeps of the combat being resolved, beside the game's
// result and resolution.
struct TLandCombatPhaseState {
  TMajorCountry* SelectingLeader = nullptr;
  TMajorCountry* AttackerLeader = nullptr;
  TMajorCountry* DefenderLeader = nullptr;
  bool CombatFinished = false;
  bool RetreatOrderArranged = false;
  // 0 any unit, 1 an engineer, 2 a motorized, mechanized or armor unit,
  // 3 a winterized unit (the defender: 0 or 3).
  std::uint8_t AttackerFirstLoss = 0;
  std::uint8_t DefenderFirstLoss = 0;
  bool AxisLossesDone = false;
  bool AlliedLossesDone = false;
  // The index record 318 chose last.
  std::int32_t ChosenCombatIndex = 0;
  // A land unit's mark was carried out (OK - Done).
  bool LandUnitChanged = false;

  void Digest(TStateDigest& d) const;
};

class TPhaseLandCombatResolution : public TPhaseObj {
 public:
  TPhaseLandCombatResolution();
  ~TPhaseLandCombatResolution() override;

  void Initialize() override;
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;
  std::uint8_t CurrentSubPhase(TMajorCountries) const override {
    return static_cast<std::uint8_t>(FCurrentSubPhase);
  }
  void SetCurrentSubPhase(TMajorCountries, std::uint8_t SubPhase) override;
  void ChangeSubPhase(std::uint8_t SubPhase, TMajorCountries MajPow) override;
  void Digest(TStateDigest& d) const override;

  TLandCombatResSubPhase SubPhase() const { return FCurrentSubPhase; }
  TLandCombatPhaseState State;
  bool ProcessedTerminateOnce = false;

  // The dialog, made when the selection first needs it, freed when the
  // air rebase phase starts. What it shows is this computer's own.
  LandCombatDialogModel* Dialog() const { return FDialog.get(); }
  // The view holds the model while it shows; freeing closes it first.
  const std::shared_ptr<LandCombatDialogModel>& DialogShared() const { return FDialog; }
  LandCombatDialogModel& EnsureDialog(Session& session);
  void FreeDialog();
  // A restored game's window at the step it was saved in: the decider's
  // buttons of a step that waits only for its press. Nothing is recorded
  // and nobody named to decide: the file holds both.
  void ResumeRestored(Session& session);

  // The HQ support effects (327, 328, 329) and record 331's builder.
  static void TransmitLCSR(Session& session);

 private:
  void EnterSelection(Session& session);
  void EnterDefenderSnow(Session& session);
  void EnterAttackerSnow(Session& session);
  void EnterChooseType(Session& session);
  void EnterResolution(Session& session);
  void EnterConvert(Session& session);
  void EnterAssignLosses(Session& session);
  void ResumeAssignLosses(Session& session, LandCombatDialogModel& dialog);
  void EnterHexControl(Session& session);
  void EnterRetreats(Session& session);
  void EnterAdvance(Session& session);
  void TakeUpRetreatingUnit(Session& session);

  TLandCombatResSubPhase FCurrentSubPhase = TLandCombatResSubPhase::LCRspLandCombatSelection;
  std::shared_ptr<LandCombatDialogModel> FDialog;
};

// The phase object of the game in session; null without a game.
TPhaseLandCombatResolution* LandCombatPhase(const Session& session);
// The subphase of the land combat resolution; LCRspLandCombatSelection
// outside the phase.
TLandCombatResSubPhase LandCombatSubPhaseNow(const Session& session);

// The master computer moves the phase on to Sub (record 12); another
// computer waits for it.
void MasterSetsLCRSubPhase(Session& session, TLandCombatResSubPhase Sub);

// A combat is chosen (record 318, or at once on every computer when it is
// the only one): its leaders, its units shown, its odds recorded.
void CombatChosen(Session& session, std::int32_t Index);

// The record 323 of the current odds, built here when this computer may
// (one combat, or the master), else this computer waits. Force: the deciding
// computer records it itself (the attacker declined to lead with
// winterized units).
void CalculateCurrentOdds(Session& session, bool Force = false);

// The Vichy defection test of the combat being resolved: the master rolls,
// relocates the defected units and records 324.
void VichyDefectionTest(Session& session);

// A retreating unit takes over the hex it retreated into (record 338), on
// every computer alike. True when the takeover overran units of the other
// side there: the retreats then wait for the overrun digression.
bool TakeOverRetreatHex(Session& session, const TUnit& U, TSmallPoint Hex);

// In network play (Internet and e-mail) the retreat order is not
// rearranged: it is the order every computer holds.
bool RetreatOrderStaysShared(const Session& session);

// The first unit of the retreat stack retreats from From to To (record 338).
void RecordRetreat(Session& session, TUnit& U, TSmallPoint To);

}  // namespace veltrana
