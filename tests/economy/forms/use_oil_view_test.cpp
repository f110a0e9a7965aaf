// The use-oil dialog's view shown once modally on the offscreen platform:
// the unit and its source in their grids, the totals, the buttons the model
// enables, and a reorganisation then "OK - Done" that closes the dialog
// through its model.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "../../units/stack_fixture.h"
#include "economy/forms/use_oil_form_view.h"
#include "economy/oil_ledger.h"
#include "economy/use_oil_form.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "ui/forms/map_insert.h"
#include "support/game_fixture.h"
#include "units/land_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace use_oil_view_test {

// Puts a disrupted German armour unit at sea and one oil well on land, then runs the use-oil
// dialog over them. The timer's checks first follow the map insert and the notices of the main
// map, then read the grids and buttons, and last spend oil on a reorganisation and click OK. Once
// the modal call returns, the model and the unit are checked for what those clicks left behind.
TEST(UseOilView, TheDialogShowsTheUnitAndItsSourceAndClosesWithOK) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  Session& s = computer.session;
  testing::BuildTwoPlayerGame(computer, 0);
  s.gameUnits = std::make_unique<TUnitTable>();
  testing::BuildStackWorld(s);
  SetOption(TOptionalRule::OilRules, true);
  s.Game()->BypassPhase(TPhase::pUseOil);
  CreateOrEmptyOilLedger(s);
  testing::AddOilWells(*s.map, testing::kLand, 1, s.countries->Major(TMajorCountries::mcGermany));
  auto* unit = new TLandUnit("Panzer", false, testing::fixture::Germany, TUnitType::utArmor, 1939);
  unit->MoveInto({TUnitPlacement::upOnMap, testing::kSea.x, testing::kSea.y, TTurn::tJanFeb}, false);
  unit->AtSea = true;
  unit->SetDisrupted(true);
  auto model = std::make_shared<TUseOilForm>(s);
  *UseOilFormSlot(s) = model;
  // Both calls come before the dialog is shown: it is handed only the session, so it has to find
  // the model ready in its slot.
  model->InitializeTables();
  model->FormShow();
  // Fixes the hex the main map is sent to when "Center" is ticked; the notice expected below
  // carries the same 40,61.
  s.seaAreas->GetItem(testing::kSeaArea)->SetCenterHex({40, 61});
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Expend Oil Points");
    // The insert on the unit's hex; "Center" ticked moves the main map to
    // the unit's sea area too, and a source chosen brings both to it.
    auto* insert = shown->findChild<TMapInsert*>("MapAreaUseOil");
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->CenterHex(), testing::kSea);
    std::vector<std::string>& notices = computer.scripted.views().notices;
    // Emptied so that the comparison after the click sees that click's notice alone; one left from
    // the set-up would make the one-element vector unequal.
    notices.clear();
    auto* center = shown->findChild<QCheckBox*>("Center");
    ASSERT_NE(center, nullptr);
    center->click();
    EXPECT_TRUE(s.view.centerLinkedMap);
    EXPECT_EQ(notices, std::vector<std::string>{"CenterOnHex 40,61"});
    // Row 0 is the heading row, so row 1 is the well. "Center" is still ticked, which is why the
    // main map gets a notice as well as the insert moving.
    emit shown->findChild<QTableWidget*>("OilGrid")->cellPressed(1, 0);
    EXPECT_EQ(insert->CenterHex(), testing::kLand);
    EXPECT_EQ(notices.back(), "CenterOnHex 54,21");
    auto* units = shown->findChild<QTableWidget*>("UnitGrid");
    auto* sources = shown->findChild<QTableWidget*>("OilGrid");
    ASSERT_NE(units, nullptr);
    ASSERT_NE(sources, nullptr);
    ASSERT_EQ(units->rowCount(), 2);
    EXPECT_EQ(units->item(0, 1)->text(), "Oil Needed");
    EXPECT_EQ(units->item(1, 1)->text(), ".2");
    ASSERT_EQ(sources->rowCount(), 2);
    EXPECT_EQ(sources->item(1, 1)->text(), "Resource");
    EXPECT_EQ(sources->item(1, 2)->text(), "1");
    auto* points = shown->findChild<QLabel*>("LOilPointsExpended");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->text(), "0 of 0");
    auto* convoy = shown->findChild<QPushButton*>("ReorgConvoyBut");
    ASSERT_NE(convoy, nullptr);
    EXPECT_FALSE(convoy->isEnabled()) << "no convoy";
    auto* reorg = shown->findChild<QPushButton*>("ReorgUnitBut");
    ASSERT_NE(reorg, nullptr);
    ASSERT_TRUE(reorg->isEnabled());
    reorg->click();
    // The cost comes out of the well: 1 point less the .2 the unit needs leaves .8. The cell is
    // fetched from the grid again, so the check holds even if the click replaced the item.
    EXPECT_EQ(sources->item(1, 2)->text(), ".8");
    auto* ok = shown->findChild<QPushButton*>("OKBut");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
  });
  EXPECT_EQ(ShowUseOilDialog(s, nullptr, shown), 1);
  EXPECT_TRUE(model->Closed());
  EXPECT_EQ(unit->Working8Bits(), 4);
  // Pending deletions run before the slot is emptied, so a dialog still waiting to be destroyed
  // finds its model in place.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  *UseOilFormSlot(s) = nullptr;
}

}  // namespace use_oil_view_test
}  // namespace veltrana
