/*
 * Drives the air-to-air combat windows as a player would and reads the result back from their
 * widgets, which are found by object name. The combat window is a view over the dialog model kept
 * in the session's airToAir, so the combat has to be started and stepped once before the view is
 * built. Clicks and keys then go through to that model, where the selection is checked. The chart
 * and the results message need no game and are built alone.
 */
#include "ui/forms/air_to_air_form_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "combat/air_to_air_dialog.h"
#include "combat/air_to_air_step.h"
#include "phases/impulse_fixture.h"

namespace veltrana::testing {
namespace air_to_air_form_view_test {

class AirToAirFormViewTest : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pStrategicBombardment);
    game().FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAirAir);
    session().countries->SetRankedCountries();
    // Two fighters on one side give the Germans an order to arrange, and the British one gives
    // them an opponent. All three stand in the same hex.
    for (TCountryID country : {fixture::Germany, fixture::Germany, fixture::UnitedKingdom}) {
      auto* plane = new TAirUnit("Plane", 1941, TUnitType::utFighter, country);
      plane->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
      plane->SetAirAir(4);
      plane->SetActiveUnit(true);
      plane->SetOutOfSupply(false);
    }
  }
};

// The window over a combat whose Germans arrange their two fighters: the
// step's label, prompt and Ready button, the viewers, and the grid; the
// arrow key reaches the model.
TEST_F(AirToAirFormViewTest, TheCombatWindowShowsTheArrangementStep) {
  // Stops the test on failure, because the view below is built from the dialog of the combat this
  // starts.
  ASSERT_TRUE(StartAirToAirStep(session()));
  AirToAirControlStep(session());
  AirToAirFormView view(session(), session().airToAir->Dialog);
  // Qt reports a child widget as visible only when its window is shown, so without this the check
  // that the abort button is hidden would pass for the wrong reason.
  view.show();
  EXPECT_TRUE(view.findChild<QLabel*>("A2ACSS2")->font().bold());
  EXPECT_FALSE(view.findChild<QLabel*>("A2ACSS1")->font().bold());
  EXPECT_EQ(view.findChild<QPushButton*>("DecisionButton")->text(), "Axis Ready");
  EXPECT_EQ(view.findChild<QListWidget*>("AFighters")->count(), 2);
  EXPECT_EQ(view.findChild<QTableWidget*>("A2ACombatResultsStringGrid")->rowCount(), 7);
  EXPECT_EQ(view.findChild<QLabel*>("LAttackingFighters")->text(), "Axis Fighters (attacking)");
  EXPECT_FALSE(view.findChild<QPushButton*>("A2AAbortButton")->isVisible());
  view.findChild<QListWidget*>("AFighters")->setCurrentRow(0);
  // The row is selected in the widget and then reported to the model by a direct call, so that
  // both stand at index 0 before the key arrives.
  session().airToAir->Dialog->ViewerClicked(TA2AViewer::vrAF, 0);
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so the event may live on the stack and
  // its effect can be checked on the next line.
  QApplication::sendEvent(&view, &up);
  EXPECT_EQ(session().airToAir->Selected[0], 1) << "towards the front, the viewer's end";
}

// Rows count from 0 while the table's first column counts from 1, so row 19 carries the label 20.
// Column 13 is the last of the 14.
TEST(AirToAirChartViewTest, TheChartShowsTheTableAndItsNotes) {
  AirToAirChartView chart(true);
  chart.show();
  const auto* grid = chart.findChild<QTableWidget*>("A2ACombatResultsGrid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rowCount(), 20);
  EXPECT_EQ(grid->columnCount(), 14);
  EXPECT_EQ(grid->item(0, 13)->text(), "Prob.");
  EXPECT_EQ(grid->item(19, 0)->text(), "20");
  EXPECT_TRUE(chart.findChild<QPlainTextEdit*>("Air2AirNotes")->toPlainText().contains("PX - Pilot dies."));
}

// A key closes the results message as OK does.
TEST(AirCombatResultsViewTest, AKeyAcknowledgesTheMessageAsOkDoes) {
  // The lines are passed as a list, and the memo must show them joined by a line break.
  AirCombatResultsView message({"Air-to-air combat round 1.", "Axis units fire on Allied units."});
  message.show();
  EXPECT_EQ(message.windowTitle(), "Air-to-air Combat Die Roll Effects");
  EXPECT_EQ(message.findChild<QPlainTextEdit*>("AirCombatResultsMemo")->toPlainText(),
            "Air-to-air combat round 1.\nAxis units fire on Allied units.");
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QApplication::sendEvent(&message, &key);
  EXPECT_FALSE(message.isVisible());
  // Closing alone is not enough: the dialog must end as accepted, as it would through OK, for a
  // caller that looks at the result.
  EXPECT_EQ(message.result(), QDialog::Accepted);
}

}  // namespace air_to_air_form_view_test
}  // namespace veltrana::testing
