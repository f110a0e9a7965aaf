#pragma once
// The state of the control step: whether it runs, whether a game is in
// progress, where the opening state machine stands, and the program-wide
// flags that stop parts of the step.

#include <array>
#include <cstdint>
#include <deque>
#include <vector>
#include <string>

#include "countries/vichy_phase_state.h"

namespace veltrana {

struct TGameControl {
  bool ControlStepBusy = false;
  bool IdleCheckPending = false;
  bool NoGameActive = true;
  // 0 opening screen, 1 tutorial, 2 restore, 3 new game, 4 online forum, 5 quit,
  // 6 open a play-by-e-mail turn file (the first of a game by e-mail).
  std::uint8_t OpeningState = 0;
  std::int32_t GameStartCount = 0;
  bool RestoringGame = false;
  // The game stands still between two steps of play: cleared while a game is
  // restored (and by the production computation while it runs), set again
  // when a phase is set. A game is saved only while it holds.
  bool GameStateSettled = true;
  bool CreatingNewGame = false;
  // The political set-up of a new game runs: unit and country routines
  // change the game directly, without questions, records of their own or
  // digressions.
  bool DirectChange = false;
  // Set by a new game's creation, which leaves it set, and by a restore for
  // its whole run: a change of relations skips its follow-up work and a
  // United States entry option is not noted as chosen this turn meanwhile.
  bool LoadingGame = false;
  // The start form is open: the main window's commands do nothing meanwhile.
  bool StartFormOpen = false;
  bool FreeingGame = false;
  // Set while the game is left for a new game or for a restore: freeing it
  // then keeps the map, and for a new game also the units (whose counter
  // pictures the new units take over).
  bool LeavingForNewGame = false;
  bool LeavingForRestore = false;
  bool ProgramClosing = false;
  // The game and its dialogs are being closed; every game closed while a
  // dialog showed is counted, so the dialog's opener knows not to go on
  // (ui/dialog_manager.h).
  bool ClosingGame = false;
  std::int32_t GamesClosed = 0;
  bool ReviewingGame = false;
  // This computer made a new game from the originator's records and waits
  // for the originator's start (record 9) before it plays on: what it then
  // records (a set-up tray that opens here at once) is numbered after that
  // start on every computer.
  bool AwaitingGameStart = false;
  // The originator's start (record 9) came before its scenario (record 2):
  // the originator then made its game before record 2 arrived here too.
  bool GameStartBeforeScenario = false;
  bool TutorialActive = false;
  bool TutorialClosed = false;
  std::string RestoreFileName;
  // The turn file chosen on the opening screen (state 6).
  std::string TurnFileName;
  // A unit's move is being taken back.
  bool UndoInProgress = false;
  // The undo records of every unit are being thrown away at once.
  bool ClearingAllUndo = false;
  // A stack is on the move (kept by the moving stack while it moves).
  bool StackMoving = false;
  // "Undo All" is taking back every move of the phase (record 43).
  bool UndoingAllMoves = false;
  // Every applied unit move (record 340) sets all three; the air-move steps
  // clear the first and the land move the second before their move and
  // wait until it is set again.
  bool AirMoveApplied = false;
  bool LandMoveApplied = false;
  bool MoveApplied = false;
  // The answer of the last try record's check of a move (land attack, land,
  // naval and rail move), written by its effect on every computer, and
  // whether such a check was made.
  bool TryMoveSucceeded = false;
  bool StackChecked = false;
  // A major power has finished placing its build points (record 536); the
  // production phase's end waits for it in Internet play.
  bool BuildPointsPlaced = false;
  // A new build-points counter is being put down with points already
  // counted (the save build points dialog): record 86 of its move carries
  // the flag, and its effect leaves the counter's points as they are.
  bool SavingPointsFlag = false;
  // The surprise is decided and nothing remains to decide (record 128 with
  // no combat); a naval combat waits for it.
  bool SurpriseDecided = false;
  // A naval move was tried (record 578).
  bool NavalMoveTried = false;
  // A land move's effect destroyed units on the way (overruns).
  bool UnitsDestroyed = false;
  // A naval interception's fight-through moves its task force: a carried-out
  // move keeps the moving stack.
  bool KeepMovingStack = false;
  // The naval move goes on after a naval interception.
  bool ResumedAfterInterception = false;
  // The unit data files are being read.
  bool ReadingUnitData = false;
  // The unit histories have been read in this run of the program.
  bool UnitHistoriesRead = false;
  // The unit counter pictures are loaded (new units take it as BitmapLoaded).
  bool UnitBitmapsLoaded = false;
  // The naval move numbers (1 to 3) still free for each major power in the
  // naval movement phase, at major power * 3 + number - 1. This run's
  // state, not the saved game's.
  std::array<bool, 27> NavalMoveNumberFree{};
  // The fates of the ships a land move overruns, rolled on the moving
  // computer before the move's records and carried by their dice records:
  // every computer's overrun takes them in order instead of drawing.
  std::deque<std::int32_t> OverrunShipRolls;
  // The overruns of a land move's effect are being met.
  bool OverrunsOfMove = false;
  // An overrun draws a ship's fate itself: its dice record is not carried.
  bool OverrunRollingHere = false;
  // The overruns are met on this computer alone (the conquest step's
  // search): what they destroy travels, and what gets away waits on this
  // computer's rebase stack until the search knows whether it stays.
  bool OverrunOnOneComputer = false;
  // The overruns are met alike on every computer inside a record's effect
  // (a direct conquest in Internet play): the master draws a ship's fate,
  // whose dice record travels, and the others wait until it arrives.
  bool OverrunRollsTravel = false;
  bool OverrunShipRollArrived = false;
  // The waits of the digressions: rule code clears a flag, starts the
  // digression or asks another computer, and waits until the flag is set.
  bool DigressionReturned = false;
  bool HexControlDigressionReturned = false;
  // A conquest waits for these: its acknowledgement (record 117), the new
  // home country of a conquered country (467), and, in the Vichy phase, the
  // end of its rebasing.
  bool ConquestAcknowledged = false;
  bool NewHomeChosen = false;
  bool ConquestRebaseDone = false;
  // The Vichy phase's waits and its installing power's answers.
  TVichyPhaseState vichy;
  // A liberation's conquered units are drawn on the computer that decided
  // it: elsewhere its 487s arrive instead.
  bool LiberationPicksArrive = false;
  // The choice of new owners for a fallen major power's ships (553): the
  // units waiting (ids, in the record's order), a decider's answer (374),
  // and each side's end.
  std::vector<std::int32_t> NewOwnerUnits;
  std::array<bool, 9> NewOwnerChosen{};
  bool NewOwnersAlliedDone = true;
  bool NewOwnersAxisDone = true;
  // Set while the fix-overstacking digression's end calls the phase's
  // Terminate: the computer that closes last may then name the next phase.
  bool EndingOverstackingDigression = false;
  bool InterceptionResolved = false;
  bool MessageShown = false;
  bool DropOffDone = false;
  bool NavalStopDecided = false;
  // What record 68 reports of a naval interception: a search was made, it
  // found the task force, the task force stopped.
  bool NIAttempted = false;
  bool NIIntercepted = false;
  bool NIStopped = false;
  // The answers records 592 and 591 carry: fight through; keep moving with
  // the whole stack (or units chosen), drop some off (or none chosen).
  bool FightThroughAnswer = false;
  bool DropOffAnswer = false;
  bool DropOffFlag = false;
  // The question of a naval interception that the task force's owner
  // answers at its next control step (never inside a record's effect), and
  // what the search that found the task force carries on to its combat.
  // The last return-of-territory record: returned or kept; read by the
  // liberation that waits for it.
  bool TerritoryReturned = false;
  bool ReturnChecked = false;
  // This computer's player is being asked the pending claim question.
  bool ClaimQuestionAsking = false;
  std::uint8_t InterceptionQuestion = 0;
  std::uint8_t InterceptionRoll = 0;
  bool InterceptionCommitSubs = false;
  // The box the owner chose for the units it drops off at sea, asked with
  // the units and read when its record 591 is applied here.
  std::int16_t DropOffBoxColumn = -1;
  std::int16_t DropOffBoxRow = -1;
};

}  // namespace veltrana
