#pragma once
// The move-first dialog (TMoveFirstForm, "Decide Who Moves First This
// Turn", game dialog 9): the leader of the side with the initiative says
// whether its side moves first. Yes and No send the answer (record 90);
// closing the dialog without an answer counts as No. The model; the Qt view
// is forms/move_first_form_view.h.

#include <string>

#include "game/dialog_model.h"

namespace veltrana {

class Session;

class TMoveFirstForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Decide Who Moves First This Turn";
  static constexpr const char* kQuestion = "Do you want to move first this turn?";
  static constexpr int kDialogNumber = 9;

  explicit TMoveFirstForm(Session& session);

  void FormShow();
  void YesClick();
  void NoClick();
  // The close box: as No.
  void FormClose();
  void WeatherClick();
  void MoveFirstHelpButClick();

  std::string InitiativeText;  // "Final initiative: %s"
  std::string BonusText;       // "Final bonus: %s"
  bool WeatherButEnabled = true;

 private:
  // Sends record 90 with the side that moves first.
  void Answer(bool MoveFirst);
  Session& session_;
};

}  // namespace veltrana
