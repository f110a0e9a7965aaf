#include "game/central_control.h"

#include "combat/air_to_air_step.h"
#include "combat/naval_combat_results.h"
#include "combat/naval_combat_step.h"
#include "phases/naval_interception.h"
#include "combat/anti_air_combat.h"
#include "countries/delayed_entry_actions.h"
#include "countries/entry_pool_form.h"
#include "countries/political_claims.h"
#include "game/deciders.h"
#include "game/game_control.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/phase_obj.h"
#include "phases/surrender_conquest_phases.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"
#include "setup/new_game.h"
#include "setup/setup_phase.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game_header.h"
#include "standins/online.h"
#include "game/dialog_manager.h"

namespace veltrana {

namespace {

constexpr const char* kCapMessage =
    "You need to exit Veltrana and restart the program to restore or start a new game.";

// Clears a flag on every way out of a scope, exceptions included, so that a
// failing record does not leave the step stuck.
class ClearOnExit {
 public:
  explicit ClearOnExit(bool& flag) : flag_(flag) {}
  ~ClearOnExit() { flag_ = false; }
  ClearOnExit(const ClearOnExit&) = delete;
  ClearOnExit& operator=(const ClearOnExit&) = delete;

 private:
  bool& flag_;
};

constexpr const char* kNetPlayRestoreMessage =
    "Sorry, but it isn't permitted to restore a saved NetPlay game, or start a new NetPlay game "
    "from within an active NetPlay game.  Veltrana will now terminate.";

void CapMessage(Session& session) {
  ShowGameStartCap(session);
  TGameControl& c = session.control;
  c.ControlStepBusy = false;
  c.NoGameActive = true;
  c.OpeningState = 0;
  SetIdleCheckOn(session);
}

// Every computer creates the game: record 9 goes to all, forced.
void StartNewGameOnThisComputer(Session& session) {
  session.Shell().SelectTheme(0);
  MakeGRLRecord(session, TRL_InGa{}, TGRLTransaction::Zero, true);
  if (session.Game() != nullptr) session.Shell().ShowMainFormEnableDone();
}

// State 2: the chosen file's header is read again, then the game restored.
// A file that is refused or fails to restore is not read again on its own:
// the opening screen comes back, with no game.
bool RunRestoreState(Session& session) {
  TGameControl& c = session.control;
  TSavedGameHeader header;
  bool readable = false;
  try {
    readable = ReadSavedGameHeader(session, c.RestoreFileName, header);
  } catch (const ESavedGameFile& error) {
    ShowSavedGameFileError(session, error);
  }
  if (!readable) {
    c.OpeningState = 0;
    return true;
  }
  if (header.ModeName == "Internet" && !c.ReviewingGame) {
    if (session.GRL().NetPlayActive) {
      session.Messages().Show(platform::MessageKind::Error, "game.netplay_restore_refused",
                              kNetPlayRestoreMessage);
      session.Shell().CloseMainWindow();
      return false;
    }
    PrepareOnlineRestore(session, c.RestoreFileName);
    c.OpeningState = 4;
    return true;
  }
  c.NoGameActive = false;
  session.Shell().SelectTheme(0);
  if (!RestoreGame(session, c.RestoreFileName)) {
    c.NoGameActive = true;
    c.OpeningState = 0;
  }
  return true;
}

// One state of the opening machine; true when the loop goes on.
bool RunOpeningState(Session& session) {
  TGameControl& c = session.control;
  platform::Shell& shell = session.Shell();
  c.TutorialClosed = false;
  switch (c.OpeningState) {
    case 0: {
      shell.HideMainWindow();
      platform::Shell::OpeningChoice choice = shell.ShowOpeningScreen();
      c.OpeningState = choice.state;
      c.RestoreFileName = choice.restoreFileName;
      // Only a restore chosen for review reviews: a game reviewed before
      // leaves no review behind for the next game.
      c.ReviewingGame = choice.state == 2 && choice.review;
      c.TurnFileName = choice.turnFileName;
      return true;
    }
    case 1:  // the interactive tutorial comes with the tutorial forms
      if (GameStartCapReached(session, 1)) {
        CapMessage(session);
        return false;
      }
      shell.ShowMainFormEnableDone();
      SetIdleCheckOff(session);
      shell.HideMainWindow();
      c.OpeningState = 0;
      return true;
    case 2:
      if (GameStartCapReached(session, 2)) {
        CapMessage(session);
        return false;
      }
      return RunRestoreState(session);
    case 3:
      if (GameStartCapReached(session, 3)) {
        CapMessage(session);
        return false;
      }
      shell.SelectTheme(0);
      if (shell.ShowStartForm()) {
        ++c.GameStartCount;
        StartNewGameOnThisComputer(session);
        // A creation that failed has been undone and said so: the opening
        // screen comes back.
        c.NoGameActive = session.Game() == nullptr;
        if (c.NoGameActive) c.OpeningState = 0;
      } else {
        c.OpeningState = 0;
      }
      return true;
    case 4:
      if (c.ProgramClosing) return false;
      // The forum shows modally (made anew, its connections reset); no game
      // is agreed in it yet, so the opening screen comes back when it closes.
      OpenGameDialog(session, 2);
      c.OpeningState = 0;
      return true;
    case 6:
      // The first turn file of a game by e-mail makes the game here: its
      // records then run as a joining computer's. Refused, the opening
      // screen comes back.
      c.OpeningState = 0;
      if (GameStartCapReached(session, 3)) {
        CapMessage(session);
        return false;
      }
      if (session.view.openTurnFile && session.view.openTurnFile(session, c.TurnFileName)) {
        ++c.GameStartCount;
      }
      return true;
    default:
      shell.CloseMainWindow();
      c.ProgramClosing = true;
      return false;
  }
}

// A naval combat's step that this computer would take now: the combat's
// step is ready for the phase or the naval interception, or the naval
// combat results' timer is on.
bool NavalCombatStepDue(Session& session) {
  if (const NavalCombatResultsModel* results = NavalCombatResults(session);
      results != nullptr && results->TimerOn && !results->Closed()) {
    return true;
  }
  const TKROVGame& game = *session.Game();
  if (!game.NavalCombatStepReady) return false;
  if (game.DigressionInProgress) return NavalInterceptionInProgress(session);
  if (game.Phase() != TPhase::pNavalCombatA && game.Phase() != TPhase::pNavalCombatD) return false;
  const TPhaseObj* object = game.PhaseObject(game.Phase());
  return object != nullptr && object->Initialized;
}

void GameBranch(Session& session) {
  TGameControl& c = session.control;
  TGRLState& grl = session.GRL();
  if (grl.NetPlayActive && !session.Timers().Enabled(platform::TimerId::GameDataControlTimer)) {
    session.Timers().SetEnabled(platform::TimerId::GameDataControlTimer, true);
  }
  grl.MessControlCreated = true;
  if (grl.NetPlayActive &&
      grl.LastGRLDispatched < static_cast<std::int32_t>(grl.MessageGRLsReceived.size()) - 1) {
    MessageDispatch(session);
  }
  if (grl.NetPlayActive &&
      grl.LastGRLTransferred < static_cast<std::int32_t>(grl.DispatchedGRLs.size()) - 1) {
    DecisionTransfer(session);
  }
  TKROVGame* game = session.Game();
  if (c.StackMoving && !(game != nullptr && game->DigressionInProgress)) {
    c.ControlStepBusy = false;
    return;
  }
  if (game != nullptr && game->ModelessFormActive > 0 && game->LocalDeciding) {
    c.IdleCheckPending = true;
    c.ControlStepBusy = false;
    return;
  }
  c.IdleCheckPending = false;
  // A phase or subphase change that this computer's own record left pending
  // takes effect, and the (sub)phase it starts processes, before the next
  // received record: a computer that receives the change takes it and
  // processes in the step that applies its record, before any later line.
  // So the records the new (sub)phase makes come at the same place, with the
  // same numbers, on every computer. In the reinforcement phase the powers
  // of both sides' computers change their subphases at once, and a received
  // change would otherwise take the place of this one and lose it.
  const bool ownChangeFirst = game != nullptr && game->PhaseChanging && !c.ReviewingGame;
  // So does a naval combat's step that was made ready before this step
  // began (by this computer's own record, a click or a dialog): a computer
  // that receives the record takes the step in the step that applies it.
  // The naval steps set the deciders and the surprise questions of the
  // combat; after the next record they would set them over what that
  // record set, or ask what it already answered. The received line follows
  // in the same step.
  if (!ownChangeFirst && game != nullptr && !c.ReviewingGame && NavalCombatStepDue(session)) {
    StepGame(session);
    if (session.Game() == nullptr || c.ProgramClosing || c.FreeingGame) return;
    c.ControlStepBusy = true;
  }
  if (!ownChangeFirst) ProcessDecisionMade(session);
  if (session.Game() == nullptr || c.ProgramClosing || c.FreeingGame) {
    c.ControlStepBusy = false;
    return;
  }
  StepGame(session);
}

}  // namespace

bool GameStartCapReached(const Session& session, std::uint8_t OpeningState) {
  const std::int32_t started = session.control.GameStartCount;
  return OpeningState == 1 ? started > 3 : started >= 3;
}

void ShowGameStartCap(Session& session) {
  session.Messages().Show(platform::MessageKind::Information, "game.start_cap", kCapMessage);
}

void SetIdleCheckOn(Session& session) {
  TGameControl& c = session.control;
  if (!c.ControlStepBusy || c.TutorialActive) {
    session.Timers().SetEnabled(platform::TimerId::MainKROVTimer, true);
  } else {
    c.IdleCheckPending = true;
  }
}

void SetIdleCheckOff(Session& session) {
  session.control.IdleCheckPending = false;
  session.Timers().SetEnabled(platform::TimerId::MainKROVTimer, false);
}

void ResumeGameControl(Session& session, bool ClearExecuting) {
  TGRLState& grl = session.GRL();
  grl.SendGRLOn = true;
  grl.ProcessingGRLsOK = true;
  if (ClearExecuting) grl.ExecutingUseGRL = false;
  session.control.ControlStepBusy = false;
  SetIdleCheckOn(session);
}

void CentralControl(Session& session) {
  RunControlStep(session);
  // What the views do after the step: they never run inside an effect.
  if (session.view.afterControlStep) session.view.afterControlStep(session);
}

void RunControlStep(Session& session) {
  TGameControl& c = session.control;
  SetIdleCheckOff(session);
  if (c.RestoringGame) return;
  c.ControlStepBusy = true;
  try {
    while (c.NoGameActive) {
      if (!RunOpeningState(session)) return;
    }
    GameBranch(session);
  } catch (const EGameDialogAborted&) {
    // The game closed under a dialog: what opened it stops here, silently.
    c.ControlStepBusy = false;
  } catch (...) {
    // The failure goes on to the crash reporter, but the next step must
    // still run: a busy flag left set would stop the game for good.
    c.ControlStepBusy = false;
    throw;
  }
}

void ProcessDecisionMade(Session& session) {
  TGRLState& grl = session.GRL();
  if (!grl.NetPlayActive || grl.ExecutingUseGRL ||
      grl.LastGRLApplied >= static_cast<std::int32_t>(grl.DecisionGRLs.size()) - 1) {
    return;
  }
  grl.ExecutingUseGRL = true;
  ClearOnExit executing(grl.ExecutingUseGRL);
  ++grl.LastGRLApplied;
  std::shared_ptr<const TGRLObject> entry = grl.DecisionGRLs[grl.LastGRLApplied];
  FollowConquestSearchBefore(session, entry->ID);
  const bool applied = UseGRL(session, entry->ID, entry->GRL, false);
  SendEntryActionsOfReceivedRecord(session);
  if (entry->ID == TRL_Scen::Kind && applied) StartReceivedNewGame(session);
}

void StepGame(Session& session) {
  TGameControl& c = session.control;
  TKROVGame* game = session.Game();
  if (game != nullptr && game->PhaseChanging && !c.ReviewingGame) ApplyPendingPhase(session);
  c.ControlStepBusy = false;
  if (session.Game() != nullptr && !c.AwaitingGameStart) ProcessPhase(session);
}

void ApplyPendingPhase(Session& session) {
  TKROVGame& game = *session.Game();
  game.PhaseChanging = false;
  session.Shell().EnableDone(false);
  if (!game.SubPhaseChanging) {
    const TPhase to = game.PendingPhase;
    game.SetPhase(to);
    // Noted at the turn and impulse the change took effect in (the entry
    // of a turn's first phase begins the turn).
    if (session.Game() != &game) return;
    game.NotePhaseChangeMade(to);
    session.Shell().ShowPhase(true);
    return;
  }
  game.SubPhaseChanging = false;
  const TPhase phase = game.Phase();
  TPhaseObj* object = game.PhaseObject(phase);
  // A naval interception's combat changes its subphases in any phase.
  if (NavalInterceptionInProgress(session)) {
    game.SetNCSubPhase(game.PendingNCSubPhase);
    return;
  }
  switch (phase) {
    case TPhase::pDeclareWar:
      if (object) object->ChangeSubPhase(game.PendingDOWSubPhase, TMajorCountries::mcGermany);
      break;
    case TPhase::pReinforcement: {
      // The change is spent once taken: the computers take the powers'
      // changes in different orders, and a spent one is no game state.
      const std::uint8_t sub = game.PendingReinforceSubPhase;
      const TMajorCountries power = game.PendingReinforceMP;
      game.PendingReinforceSubPhase = 0;
      game.PendingReinforceMP = TMajorCountries::mcGermany;
      if (object) object->ChangeSubPhase(sub, power);
      break;
    }
    case TPhase::pNavalCombatA:
    case TPhase::pNavalCombatD:
      game.SetNCSubPhase(game.PendingNCSubPhase);
      break;
    case TPhase::pLandCombatResolution:
      if (object) object->ChangeSubPhase(game.PendingLCRSubPhase, TMajorCountries::mcGermany);
      break;
    case TPhase::pVichy:
      if (object) object->ChangeSubPhase(game.PendingVichySubPhase, TMajorCountries::mcGermany);
      break;
    default:
      if (IsAirMissionPhase(phase) && object) {
        object->ChangeSubPhase(game.PendingAirSubPhase, TMajorCountries::mcGermany);
      }
      break;
  }
}

void ProcessPhase(Session& session) {
  TGameControl& c = session.control;
  TKROVGame& game = *session.Game();
  // A question a naval interception left for this computer's player.
  InterceptionControlStep(session);
  // The air-to-air step's automatic steps (its timer).
  AirToAirControlStep(session);
  // The dice of an anti-aircraft hex, rolled by the bombing power's computer.
  AntiAirControlStep(session);
  // The naval combat results' timer.
  NavalCombatResultsControlStep(session);
  // A territorial claim waiting for this computer's player.
  ClaimQuestionControlStep(session);
  // The tension of a move of US entry markers, rolled by the United States'.
  USEntryTensionControlStep(session);
  if (game.DigressionInProgress) {
    // The combat a naval interception fights through.
    if (NavalInterceptionInProgress(session) && game.NavalCombatStepReady) NavalCombatStep(session);
    if (c.IdleCheckPending) SetIdleCheckOn(session);
    return;
  }
  switch (game.Phase()) {
    case TPhase::pSetup:
      ProcessSetupPhase(session);
      break;
    case TPhase::pEndOfAction:
      break;
    case TPhase::pQuit:
      session.FreeGame();
      c.NoGameActive = true;
      c.OpeningState = 0;
      break;
    case TPhase::pNone:
      if (!game.LocalDeciding) session.Shell().EnableDone(true);
      break;
    default:
      if (TPhaseObj* object = game.PhaseObject(game.Phase())) object->Process();
      break;
  }
  if (c.IdleCheckPending) SetIdleCheckOn(session);
}

}  // namespace veltrana
