#pragma once
// The activities dialog (TActionLimitsForm, "Activities Available", game
// dialog 48): for every major power of the phasing side, its action and
// what is left of each activity limit, with Communist China's column and
// the notes on whose limits Communist China and Vichy France spend. Opened
// by the Phase menu's Activities command. The model; the Qt view is
// forms/action_limits_form_view.h.

#include <string>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;

class TActionLimitsForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Activities Available";
  static constexpr int kDialogNumber = 48;
  // Widths at 96 dots per inch: the first column, the others, the rows.
  static constexpr int kFirstColumnWidth = 132;
  static constexpr int kColumnWidth = 120;
  static constexpr int kRowHeight = 20;

  explicit TActionLimitsForm(Session& session);

  void FormShow();
  // Close, any key, or the close box.
  void CloseButClick() { Close(); }
  void FormKeyDown() { Close(); }
  void ActionLimitsHelpButClick();

  // Rows "Action Type", the action, then the five limits; the first column
  // the row names, then one column per power.
  std::vector<std::vector<std::string>> Grid;
  std::vector<std::string> Footnotes;

 private:
  Session& session_;
};

// The Activities command: opens the dialog on this computer.
void ShowActivities(Session& session);

}  // namespace veltrana
