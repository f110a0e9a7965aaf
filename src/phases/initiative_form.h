#pragma once
// The initiative dialog (TInitiativeForm, "Initiative Information and
// Decision", game dialog 8): the initiative rolls, the initiative and its
// bonus on the initiative track, the impulse and the chance that the turn
// ends. In decision mode, opened by the initiative phase, the leader that
// may ask for a reroll answers here (record 89); opened from elsewhere it
// only informs. The model; the Qt view is forms/initiative_form_view.h.
//
// What the dialog decides for the rules (who may reroll, the deciders) is
// the phase's (initiative_phase.h), made alike on every computer when the
// roll's record is applied; the model only shows it and takes the clicks.

#include <array>
#include <string>

#include "countries/country_types.h"
#include "game/dialog_model.h"

namespace veltrana {

class Session;

class TInitiativeForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Initiative Information and Decision";
  static constexpr int kDialogNumber = 8;
  // The lines of the initiative track, bonus b at line 2 x b.
  static constexpr std::array<const char*, 9> kTrackLines{"Axis +2",   "", "Axis +1",  "", "0", "",
                                                          "Allies +1", "", "Allies +2"};

  TInitiativeForm(Session& session, bool DecisionMode);

  // FormShow: the impulse, the impulse track and the end-of-turn chance,
  // then the choices (DisplayChoices, EnableButtons) and the caption.
  void FormShow();
  void DisplayChoices();
  void EnableButtons();
  // The initiative and bonus labels and the track; Final names them final,
  // else "current" and "if re-rolled".
  void ShowInitiative(std::uint8_t Bonus, bool Final);
  // The two dice as record 88 gives them.
  void ShowRolls(std::uint8_t AxisRoll, std::uint8_t AlliedRoll);

  // Reroll, No Reroll, OK (and the close box), Weather Report, Help.
  void BRerollClick();
  void BNoRerollClick();
  void OKButtonClick();
  void WeatherButClick();
  void InitiativeHelpButClick();

  bool DecisionMode = true;
  std::string Caption;
  std::string RollText;
  std::string ImpulseText;
  // The line of the impulse track selected (impulse + 1, at most 15).
  int ImpulseTrackIndex = 0;
  std::string EndOfTurnText;
  std::string InitiativeText;
  std::string BonusText;
  // The track bar's position (bonus + 1) and the track line selected.
  int TrackPosition = 0;
  int TrackLineIndex = 0;
  bool ExplanationVisible = false;
  std::string ExplanationText;
  bool TieVisible = false;
  std::string TieText;
  bool RerollEnabled = false;
  bool NoRerollEnabled = false;
  bool OKEnabled = false;
  bool WeatherButEnabled = true;

 private:
  Session& session_;
};

// The bonus names ("Axis +2" .. "Allied +2") by TInitiativeBonus ordinal.
const char* InitiativeBonusName(std::uint8_t Bonus);

}  // namespace veltrana
