#pragma once
// The main window and the opening dialogs, as the control step drives them.
// The dialogs themselves belong to later work; the step only needs their
// answers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/view_settings.h"

namespace veltrana {
class TNoteDialog;
class TGameRestoreForm;
}

namespace veltrana::platform {

// One row of a popup menu as the rules decide it: a command (its name and
// caption), a separator, or a submenu with its own rows.
struct PopupMenuItem {
  std::string Name;
  std::string Caption;
  bool Visible = true;
  bool Enabled = true;
  bool Checkable = false;
  bool Checked = false;
  bool Separator = false;
  std::vector<PopupMenuItem> Items;
};

class Shell {
 public:
  virtual ~Shell() = default;

  virtual void HideMainWindow() = 0;
  // Shows the main window when hidden and enables the Done command.
  virtual void ShowMainFormEnableDone() = 0;
  virtual void EnableDone(bool enabled) = 0;
  virtual void ShowPhase(bool showOnly) = 0;
  virtual void CloseMainWindow() = 0;
  virtual void SelectTheme(int theme) = 0;
  // The main window stays on top of the other windows, or has the normal style.
  virtual void SetMainWindowOnTop(bool onTop) = 0;
  // Refreshes the nine major-power flags and the waiting label from the
  // game's deciders.
  virtual void FixFlags() = 0;
  // The standard beep.
  virtual void Beep() = 0;
  // Hot seat: covers the main window with the form "Switch to the Other
  // Player" until the next player presses its one button (or any key). The
  // button's text names the player ("Switch To Anna").
  virtual void ShowSwitchPlayer(const std::string& buttonText) = 0;
  // The status bar: the impulse panel ("Axis #2") and the turn panel
  // ("May/Jun 1941").
  virtual void ShowImpulse(const std::string& text) = 0;
  virtual void ShowTurn(const std::string& text) = 0;
  // The saved-game indicator: off once the game has changed since its save.
  virtual void SetGameSaved(bool saved) = 0;
  // The Activities command of the air and naval phases.
  virtual void EnableActivities(bool enabled) = 0;
  // The activity panels show the local power's limits and action as they
  // stand now.
  virtual void ShowActivities() {}
  // Shows the view of game dialog Number on its model (the dialog manager,
  // ui/dialog_manager.h, makes it ready and acts on its closing). A view
  // shown modally gives the result it closed with; a view that stays open
  // beside the game gives 0 at once; -1 when there is no view to show.
  virtual int ShowGameDialog(int number) = 0;
  // Closes every game dialog view that is open (the game is being closed).
  virtual void CloseGameDialogs() = 0;

  // The opening screen, shown modally: the state the player chose (1
  // tutorial, 2 restore, 3 new game, 4 online forum, 5 quit, 6 open a
  // play-by-e-mail turn file) and, for a restore, the chosen file and
  // whether it is only to be reviewed; for a turn file, the chosen file.
  struct OpeningChoice {
    std::uint8_t state = 5;
    std::string restoreFileName;
    bool review = false;
    std::string turnFileName = {};
  };
  virtual OpeningChoice ShowOpeningScreen() = 0;

  // The start form ("Start a New Game"), shown modally: true when the player
  // started a game there.
  virtual bool ShowStartForm() = 0;

  // A new game's look of the main window.
  // The keyboard shortcuts of "Done country", "Lock stack" and "Unlock
  // stack" are taken away.
  virtual void RemoveGameShortcuts() = 0;
  // The chat button shows in an Internet game and in play by e-mail only.
  virtual void ShowChatButton(bool visible) = 0;
  // The view commands and buttons take the view settings without running
  // their handlers; the zoom tracker shows zoom level + 1.
  virtual void UpdateViewToggles(const TViewSettings& settings) = 0;
  // The status bar of the main window.
  virtual void ShowStatus(bool visible) = 0;
  // Enables the tool bar: every control of it, or only the end-of-phase
  // button.
  virtual void EnableToolBar(bool everyControl) = 0;
  // The set-up's file commands: Restore Setup and Save Setup are offered
  // (enabled, their menu items shown) or not.
  virtual void OfferSetupFiles(bool offered) = 0;
  // The major powers have set up: Restore Setup, Save Setup and Check Setup
  // and their menu items are hidden.
  virtual void HideSetupCommands() = 0;

  // A popup menu at the screen point, shown modally: the name of the
  // command the player chose, empty when the menu closed without one.
  virtual std::string ShowPopupMenu(const std::vector<PopupMenuItem>& /*items*/, int /*screenX*/,
                                    int /*screenY*/) {
    return {};
  }

  // A unit's note dialog, shown modally; the dialog's buttons give the
  // answer (closed with none: cancelled).
  virtual void ShowNoteDialog(TNoteDialog& /*dialog*/) {}
  // A file dialog, shown modally: to open a file, or (save) to name one to
  // write. The filter lists "caption|masks" pairs joined by "|"; a name
  // chosen without an extension takes defaultExtension. The full path
  // chosen, none when the player cancels (and where no dialog can be shown).
  struct FileDialogRequest {
    std::string title;
    std::string folder;
    std::string fileName;
    std::string defaultExtension;
    std::string filter;
    bool save = false;
  };
  virtual std::optional<std::string> ChooseFile(const FileDialogRequest& /*request*/) {
    return std::nullopt;
  }
  // The main window's caption.
  virtual void SetMainCaption(const std::string& /*caption*/) {}
  // The context-help window shows a text of its own (the scenario's set-up
  // rules).
  virtual void ShowHelpText(const std::string& /*text*/) {}
  // The desktop opens the address (a mailto: address opens the mail
  // program with a new message); false when nothing could open it.
  virtual bool OpenUrl(const std::string& /*url*/) { return false; }
  // The desktop's file manager shows the folder.
  virtual bool OpenFolder(const std::string& /*folder*/) { return false; }
  // The "Restore a Saved Game" window, shown modally on its model until the
  // model closes it (or the close box cancels it).
  virtual void ShowRestoreGameWindow(TGameRestoreForm& /*form*/) {}
};

}  // namespace veltrana::platform
