#include "ui/forms/land_combat_form_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "../../combat/land_combat_fixture.h"
#include "combat/land_combat_dialog.h"
#include "game/land_combat_phase.h"
#include "game/central_control.h"
#include "mapview/map_windows.h"
#include "mapview/screen_layouts.h"

namespace veltrana::testing {
namespace land_combat_form_view_test {

// The step box's labels LCSS1 to LCSS8 as they read, the marked ones (bold,
// the dialog colour on the text colour) in brackets.
std::vector<std::string> MarkedSteps(const QWidget& view) {
  std::vector<QLabel*> labels;
  for (int i = 1; i <= 8; ++i) {
    auto* label = view.findChild<QLabel*>(QStringLiteral("LCSS%1").arg(i));
    if (label == nullptr) return {"no LCSS" + std::to_string(i)};
    label->ensurePolished();
    labels.push_back(label);
  }
  const auto back = [](const QLabel* l) { return l->palette().color(QPalette::Window); };
  const auto fore = [](const QLabel* l) { return l->palette().color(QPalette::WindowText); };
  const auto plain = std::find_if(labels.begin(), labels.end(), [](const QLabel* l) { return !l->font().bold(); });
  std::vector<std::string> steps;
  for (const QLabel* label : labels) {
    const std::string text = label->text().toStdString();
    const bool inverted = plain != labels.end() && back(label) == fore(*plain) && fore(label) == back(*plain);
    if (label->font().bold() != inverted) {
      steps.push_back("half-marked " + text);
    } else {
      steps.push_back(inverted ? "[" + text + "]" : text);
    }
  }
  return steps;
}

// The land combat window over a combat choosing its table, shown once: the
// list row, the step and prompt, only the buttons the model shows; a click
// on Blitzkrieg reaches the model. The charts window marks the reachable
// cells in yellow.
TEST_F(LandCombatTest, TheLandCombatWindowAndItsChartsShowTheModel) {
  Join(German(Across(0), 4, TUnitType::utArmor));
  Soviet(kTarget, 1);
  TKROVGame& game = *session().Game();
  game.BypassPhase(TPhase::pLandCombatResolution);
  TPhaseLandCombatResolution& phase = *LandCombatPhase(session());
  phase.Initialize();
  for (int i = 0; i < 20; ++i) CentralControl(session());
  LandCombatDialogModel& model = *phase.Dialog();
  ASSERT_TRUE(model.BlitzShown);

  // Opened by a strip at the top of the screen, as the main window is.
  QWidget strip;
  strip.setGeometry(0, 0, 300, 60);
  strip.show();
  LandCombatFormView view(session(), phase.DialogShared(), &strip);
  view.show();
  // Centred on the primary monitor, not over the window that opened it.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(view.pos(),
            QPoint(std::max(screen.left(), screen.left() + (screen.width() - view.width()) / 2),
                   std::max(screen.top(), screen.top() + (screen.height() - view.height()) / 2)));
  EXPECT_EQ(view.findChild<QTableWidget*>("LandCombatGrid")->rowCount(), 1);
  // The step box: its eight labels, the choice of table marked alone.
  const auto* steps = view.findChild<QGroupBox*>("LandCombatSequence");
  ASSERT_NE(steps, nullptr);
  EXPECT_EQ(steps->title(), "Land Combat Subphase Sequence");
  EXPECT_EQ(MarkedSteps(view), (std::vector<std::string>{
                                   "Select Combat =>", "Def Snow Units =>", "[Assault or Blitz =>]",
                                   "Convert =>", "Assign Losses =>", "Hex Control =>",
                                   "Retreat Units =>", "Advance Units"}));
  EXPECT_EQ(view.findChild<QLabel*>("LPrompt")->text(),
            "Choose Assault or Blitz Combat Result Table");
  EXPECT_TRUE(view.findChild<QPushButton*>("BlitzBut")->isVisible());
  EXPECT_FALSE(view.findChild<QPushButton*>("OKDoneBut")->isVisible());
  view.findChild<QPushButton*>("BlitzBut")->click();
  EXPECT_EQ(model.CombatType, "Blitzkrieg");
  EXPECT_FALSE(view.findChild<QPushButton*>("BlitzBut")->isVisible());

