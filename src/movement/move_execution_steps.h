#pragma once
// The steps of a move's execution (move_execution*.cpp), one declaration per
// step, and the values they share for one call of MoveStackTo.

#include <cstdint>

#include "recordlog/records_unit_move.h"
#include "units/unit_location.h"

namespace veltrana {

class Session;
struct TRL_TLM;
class TMapStack;
class TMovingStack;
class TUnit;
class TUnitStack;
struct TMoveRequest;

// One call of MoveStackTo.
struct TMoveExecution {
  TMoveExecution(Session& InSession, TMovingStack& InStack, const TMoveRequest& InRequest);

  Session& session;
  TMovingStack& Stack;
  const TMoveRequest& Request;
  std::int32_t MColumn = 0;
  std::int32_t MRow = 0;

  // The destination for the stack's side, the stack's first moving unit and
  // the map stack of the destination hex (null off the map).
  TUnitLocationFull Dest;
  TUnit* First = nullptr;
  TMapStack* DestStack = nullptr;

  // The staged values of the move: what record 340 (and the try records
  // built from them) carry.
  TRL_UMov Move;

  // A record of this call moved into metropolitan Vichy France and collapses
  // it: one record 478 closes the call.
  bool VichyCollapse = false;
  // The stack is shown as moving again at the end (a cancelled section
  // choice, units dropped off while others go on).
  bool KeepMoving = false;
  // The air rebase put the air unit on a carrier.
  bool LoadedOntoCarrier = false;
  // The answer to the air stacking bonus question (true when not asked).
  bool UseAirStackingBonus = true;
};

// --- Shared by the steps (move_execution.cpp) -------------------------------------------
// Field defaults of a move: the origin is the pick-up point, the
// destination the request's hex on the map, no path, no flags.
void InitialiseMoveValues(TMoveExecution& X);
// Some unit of the stack would make Vichy France hostile or collapse it by
// entering the destination (with CheckHexControl only when Vichy France
// controls the destination hex).
bool StackEntersVichy(const TMoveExecution& X, bool CheckHexControl);
// Asks the side of the first moving unit to confirm a move that makes Vichy
// France hostile (Allied) or collapses it (Axis); false when refused.
bool AskVichyConfirmation(TMoveExecution& X);
// Sets field 18 from StackEntersVichy and, when set, asks the side of the
// first moving unit to confirm; false when the player refuses.
bool ConfirmVichyEntry(TMoveExecution& X, bool CheckHexControl);
// The units stay picked up: Moving() true and the moving stack shown again.
void KeepStackInHand(TMoveExecution& X);
// The staged unit list: every unit of the stack with the given two values.
void StageAllUnits(TMoveExecution& X, std::uint8_t MP, std::uint8_t Range);
// Builds record 340 from the staged values (new transaction, forced send)
// and applies it; the applied record's field 18 feeds the Vichy note.
void BuildUnitMove(TMoveExecution& X);
// A tried land move (record 577) from the local player, from the stack's
// pick-up hex to the destination on the map; the rest is the caller's.
TRL_TLM LandMoveFromPickUp(const TMoveExecution& X);
// Builds and applies the tried land move (record 577); when its check on
// this computer refuses the move, says so and answers false.
bool TryLandMove(TMoveExecution& X, TRL_TLM& Record);
// The air units of the stack that count against a hex's air stacking limit
// (those not aboard a transport).
std::int32_t GroundedAirUnits(const TUnitStack& S);
// The player number of the local major power, as the try records carry it.
std::int32_t LocalPlayerNumber(const Session& session);

// --- Placement, air and land (move_execution_land.cpp) -------------------------------
// Each answers true when the move was carried out and the epilogue follows;
// false ends the call (the step has put the stack as the outcome says).
bool SetupSectionChoice(TMoveExecution& X);
void OffCityReinforcementChoice(TMoveExecution& X);
bool PlacementStep(TMoveExecution& X);
bool AirMoveStep(TMoveExecution& X);
bool AirActivityCheck(TMoveExecution& X);
bool CarrierChoiceStep(TMoveExecution& X);
bool AirRebaseStep(TMoveExecution& X);
// Writes into the land records of the path the hex that follows each.
void LinkLandPath(TMoveExecution& X);
bool LandMoveStep(TMoveExecution& X);
bool RailMoveStep(TMoveExecution& X);

// --- Naval, combat declarations and digressions (move_execution_naval.cpp) ----------
bool NavalMoveStep(TMoveExecution& X);
bool UnloadStep(TMoveExecution& X);
bool LandAttackStep(TMoveExecution& X);
bool ShoreBombardmentStep(TMoveExecution& X);
bool HQSupportStep(TMoveExecution& X);
bool RetreatStep(TMoveExecution& X);
bool ParadropLandUnitsStep(TMoveExecution& X);
bool InterceptionMoveStep(TMoveExecution& X);
// One undo-save record (584) per unit of the stack, in one transaction.
void RecordUndoSaves(TMoveExecution& X);

}  // namespace veltrana
