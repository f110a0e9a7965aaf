// The information windows' views, each shown once on the offscreen
// platform over a small game: the sequence of play, the distance
// calculator, the relations, the record log monitor, the supply sources and
// the search-and-seizure list.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include "economy/forms/search_and_seizure_view.h"
#include "economy/search_and_seizure.h"
#include "game/session.h"
#include "movement/forms/supply_sources_view.h"
#include "movement/supply_sources_form.h"
#include "panels/distance_form.h"
#include "panels/forms/info_windows_views.h"
#include "panels/forms/record_log_monitor_view.h"
#include "panels/forms/seq_of_play_view.h"
#include "panels/record_log_monitor.h"
#include "panels/relations_form.h"
#include "support/game_fixture.h"

namespace veltrana {
namespace info_windows_views_test {

// Shows each information window over a two-player game and checks its titles, texts and what
// presses do. The sequence of play and the log monitor are plain views that a test shows and then
// examines directly. The others are modal: the test puts a model in the session's view, queues a
// zero timer that will act as the user, and calls the Show function, which returns once the
// timer's code has closed the dialog. The model's Closed then confirms it.
class InfoWindowViews : public ::testing::Test {
 protected:
  void SetUp() override { testing::BuildTwoPlayerGame(computer, 0); }
  // Objects given to deleteLater go only when their event is handled, and no event loop is running
  // between tests. Handling these events here removes them while the game they may refer to still
  // exists.
  void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  Session& s() { return computer.session; }
  testing::Computer computer;
  // Declared after computer, so it is set up once the session exists and ends before the session
  // is destroyed.
  SessionScope scope{computer.session};
};

TEST_F(InfoWindowViews, SequenceOfPlayDrawsItsPanelsAndARowPressAsksForItsHelp) {
  s().Game()->BypassPhase(TPhase::pVictory);
  SeqOfPlayView view(s());
  view.show();
  EXPECT_EQ(view.windowTitle(), "Sequence of Play");
  const QRect turnEnd = view.PanelRect(TSOPPanel::TurnEnd);
  // A null rectangle means the panel is not drawn; the end of this test expects just that after
  // the phase has changed.
  ASSERT_FALSE(turnEnd.isNull());
  EXPECT_GT(turnEnd.left(), view.PanelRect(TSOPPanel::Main).right());
  EXPECT_EQ(view.FlagRect().top(), turnEnd.top() + 20 * TSeqOfPlayForm::kRowHeight - 6);
  // Presses 3 pixels into the row with index 19, counted from the panel's top. The help asked for
  // is the phase's enum value plus 1.
  view.PressAt(QPoint(turnEnd.left() + 4, turnEnd.top() + 19 * TSeqOfPlayForm::kRowHeight + 3));
  EXPECT_TRUE(computer.standIns().Has(
      "ShowHelpMessage", {"PhaseHelpTexts", std::to_string(static_cast<int>(TPhase::pFactoryDestruction) + 1), "0"}));
  s().Game()->BypassPhase(TPhase::pAirRebase);
  // The view is told to work out its panels again after the phase was changed from outside.
  view.Redetermine();
  EXPECT_TRUE(view.PanelRect(TSOPPanel::TurnEnd).isNull());
}

TEST_F(InfoWindowViews, DistanceCalculatorShowsItsResultsAndCloses) {
  s().view.distanceForm = std::make_shared<TDistanceForm>(s());
  QPointer<QDialog> shown;
  // The timer is queued before the blocking call and fires inside the dialog's own event loop. It
  // captures shown by reference because the pointer is still null here and is filled by the Show
  // function.
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Distance Calculator");
    auto* calculate = shown->findChild<QPushButton*>("BCalculate");
    ASSERT_NE(calculate, nullptr);
    // Calculate is disabled at first and becomes available once a column is entered.
    EXPECT_FALSE(calculate->isEnabled());
    auto* to = shown->findChild<QSpinBox*>("EToColumn");
    ASSERT_NE(to, nullptr);
    to->setValue(12);
    EXPECT_TRUE(calculate->isEnabled());
    calculate->click();
    EXPECT_EQ(shown->findChild<QLabel*>("LAirDistanceValue")->text(), "Not calculated");
    shown->findChild<QPushButton*>("CloseBut")->click();
  });
  ShowDistanceDialog(s(), nullptr, shown);
  EXPECT_TRUE(s().view.distanceForm->Closed());
}

TEST_F(InfoWindowViews, RelationsShowTheAxisGridFirstAndCloseOnAKey) {
  auto model = std::make_shared<TRelationsForm>(s());
  model->FormShow();
  s().view.relationsForm = model;
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "International Relationships");
    auto* axis = shown->findChild<QTableWidget*>("AxisCountryGrid");
    ASSERT_NE(axis, nullptr);
    EXPECT_TRUE(axis->isVisibleTo(shown));
    EXPECT_EQ(axis->item(0, 1)->text(), "Germany");
    EXPECT_NE(shown->findChild<QCheckBox*>("BShowNeutral"), nullptr);
    // The key is sent straight to the dialog, so the test does not depend on which widget has the
    // focus.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(shown, &key);
  });
  ShowRelationsDialog(s(), nullptr, shown);
  EXPECT_TRUE(model->Closed());
}

TEST_F(InfoWindowViews, RecordLogMonitorShowsItsTwoHeaderRows) {
  RecordLogMonitorView view(s());
  view.show();
  auto* grid = view.findChild<QTableWidget*>("MonitorGrid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(view.windowTitle(), "Game Record Log Monitor");
  // Both heading rows are ordinary table rows, so they count in rowCount: an empty page still
  // gives 2.
  EXPECT_EQ(grid->item(0, 6)->text(), "GRL Description");
  EXPECT_EQ(grid->item(1, 6)->text(), "Sub-subphase");
  EXPECT_EQ(grid->rowCount(), 2 + static_cast<int>(view.Model().PageRows().size()));
}

TEST_F(InfoWindowViews, SupplySourcesAndSearchAndSeizureShowAndClose) {
  s().view.supplySourcesForm = std::make_shared<TSupplySourcesForm>(s());
  s().view.supplySourcesForm->FormShow();
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Supply Sources and Paths");
    EXPECT_NE(shown->findChild<QTableWidget*>("SourcesGrid"), nullptr);
    // Setting the box in code emits its signal just as a click would, and the label changes with
    // it.
    shown->findChild<QCheckBox*>("ShowOutOfSupplyCheckBox")->setChecked(true);
    EXPECT_EQ(shown->findChild<QLabel*>("SuppliedUnitsLab")->text(), "Out of Supply Units (OOS)");
    shown->findChild<QPushButton*>("CloseBut")->click();
  });
  ShowSupplySourcesDialog(s(), nullptr, shown);
  EXPECT_TRUE(s().view.supplySourcesForm->Closed());

  s().view.searchAndSeizureForm = std::make_shared<TSearchAndSeizureForm>(s());
  s().view.searchAndSeizureForm->FormShow();
  // Queued only after the first dialog has returned, since otherwise it would fire in that
  // dialog's loop. The same pointer now receives the second dialog.
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Search and Seizure");
    auto* grid = shown->findChild<QTableWidget*>("SearchAndSeizureGrid");
    ASSERT_NE(grid, nullptr);
    // The headings of this grid are in the table's header, not in its first rows as in the log
    // monitor.
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Cargo");
    shown->findChild<QPushButton*>("OK")->click();
  });
  ShowSearchAndSeizureDialog(s(), nullptr, shown);
  EXPECT_TRUE(s().view.searchAndSeizureForm->Closed());
}

}  // namespace info_windows_views_test
}  // namespace veltrana
