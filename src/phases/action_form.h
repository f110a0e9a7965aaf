#pragma once
// The action dialog (TActionForm, "Activity Limits", game dialog 16): the
// local major power of the phasing side picks its action for the impulse,
// may spend an offensive chit on it (or on restoring its HQs), and sees the
// limits each action gives and the chance that the turn ends. OK asks what
// must be asked (the chit's HQ and sea area) and sends the choice as record
// 111. The model; the Qt view is forms/action_form_view.h.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "countries/flag_picture.h"
#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TMajorCountry;

class TActionForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Choose an Action Type for this Impulse";
  static constexpr int kDialogNumber = 16;
  static constexpr std::uint8_t kNoAction = 255;
  // The action buttons and the columns of the limits grid, in order.
  static constexpr std::array<TMPAction, 5> kActions{
      TMPAction::aNaval, TMPAction::aAir, TMPAction::aLand, TMPAction::aCombined, TMPAction::aPass};
  static constexpr const char* kConfirmChina =
      "The Communist Chinese benefit from China's offensive chit only when the USSR chooses a "
      "Land or Combined action.  The USSR has not done so yet.  Use the offensive chit anyway?";
  static constexpr const char* kConfirmAction = "Are you sure about this action choice?";

  explicit TActionForm(Session& session);

  // Fills the dialog for the local major power (also when it changes while
  // the dialog is open).
  void ChangeMajorPower();
  // The power the dialog is filled for.
  TMajorCountries MajorPower() const { return FMajorPower; }

  // An action button.
  void ButtonCheck(TMPAction Action);
  void CBOffensiveClick(bool Checked);
  void CBRestoreClick(bool Checked);
  void SetAsDefaultClick(bool Checked) { SetAsDefaultChecked = Checked; }
  // A click on a column of the limits grid (0 the row names, 1 to 5 the
  // actions) picks that action when it is allowed.
  void LimitsGridMouseDown(int Column);
  // OK: the questions of the closing (FormCloseQuery), then the choice is
  // sent (FormDestroy). False while the dialog stays open.
  bool OKClick();
  void WeatherButClick();
  void InitiativeButClick();
  void ActionHelpButClick();

  // What the dialog keeps per power while it is open: the action picked
  // (-1 none) and the chit boxes.
  std::array<std::int32_t, kMajorCountryCount> Choice;
  std::array<bool, kMajorCountryCount> OffChitAction{};
  std::array<bool, kMajorCountryCount> OffChitRestore{};
  bool PortHQ = false;
  bool ReadyHQ = false;
  bool DisruptedHQ = false;
  std::uint8_t ActionIndex = kNoAction;
  bool ChangingCountry = false;

  // What the view shows.
  std::string Caption;
  TFlagPicture Flag{};
  std::array<bool, 5> ActionEnabled{};
  bool ChitBoxesVisible = false;
  std::string OffensiveCaption;
  bool OffensiveChecked = false;
  bool OffensiveEnabled = false;
  bool RestoreChecked = false;
  bool RestoreEnabled = false;
  bool SetAsDefaultChecked = false;
  bool OKEnabled = false;
  // Six rows ("Action Type" and the five limits) of six cells.
  std::vector<std::vector<std::string>> LimitsGrid;
  bool AllButOneVisible = false;
  std::string AllButOneText;
  bool AllPassVisible = false;
  std::string AllPassText;
  std::string EndOfTurnText;

 private:
  TMajorCountry* Power() const;
  void FixEndOfTurn();
  void FillLimitsGrid();
  void EnableChitBoxes();
  void ChitBoxClick(bool& Box, bool& OtherBox, bool Checked);
  bool FormCloseQuery();
  void FormDestroy();

  Session& session_;
  TMajorCountries FMajorPower = TMajorCountries::mcGermany;
};

// Opens the action dialog on this computer for its local major power; an
// open one is closed first (as being refilled).
void OpenActionForm(Session& session);
// Dialog 16's preparation: a new form for the local power takes the place
// of the one open (whose boxes for the other powers it keeps); false when
// there is no choice of actions to make.
bool PrepareActionForm(Session& session);

}  // namespace veltrana
