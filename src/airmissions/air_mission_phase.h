#pragma once
// The frame of the eight air-mission phases: one machine of air subphases
// (combat air patrol, the mission's flight, interceptions, air-to-air
// combat, anti-aircraft fire, the attack hex by hex, the returns to base),
// its tables of next subphases and its end. A member gives only what
// differs: which units fly, which hexes are targets, who may patrol,
// escort or intercept, what its attack step does. The frame's subphase is
// the game's (TKROVGame::FAirSubPhase), so every reader sees one value.
//
// Only the master computer sets subphases (record 12) and phases; the other
// computers follow the records they receive.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/air_mission_state.h"
#include "game/phase_obj.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TMapStack;
class TUnit;
class TUnitStack;

class TAirMissionPhase : public TPhaseObj {
 public:
  explicit TAirMissionPhase(TPhase Name) : TPhaseObj(Name), FMission(AirMissionOf(Name)) {}

  void Initialize() override;
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;
  void ChangeSubPhase(std::uint8_t SubPhase, TMajorCountries MajPow) override;
  std::uint8_t CurrentSubPhase(TMajorCountries /*MajPow*/) const override;

  TAirSubPhase Current() const;
  TAirMission Mission() const { return FMission; }

  // The reach test from U's hex to Target (the member's target hex): a
  // unit on the map flies its extended range (its carrier planes' range
  // for a ship), halved rounding up when Intercepting, and reaches when the
  // air distance is within it. Answers are kept for one subphase entry.
  bool CanReachTarget(Session& session, const TUnit& U, TSmallPoint Target, bool Intercepting);

  // For the current subphase: fills the shared stacks and the deciders;
  // true when somebody must act.
  bool WhoMustAct(Session& session);

 protected:
  // --- The member's rules ------------------------------------------------------------
  // Some unit may fly in AspFlyA (else the phase ends in Initialize).
  virtual bool AnyUnitMayFly(Session& session);
  // The phase ends in Initialize, asking nobody: every phasing power
  // passed or nothing may fly.
  virtual bool EndsAtStart(Session& session);
  // A unit of a mission power or country that may fly the mission.
  virtual bool MissionCandidate(Session& session, const TUnit& U) = 0;
  // The target hexes of the mission that some candidate can reach.
  virtual void CollectTargetHexes(Session& session, const TUnitStack& Candidates) = 0;
  // U finds a target of the mission in Hex (and reaches it).
  virtual bool HasTargetIn(Session& session, const TUnit& U, TSmallPoint Hex) = 0;
  // U, of the defending side, is a target of the mission (for the target
  // powers and countries kept).
  virtual bool TargetUnit(Session& session, const TUnit& U) = 0;
  // The powers that may put combat air patrol over Hex.
  virtual TMajorCountrySet PatrolPowers(Session& session, TSmallPoint Hex) = 0;
  // U may fly combat air patrol.
  virtual bool MayPatrol(Session& session, const TUnit& U) = 0;
  // U may escort the mission.
  virtual bool MayEscort(Session& session, const TUnit& U) = 0;
  // U may intercept (the reach test is the frame's).
  virtual bool MayIntercept(Session& session, const TUnit& U) = 0;
  // U, which may intercept, may do so over Hex of MissionHexes: the
  // member's conditions of the hex (the reach test is the frame's).
  virtual bool MayInterceptOver(Session& /*session*/, const TUnit& /*U*/, TSmallPoint /*Hex*/) {
    return true;
  }
  // The resolution of the first air attack hex (AspAttack), on every
  // computer; the master rolls and records.
  virtual void AttackStep(Session& session) = 0;
  // The patrol deciders of step 8 stay (carpet bombing).
  virtual bool KeepsPatrolPowers() const { return false; }
  // The mission tests its powers' air mission limits.
  virtual bool NeedsAirMissionsLeft() const { return true; }
  // The member's own steps of the clean-up.
  virtual void CleanUpSteps(Session& session);
  // The mission powers and countries of the combat air patrol step (the
  // carrying missions take every country of a deciding power, at war or not).
  virtual void AddMissionCountries(Session& session);
  // The target powers and countries keep only those with a target unit in a
  // target hex (the carrying missions keep them all).
  virtual bool FiltersTargetPowers() const { return true; }
  // Keeps the target powers and countries that have something to lose in
  // a target hex; by default those with a target unit there.
  virtual void KeepTargetPowers(Session& session);
  // The phase ends through the fix-overstacking digression when a hex is
  // over-stacked (carpet bombing).
  virtual bool EndsThroughOverstacking() const { return false; }
  // The mission units found by the interceptors' step are added to the
  // flight's, not put in their place (paradrop).
  virtual bool KeepsMissionUnitsAtInterceptD() const { return false; }
  // A member's own answer of who acts in a subphase; none: the frame's.
  virtual std::optional<bool> MemberWhoMustAct(Session& /*session*/, TAirSubPhase /*Sub*/) {
    return std::nullopt;
  }
  // A member's own entry of a subphase; false: the frame's.
  virtual bool EnterMemberSubPhase(Session& /*session*/, TAirSubPhase /*Sub*/) { return false; }
  // What a member does as a subphase is left, before the next is entered.
  virtual void LeaveSubPhase(Session& /*session*/, TAirSubPhase /*Old*/) {}

