// The views of a turn's start, each shown once on the offscreen platform:
// they show their model's texts, forward clicks, and go when the model
// closes.

#include "phases/forms/turn_start_views.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>

#include "game/krov_game.h"
#include "phases/action_choice.h"
#include "phases/action_form.h"
#include "phases/action_limits_form.h"
#include "phases/initiative_form.h"
#include "phases/initiative_phase.h"
#include "phases/move_first_form.h"
#include "phases/turn_fixture.h"
#include "game/weather_form.h"
#include "game/weather_phase.h"
#include "qt/main_window.h"
#include "qt/qt_shell.h"
#include "ui/main_form.h"

namespace veltrana {
namespace {

// Each test puts the game into a phase, gives that phase its model, then opens the view by dialog
// number. The model has to come first, since the number and the session are all that Shown hands
// over.
class TurnStartViews : public testing::SessionTest {
 protected:
  void SetUp() override {
    testing::BuildSolitaireGame(computer, TScenarioType::scGlobalWar);
    game().BypassDate(TDate(TTurn::tMarApr, 1941));
  }
  // The views still shown go before the session.
  void TearDown() override {
    // Views that closed during the test may still be waiting for deletion. Running those deletions
    // first turns their pointers null, and the loop then deletes just the views that remain.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QDialog>& view : views_) delete view.data();
  }
  TKROVGame& game() { return *session().Game(); }
  template <class T>
  T* Shown(int number) {
    // The dialog is stored before the cast, so it is still cleaned up if it turns out to be of
    // another type. In that case the result is null, which the callers assert against.
    QDialog* view = ShowTurnStartDialog(session(), number, nullptr, nullptr);
    views_.emplace_back(view);
    return dynamic_cast<T*>(view);
  }
  static QString Label(QWidget& view, const char* name) {
    return view.findChild<QLabel*>(name)->text();
  }

  // QPointers, because a view may delete itself when its model closes.
  std::vector<QPointer<QDialog>> views_;
};

TEST_F(TurnStartViews, TheInitiativeDialogShowsTheTrackAndGoesWithItsModel) {
  game().BypassPhase(TPhase::pChooseAction);
  ShowInitiativeForm(session(), false);
  auto* view = Shown<InitiativeFormView>(TInitiativeForm::kDialogNumber);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Initiative/Impulse");
  EXPECT_TRUE(Label(*view, "InitiativeLab").startsWith("Final initiative: "));
  EXPECT_FALSE(view->findChild<QPushButton*>("BReroll")->isEnabled());
  // A second, guarded pointer is needed to see the deletion, as the plain one would simply dangle.
  QPointer<InitiativeFormView> alive(view);
  view->findChild<QPushButton*>("OKButton")->click();
  // Qt carries out deferred deletions from an event loop, and none runs here, so they are
  // triggered by hand. The model outlives the view and can still be asked whether it closed.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(InitiativePhase(session())->Form->Closed());
  EXPECT_TRUE(alive.isNull());
}

TEST_F(TurnStartViews, TheMoveFirstDialogsCloseBoxAnswersNo) {
  game().BypassPhase(TPhase::pInitiative);
  TPhaseInitiative& phase = *InitiativePhase(session());
  // The initiative is set directly rather than rolled, so the side named in the dialog is known.
  phase.WhoHasInitiativeSet = true;
  game().FInitiativeSide = TSides::sdAxis;
  phase.MoveFirst = std::make_shared<TMoveFirstForm>(session());
  phase.MoveFirst->FormShow();
  auto* view = Shown<MoveFirstFormView>(TMoveFirstForm::kDialogNumber);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Decide Who Moves First This Turn");
  EXPECT_EQ(Label(*view, "QuestionLab"), "Do you want to move first this turn?");
  EXPECT_EQ(Label(*view, "InitiativeLab"), "Final initiative: Axis");
  view->close();
  // The Axis has the initiative and closing the window counts as No, so the Allies move first. Had
  // the close box done nothing, the dialog would have left the question open.
  EXPECT_EQ(game().FPhasingSide, TSides::sdAllied);
}

TEST_F(TurnStartViews, TheWeatherReportFillsItsGrids) {
  game().BypassPhase(TPhase::pPartisan);
  // A fixed roll makes the caption predictable: 7 here gives "die roll = 7" below.
  session().weather.FRoll = 7;
  OpenWeatherReport(session());
  auto* view = Shown<WeatherFormView>(TWeatherForm::kDialogNumber);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Weather Report");
  EXPECT_EQ(Label(*view, "RollLab"), "Current Weather (die roll = 7)");
  auto* grid = view->findChild<QTableWidget*>("WeatherGrid");
  EXPECT_EQ(grid->rowCount(), 6);
  EXPECT_EQ(grid->columnCount(), 5);
  EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), "Blizzard");
  // Every cell shows without scrolling.
  EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length());
  // The viewport is the visible part of the table and the header's length is the sum of its rows.
  // If the sum were larger, a scroll bar would be needed.
  EXPECT_GE(grid->viewport()->height(), grid->verticalHeader()->length());
  // Each grid names its rows in its corner, in a column wide enough for it.
  EXPECT_EQ(CornerCaptionOf(*grid), "Weather Zone");
  auto* advance = view->findChild<QTableWidget*>("AdvanceGrid");
  EXPECT_EQ(CornerCaptionOf(*advance), "Impulse Advance");
  EXPECT_EQ(CornerCaptionOf(*view->findChild<QTableWidget*>("ModifierGrid")), "Modifier");
  // What the columns leave of the grid's width must hold the corner caption, measured in the
  // grid's own font.
  EXPECT_GE(advance->width() - advance->horizontalHeader()->length(),
            advance->fontMetrics().horizontalAdvance(QStringLiteral("Impulse Advance")));
  view->findChild<QPushButton*>("OKBut")->click();
  auto* phase = static_cast<TPhaseWeather*>(game().PhaseObject(TPhase::pWeather));
  EXPECT_TRUE(phase->Report->Closed());
}

