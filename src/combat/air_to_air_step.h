#pragma once
// The air-to-air step of an air mission (subphase AspAirAir) or of a naval
// combat (NCspAirAir): the combats of the step are collected when it
// starts, the deciding power chooses which to fight, each combat runs its
// rounds and ends, and when none is left the step ends and hands the phase
// on. The step is the game's (Session::airToAir); every computer runs the
// same methods through the records' effects, so it is alike everywhere.
// The form's 1 ms timer is a step of the control step here
// (AirToAirControlStep); showing the form and closing it are the step's
// start and end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/air_combat_data.h"
#include "countries/country_types.h"
#include "units/unit_stack.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TStateDigest;
class THexList;

// The steps of one combat.
enum class TA2ASubSubPhase : std::uint8_t {
  sspLocation,
  sspArrange,
  sspRollDef,
  ssp1stUnit,
  ssp1stDisposition,
  sspRollAtt,
  ssp2ndUnit,
  ssp2ndDisposition,
  sspAttAbortStay,
  sspDefAbortStay,
  sspBothStaying,
};

class TAirToAirStep {
 public:
  // --- Game state: alike on every computer -------------------------------------------
  TAirCombatDataTable AirCombatData;
  TSides AttackingSide = TSides::sdNone;
  std::int32_t CurrentSelection = 0;
  std::uint8_t A2ACombatRound = 0;
  TA2ASubSubPhase SubSubPhase = TA2ASubSubPhase::sspLocation;
  std::uint8_t ArrangeUnitsSeqIndex = 0;
  std::int32_t ABonus = 0;
  std::int32_t DBonus = 0;
  std::uint8_t SurprisePtsAtStartOfRound = 0;
  std::uint8_t SurprisePtsAtEndOfRound = 0;
  TMajorCountry* LocationDecider = nullptr;
  // Units destroyed in any combat of the step; they go to the destroyed
  // units when the step ends.
  TUnitStack A2ADestroyStack;
  bool AirCombatCompletedAxis = false;
  bool AirCombatCompletedAllied = false;
  bool AirCombatsFinished = false;

  // --- This computer's flow: which automatic step is due -----------------------------
  bool TimerOn = false;
  bool AirCombatTimerHeld = false;
  bool EngageTimer = false;
  bool Visible = false;
  bool ChoosingLocation = false;
  bool Final_Mess_Shown = false;
  bool Final_Mess_Acknowledged = false;
  bool First_Unit_Rolled = false;
  bool Second_Unit_Rolled = false;
  bool Second_Unit_Disposed = false;
  bool AxisRollRequested = false;
  bool AlliedRollRequested = false;
  bool AxisArranged = false;
  bool AlliedArranged = false;
  bool AxisArrangementSent = false;
  bool AlliedArrangementSent = false;
  // What the form shows: the prompt, the units affected by the current
  // combat and the last results message.
  std::string LPrompt;
  std::vector<std::string> AffectedUnits;
  std::vector<std::string> ResultLines;
  // Storage of combats that are over, for the next collection to reuse: no
  // game state.
  std::vector<std::unique_ptr<TAirCombatData>> SpareCombats;

  // The combat being fought (CurrentSelection), null when none.
  TAirCombatData* CurrAirCombat() const;
};

// --- Start and end -----------------------------------------------------------------
// Collects the combats into a new step. With none the step is not kept and
// the answer is false; else the Done command is disabled and the step shows
// (its timer goes on). Refuses in a naval combat, whose units are not built.
bool StartAirToAirStep(Session& session);
// The step, started from the game as it stands when a record needs it and
// there is none.
TAirToAirStep& AirToAirStepFor(Session& session);
// The step's combats as collection finds them on the current map, in place
// of any it held.
void CollectAirCombats(Session& session, TAirToAirStep& Step);

// The timer of the step, run by the control step while it is on.
void AirToAirControlStep(Session& session);

// The text of a row (from 1) of the locations grid, the place of the
// combat's hex; night combats end in "(Night)".
std::string LocationsGridText(const TAirToAirStep& Step, std::int32_t Row);

// --- The player's actions ----------------------------------------------------------
// A click on a row of the locations (from 1) while the choice is open.
void LocationsGridMouseDown(Session& session, std::int32_t Row);
// The decision button: the chosen combat, or "OK - Done".
void DecisionButtonClick(Session& session);

// --- The flow ------------------------------------------------------------------------
void StartCombatSelection(Session& session);
void ShowSelectedCombat(Session& session);
void StartRollStep(Session& session, bool EnableTimer);
void FinalMessage(Session& session, std::uint8_t Combat_Is_Done_Status);
void SendCheckForMoreCombats(Session& session);
void FinishCombatOrReturnToBase(Session& session);
// The end-of-combat return to base is over.
void EndOfCombatReturnToBaseDigression(Session& session);

// The hexes whose combat was avoided with surprise points, and those where
// defending fighters met a strategic or carpet bombing; each made when
// first needed.
THexList& AvoidedCombatHexes(Session& session);
THexList& InterceptedBombingHexes(Session& session);

// The step's part of the game's digest (the hex lists are saved, so the
// saved game's text holds them).
void DigestAirToAirStep(TStateDigest& d, const Session& session);

// --- Record effects --------------------------------------------------------------------
// The surprise decision's record (128) for a combat, -1 when there is no
// air-to-air step to decide for. Avoiding a combat that holds temporary
// carrier planes is refused by name before the record.
void SendSurpriseDecision(Session& session, std::int32_t CombatIndex);
void SurpriseQueryA2A(Session& session, std::int32_t CombatIndex);
void SurpriseDecision(Session& session, std::int32_t CombatIndex);
void SetCombatRound(Session& session, std::int32_t Combat_Index, std::uint8_t Combat_Rd);
void CombatDoneForSide(Session& session, TSides Side_Done);
void CheckForMoreCombats(Session& session);
void ClearBombers(Session& session, TSides Side);
void UnitDispositionMade(Session& session);

}  // namespace veltrana