  // The next subphase of the tables, which members that fly AspFlyD or
  // AspAntiAirA extend.
  virtual TAirSubPhase NextWhenNobodyActs(TAirSubPhase Entered) const;
  virtual TAirSubPhase NextAfterDone(TAirSubPhase Current) const;

  // The frame's steps a member's own ones build on.
  // True when somebody acts in the subphase entered.
  bool StandardEntry(Session& session, TAirSubPhase Sub);
  void SetNext(Session& session, TAirSubPhase Next);
  void FinishMajorPower(Session& session, TMajorCountries MajPow, TAirSubPhase Next);

 private:
  void EnterSubPhase(Session& session, TAirSubPhase Sub);
  bool WhoMustActCAP(Session& session);
  bool WhoMustActFlyA(Session& session);
  bool WhoMustActInterceptD(Session& session);
  bool WhoMustActInterceptA(Session& session);
  bool WhoMustActAntiAirD(Session& session);
  void ProcessAntiAir(Session& session);
  void ProcessAttack(Session& session);

  TAirMission FMission;
};

// --- The common procedures ----------------------------------------------------------------
// The phasing side's powers in the game that did not pass (and, but for
// ground strike and support, have air missions left) decide.
void FindAirMissionPowers(Session& session, bool NeedsAirMissionsLeft);
// The mission powers and countries, for every country of the game.
void AddAirMissionCountries(Session& session);
// The carrying missions' variant: every legal country of a deciding power
// (Italy not in Barbarossa), without the war and skipped-phase tests; a
// minor or sub-country does not add its controller.
void AddAirMissionAreas(Session& session);
// The powers and countries at war with the mission's.
void AddTargetCountries(Session& session);
// Drops the mission powers and countries no unit of Stack belongs to.
void PruneMissionPowers(Session& session, const TUnitStack& Stack);
// Adds the major powers that control units of Stack to the deciders.
void AddStackOwnersToDeciders(Session& session, const TUnitStack& Stack);
// The air attack entries the stack's hex needs (day, and night under the
// night rule where the phase allows it).
void AddAirAttackHexesOfStack(Session& session, const TMapStack& Stack);
// Every map stack's entries, then day and night of one hex merged.
void BuildAirAttackHexes(Session& session);
void MergeDayNightAirAttackHexes(Session& session);
// Drops the entries whose stack no longer needs its attack.
void PurgeAirAttackHexes(Session& session);
// This computer rolls and records for the air mission.
bool IsAirMissionMaster(const Session& session);
// Without the carrier planes rule, every temporary carrier plane on the
// map goes: its carrier is disorganised and has no plane aboard.
void RemoveMapTempCarrierPlanes(Session& session);

// The objects of the eight phases.
std::unique_ptr<TPhaseObj> CreateAirMissionPhaseObject(TPhase phase);

}  // namespace veltrana
