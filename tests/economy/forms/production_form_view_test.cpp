// The "Build and Repair Units" view, shown once modally on the offscreen
// platform: its grids show the model's rows, the undo button waits for a
// build, and "Done Production" closes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "economy/forms/production_form_view.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/production_form.h"
#include "game/session.h"
#include "game/scenario_data.h"
#include "panels/forms/stack_viewer_widget.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"
#include "support/game_fixture.h"

namespace veltrana {
namespace production_form_view_test {

TEST(ProductionFormView, ShowsTheGridsAndClosesOnDone) {
  testing::Computer computer;
  SessionScope scope{computer.session};
  testing::BuildTwoPlayerGame(computer, 0);
  Session& s = computer.session;
  s.Game()->BypassPhase(TPhase::pProduction);
  TProductionData prod;
  prod.BPAvailable = 0;
  auto form = std::make_shared<TProductionForm>(s, prod);
  form->Show();
  s.view.productionForm = form;
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown, &form] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle().toStdString(), form->Caption());
    EXPECT_TRUE(shown->windowTitle().startsWith("Production"));
    auto* gearing = shown->findChild<QTableWidget*>("GearingLimits");
    ASSERT_NE(gearing, nullptr);
    EXPECT_EQ(gearing->item(0, 0)->text(), "Type");
    EXPECT_EQ(gearing->item(1, 0)->text(), "Infantry");
    auto* units = shown->findChild<QTableWidget*>("BuildUnits");
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->item(0, 4)->text(), "Available");
    auto* undo = shown->findChild<QPushButton*>("Undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    auto* done = shown->findChild<QPushButton*>("OK");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), "Done Production");
    done->click();
  });
  ShowProductionDialog(s, nullptr, shown);
  EXPECT_TRUE(form->Closed());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The units grid's row 0 holds the headings: a click on a row below picks
// the category that row shows, and the build is of that category.
TEST(ProductionFormView, AClickedRowBuildsItsOwnCategory) {
  testing::Computer computer;
  SessionScope scope{computer.session};
  testing::BuildTwoPlayerGame(computer, 0);
  Session& s = computer.session;
  s.Game()->BypassPhase(TPhase::pProduction);
  TMajorCountry* germany = s.countries->Major(TMajorCountries::mcGermany);
  germany->SetForcePoolMP(germany);
  germany->Gearing.fill(255);
  if (!s.gameUnits) s.gameUnits = std::make_unique<TUnitTable>();
  for (const TUnitType type : {TUnitType::utInfantry, TUnitType::utArmor, TUnitType::utMilitia}) {
    (new TLandUnit("Pooled", false, germany->ID, type, 1939))->MoveIntoForcePool();
  }
  TProductionData prod;
  prod.BPAvailable = 100;
  prod.PMultiple = 1;
  auto form = std::make_shared<TProductionForm>(s, prod);
  form->Show();
  s.view.productionForm = form;
  // A row that can be built with rows on both sides, so that a pick one row
  // off would build another category or nothing.
  int row = -1;
  for (int r = 1; r + 1 < static_cast<int>(form->Rows.size()) && row < 0; ++r) {
    if (form->CanBuild(form->Rows[static_cast<std::size_t>(r)].Pool)) row = r;
  }
  ASSERT_GE(row, 1) << "no category below the first can be built";
  const TForcePool pool = form->Rows[static_cast<std::size_t>(row)].Pool;
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(shown);
    auto* units = shown->findChild<QTableWidget*>("BuildUnits");
    ASSERT_NE(units, nullptr);
    emit units->cellClicked(row + 1, 0);
    shown->findChild<QPushButton*>("BuildBut")->click();
    ASSERT_EQ(form->UndoTable.Count(), 1);
    EXPECT_EQ(form->UndoTable.Item(0).UForcePool, pool);
    form->UndoAllBuilds();
    if (!form->Closed()) {
      computer.messages().ExpectYesNo("production.unused_points", true);
      shown->findChild<QPushButton*>("OK")->click();
    }
  });
  ShowProductionDialog(s, nullptr, shown);
  EXPECT_TRUE(form->Closed());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The unit viewer: a repair row shows the ships to repair with the first
// chosen; a click on the other one in the viewer chooses it, and "Build
// Selected Unit Type" repairs the ship chosen. "View Naval Replacements"
// says when there is none.
TEST(ProductionFormView, TheViewerChoosesTheShipToRepair) {
  testing::Computer computer;
  SessionScope scope{computer.session};
  testing::BuildTwoPlayerGame(computer, 0);
  Session& s = computer.session;
  s.Game()->BypassPhase(TPhase::pProduction);
  s.setup.scenario = TScenarioType::scGlobalWar;
  TMajorCountry* germany = s.countries->Major(TMajorCountries::mcGermany);
  germany->SetForcePoolMP(germany);
  germany->Gearing.fill(255);
  if (!s.gameUnits) s.gameUnits = std::make_unique<TUnitTable>();
  for (const char* name : {"Hipper", "Prinz Eugen"}) {
    (new TNavalUnit(name, germany->ID, TUnitType::utCruiser, 1940))->MoveToRepairPool();
  }
  TProductionData prod;
  prod.BPAvailable = 100;
  prod.PMultiple = 1;
  auto form = std::make_shared<TProductionForm>(s, prod);
  form->Show();
  s.view.productionForm = form;
  int row = -1;
  for (int r = 0; r < static_cast<int>(form->Rows.size()); ++r) {
    if (form->Rows[static_cast<std::size_t>(r)].Pool == TForcePool::fpNavalRepair) row = r;
  }
  ASSERT_GE(row, 0);
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(shown);
    auto* viewer = shown->findChild<StackViewerWidget*>("StackViewerProd");
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(shown->findChild<QWidget*>("UnitData"), nullptr);
    emit shown->findChild<QTableWidget*>("BuildUnits")->cellClicked(row + 1, 0);
    ASSERT_EQ(form->ViewerShown().size(), 2u);
    EXPECT_EQ(viewer->Model().Count(), 2);
    TUnit* other = form->ViewerShown()[1];
    viewer->Model().ItemIndex = 1;
    viewer->Model().Click();
    EXPECT_EQ(form->SelectedViewerUnit(), other);
    shown->findChild<QPushButton*>("BuildBut")->click();
    EXPECT_TRUE(other->InProduction);
    auto* replacements = shown->findChild<QPushButton*>("ReplacementsBut");
    ASSERT_NE(replacements, nullptr);
    EXPECT_TRUE(replacements->isEnabled());
    replacements->click();
    EXPECT_FALSE(computer.messages().Shown().empty());
    EXPECT_EQ(computer.messages().Shown().back().text, TProductionForm::kNoReplacements);
    form->UndoAllBuilds();
    computer.messages().ExpectYesNo("production.unused_points", true);
    shown->findChild<QPushButton*>("OK")->click();
  });
  ShowProductionDialog(s, nullptr, shown);
  EXPECT_TRUE(form->Closed());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace production_form_view_test
}  // namespace veltrana
