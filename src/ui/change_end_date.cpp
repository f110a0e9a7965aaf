/*
 * Holds the choice of a new end date until the dialog closes. Clicks set NewTurn and NewYear,
 * TakeNewDate copies an acceptable pair to the ChangeTo fields, and FormClose writes those to the
 * game only after OK. FormShow must run before any click, since CurrentBimonth is 0 until then and
 * no date would be refused.
 */
#include "ui/change_end_date.h"

#include "game/krov_game.h"
#include "game/scenario_data.h"

namespace veltrana {

TChangeEndDateForm::TChangeEndDateForm(TKROVGame& game, const TScenarioData& scenario)
    : game_(game), scenario_(scenario) {
  EndTurnOnOpen = EndTurnChangeTo = NewTurn = game.FEndDate.Turn;
  EndYearOnOpen = EndYearChangeTo = NewYear = game.FEndDate.Year;
  ModResult = mrCancel;
}

void TChangeEndDateForm::FormShow() {
  CurrDate = game_.FDate.AsString();
  CurrentBimonth = game_.FDate.Position();
  DefaultEndDate = TDate(scenario_.EndTurn, scenario_.EndYear).AsString();
  CurrEndDate = TDate(EndTurnChangeTo, static_cast<std::uint16_t>(EndYearChangeTo)).AsString();
}

void TChangeEndDateForm::BimonthClick(int tag) {
  if (tag < 0 || tag >= kTurnsPerYear) return;
  NewTurn = static_cast<TTurn>(tag);
  TakeNewDate();
}

void TChangeEndDateForm::YearClick(int tag) {
  if (tag < kFirstYearTag || tag > kLastYearTag) return;
  NewYear = 1938 + tag;
  TakeNewDate();
}

// A date before the current one is never stored: the choice stays as it was.
void TChangeEndDateForm::TakeNewDate() {
  // Dates compare as year times 6 plus turn: with the current date at turn 2 of 1941 (11648), turn
  // 1 (11647) is refused and turn 2 accepted. A refused NewTurn is kept, so a later click on 1942
  // stores turn 1 of 1942.
  if (NewYear * kTurnsPerYear + static_cast<int>(NewTurn) < CurrentBimonth) return;
  EndTurnChangeTo = NewTurn;
  EndYearChangeTo = NewYear;
}

void TChangeEndDateForm::FormClose() {
  if (ModResult != mrAccept) return;
  game_.FEndDate = TDate(EndTurnChangeTo, static_cast<std::uint16_t>(EndYearChangeTo));
}

}  // namespace veltrana
