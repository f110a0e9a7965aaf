/*
 * Lets the player pick a saved game and hands the choice to the session. A scenario and a
 * directory choice together make Folder, ListFolder fills Files from it, and SelectFile reads one
 * file's header into Memo and enables the buttons. Restore, review, double click and browse all
 * end in Choose, which clears QuickExit and closes the window; Result then yields a path. FormShow
 * must run before the window is used, since it sets QuickExit, the mark of a cancel.
 * ARestoreGameExecute drives the whole sequence and writes the choice to session.control last.
 */
#include "savegame/restore_window.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "game/central_control.h"
#include "game/game_control.h"
#include "game/session.h"
#include "platform/file_store.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game_header.h"
#include "game/scenario_data.h"
#include "standins/help.h"
#include "standins/savegame.h"
#include "ui/query_save_game.h"
#include "game/questions.h"

namespace veltrana {

namespace {

// Folders joined as the window joins them, each part ending in a separator
// of its own.
std::string RestoreWindowPath(const std::string& Folder, std::string_view Part) {
  // An empty side returns the other unchanged, so no stray "/" appears, and back() below is not
  // reached with an empty string. "Games" or "Games/" with "Axis" both give "Games/Axis".
  if (Folder.empty()) return std::string(Part);
  if (Part.empty()) return Folder;
  if (Folder.back() == '/') return Folder + std::string(Part);
  return Folder + "/" + std::string(Part);
}

std::string ScenariosFolderOf(Session& session) {
  return RestoreWindowPath(session.Program().UserFolder(), "Scenarios");
}

// Short is 0, Half 1 and Full 2. The item tables, the folder tables and GroupItem are all laid out
// in this order, so reordering the enum means reordering them too.
std::size_t GroupIndex(TGameRestoreForm::TScenarioGroup Group) {
  return static_cast<std::size_t>(Group);
}

}  // namespace

const char* TGameRestoreForm::GroupCaption(TScenarioGroup Group) {
  switch (Group) {
    case TScenarioGroup::Short:
      return "Short Scenarios";
    case TScenarioGroup::Half:
      return "Half Map Scenarios";
    case TScenarioGroup::Full:
      break;
  }
  return "Full Map Scenarios";
}

// Captions as the player sees them. Each list must match the one in ScenarioFolder position by
// position, because the item's index is the link between them: Half item 0 shows "Fascist Tide
// (Europe)" but lives in "Fascist Tide".
const std::vector<std::string>& TGameRestoreForm::GroupItems(TScenarioGroup Group) {
  static const std::array<std::vector<std::string>, 3> kItems{
      std::vector<std::string>{"Barbarossa", "Guadalcanal"},
      std::vector<std::string>{"Fascist Tide (Europe)", "Day of Infamy (Pacific)"},
      std::vector<std::string>{"Global War", "Missed the Bus", "Lebensraum", "Waking Giant",
                               "Brute Force", "Darkness Before the Dawn", "Decline and Fall"}};
  return kItems[GroupIndex(Group)];
}

// The item must be a valid index of the group. at() throws std::out_of_range otherwise, also for
// -1, which the cast turns into a huge number; ChooseScenario therefore checks the item first.
const std::string& TGameRestoreForm::ScenarioFolder(TScenarioGroup Group, int Item) {
  static const std::array<std::vector<std::string>, 3> kFolders{
      std::vector<std::string>{"Barbarossa", "Guadalcanal"},
      std::vector<std::string>{"Fascist Tide", "Day of Infamy"},
      std::vector<std::string>{"Global War", "Missed the Bus", "Lebensraum", "Waking Giant",
                               "Brute Force", "Darkness Before the Dawn", "Decline and Fall"}};
  return kFolders[GroupIndex(Group)].at(static_cast<std::size_t>(Item));
}

// The position of a name is the Choice number that SavedGamesSubfolder takes.
const std::array<std::string, 4>& TGameRestoreForm::DirectoryChoices() {
  static const std::array<std::string, 4> kChoices{"Saved Games", "Autosave General",
                                                   "Autosave Axis", "Autosave Allied"};
  return kChoices;
}

// The automatic saves nest: choice 1 is the parent folder of choices 2 and 3. The names must agree
// with the default folders that AutoSaveFolder and FileInAutoSavedGameDir write to.
std::string TGameRestoreForm::SavedGamesSubfolder(int Choice) {
  switch (Choice) {
    case 0:
      return "Saved Games";
    case 1:
      return "Saved Games/AutoSave";
    case 2:
      return "Saved Games/AutoSave/Axis";
    case 3:
      return "Saved Games/AutoSave/Allied";
    default:
      return {};
  }
}

TGameRestoreForm::TGameRestoreForm(Session& session) : session_(session) {
  ReviewMode = session.control.ReviewingGame;
}

// QuickExit starts true, so closing counts as a cancel until Choose clears it. Closed is not reset
// here, which is why each run of the command builds a form of its own.
void TGameRestoreForm::FormShow() {
  RestoreFileName.clear();
  RestoreEnabled = false;
  OptionalRulesEnabled = false;
  QuickExit = true;
  Files.clear();
  SelectedFile = -1;
}

void TGameRestoreForm::ListFolder() {
  platform::FileStore& files = session_.Files();
  Files = files.ListFiles(Folder, "GAM");
  // The newest game first (a game of the same second, or of no time told,
  // in the order of the names).
  using TKey = std::tuple<int, int, int, int, int, int>;
  std::vector<std::pair<std::string, std::optional<TKey>>> dated;
  for (const std::string& name : Files) {
    const auto at = files.ModifiedAt(RestoreWindowPath(Folder, name));
    dated.emplace_back(name, at ? std::optional<TKey>(TKey{at->Year, at->Month, at->Day, at->Hour,
                                                           at->Minute, at->Second})
                                : std::nullopt);
  }
  // The key runs from year down to second, so comparing tuples compares times. An empty optional
  // is less than any time and sorts last: 10:05, none, 10:07 becomes 10:07, 10:05, none.
  std::stable_sort(dated.begin(), dated.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (std::size_t i = 0; i < dated.size(); ++i) Files[i] = dated[i].first;
  // The old index could now point at a different file.
  SelectedFile = -1;
}

void TGameRestoreForm::ChooseScenario(TScenarioGroup Group, int Item) {
  const std::size_t g = GroupIndex(Group);
  // An item outside the group's list counts as none. Folder and Files then stay as they were last
  // listed, and the lines below still hide the memo and the buttons.
  GroupItem[g] = Item >= 0 && Item < static_cast<int>(GroupItems(Group).size()) ? Item : -1;
  if (GroupItem[g] >= 0) {
    Folder = RestoreWindowPath(
        RestoreWindowPath(ScenariosFolderOf(session_), ScenarioFolder(Group, GroupItem[g])),
        SavedGamesSubfolder(DirectoryChoice));
    ListFolder();
  }
  DirectoryLabel = "Directory: " + Folder;
  DirectoryLabelVisible = true;
  MemoVisible = false;
  RestoreVisible = false;
  ReviewVisible = false;
  OptionalRulesVisible = false;
  // At most one group keeps a choice; ChooseDirectory relies on this when it stops at the first
  // group that has one.
  for (std::size_t other = 0; other < GroupItem.size(); ++other) {
    if (other != g) GroupItem[other] = -1;
  }
}

void TGameRestoreForm::ChooseDirectory(int Choice) {
  // Stored before the loop because ChooseScenario reads it to build Folder. With no scenario
  // chosen it is just remembered, and takes effect at the next ChooseScenario.
  DirectoryChoice = Choice;
  for (const TScenarioGroup group : kGroups) {
    const int item = GroupItem[GroupIndex(group)];
    if (item < 0) continue;
    ChooseScenario(group, item);
    return;
  }
}

void TGameRestoreForm::SelectFile(int Index) {
  if (Files.empty() || Index < 0 || Index >= static_cast<int>(Files.size())) return;
  SelectedFile = Index;
  const std::string& name = Files[static_cast<std::size_t>(Index)];
  // Result yields nothing unless this is 2. Setting it here confirms nothing yet, as QuickExit is
  // still true.
  OpeningChoice = 2;
  RestoreEnabled = true;
  OptionalRulesEnabled = true;
  RestoreFileName = RestoreWindowPath(Folder, name);
  TSavedGameHeader header;
  // Stays false both when the reader returns false and when it throws ESavedGameFile, so either
  // refusal takes the branch below. Other exceptions pass through to the caller.
  bool readable = false;
  try {
    readable = ReadSavedGameHeader(session_, RestoreFileName, header);
  } catch (const ESavedGameFile& error) {
    ShowSavedGameFileError(session_, error);
  }
  if (!readable) {
    // A header that is refused leaves nothing to restore: the name goes and
    // both buttons with it (the memo keeps what it showed).
    RestoreFileName.clear();
    RestoreEnabled = false;
    OptionalRulesEnabled = false;
    return;
  }
  const auto& scenarios = ScenarioTable();
  // The scenario number comes from the file, so it is checked against the table before indexing;
  // one out of range shows an empty name instead.
  const std::string scenario =
      header.Scenari >= 0 && header.Scenari < static_cast<std::int32_t>(scenarios.size())
          ? std::string(scenarios[static_cast<std::size_t>(header.Scenari)].Name)
          : std::string();
  MemoVisible = false;
  Memo = {"File: " + name,
          "Saved on: " + header.LastMod,
          "Veltrana Version: " + header.TestGameVersion,
          "Game #: " + header.GameNumberStr,
          "Next Entry #: " + header.EntryNumberStr,
          "",
          "Scenario: " + scenario,
          "Mode of play: " + header.ModeName,
          "Players: " + header.PlayerNames,
          "",
          "Turn: " + header.TurnAndYear,
          "Impulse: " + header.Impul,
          "Phase: " + header.Phas,
          "Subphase: " + header.Subphas,
          "",
          "Who's deciding: " + header.WhoDec};
  MemoVisible = true;
  RestoreVisible = true;
  OptionalRulesVisible = true;
  // The test compares texts: unless the header's mode name equals that of mode 2 exactly, the
  // review button is hidden and ReviewGameClick does nothing.
  ReviewVisible = header.ModeName == ModeOfPlayName(2);
}

void TGameRestoreForm::Choose(const std::string& Path, bool Review) {
  OpeningChoice = 2;
  RestoreFileName = Path;
  // Every confirmed choice says whether it is a review, so that a review
  // chosen once does not carry over to a later restore.
  ReviewMode = Review;
  // Must be cleared before the window closes for good: with it still true, Result would report a
  // cancel.
  QuickExit = false;
  Close();
}

void TGameRestoreForm::OpenFile(int Index) {
  // The index alone decides here. The path is built from Files, so neither RestoreEnabled nor an
  // earlier selection matters.
  if (Files.empty() || Index < 0 || Index >= static_cast<int>(Files.size())) return;
  SelectedFile = Index;
  Choose(RestoreWindowPath(Folder, Files[static_cast<std::size_t>(Index)]), false);
}

void TGameRestoreForm::RestoreGameClick() {
  if (!RestoreEnabled || RestoreFileName.empty()) return;
  Choose(RestoreFileName, false);
}

void TGameRestoreForm::ReviewGameClick() {
  // The name is tested as well because a refused header clears RestoreFileName but leaves
  // ReviewVisible as an earlier file set it.
  if (!ReviewVisible || RestoreFileName.empty()) return;
  Choose(RestoreFileName, true);
}

void TGameRestoreForm::OptionalRulesClick() {
  if (!OptionalRulesEnabled) return;
  ShowSavedOptionalRulesWindow(session_);
}

void TGameRestoreForm::BrowseClick() {
  platform::Shell::FileDialogRequest request;
  request.title = "Choose a saved game file from any where.";
  request.folder = ScenariosFolderOf(session_);
  request.fileName = "*.GAM";
  request.defaultExtension = "GAM";
  request.filter = "Saved Game Files|*.GAM|Any file|*.*";
  const std::optional<std::string> chosen = session_.Shell().ChooseFile(request);
  // A cancelled dialog and an empty answer both leave the window open with its state untouched.
  // Otherwise the path is taken whole, without joining it to Folder.
  if (!chosen || chosen->empty()) return;
  Choose(*chosen, false);
}

void TGameRestoreForm::HelpClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kHelpText);
}