TEST_F(TurnStartViews, TheActionDialogForwardsTheChoiceAndTheActivitiesShowTheLimits) {
  game().BypassPhase(TPhase::pChooseAction);
  // Set before the form opens, so that the local player is the one choosing and the buttons
  // respond.
  game().LocalDeciding = true;
  OpenActionForm(session());
  auto* view = Shown<ActionFormView>(TActionForm::kDialogNumber);
  ASSERT_NE(view, nullptr);
  // The model is taken from the phase, so the test can check that a click on the view reached it
  // and was not just shown on the screen.
  auto form = static_cast<TPhaseChooseAction*>(game().PhaseObject(TPhase::pChooseAction))->Form;
  view->findChild<QRadioButton*>("RPass")->click();
  EXPECT_EQ(form->ActionIndex, static_cast<std::uint8_t>(TMPAction::aPass));
  EXPECT_TRUE(view->findChild<QRadioButton*>("RPass")->isChecked());
  EXPECT_TRUE(view->findChild<QPushButton*>("OKBut")->isEnabled());
  EXPECT_FALSE(view->findChild<QCheckBox*>("CBOffensive")->isVisibleTo(view))
      << "the offensive chits rule is off";
  EXPECT_EQ(view->findChild<QTableWidget*>("LimitsGrid")->columnCount(), 5);
  // Centred on the primary monitor, not over the main window's strip.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The left and top edges are limited to the screen's own. On a screen 800 wide starting at 0, a
  // view 500 wide lands at x = 150, while one 900 wide would come to -50 and is held at 0.
  EXPECT_EQ(view->pos(),
            QPoint(std::max(screen.left(), screen.left() + (screen.width() - view->width()) / 2),
                   std::max(screen.top(), screen.top() + (screen.height() - view->height()) / 2)));

  ShowActivities(session());
  auto* limits = Shown<ActionLimitsFormView>(TActionLimitsForm::kDialogNumber);
  ASSERT_NE(limits, nullptr);
  EXPECT_EQ(limits->windowTitle(), "Activities Available");
  EXPECT_GE(limits->findChild<QTableWidget*>("LimitsGrid")->columnCount(), 3);
  limits->findChild<QPushButton*>("CloseBut")->click();
}

// In the program: the shell opens a dialog by its number on the model the
// phase keeps, once, and the Phase menu's Activities command opens its
// dialog.
TEST_F(TurnStartViews, TheShellOpensTheDialogsByNumberAndActivitiesOpensItsOwn) {
  // The model, window and shell are declared in the order they depend on each other, so they are
  // destroyed in reverse.
  TMainForm model(session());
  qt::MainWindow window(model);
  qt::QtShell qtShell;
  qtShell.Attach(&window);
  game().BypassPhase(TPhase::pChooseAction);
  ShowInitiativeForm(session(), false);
  qtShell.ShowGameDialog(TInitiativeForm::kDialogNumber);
  // The second call repeats the number on purpose: it must bring back the dialog already open, not
  // build another.
  qtShell.ShowGameDialog(TInitiativeForm::kDialogNumber);
  int shown = 0;
  // The search covers every top-level widget of the application, so it is narrowed by object name
  // and visibility. The dialogs found are handed to the fixture for cleanup.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == "InitiativeForm" && w->isVisible()) {
      ++shown;
      views_.emplace_back(static_cast<QDialog*>(w));
    }
  }
  EXPECT_EQ(shown, 1) << "shown again, not twice";

  QAction* activities = window.findChild<QAction*>("AActivities");
  ASSERT_NE(activities, nullptr);
  // Qt ignores trigger on a disabled action, so the command is enabled first.
  activities->setEnabled(true);
  activities->trigger();
  // The command goes to the fixture's shell, which keeps the numbers it was asked to show. The
  // model is checked separately below: the phase must hold it, with its grid already filled.
  EXPECT_EQ(shell().gameDialogs.back(), TActionLimitsForm::kDialogNumber);
  auto* phase = static_cast<TPhaseChooseAction*>(game().PhaseObject(TPhase::pChooseAction));
  ASSERT_TRUE(phase->Limits);
  EXPECT_FALSE(phase->Limits->Grid.empty());
}

}  // namespace
}  // namespace veltrana
