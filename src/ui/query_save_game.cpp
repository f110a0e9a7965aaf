#include "ui/query_save_game.h"

#include <array>

#include "game/central_control.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/saved_game.h"
#include "game/dialog_manager.h"
#include "ui/main_form.h"
#include "game/questions.h"
#include "ui/save_commands.h"

namespace veltrana {

std::string UnnamedFile(Session& session) {
  return FileInAutoSavedGameDir(session, "(No Name)", true);
}

bool QuerySaveGame(Session& session, bool Forced) {
  TGameControl& c = session.control;
  if (c.TutorialActive) {
    ShowErrorMessage(session, main_form_ids::kTutorialRunning,
                     "To terminate an Interactive Tutorial use that form's Terminate Button.");
    return false;
  }
  if (!Forced) {
    const TKROVGame* game = session.Game();
    const bool gameEnd = game != nullptr && game->Phase() == TPhase::pGameEnd;
    const bool canSave = session.view.saveCommandEnabled;
    if (!canSave && !gameEnd) {
      if (!AskNoYes(session, query_save_ids::kCannotSave,
                    "The game cannot be saved in this phase.  Quit anyway?")) {
        return false;
      }
    } else if (canSave && game != nullptr && !gameEnd) {
      const std::string& saved = session.view.savedFileName;
      const std::string unnamed = UnnamedFile(session);
      std::array<std::string, 3> lines;
      // A new game is "(No Name)" until it is saved under a name of its own.
      if (!GameNeverNamed(session)) {
        lines = {"Save the current game?",
                 "WARNING: If you answer yes, the current game will overwrite the file:", saved};
      } else {
        lines = {"Save the current game as:", unnamed + "?", ""};
      }
      const int answer = AskYesNoCancelLines(session, query_save_ids::kSaveFirst, lines);
      if (answer == mrCancel) return false;
      if (answer == mrYes) ASaveExecute(session);
    }
  }
  {
    // Cleared on every way out, so that a failing teardown does not leave
    // the program believing a game is still being closed.
    struct Freeing {
      bool& flag;
      ~Freeing() { flag = false; }
    } freeing{c.FreeingGame};
    c.FreeingGame = true;
    CloseAllGameDialogs(session);
    session.FreeGame();
  }
  // The window no longer names the game's file.
  session.Shell().SetMainCaption(MainWindowCaption({}));
  c.NoGameActive = true;
  return true;
}

bool LeaveGameFor(Session& session, TLeaveFor purpose) {
  TGameControl& c = session.control;
  // Past the run's cap the new game would be refused: the game in hand
  // stays, unsaved play and all.
  if (GameStartCapReached(session, purpose == TLeaveFor::NewGame ? 3 : 2)) {
    ShowGameStartCap(session);
    return false;
  }
  bool& leaving = purpose == TLeaveFor::NewGame ? c.LeavingForNewGame : c.LeavingForRestore;
  bool left = false;
  {
    const TFlagScope flag(leaving, true);
    left = QuerySaveGame(session, false);
  }
  if (left) GoToOpeningState(session, purpose == TLeaveFor::NewGame ? 3 : 2);
  return left;
}

void GoToOpeningState(Session& session, std::uint8_t state) {
  TGameControl& c = session.control;
  session.Shell().HideMainWindow();
  c.ControlStepBusy = false;
  c.OpeningState = state;
  SetIdleCheckOn(session);
}

}  // namespace veltrana
