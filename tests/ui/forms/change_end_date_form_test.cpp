/*
 * Drives the end-of-game date dialog through its buttons and checks that the chosen date lands in
 * the game. The model holds the game and a scenario's data, and the view turns clicks into calls
 * on the model. Accepting writes the end date back to the game.
 */
#include "ui/forms/change_end_date_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "game/krov_game.h"
#include "game/scenario_data.h"
#include "ui/change_end_date.h"

namespace veltrana {
namespace {

TEST(ChangeEndDateView, ClicksReachTheModelAndAcceptStoresTheDate) {
  TKROVGame game;
  game.FDate = TDate(TTurn::tMarApr, 1940);
  game.FEndDate = TDate(TTurn::tJulAug, 1945);
  TChangeEndDateForm model(game, ScenarioTable()[static_cast<int>(TScenarioType::scGlobalWar)]);
  ChangeEndDateView view(model);

  EXPECT_EQ(view.windowTitle(), "Change the End of Game Date");
  EXPECT_EQ(view.findChild<QLabel*>("CurrDate")->text(), "Mar/Apr 1940");
  // The stored Jul/Aug 1945 is not preselected, so both a year and a turn are clicked before OK.
  for (auto* radio : view.findChildren<QRadioButton*>()) EXPECT_FALSE(radio->isChecked());

  QTimer::singleShot(0, &view, [&view] {
    view.findChild<QRadioButton*>("But1947")->click();
    view.findChild<QRadioButton*>("SeptOctBut")->click();
    view.findChild<QPushButton*>("OKBut")->click();
  });
  EXPECT_EQ(view.Execute(), TChangeEndDateForm::mrAccept);
  EXPECT_EQ(game.FEndDate.AsString(), "Sep/Oct 1947");
}

}  // namespace
}  // namespace veltrana
