#pragma once
// The "Restore a Saved Game" window (TGameRestoreForm) as a model: the
// player picks a scenario and one of its four saved-game folders, sees that
// folder's saved games, clicks one to read its header, and confirms; or
// browses for a saved game anywhere. The window restores nothing itself: it
// leaves the chosen file and whether to review it (Result), which the main
// window's Restore command hands to the control step. Its view is
// ui/forms/restore_window_view.*; tests drive the model directly.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrana {

class Session;

class TGameRestoreForm {
 public:
  static constexpr const char* kTitle = "Restore a Saved Game";
  // The help text of the window in the dialogs' help texts.
  static constexpr int kHelpText = 156;

  // The three scenario groups, short at the top.
  enum class TScenarioGroup : std::uint8_t { Short, Half, Full };
  static constexpr std::array<TScenarioGroup, 3> kGroups{
      TScenarioGroup::Short, TScenarioGroup::Half, TScenarioGroup::Full};
  static const char* GroupCaption(TScenarioGroup Group);
  static const std::vector<std::string>& GroupItems(TScenarioGroup Group);
  // The scenario's folder under the scenarios folder ("Lebensraum").
  static const std::string& ScenarioFolder(TScenarioGroup Group, int Item);
  // "Saved Games", "Autosave General", "Autosave Axis", "Autosave Allied".
  static const std::array<std::string, 4>& DirectoryChoices();
  // The saved-game sub-folder of a directory choice; empty for none (-1).
  static std::string SavedGamesSubfolder(int Choice);

  explicit TGameRestoreForm(Session& session);

  // Showing: nothing chosen to restore, the file list empty.
  void FormShow();
  // A click in a scenario group: Item is the item now chosen there, -1 for
  // none. The other two groups lose their choice.
  void ChooseScenario(TScenarioGroup Group, int Item);
  // A click in the folder choice: the listed scenario's folder changes.
  void ChooseDirectory(int Choice);
  // A click on the file of the list at Index: its header shown.
  void SelectFile(int Index);
  // A double click on the file at Index: chosen without reading its header.
  void OpenFile(int Index);
  void RestoreGameClick();
  void ReviewGameClick();
  void OptionalRulesClick();
  // The browse dialog (through the shell); a cancelled dialog changes nothing.
  void BrowseClick();
  void HelpClick();
  // Cancel and the close box.
  void CloseClick();

  // The choice the window closed with: none unless a choice was confirmed.
  struct TResult {
    std::string Path;
    bool Review = false;
  };
  std::optional<TResult> Result() const;

  // What the view shows.
  std::array<int, 3> GroupItem{-1, -1, -1};  // by TScenarioGroup
  int DirectoryChoice = 0;
  std::string Folder;  // the file list's folder; empty before a scenario is chosen
  std::vector<std::string> Files;
  int SelectedFile = -1;
  bool DirectoryLabelVisible = false;
  std::string DirectoryLabel;
  bool MemoVisible = false;
  std::vector<std::string> Memo;
  bool RestoreVisible = false;
  bool RestoreEnabled = false;
  bool OptionalRulesVisible = false;
  bool OptionalRulesEnabled = false;
  bool ReviewVisible = false;
  // The window has closed (the view closes itself when it sees this).
  bool Closed = false;

  // The window's own fields.
  bool QuickExit = false;
  std::string RestoreFileName;
  std::uint8_t OpeningChoice = 0;
  bool ReviewMode = false;

 private:
  void ListFolder();
  void Choose(const std::string& Path, bool Review);
  void Close();

  Session& session_;
};

// The main window's Restore Saved Game command: the window shown modally,
// then the chosen file restored once the game in hand has been left.
void ARestoreGameExecute(Session& session);

}  // namespace veltrana
