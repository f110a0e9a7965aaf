#include "ui/forms/land_combat_form_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "../../combat/land_combat_fixture.h"
#include "combat/land_combat_dialog.h"
#include "combat/land_combat_phase.h"
#include "game/central_control.h"

namespace veltrana::testing {
namespace land_combat_form_view_test {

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

  LandCombatFormView view(session(), model);
  view.show();
  EXPECT_EQ(view.findChild<QTableWidget*>("LandCombatGrid")->rowCount(), 1);
  EXPECT_EQ(view.findChild<QLabel*>("LandCombatSequence")->text(), "Assault or Blitz =>");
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
}

}  // namespace land_combat_form_view_test
}  // namespace veltrana::testing
