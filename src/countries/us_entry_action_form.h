#pragma once
// The "US Entry Actions" dialog (TUSEntryActionForm) as a model: every
// entry action with its number, its marker value, its description and its
// pool, those already taken marked " - Done"; the actions that depend on
// the country concerned take one row for each group of countries. It is
// opened directly (not by the dialog manager's numbers) and modally; the
// view finds its model on the session.

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace veltrana {

class Session;

class TUSEntryActionForm {
 public:
  static constexpr int kDialogNumber = 1090;
  static constexpr int kColumns = 4;
  static constexpr std::array<const char*, kColumns> kHeaders{"Action #", "Die", "Description",
                                                              "Target"};

  // FormCreate: the grid, filled once.
  explicit TUSEntryActionForm(Session& session);

  struct TRow {
    std::string Number;
    std::string Die;
    std::string Description;
    std::string Target;
  };
  std::vector<TRow> Rows;
  int SelectedRow = 1;
  bool PoolsButtonVisible = true;
  bool OptionsButtonVisible = true;

  // FormShow: the first row selected, the buttons of the dialogs that are
  // not open shown.
  void FormShow();
  void OKButClick();
  // "View US Entry Pools" (modal) and "View US Entry Options" (the main
  // window's command).
  void PoolsButClick();
  void OptionsButClick();
  void HelpButClick();

  bool Closed() const { return FClosed; }
  const bool& ClosedFlag() const { return FClosed; }
  std::function<void()> Changed;

 private:
  void Notify() const {
    if (Changed) Changed();
  }
  Session& FSession;
  bool FClosed = false;
};

// The open actions dialog of this computer, or null.
TUSEntryActionForm* USEntryActionForm(Session& session);
// Frees any open actions dialog, shows a new one and returns once it is
// closed; it goes then.
void ShowUSEntryActionsModal(Session& session);

}  // namespace veltrana
