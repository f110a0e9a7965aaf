#pragma once
// The "US Entry Options" dialog (TUSEntryOptionsForm) as a model: the grid
// of the options with their levels, costs and what keeps them back, the pool
// totals and the chances of a declaration of war, and the choice of an
// option by the player who commands the United States. A choice pays its
// tension through the pools dialog and goes to every computer as records 371
// and 370; the Béarn's internment asks its question here, before the
// records, and writes the Béarn's records after them.
//
// The dialog manager opens it as game dialog 5 (the US entry phase, the main
// window's commands); the view finds the model on the session and calls
// FormDestroy when it closes.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "countries/us_entry_options.h"

namespace veltrana {

class Session;

class TUSEntryOptionsForm {
 public:
  static constexpr int kDialogNumber = 5;
  // The options the grid lists: useUSDeclareWar goes through the
  // declaration-of-war dialogs and is never listed.
  static constexpr int kListedOptions = 33;
  static constexpr int kColumns = 6;

  // FormCreate: the labels the player of the United States alone sees.
  explicit TUSEntryOptionsForm(Session& session);

  // Set by the main window's "Choose US Entry Options." command.
  bool OpenedByChooseCommand = false;
  TUSEntryOption CurrentOption = TUSEntryOption::useChineseBuildAC;
  bool AnyAvailable = false;
  bool NoneChosen = true;

  // FormShow: the grid refreshed and the Choose button shown for the
  // United States in its phase.
  void FormShow();
  void RefreshGrid();
  // A click on a cell of the row (0 is the header row).
  void CellClick(int Row);
  // "Choose Selected Option".
  void ChooseButClick();
  // "OK - Done".
  void OKButClick();
  // "View US Entry Pools" and "View US Entry Actions": each opens its
  // dialog modally and returns once it closes.
  void USEntryChitsClick();
  void USEntryActionsButClick();
  void USEntryHelpButClick();
  // The dialog goes: the message of a turn without a choice, and the end of
  // the phase once the United States is done.
  void FormDestroy();

  // What the view shows. Cells by row (0: the headers) and column.
  const std::string& Cell(int Row, int Column) const {
    return FCells[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Column)];
  }
  int HighlightedRow = 1;
  std::string RequiredText;
  bool CommandsUS = false;  // the labels and totals show
  bool ChooseVisible = false;
  bool ChooseEnabled = false;
  bool PoolsButtonVisible = true;
  bool ActionsButtonVisible = true;
  std::string GIEntry, GITension, JEntry, JTension;
  std::string ChanceGI, ChanceJ;
  // Hidden while a choice is applied.
  bool Hidden = false;

  bool Closed() const { return FClosed; }
  bool Destroyed() const { return FDestroyed; }
  Session& FormSession() const { return FSession; }
  std::function<void()> Changed;

 private:
  void RefreshLabels();
  void UpdateRequirements();
  bool LocalCommandsUS() const;
  bool ConfirmPools(std::int32_t a);
  void Notify() const {
    if (Changed) Changed();
  }

  Session& FSession;
  std::array<std::array<std::string, kColumns>, kListedOptions + 1> FCells{};
  bool FClosed = false;
  bool FDestroyed = false;
};

// The open options dialog of this computer, or null.
TUSEntryOptionsForm* USEntryOptionsForm(Session& session);
// The options dialog of this computer, made and shown when there is none.
TUSEntryOptionsForm& EnsureUSEntryOptionsForm(Session& session);

// Shows the options dialog (game dialog 5), made when there is none; by the
// "Choose US Entry Options." command it is marked as opened by it.
void OpenUSEntryOptions(Session& session, bool ByChooseCommand);

// The Béarn's internment on the United States' computer, after its record
// 370: what it carries goes to the force pool; replaced by a US naval
// transport from the force pool (Replace true), or it becomes a US ship
// under repair.
void InternBearn(Session& session, bool Replace);
// The US naval transport of the force pool that could replace the Béarn.
const class TUnit* BearnReplacement(const Session& session);

}  // namespace veltrana
