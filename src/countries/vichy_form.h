#pragma once
// "Vichy Administration Group Control" (game dialog 39): how the control
// rolls of the French administrative groups went, one row per group. The
// model; the Qt view is ui/forms/vichy_form_view.h. It only informs.

#include <array>
#include <string>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;

class TVichyForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Vichy Administration Group Control";
  static constexpr int kDialogNumber = 39;
  static constexpr std::array<const char*, 4> kHeadings{"Administrative Group", "Control", "Die",
                                                        "Vichy if ... "};

  // The rows of the groups from Morocco to the others, as the dialog
  // manager fills them from the game.
  explicit TVichyForm(Session& session);

  void OKButClick() { Close(); }

  // Group name, "Vichy France" or "Free France", the roll, "... < T + M".
  std::vector<std::array<std::string, 4>> Rows;
  int NextVichyRow = 1;
};

}  // namespace veltrana
