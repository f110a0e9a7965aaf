/*
 * Checks the dialog that changes a running game's end date, with a new game and form for each
 * test. Clicks pick a year and a bimonth, and the pair becomes the pending end date only if it is
 * not before the current turn. After OK, FormClose writes that date to the game; after Cancel it
 * leaves the game's date alone.
 */
#include "ui/change_end_date.h"

#include <gtest/gtest.h>

#include "game/krov_game.h"
#include "game/scenario_data.h"

namespace veltrana {
namespace {

// The running game of these tests: Jul/Aug 1943, ending Jul/Aug 1945, in Global War.
class ChangeEndDate : public ::testing::Test {
 protected:
  ChangeEndDate() { form.FormShow(); }

  static TKROVGame& Dated(TKROVGame& game) {
    game.FDate = TDate(TTurn::tJulAug, 1943);
    game.FEndDate = TDate(TTurn::tJulAug, 1945);
    return game;
  }

  TKROVGame game;
  // Dated sets the dates before the form is constructed, so game must stay declared above form.
  TChangeEndDateForm form{Dated(game),
                          ScenarioTable()[static_cast<int>(TScenarioType::scGlobalWar)]};
};

TEST_F(ChangeEndDate, ShowsTheDatesAndStartsCancelled) {
  EXPECT_EQ(form.CurrDate, "Jul/Aug 1943");
  EXPECT_EQ(form.DefaultEndDate, "Jul/Aug 1945");
  EXPECT_EQ(form.CurrEndDate, "Jul/Aug 1945");
  // Bimonths count from Jan/Feb as 0, six a year: Jul/Aug is 3, giving 11661.
  EXPECT_EQ(form.CurrentBimonth, 1943 * 6 + 3);
  EXPECT_EQ(form.ModResult, TChangeEndDateForm::mrCancel);
}

TEST_F(ChangeEndDate, AnEarlierDateIsNeverStored) {
  form.YearClick(4);  // 1942
  EXPECT_EQ(form.EndYearChangeTo, 1945);
  form.BimonthClick(5);  // Nov/Dec 1942: still earlier
  EXPECT_EQ(form.EndTurnChangeTo, TTurn::tJulAug);
  // The refused Nov/Dec stayed picked, so this click completes a valid pair and year and turn are
  // stored together.
  form.YearClick(5);  // Nov/Dec 1943
  EXPECT_EQ(form.EndTurnChangeTo, TTurn::tNovDec);
  EXPECT_EQ(form.EndYearChangeTo, 1943);
  form.OKButClick();
  form.FormClose();
  EXPECT_EQ(game.FEndDate.AsString(), "Nov/Dec 1943");
}

TEST_F(ChangeEndDate, TheCurrentTurnItselfMayBeTheEnd) {
  form.YearClick(5);  // Jul/Aug 1943 with the turn kept from the end date
  EXPECT_EQ(form.EndYearChangeTo, 1943);
  EXPECT_EQ(form.EndTurnChangeTo, TTurn::tJulAug);
}

TEST_F(ChangeEndDate, CancellingKeepsTheGamesEndDate) {
  form.YearClick(14);
  form.CancelButClick();
  form.FormClose();
  EXPECT_EQ(game.FEndDate.AsString(), "Jul/Aug 1945");
}

}  // namespace
}  // namespace veltrana
