#pragma once
// The dialog in which the players move the end date of the running game:
// the model; the Qt view is forms/change_end_date_form.h.

#include <string>

#include "tables/game_date.h"

namespace veltrana {

class TKROVGame;
struct TScenarioData;

class TChangeEndDateForm {
 public:
  static constexpr const char* kCaption = "Change the End of Game Date";
  static constexpr int kFirstYearTag = 1;  // But1939
  static constexpr int kLastYearTag = 14;  // But1952

  enum : int { mrAccept = 1, mrCancel = 2 };

  // Reads the game's end date; the dialog starts as cancelled.
  TChangeEndDateForm(TKROVGame& game, const TScenarioData& scenario);

  // Fills the labels from the game's current date and the scenario's end date.
  void FormShow();

  // A bimonth button (tag 0..5, the turn) or a year button (tag 1..14, 1938 + tag).
  void BimonthClick(int tag);
  void YearClick(int tag);

  void OKButClick() { ModResult = mrAccept; }
  void CancelButClick() { ModResult = mrCancel; }

  // On closing: an accepted dialog gives the game its new end date.
  void FormClose();

  // Label texts.
  std::string CurrDate;
  std::string DefaultEndDate;
  std::string CurrEndDate;

  int CurrentBimonth = 0;
  TTurn EndTurnOnOpen = TTurn::tJanFeb;
  int EndYearOnOpen = 0;
  TTurn EndTurnChangeTo = TTurn::tJanFeb;
  int EndYearChangeTo = 0;
  int ModResult = mrCancel;
  TTurn NewTurn = TTurn::tJanFeb;
  int NewYear = 0;

 private:
  void TakeNewDate();

  TKROVGame& game_;
  const TScenarioData& scenario_;
};

}  // namespace veltrana
