/*
 * Holds the texts, track positions and button states of the initiative dialog and turns its clicks
 * into records. FormShow fills in the impulse, the end-of-turn chance and the weather button, then
 * calls DisplayChoices, which picks the wording for the state of the phase and, in decision mode,
 * lets EnableButtons set the buttons. An answer about the reroll changes nothing in the phase from
 * here: it goes out as a TRL_IRRR record, and the phase changes when ApplyIRRR applies it.
 */
#include "phases/initiative_form.h"

#include <algorithm>

#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/phase_control.h"
#include "game/session.h"
#include "phases/initiative_phase.h"
#include "game/weather_form.h"
#include "game/weather_phase.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "game/scenario_data.h"
#include "standins/help.h"
#include "tables/sides.h"

namespace veltrana {

namespace {

std::string Labelled(const char* label, std::string_view value) {
  return std::string(label) + ": " + std::string(value);
}

}  // namespace

const char* InitiativeBonusName(std::uint8_t Bonus) {
  static constexpr const char* kNames[] = {"Axis +2", "Axis +1", "None", "Allied +1", "Allied +2"};
  // A bonus beyond the five names gives an empty text instead of a read past the table.
  return Bonus < std::size(kNames) ? kNames[Bonus] : "";
}

TInitiativeForm::TInitiativeForm(Session& session, bool DecisionMode)
    : DecisionMode(DecisionMode), session_(session) {
  const TKROVGame* game = session_.Game();
  // Only the first turn's dialog may be closed before anything happened.
  OKEnabled = DecisionMode && game != nullptr && game->FirstTurn();
}

void TInitiativeForm::FormShow() {
  const TKROVGame* game = session_.Game();
  if (game == nullptr) return;
  // During the initiative phase the first mover may still be open, so only the impulse number is
  // shown; in other phases the phasing side stands before it.
  if (game->Phase() == TPhase::pInitiative) {
    ImpulseText = "Impulse: " + std::to_string(game->Impulse());
  } else {
    ImpulseText = "Impulse: " + std::string(SideName(game->FPhasingSide)) + " #" +
                  std::to_string(game->Impulse());
  }
  ImpulseTrackIndex = std::min(game->Impulse() + 1, 15);
  const TEndOfTurnRollValues values = GetEndOfTurnRollValues(session_);
  std::uint8_t chance = values.First;
  if (AllPhasingMPsPassed(session_)) {
    chance = values.Third;
  } else if (OnlyOnePhasingMPActing(session_)) {
    chance = values.Second;
  }
  // The chance is held in tenths, so a value of 3 reads as 30%.
  EndOfTurnText = "End of turn chance: " + std::to_string(10 * chance) + "%";
  const TPhaseWeather* weather =
      static_cast<const TPhaseWeather*>(game->PhaseObject(TPhase::pWeather));
  const bool reportOpen = weather != nullptr && weather->Report && !weather->Report->Closed();
  // Both conditions are needed to disable the button: with a scenario weather roll of 0 it stays
  // enabled even while the report is open.
  WeatherButEnabled = !(reportOpen && session_.setup.currentScenario.WeatherRoll != 0);
  DisplayChoices();
}

void TInitiativeForm::ShowRolls(std::uint8_t AxisRoll, std::uint8_t AlliedRoll) {
  // These are totals, not bare dice: RollInitiative has already added the track's bonus, so 11 or
  // 12 can appear.
  RollText = "Allied die roll: " + std::to_string(AlliedRoll) +
             "    Axis die roll: " + std::to_string(AxisRoll);
  const TKROVGame* game = session_.Game();
  if (game != nullptr) ImpulseText = "Impulse: " + std::to_string(game->Impulse());
  Notify();
}

void TInitiativeForm::ShowInitiative(std::uint8_t Bonus, bool Final) {
  const TKROVGame* game = session_.Game();
  const TSides side = game != nullptr ? game->FInitiativeSide : TSides::sdNone;
  InitiativeText = Labelled(Final ? "Final initiative" : "Current initiative", SideName(side));
  BonusText = Labelled(Final ? "Final bonus" : "Bonus if re-rolled", InitiativeBonusName(Bonus));
  TrackPosition = Bonus + 1;
  TrackLineIndex = 2 * Bonus;
}

void TInitiativeForm::DisplayChoices() {
  const TKROVGame* game = session_.Game();
  const TPhaseInitiative* phase = InitiativePhase(session_);
  if (game == nullptr || phase == nullptr) return;
  const std::uint8_t bonus = game->FInitiativeBonus;
  const TMajorCountry* local = game->LocalMajorPower();
  // The informing dialog returns before EnableButtons, so its reroll buttons stay off and OK stays
  // on whatever the phase is waiting for.
  if (!DecisionMode) {
    Caption = "Initiative/Impulse";
    ExplanationVisible = false;
    TieVisible = false;
    ShowInitiative(bonus, true);
    RerollEnabled = NoRerollEnabled = false;
    OKEnabled = true;
    Notify();
    return;
  }
  Caption = "Initiative (" +
            std::string(SideName(local != nullptr ? local->Side() : TSides::sdNone)) + ")";
  if (game->FirstTurn()) {
    RollText = session_.setup.currentScenario.StartingSide == TSides::sdNone
                   ? "The scenario data dictates which side has the initiative for the first "
                     "turn, but not which side moves first."
                   : "The scenario data dictates which side goes first for the first turn.";
    ExplanationVisible = false;
    ShowInitiative(bonus, true);
  } else if (phase->Rerolled) {
    ExplanationVisible = false;
    ShowInitiative(bonus, true);
  } else {
    // The side without the initiative may ask; the track would move one box
    // against it.
    const TSides asker = OppositeSide(game->FInitiativeSide);
    if (SideMayReroll(session_, asker)) {
      ExplanationText =
          "The Initiative Track currently shows how the die rolls will be modified if both dice "
          "are reroll.  However, if the " +
          std::string(asker == TSides::sdAxis ? "Axis" : "Allies") +
          " does not ask for a reroll, then the Initiative Track will return to " +
          InitiativeBonusName(bonus) + ".";
      ExplanationVisible = true;
      // The track previews the box a reroll would use, while the game's own bonus is untouched.
      // With bonus 2 and the initiative with the Allies, the Axis may ask: the track shows 3
      // (Allied +1), and the text says that it returns to "None" without a reroll.
      ShowInitiative(static_cast<std::uint8_t>(asker == TSides::sdAxis ? bonus + 1 : bonus - 1),
                     false);
    } else {
      ExplanationVisible = false;
      ShowInitiative(bonus, true);
    }
  }
  EnableButtons();
  Notify();
}

void TInitiativeForm::EnableButtons() {
  const TKROVGame* game = session_.Game();
  const TPhaseInitiative* phase = InitiativePhase(session_);
  if (game == nullptr || phase == nullptr) return;
  // Rerolled is also set by InitiativeDone when nobody rerolls, so this covers every settled roll,
  // not only a rerolled one.
  if (phase->Rerolled || game->FirstTurn()) {
    TieVisible = false;
    RerollEnabled = NoRerollEnabled = false;
    OKEnabled = true;
    return;
  }
  TieVisible = true;
  // This must agree with InitiativeWinner, which gives a tie to the side that did not hold the
  // initiative when the phase began.
  TieText = std::string(SideName(OppositeSide(phase->OldInitiative))) + " wins ties.";
  const TMajorCountry* local = game->LocalMajorPower();
  // RerollAskedBy is part of the test so that the buttons go off once a request has been applied
  // and its roll is still to come.
  const bool mayReroll = local != nullptr && local->Local() && local->CanReroll() &&
                         phase->RerollAskedBy == TSides::sdNone;
  RerollEnabled = NoRerollEnabled = mayReroll;
  // OK is the opposite of the reroll buttons: a leader who owes an answer cannot dismiss the
  // dialog with it.
  OKEnabled = !mayReroll;
}

void TInitiativeForm::BRerollClick() {
  if (!RerollEnabled || Closed()) return;
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (local == nullptr) return;
  // Closing comes before the record is made, so a second click finds the dialog closed and sends
  // no second answer.
  Close();
  TRL_IRRR record;
  record.By = static_cast<std::uint8_t>(local->Side());
  record.Reroll = true;
  MakeGRLRecord(session_, record, TGRLTransaction::Zero, true);
}

void TInitiativeForm::BNoRerollClick() {
  if (!NoRerollEnabled || Closed()) return;
  const TKROVGame* game = session_.Game();
  if (game == nullptr) return;
  Close();
  TRL_IRRR record;
  // A refusal names the side that holds the initiative, not the side that declines. ApplyIRRR
  // refuses a "no" that carries the other side.
  record.By = static_cast<std::uint8_t>(game->FInitiativeSide);
  record.Reroll = false;
  MakeGRLRecord(session_, record, TGRLTransaction::Zero, true);
}

void TInitiativeForm::OKButtonClick() {
  if (Closed()) return;
  Close();
  const TKROVGame* game = session_.Game();
  const TPhaseInitiative* phase = InitiativePhase(session_);
  // Beyond this point the click counts as a step of the phase; an informing dialog, or one closed
  // after the phase has moved on, just closes.
  if (!DecisionMode || game == nullptr || phase == nullptr ||
      game->Phase() != TPhase::pInitiative || session_.control.ProgramClosing) {
    return;
  }
  // With the first mover known the viewer is done; otherwise the move-first
  // question follows at the next step, which the idle check brings (the
  // step that saw this dialog open stopped the timer).
  if (phase->WhoGoesFirstSet) {
    MajorPowerDone(session_);
  } else {
    SetIdleCheckOn(session_);
  }
}

void TInitiativeForm::WeatherButClick() {
  if (WeatherButEnabled) OpenWeatherReport(session_);
}

void TInitiativeForm::InitiativeHelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kDialogNumber);
}

}  // namespace veltrana
