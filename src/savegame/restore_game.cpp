#include "savegame/restore_game.h"

#include <exception>

#include "countries/delayed_entry_actions.h"
#include "game/central_control.h"
#include "game/flag_scope.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "savegame/saved_game_header.h"
#include "savegame/game_restore.h"
#include "phases/air_reserves_form.h"
#include "game/dialog_manager.h"
#include "game/main_form_services.h"
#include "ui/query_save_game.h"
#include "ui/save_commands.h"

namespace veltrana {

namespace {

constexpr const char* kLoadStatusCaption = "Processing Player Request to Start/Restore a Game";

// Frees what a failed reading built, as leaving a game does.
void FreeFailedRestore(Session& session) {
  const TFlagScope freeing(session.control.FreeingGame, true);
  session.FreeGame();
}

// Reads the checked file into a new game; on any failure the partial game
// is freed. The text to show for the failure, if any, is left in `failure`.
bool ReadIntoNewGame(Session& session, const TSavedGameFile& File, std::string& failure) {
  const std::string& FileName = File.FileName;
  platform::LoadStatus& status = session.LoadStatus();
  status.OpenLoadStatus(kLoadStatusCaption);
  bool restored = false;
  try {
    RestoreCheckedGame(session, File);
    restored = true;
    if (restored) {
      // The window's caption names the file the game came from.
      SetSavedFileName(session, FileName);
      session.saving.SavedCurrentGame = true;
    }
  } catch (const ESavedGameFile& error) {
    failure = error.what();
  } catch (const std::exception& error) {
    failure = "Error loading saved game \"" + FileName + "\".\n" + error.what();
  } catch (...) {
    status.CloseLoadStatus();
    FreeFailedRestore(session);
    throw;
  }
  status.CloseLoadStatus();
  // A reader that refused the file has said why.
  if (!restored) FreeFailedRestore(session);
  return restored;
}

}  // namespace

namespace {

void ShowRestoreFailure(Session& session, const std::string& text) {
  session.Messages().Show(platform::MessageKind::Error, "savegame.restore_failed", text);
}

}  // namespace

void ShowSavedGameFileError(Session& session, const ESavedGameFile& error) {
  ShowRestoreFailure(session, error.what());
}

bool RestoreGame(Session& session, const std::string& FileName) {
  TGameControl& c = session.control;
  if (c.FreeingGame || c.ProgramClosing) return false;
  // The file is read through whole before the game in hand is left: a
  // damaged file leaves that game as it was.
  TSavedGameFile file;
  try {
    if (!LoadSavedGameFile(session, FileName, file)) return false;
    CheckSavedGame(session, file);
  } catch (const ESavedGameFile& error) {
    ShowRestoreFailure(session, error.what());
    return false;
  } catch (const std::exception& error) {
    ShowRestoreFailure(session, "Error loading saved game \"" + FileName + "\".\n" + error.what());
    return false;
  }
  if (session.Game() != nullptr && !QuerySaveGame(session, false)) return false;
  if (c.FreeingGame || c.ProgramClosing) return false;
  c.NoGameActive = false;
  std::string failure;
  bool restored = false;
  {
    TWaitCursor wait(session);
    // Set for the reading and cleared after it, also when a new game
    // left it set.
    c.LoadingGame = false;
    const TFlagScope loading(c.LoadingGame, true);
    restored = ReadIntoNewGame(session, file, failure);
  }
  const TDelayedEntryActionTable* waiting = session.delayedEntryActions.get();
  if (waiting != nullptr && !waiting->Items.empty()) {
    SetDelayEntryActions(session, false);
  } else {
    SetIdleCheckOn(session);
  }
  if (!failure.empty()) ShowRestoreFailure(session, failure);
  // A window the saved game had open shows again.
  if (restored && session.view.airReservesForm) OpenGameDialog(session, TAirReservesForm::kDialogNumber);
  return restored;
}

}  // namespace veltrana