void TGameRestoreForm::CloseClick() {
  // QuickExit still true means nothing was confirmed, so a file merely selected is dropped. After
  // Choose it is false and the name survives.
  if (QuickExit) RestoreFileName.clear();
  Close();
}

void TGameRestoreForm::Close() {
  Closed = true;
}

std::optional<TGameRestoreForm::TResult> TGameRestoreForm::Result() const {
  // Selecting a file and then cancelling leaves OpeningChoice at 2 and Closed true, so QuickExit
  // and the cleared name are what make that a cancel.
  if (!Closed || QuickExit || RestoreFileName.empty() || OpeningChoice != 2) return std::nullopt;
  return TResult{RestoreFileName, ReviewMode};
}

// Every early return comes before session.control is written, so a refusal, a cancel or a decision
// to stay leaves the earlier RestoreFileName and ReviewingGame there.
void ARestoreGameExecute(Session& session) {
  TGameControl& c = session.control;
  if (c.TutorialActive) {
    ShowErrorMessage(session, "restore_window.tutorial",
                     "Games cannot be created, saved, or restored during the Interactive "
                     "Tutorials.");
    return;
  }
  // Past the run's cap no game may be restored: said before a file is
  // chosen, and with the game in hand left as it is.
  if (session.Game() != nullptr && GameStartCapReached(session, 2)) {
    ShowGameStartCap(session);
    return;
  }
  TGameRestoreForm form(session);
  form.FormShow();
  session.Shell().ShowRestoreGameWindow(form);
  // A window closed any other way than by its buttons is a cancel.
  if (!form.Closed) form.CloseClick();
  const std::optional<TGameRestoreForm::TResult> result = form.Result();
  if (!result) return;
  if (session.Game() != nullptr) {
    // The game in hand is left first (the player may save it, or stay).
    if (!LeaveGameFor(session, TLeaveFor::Restore)) return;
  } else {
    GoToOpeningState(session, 2);
  }
  // Path and review flag are set together, so a plain restore also clears a review flag left from
  // before.
  c.RestoreFileName = result->Path;
  c.ReviewingGame = result->Review;
}

}  // namespace veltrana
