/*
 * Carries out the File menu's save commands and lists the names of the saved unit filters. Each
 * command checks its refusals first and shows one message if refused; after that it asks the
 * player what it needs and hands the work on through a request or a set-up call. Save and Save As
 * share SaveAllowed, and Save turns into Save As for a game without a name. The current name lives
 * in session.view.savedFileName, which SetSavedFileName changes together with the window's
 * caption.
 */
#include "ui/save_commands.h"

#include <algorithm>
#include <optional>

#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "savegame/save_moment.h"
#include "savegame/saved_game.h"
#include "savegame/saved_setup_file.h"
#include "setup/setup_phase.h"
#include "ui/main_form.h"
#include "ui/query_save_game.h"
#include "game/questions.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

constexpr const char* kUnnamedFilePart = "(No Name)";

// Either kind of slash ends the folder, and a path without one comes back whole. The result is a
// view into Path, so it must not outlive the string behind it.
std::string_view FilePartOf(std::string_view Path) {
  const std::size_t slash = Path.find_last_of("/\\");
  return slash == std::string_view::npos ? Path : Path.substr(slash + 1);
}

// The two refusals Save and Save As share; true when the save may go on.
bool UnitsInHand(const Session& session) {
  // A session without unit stacks or without a moving stack counts as having no units in hand, so
  // callers need no null checks.
  const TUnitStacks* stacks = session.unitStacks.get();
  return stacks != nullptr && stacks->MovingStack != nullptr && stacks->MovingStack->Count() > 0;
}

// The tutorial test comes first, so a player in a tutorial gets that message even when CanSave
// would refuse too. A Save that turns into Save As passes through here twice.
bool SaveAllowed(Session& session) {
  if (session.control.TutorialActive) {
    ShowErrorMessage(session, "save.tutorial",
                     "Games cannot be created, saved, or restored during the Interactive "
                     "Tutorials.");
    return false;
  }
  if (!CanSave(session)) {
    ShowErrorMessage(session, "save.not_now", "You cannot save the game at this point.");
    return false;
  }
  return true;
}

}  // namespace

void EnableSave(Session& session, bool DoEnableSave) {
  // The flag holds the answer of this moment and must be set again when the game moves on. The
  // commands don't rely on it: they ask CanSave again through SaveAllowed.
  session.view.saveCommandEnabled = DoEnableSave && CanSave(session);
}

std::string MainWindowCaption(std::string_view SavedFileName) {
  std::string caption = TMainForm::kCaption;
  if (SavedFileName.empty()) return caption;
  caption += " [";
  caption += SavedFileName;
  caption += ']';
  return caption;
}

void SetSavedFileName(Session& session, const std::string& Name) {
  if (session.view.savedFileName == Name) return;
  session.view.savedFileName = Name;
  session.Shell().SetMainCaption(MainWindowCaption(Name));
}

// An empty name, the present unnamed path, or a path whose last part is exactly "(No Name)" all
// count. The last test still recognises an unnamed file whose folder belongs to an earlier phase.
bool GameNeverNamed(Session& session) {
  const std::string& name = session.view.savedFileName;
  // The unnamed file's folder follows the phase: its own name tells it.
  return name.empty() || name == UnnamedFile(session) || FilePartOf(name) == kUnnamedFilePart;
}

void ASaveExecute(Session& session) {
  if (!SaveAllowed(session)) return;
  if (GameNeverNamed(session)) {
    ASaveAsExecute(session);
    return;
  }
  // A copy, so the file named in the question is the file saved even if savedFileName changes
  // while the question is open.
  const std::string name = session.view.savedFileName;
  if (!AskNoYes(session, "save.overwrite", "Overwrite the saved game " + name + "?")) return;
  RequestNamedSave(session, name);
}

void ASaveAsExecute(Session& session) {
  if (!SaveAllowed(session)) return;
  platform::Shell::FileDialogRequest request;
  request.title = "Save Game";
  request.folder = SavedGamesFolder(session);
  request.fileName = ".GAM";
  request.defaultExtension = "GAM";
  request.filter = "Saved Game Files|*.GAM|Any file|*.*";
  request.save = true;
  const std::optional<std::string> chosen = session.Shell().ChooseFile(request);
  // A cancelled dialog leaves here, before the map, the name or the list of last used files is
  // touched.
  if (!chosen || chosen->empty()) return;
  // The map windows leave out the moving stack while the game is saved.
  session.Views().ShowMovingStack(false);
  // The old name must go into the list before SetSavedFileName replaces it.
  if (!GameNeverNamed(session)) session.view.lastUsed.AddFile(session.view.savedFileName);
  // The current game's file is kept out of the list. If the player chooses the same file again,
  // the line above adds it and this one takes it out.
  session.view.lastUsed.DeleteFile(*chosen);
  SetSavedFileName(session, *chosen);
  // The game is no longer the automatic save it may have been restored from.
  session.saving.AutoSaveInProgress = false;
  RequestNamedSave(session, *chosen);
  // Hiding was unconditional, but showing again depends on there being units to show.
  if (UnitsInHand(session)) session.Views().ShowMovingStack(true);
}

namespace {

// True means refused, and having no game counts as refused. Both set-up commands start from this
// test and add their own conditions about open forms.
bool SetupFilesRefused(Session& session) {
  const TKROVGame* game = session.Game();
  return game == nullptr || game->FPhase != TPhase::pSetup ||
         session.setup.SettingUpCommunistChina || IsSetupPartisansSubPhase(session);
}

}  // namespace

std::vector<std::string> FilterFileList(Session& session) {
  std::vector<std::string> names =
      session.Files().ListFiles(session.Program().UserFolder() + "/Filters", "flt");
  // Each name must contain a dot, since erase throws when given npos. Only the last extension
  // goes: "My.Units.flt" becomes "My.Units".
  for (std::string& name : names) name.erase(name.find_last_of('.'));
  // A sorted string list of the names: letters compared without their case.
  const auto folded = [](unsigned char c) {
    // Only A to Z are folded; other bytes compare by their value, unsigned so that those above 127
    // sort after the letters.
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
  };
  // The stable sort keeps names that differ only in case in the order ListFiles gave them.
  std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
          return folded(static_cast<unsigned char>(x)) < folded(static_cast<unsigned char>(y));
        });
  });
  return names;
}

void ASaveSetupExecute(Session& session) {
  if (SetupFilesRefused(session) || session.view.lendLeaseAirFormOpen ||
      session.view.scrapFormOpen) {
    ShowErrorMessage(session, "save_setup.not_now",
                     "You can only save a setup position during initial setup, and not for "
                     "Communist China.");
    return;
  }
  if (UnitsInHand(session)) {
    ShowErrorMessage(session, "save_setup.units_in_hand",
                     "You cannot save the setup position when there are units in the moving "
                     "stack.");
    return;
  }
  ChooseAndSaveSetup(session, ".SET");
}

void ARestoreSetupExecute(Session& session) {
  // Restoring also needs the set-up form to exist, which saving does not ask for.
  if (SetupFilesRefused(session) || !session.view.setupFormExists) {
    ShowErrorMessage(session, "restore_setup.not_now",
                     "You can only restore a saved setup during initial setup, with the Setup "
                     "form visible, and not for Communist China or partisans.");
    return;
  }
  if (UnitsInHand(session)) {
    ShowErrorMessage(session, "restore_setup.units_in_hand",
                     "You cannot restore a saved setup position when there are units in the "
                     "moving stack.");
    return;
  }
  ChooseAndRestoreSetup(session);
}

}  // namespace veltrana
