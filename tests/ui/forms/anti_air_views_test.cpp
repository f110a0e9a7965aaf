/*
 * Checks the anti-aircraft windows against the models behind them: the plot of a gun's shots, the
 * assignment of losses and the charts. The plot and the losses window each show a model that game
 * code puts in the session, so each test first brings the game to the point where that model
 * exists. Button clicks then change the model, and the tests read the outcome from the widgets or,
 * for the gun, from the unit itself. The charts depend on no game and are only read.
 */
#include "ui/forms/anti_air_views.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "combat/air_fliers.h"
#include "combat/anti_air_combat.h"
#include "combat/anti_air_plot.h"
#include "combat/naval_aa_charts.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace anti_air_views_test {

// A British gun beside German bombers over kLand in a strategic bombardment.
class AntiAirViewsTest : public ImpulseTest {
 protected:
  // The attack hex is entered by hand with 12 factors already in it, so the plot has a row to show
  // and a starting value that added shots can raise. The two bombers are what the losses test
  // later chooses from.
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pStrategicBombardment);
    game().FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAntiAirD);
    for (int i = 0; i < 2; ++i)
      AirFlier(TUnitType::utLandAir, fixture::Germany, kLand, 1)->SetStrategic(4);
    TAirAttackHex hex;
    hex.ALocation = kLand;
    hex.AAFactorsTotal = 12;
    session().airAttackHexes->Add(hex);
  }
};

TEST_F(AntiAirViewsTest, ThePlotShowsTheHexesAndItsShots) {
  auto* gun = new TLandUnit("Flak", false, fixture::UnitedKingdom, TUnitType::utHeavyAntiAir, 1941);
  gun->SetCombat(2);
  // The gun stands in kOtherLand while the attacked hex is kLand, so the plot has to offer a hex
  // other than the gun's own.
  gun->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
  gun->SetOutOfSupply(false);
  OpenAntiAirPlot(session(), *gun);
  // The view is built on this shared model, so the test stops here if the plot did not open.
  ASSERT_NE(session().view.antiAirPlot, nullptr);
  AntiAirPlotFormView view(session().view.antiAirPlot);
  view.show();
  auto* grid = view.findChild<QTableWidget*>("AntiAirGrid");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 1)->text(), "12");
  EXPECT_EQ(view.findChild<QLabel*>("ShotsLabel")->text(), "4");
  EXPECT_FALSE(view.findChild<QPushButton*>("OKBut")->isEnabled());
  // All 4 shots go to the single hex. Its points rise from 12 to 20, which is 8 more and matches 4
  // shots at the gun's combat value of 2. OK was disabled before this click and is enabled after
  // it.
  view.findChild<QPushButton*>("UseAllShots")->click();
  EXPECT_EQ(grid->item(0, 1)->text(), "20");
  EXPECT_EQ(view.findChild<QLabel*>("DiceLabel")->text(), "AA pts = 20; Lowest 1 of 3");
  EXPECT_TRUE(view.findChild<QPushButton*>("OKBut")->isEnabled());
  // Confirming is what marks the gun as having fired; the shots set out so far are still a plan.
  view.findChild<QPushButton*>("OKBut")->click();
  EXPECT_TRUE(gun->AAFired());
}

TEST_F(AntiAirViewsTest, TheLossesWindowShowsTheBombersAndTheDamage) {
  InitializeAntiAirCombat(session(), 0);
  TRL_PoAR damage;
  damage.DamagePoints = 10;
  // The damage arrives as a log record, as in play, and not by a call to the dialog. The combat
  // must be initialised before it, and the dialog is looked for only after it.
  MakeGRLRecord(session(), damage, TGRLTransaction::New, true);
  ASSERT_TRUE(session().antiAirCombat->Dialog);
  AntiAirCombatFormView view(session(), session().antiAirCombat->Dialog);
  view.show();
  EXPECT_EQ(view.windowTitle(), "Assign Losses due to Anti-Aircraft Fire");
  EXPECT_EQ(view.findChild<QListWidget*>("UnitsViewer")->count(), 2);
  EXPECT_EQ(view.findChild<QLabel*>("DamageRemaining")->text(), "10");
  EXPECT_EQ(view.findChild<QPushButton*>("DestroyBut")->text(), "Destroy Bomber");
  EXPECT_TRUE(view.findChild<QPushButton*>("DestroyBut")->isEnabled());
  EXPECT_FALSE(view.findChild<QPushButton*>("AbortBut")->isEnabled());
  // Destroying one bomber uses up all 10 damage points: one bomber stays in the list, nothing
  // remains to assign, and OK becomes available.
  view.findChild<QPushButton*>("DestroyBut")->click();
  EXPECT_EQ(view.findChild<QListWidget*>("UnitsViewer")->count(), 1);
  EXPECT_EQ(view.findChild<QLabel*>("DamageRemaining")->text(), "0");
  EXPECT_TRUE(view.findChild<QPushButton*>("OKBut")->isEnabled());
  EXPECT_TRUE(
      view.findChild<QPlainTextEdit*>("ResultMemo")->toPlainText().contains("Damage points = 10"));
}

TEST(AntiAirChartViewsTest, TheChartsDrawTheTable) {
  DiceChartView aa(TDiceChartKind::AntiAir);
  aa.show();
  EXPECT_EQ(aa.windowTitle(), "Anti-aircraft Combat Results Table");
  // These grids are table views without items of their own, so the cells are read through the
  // model by row and column, both counted from 0.
  auto* results = aa.findChild<QTableView*>("ResultsGrid");
  EXPECT_EQ(results->model()->index(5, 6).data().toString(), "-2/5");
  EXPECT_EQ(aa.findChild<QTableView*>("ProbabilityGrid")->model()->index(1, 0).data().toString(),
            "-1/6");
  DiceChartView asw(TDiceChartKind::ASW);
  asw.show();
  EXPECT_EQ(asw.windowTitle(), "Chart for Seawrack ASW pre-fire attack");
  EXPECT_EQ(asw.findChild<QTableView*>("ResultsGrid")->model()->index(1, 0).data().toString(),
            "Subs");
  NavalChartView naval;
  naval.show();
  EXPECT_EQ(naval.findChild<QTableView*>("ResultsGrid")->model()->index(12, 17).data().toString(),
            "7X,5D,4A");
  EXPECT_EQ(naval.findChild<QTableView*>("ResultsGrid")->columnWidth(0), 88);
}

}  // namespace anti_air_views_test
}  // namespace veltrana::testing
