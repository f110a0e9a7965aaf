/*
 * Runs the model behind the dialog in which the local major power picks its action.
 * PrepareActionForm makes a form and carries over the picks of the one before, then
 * ChangeMajorPower fills it and replays an earlier or default pick through ButtonCheck. Clicks on
 * buttons, grid columns and chit boxes change ActionIndex and the two chit ticks; EnableChitBoxes
 * then brings the ticks in line with the rules before the texts are rebuilt. OKClick asks the
 * closing questions, closes the form and has FormDestroy send the record.
 */
#include "phases/action_form.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/phase_control.h"
#include "game/session.h"
#include "phases/action_choice.h"
#include "phases/initiative_phase.h"
#include "phases/pick_hq_form.h"
#include "game/weather_phase.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "standins/help.h"
#include "game/dialog_manager.h"
#include "game/main_form_services.h"
#include "game/questions.h"

namespace veltrana {

namespace {

// The same value that HalvedLimit leaves alone, so an unlimited entry still reads as unlimited
// after halving.
constexpr std::uint8_t kUnlimited = 255;

std::string LimitText(std::uint8_t Limit) {
  if (Limit == 0) return "None";
  if (Limit == kUnlimited) return "Unlimited";
  return std::to_string(Limit);
}

// The value counts tenths: 3 becomes "30%" and 0 becomes "0%".
std::string Chance(std::uint8_t Number) {
  return std::to_string(10 * Number) + "%";
}

// Uses the enum value as an index, so the actions must be numbered in the order of kActions.
// Callers compare the result with the size of kActions first, because a value such as aNone need
// not have a column.
std::size_t ActionColumn(TMPAction Action) {
  return static_cast<std::size_t>(Action);
}

}  // namespace

TActionForm::TActionForm(Session& session) : session_(session) {
  // -1 means nothing picked yet; 0 would not do, since picks are stored as enum values.
  Choice.fill(-1);
}

TMajorCountry* TActionForm::Power() const {
  return session_.countries ? session_.countries->Major(FMajorPower) : nullptr;
}

void TActionForm::ChangeMajorPower() {
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (local == nullptr) return;
  FMajorPower = local->Value;
  const TMajorCountry& power = *local;
  const auto mc = static_cast<std::size_t>(power.Value);
  Flag = power.Flag();
  Caption = CurrCountryCaption(session_, kCaption);
  ChitBoxesVisible = OptionOn(session_, TOptionalRule::Offensive);
  // Cleared before the preset is tried: if the preset is not allowed, no action stays picked and
  // OK remains disabled.
  ActionIndex = kNoAction;
  const TActionHQs hqs = FindActionHQs(session_, power);
  PortHQ = hqs.PortHQ;
  ReadyHQ = hqs.ReadyHQ;
  DisruptedHQ = hqs.DisruptedHQ;
  for (std::size_t i = 0; i < kActions.size(); ++i) {
    ActionEnabled[i] = ActionAllowed(session_, power, kActions[i]);
  }
  OffensiveChecked = OffChitAction[mc];
  RestoreChecked = OffChitRestore[mc];
  OKEnabled = false;
  OffensiveCaption = "Use Offensive Chit for Action (" + std::to_string(power.Offensives) + ")";
  // A pick made earlier while the dialog was open wins over the power's own default.
  const TMPAction preset =
      Choice[mc] >= 0 ? static_cast<TMPAction>(Choice[mc]) : power.DefaultAction;
  const std::size_t column = ActionColumn(preset);
  if (column < kActions.size() && ActionEnabled[column]) {
    ButtonCheck(preset);
  } else {
    EnableChitBoxes();
  }
  FixEndOfTurn();
  FillLimitsGrid();
  Notify();
}

// Settles both boxes from the picked action, the HQ flags and the present ticks. Every path leaves
// a disabled box unticked, which FormDestroy relies on when it copies the ticks into the record.
void TActionForm::EnableChitBoxes() {
  const TMajorCountry* power = Power();
  if (power == nullptr || power->Offensives == 0 || power->Neutral() ||
      power->CompletelyConquered) {
    OffensiveEnabled = RestoreEnabled = false;
    OffensiveChecked = RestoreChecked = false;
    return;
  }
  const auto action = static_cast<TMPAction>(ActionIndex);
  if (ActionIndex == kNoAction || action == TMPAction::aPass) {
    OffensiveEnabled = RestoreEnabled = false;
    OffensiveChecked = RestoreChecked = false;
    return;
  }
  // A ticked restore box stays enabled so that the player can untick it, and it shuts out the
  // offensive whatever the action.
  if (RestoreChecked) {
    OffensiveEnabled = false;
    OffensiveChecked = false;
    RestoreEnabled = true;
    return;
  }
  // Naval needs an HQ near waiting ships, air and land any ready one. Combined falls to the
  // default and needs no HQ, as FormDestroy asks for no target in that case.
  switch (action) {
    case TMPAction::aNaval:
      OffensiveEnabled = PortHQ;
      break;
    case TMPAction::aAir:
    case TMPAction::aLand:
      OffensiveEnabled = ReadyHQ;
      break;
    default:
      OffensiveEnabled = true;
      break;
  }
  if (!OffensiveEnabled) OffensiveChecked = false;
  // The boxes exclude each other: while the offensive is ticked there is no
  // restoring.
  RestoreEnabled = DisruptedHQ && !OffensiveChecked;
}

// The preset and the grid columns come through here as the buttons do, so an action that is not
// allowed is refused in one place.
void TActionForm::ButtonCheck(TMPAction Action) {
  const std::size_t column = ActionColumn(Action);
  if (column >= kActions.size() || !ActionEnabled[column]) return;
  ActionIndex = static_cast<std::uint8_t>(Action);
  Choice[static_cast<std::size_t>(FMajorPower)] = static_cast<std::int32_t>(Action);
  // The default and offensive ticks belong to one pick and must be set again after another. A
  // restore tick outlives a change of action, except to pass.
  SetAsDefaultChecked = false;
  OffensiveChecked = false;
  if (Action == TMPAction::aPass) RestoreChecked = false;
  EnableChitBoxes();
  // Stored only after EnableChitBoxes, which may have removed a tick; storing earlier would keep
  // one that the dialog no longer shows.
  OffChitAction[static_cast<std::size_t>(FMajorPower)] = OffensiveChecked;
  OffChitRestore[static_cast<std::size_t>(FMajorPower)] = RestoreChecked;
  OKEnabled = true;
  FixEndOfTurn();
  FillLimitsGrid();
  Notify();
}

void TActionForm::CBOffensiveClick(bool Checked) {
  if (OffensiveEnabled) ChitBoxClick(OffensiveChecked, RestoreChecked, Checked);
}

void TActionForm::CBRestoreClick(bool Checked) {
  if (RestoreEnabled) ChitBoxClick(RestoreChecked, OffensiveChecked, Checked);
}

// The two chit boxes exclude each other.
void TActionForm::ChitBoxClick(bool& Box, bool& OtherBox, bool Checked) {
  // Box and OtherBox refer to the two tick members themselves, so EnableChitBoxes already sees the
  // change. Unticking the offensive, for instance, enables restoring again when there is a
  // disrupted HQ.
  Box = Checked;
  if (Checked) OtherBox = false;
  EnableChitBoxes();
  OffChitAction[static_cast<std::size_t>(FMajorPower)] = OffensiveChecked;
  OffChitRestore[static_cast<std::size_t>(FMajorPower)] = RestoreChecked;
  // The end of turn texts depend on actions and not on chits, so only the grid is filled again.
  FillLimitsGrid();
  Notify();
}

void TActionForm::LimitsGridMouseDown(int Column) {
  // Column 1 is kActions[0], naval, and column 5 is pass. The test must precede the subtraction,
  // as column 0 would give an index of -1.
  if (Column < 1 || Column > static_cast<int>(kActions.size())) return;
  ButtonCheck(kActions[static_cast<std::size_t>(Column - 1)]);
}

void TActionForm::FillLimitsGrid() {
  const TMajorCountry* power = Power();
  LimitsGrid.assign(6, std::vector<std::string>(6));
  static constexpr const char* kRows[] = {"Action Type", "Air Missions", "Naval Moves",
                                          "Rail Moves",  "Land Moves",   "Land Attacks"};
  for (std::size_t row = 0; row < 6; ++row) LimitsGrid[row][0] = kRows[row];
  if (power == nullptr) return;
  const TActionLimitRow& table = ActionLimitRow(session_, power->Value);
  const bool halved = HomeCountryConquered(*power);
  for (std::size_t i = 0; i < kActions.size(); ++i) {
    LimitsGrid[0][i + 1] = ActionName(kActions[i]);
    // The combined column shows the limits with a chit whenever the offensive is ticked, even
    // while another action is picked; the other columns never change with the tick.
    const bool chit = kActions[i] == TMPAction::aCombined && OffensiveChecked;
    const TLimits limits = ActionLimits(table, kActions[i], chit);
    const std::uint8_t values[] = {limits.AirMissions, limits.NavalMoves, limits.RailMoves,
                                   limits.LandMoves, limits.LandAttacks};
    for (std::size_t row = 0; row < 5; ++row) {
      // Halving comes last, on the figure that already includes the chit: 5 is shown as 3, and 1
      // stays 1.
      LimitsGrid[row + 1][i + 1] = LimitText(halved ? HalvedLimit(values[row]) : values[row]);
    }
  }
}

void TActionForm::FixEndOfTurn() {
  const TKROVGame* game = session_.Game();
  if (game == nullptr || !session_.countries) return;
  const TEndOfTurnRollValues values = GetEndOfTurnRollValues(session_);
  const CountryState& countries = *session_.countries;
  const TRankedMajorCountryTable& ranked =
      game->FPhasingSide == TSides::sdAllied ? countries.AlliedRanked : countries.AxisRanked;
  int counted = 0;
  int passing = 0;
  int acting = 0;
  for (int i = 0; i < ranked.Count(); ++i) {
    const TMajorCountry* power = ranked.GetItem(i);
    // Powers skipped here count neither as passing nor as acting, so they cannot keep the others
    // from reaching "all pass".
    if (power == nullptr || power->Value == TMajorCountries::mcVichyFrance ||
        !power->LegalMajorCountry() || power->Player == nullptr || power->CompletelyConquered) {
      continue;
    }
    ++counted;
    // The local power's choice is the one its buttons show.
    TMPAction action = power->Action_Choice;
    if (power->Value == FMajorPower && ActionIndex != kNoAction) {
      action = static_cast<TMPAction>(ActionIndex);
    }
    if (action == TMPAction::aPass) ++passing;
    // aNone is neither passing nor acting. With one power passing and two at aNone, acting is 0,
    // so the "all pass" text can still show, while the present chance stays at the first value.
    if (action != TMPAction::aPass && action != TMPAction::aNone) ++acting;
  }
  AllButOneVisible = session_.setup.currentScenario.Maps == 4 && values.Second != 0 && acting <= 1;
  AllButOneText = "If all but one pass: " + Chance(values.Second);
  AllPassVisible = values.Third != 0 && acting == 0;
  AllPassText = "If all pass: " + Chance(values.Third);
  std::uint8_t now = values.First;
  // With three powers counted, three passes give the third value, two the second and fewer the
  // first. Without the test for zero, an empty count would read as everyone passing.
  if (counted > 0 && passing == counted) {
    now = values.Third;
  } else if (counted > 0 && passing == counted - 1) {
    now = values.Second;
  }
  EndOfTurnText = "End of turn chance: " + Chance(now);
}

bool TActionForm::FormCloseQuery() {
  const TMajorCountry* power = Power();
  const TMajorCountry* ussr =
      session_.countries ? session_.countries->Major(TMajorCountries::mcUSSR) : nullptr;
  const TKROVGame* game = session_.Game();
  // The USSR's Action_Choice settles the matter only once it is out of NeedToDecideMajorPowers;
  // until then the question is asked whatever that field holds.
  if (power != nullptr && power->Value == TMajorCountries::mcChina &&
      ActionIndex == static_cast<std::uint8_t>(TMPAction::aLand) && OffensiveChecked &&
      ussr != nullptr && game != nullptr &&
      (InMajorSet(game->NeedToDecideMajorPowers, TMajorCountries::mcUSSR) ||
       (ussr->Action_Choice != TMPAction::aLand && ussr->Action_Choice != TMPAction::aCombined))) {
    // This answer is final: the general confirmation below is not asked as well.
    return AskNoYes(session_, "action.confirm_china", kConfirmChina);
  }
  if (session_.view.options.ConfirmActionChoice) {
    return AskNoYes(session_, "action.confirm", kConfirmAction);
  }
  return true;
}

bool TActionForm::OKClick() {
  // The test for a closed form keeps a second OK from sending the choice again.
  if (Closed() || ActionIndex == kNoAction) return false;
  if (!FormCloseQuery()) return false;
  Close();
  FormDestroy();
  return true;
}

void TActionForm::FormDestroy() {
  // A form replaced by PrepareActionForm has ChangingCountry set and must send nothing, as its
  // power has not answered.
  if (ChangingCountry || session_.Game() == nullptr || session_.control.ProgramClosing) return;
  TMajorCountry* power = Power();
  if (power == nullptr || ActionIndex == kNoAction) return;
  const auto action = static_cast<TMPAction>(ActionIndex);
  // The player's own default, kept on this computer.
  if (SetAsDefaultChecked) power->DefaultAction = action;
  TRL_CAct record;
  record.By = 0;
  record.CNum = power->ID;
  record.Action = ActionIndex;
  record.OffChit_Used = OffensiveChecked;
  record.OC_HQRestore = RestoreChecked;
  // These two values stay in the record when no target is asked for: without an offensive tick, or
  // with a combined action.
  record.OffChit_HQ = 8191;
  record.OffChit_SeaArea = 255;
  if (OffensiveChecked && action != TMPAction::aCombined && !RestoreChecked) {
    const TOffensiveChitTarget target = ChooseOffensiveChitTarget(session_, *power, action);
    record.OffChit_HQ = target.HQ;
    record.OffChit_SeaArea = target.SeaArea;
  }
  ++session_.GRL().GRLTransNum;
  MakeGRLRecord(session_, record, TGRLTransaction::Zero, true);
}

void TActionForm::WeatherButClick() {
  OpenWeatherReport(session_);
}

void TActionForm::InitiativeButClick() {
  ShowInitiativeForm(session_, false);
}

void TActionForm::ActionHelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kDialogNumber);
}

bool PrepareActionForm(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return false;
  auto* phase = static_cast<TPhaseChooseAction*>(game->PhaseObject(TPhase::pChooseAction));
  if (phase == nullptr) return false;
  auto form = std::make_shared<TActionForm>(session);
  if (phase->Form) {
    // The boxes the player left for the other powers stay.
    form->Choice = phase->Form->Choice;
    form->OffChitAction = phase->Form->OffChitAction;
    form->OffChitRestore = phase->Form->OffChitRestore;
    // Set before closing, so that the old form already counts as being refilled and not as
    // answered.
    phase->Form->ChangingCountry = true;
    phase->Form->Close();
  }
  phase->Form = form;
  form->ChangeMajorPower();
  return true;
}

void OpenActionForm(Session& session) {
  OpenGameDialog(session, TActionForm::kDialogNumber);
}

}  // namespace veltrana
