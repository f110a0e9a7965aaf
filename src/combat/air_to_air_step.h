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

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/air_combat_data.h"
#include "countries/country_types.h"
#include "units/unit_stack.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TStateDigest;
class THexList;
class AirToAirDialogModel;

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

// One side's roll of a round as its result record gives it.
struct TA2ARoll {
  bool FirstRoll = false;
  TSides RollingSide = TSides::sdNone;
  std::uint8_t RollerLeader = 0;
  std::uint8_t OpponentLeader = 0;
  std::uint8_t Total = 0;
  TA2AResult Result;
  bool PilotSurvives = true;
  // 0..6 as the result codes, 8 "No Att.".
  std::uint8_t Displayed = 4;
  bool FromFighterStack = false;
};

// A unit that left the current combat, with how ("Destroyed", "Aborted",
// "Cleared").
struct TAffectedUnit {
  TUnit* Unit = nullptr;
  std::string Text;
};

// The viewers of the form: the attacker's fighters and bombers, the
// defender's fighters and bombers.
enum class TA2AViewer : std::uint8_t { vrAF, vrAB, vrDF, vrDB, vrNone };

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
  // The roll of the side that fired last and the unit it hit.
  TA2ARoll Roll;
  TUnit* CurrCombatUnit = nullptr;
  // The units that left the current combat.
  std::vector<TAffectedUnit> AffectedUnits;
  bool AttackerAborting = false;
  bool DefenderAborting = false;
  // The returns an abort still waits for (the return to base, the carriers'
  // landing); the combat ends when the last one is done.
  std::uint8_t ReturnsOutstanding = 0;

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
  // The master's roll request waiting for its next step (record 138 marks
  // it; the dice are drawn outside the record's effect).
  bool RollDue = false;
  bool RollDueFirst = false;
  bool RollDueNoAttack = false;
  TSides RollDueSide = TSides::sdNone;
  std::uint8_t RollDueRLeader = 0;
  std::uint8_t RollDueNRLeader = 0;
  std::int32_t RollDueValue = 0;
  std::int32_t RollDueOpponent = 0;
  // The values taken at the defender's request, for both rolls of a round.
  double CurrAxis = 0;
  double CurrAllied = 0;
  bool CurrNoAxisAtt = false;
  bool CurrNoAlliedAtt = false;
  // The choice of the unit hit is open on this computer
  // (CombatResultsPanel shown): the units that may be clicked.
  bool ChoosingUnit = false;
  std::vector<TUnit*> Candidates;
  // The abort and stay buttons are shown.
  bool AbortStayButtons = false;
  bool DecisionButtonVisible = false;
  std::string DecisionButtonCaption;
  // The viewers: their order (a side's own arrangement before it is sent
  // is this computer's alone), which may be reordered, their selection.
  std::array<std::vector<TUnit*>, 4> Viewers;
  std::array<bool, 4> Reorderable{};
  std::array<std::int32_t, 4> Selected{-1, -1, -1, -1};
  TA2AViewer ActiveViewer = TA2AViewer::vrNone;
  // A side's order as its records 134/135 arrive, until the line is whole.
  std::array<std::vector<TUnit*>, 4> Receiving;
  // The results grid: headers, then two rows a round (Axis, Allied).
  std::vector<std::array<std::string, 6>> ResultsGrid;
  // What the form shows: the prompt and the lines of the results message.
  std::string LPrompt;
  std::vector<std::string> ResultLines;
  // Storage of combats that are over, for the next collection to reuse: no
  // game state.
  std::vector<std::unique_ptr<TAirCombatData>> SpareCombats;
  // The window's model while the step lasts (the view may keep it longer).
  std::shared_ptr<AirToAirDialogModel> Dialog;

  // The combat being fought (CurrentSelection), null when none.
  TAirCombatData* CurrAirCombat() const;
};

// --- Start and end -----------------------------------------------------------------
// Collects the combats into a new step. With none the step is not kept and
// the answer is false; else the Done command is disabled and the step shows
// (its timer goes on). In a naval combat the combat's own stack is scanned.
bool StartAirToAirStep(Session& session);
// The step a record of an air-to-air combat acts on, started from the game
// as it stands when a record needs it and there is none. With no combat on
// the map the record is refused (a trace line, nothing changed) and null
// is returned: its effect then does nothing.
TAirToAirStep* AirToAirStepFor(Session& session);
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
// On the master: bombers facing no fighters are cleared through (137).
void ClearUnopposedBombers(Session& session);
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

// --- Shared with the rolls and decisions -------------------------------------------------
// The viewers take the order of the combat's lines.
void SyncA2AViewers(TAirToAirStep& Step);
void AddResultLine(TAirToAirStep& Step, std::string Line, bool ClearFirst);
// The results message, acknowledged by OK or a key; either marks the control
// step ready for the next record.
void ShowAirCombatResults(Session& session, TAirToAirStep& Step);
void ChangeSeqIndex(TAirToAirStep& Step, std::uint8_t NewIndex);
void TimerOnA2A(Session& session, TAirToAirStep& Step);
// A received line a correct peer could not send: logged, nothing changes.
void RefuseA2ALine(Session& session, std::string_view Why);
// The step of one combat the form shows: prompts, buttons and deciders.
void ShowCombatStep(Session& session, std::uint8_t Step);

}  // namespace veltrana