  LandCombatChartView charts(model, false);
  charts.show();
  const auto* blitz = charts.findChild<QTableWidget*>("BlitzGrid");
  int yellow = 0;
  for (int r = 1; r < blitz->rowCount(); ++r) {
    for (int c = 1; c < blitz->columnCount(); ++c) {
      if (blitz->item(r, c)->background().color() == QColor(Qt::yellow)) ++yellow;
    }
  }
  EXPECT_GT(yellow, 0);
  EXPECT_EQ(charts.Pages()->currentIndex(), 0);
  // Every cell of each table is in sight: nothing to scroll.
  for (const char* name : {"BlitzGrid", "AssaultGrid", "TwoD10Grid"}) {
    charts.Pages()->setCurrentIndex(std::string(name) == "TwoD10Grid" ? 1 : 0);
    QCoreApplication::processEvents();
    const auto* grid = charts.findChild<QTableWidget*>(name);
    ASSERT_NE(grid, nullptr) << name;
    const int width = grid->columnViewportPosition(grid->columnCount() - 1) +
                      grid->columnWidth(grid->columnCount() - 1);
    const int height = grid->rowViewportPosition(grid->rowCount() - 1) +
                       grid->rowHeight(grid->rowCount() - 1);
    EXPECT_LE(width, grid->viewport()->width()) << name;
    EXPECT_LE(height, grid->viewport()->height()) << name;
  }
}

// The dialog manager's window 32 follows the phase: opened once and found
// again, its choice made through the window reaches the other steps on the
// next control step, it hides while units retreat and advance, and it goes
// when the phase frees its model (the air rebase starts) without touching
// the freed model.
TEST_F(LandCombatTest, TheLandCombatWindowFollowsThePhaseUntilItsModelIsFreed) {
  Join(German(Across(0), 4, TUnitType::utArmor));
  Soviet(kTarget, 1);
  TKROVGame& game = *session().Game();
  game.BypassPhase(TPhase::pLandCombatResolution);
  TPhaseLandCombatResolution& phase = *LandCombatPhase(session());
  EXPECT_EQ(ShowLandCombatDialog(session(), nullptr, nullptr), nullptr);  // no model yet
  phase.Initialize();
  for (int i = 0; i < 20; ++i) CentralControl(session());
  ASSERT_NE(phase.Dialog(), nullptr);

  QPointer<QDialog> shown = ShowLandCombatDialog(session(), nullptr, nullptr);
  ASSERT_FALSE(shown.isNull());
  EXPECT_TRUE(shown->isVisible());
  EXPECT_EQ(ShowLandCombatDialog(session(), nullptr, shown.data()), shown.data());
  shown->findChild<QPushButton*>("BlitzBut")->click();
  for (int i = 0; i < 20 && phase.Dialog()->ResolveShown; ++i) CentralControl(session());
  // Resolve Attack is the master's; once it is pressed the window shows
  // the result the records left, with no call of the rules' own.
  ASSERT_TRUE(shown->findChild<QPushButton*>("ResolveBut")->isVisible());
  shown->findChild<QPushButton*>("ResolveBut")->click();
  for (int i = 0; i < 20; ++i) CentralControl(session());
  EXPECT_FALSE(shown->findChild<QPlainTextEdit*>("ResultMessage")->toPlainText().isEmpty());
  // Past the resolution the step label names the step the phase is in.
  std::vector<std::string> marked;
  for (const std::string& step : MarkedSteps(*shown)) {
    if (step.front() == '[') marked.push_back(step);
  }
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_TRUE(marked[0] == "[Convert =>]" || marked[0] == "[Assign Losses =>]" ||
              marked[0] == "[Hex Control =>]")
      << marked[0];

  phase.Dialog()->Visible = false;
  phase.Dialog()->ShowChanges();
  EXPECT_FALSE(shown->isVisible());
  shown->close();  // the player cannot close the phase's face
  EXPECT_FALSE(shown.isNull());

  phase.FreeDialog();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(shown.isNull());
}

// The window opens where the current screen layout keeps it, tells its
// model where it stands when moved, and goes where an applied layout puts it.
TEST_F(LandCombatTest, TheLandCombatWindowStandsWhereTheLayoutKeepsIt) {
  Join(German(Across(0), 4, TUnitType::utArmor));
  Soviet(kTarget, 1);
  session().Game()->BypassPhase(TPhase::pLandCombatResolution);
  TPhaseLandCombatResolution& phase = *LandCombatPhase(session());
  phase.Initialize();
  for (int i = 0; i < 20; ++i) CentralControl(session());
  LandCombatDialogModel& model = *phase.Dialog();
  TMapWindows& windows = MapWindowsOf(session());
  windows.CurrentScreenLayout = NewScreenLayout("Mine", LayoutScreenOf(session()));
  windows.CurrentScreenLayout->LandCombatResolutionFor.ForPos = {true, true, 150, 120};

  LandCombatFormView view(session(), phase.DialogShared(), nullptr);
  view.show();
  EXPECT_EQ(view.pos(), QPoint(150, 120));
  ASSERT_TRUE(model.WindowPlace);
  EXPECT_EQ(model.WindowPlace->Left, 150);
  EXPECT_EQ(model.WindowPlace->Top, 120);
  view.move(200, 210);
  EXPECT_EQ(model.WindowPlace->Left, 200);
  EXPECT_EQ(model.WindowPlace->Top, 210);
  model.PlaceGiven = TFormRect{300, 100, view.width(), view.height()};
  model.ShowChanges();
  EXPECT_EQ(view.pos(), QPoint(300, 100));
  EXPECT_FALSE(model.PlaceGiven);
  windows.CurrentScreenLayout.reset();
}

}  // namespace land_combat_form_view_test
}  // namespace veltrana::testing
