// The new-owner and captured facilities views, each shown once modally on
// the offscreen platform: they show their model and close by their button.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "countries/captured_form.h"
#include "countries/major_country.h"
#include "countries/new_owner_form.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "ui/forms/captured_form_view.h"
#include "ui/forms/new_owner_form_view.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"
#include "world/changed_terrain.h"
#include "world/map.h"

namespace veltrana {
namespace conquest_views_test {

using MC = TMajorCountries;

// Builds a two-player game with an empty map for each test. A test puts its form in the session,
// queues its checks with Then, and calls the modal show function, which returns once the queued
// click has closed the dialog.
class ConquestViews : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::BuildTwoPlayerGame(computer, 0);
    Session& s = computer.session;
    s.map = std::make_unique<TMap>();
    // 0x1FF sets the nine lowest bits, 0 to 8, so nine major countries count as legal.
    s.setup.legalMajorCountries = 0x1FF;
  }
  // Deferred deletes normally wait for an event loop, and none runs after the test. Flushing them
  // here destroys closed dialogs while the session they refer to is still alive, because the
  // fixture's members go only after TearDown.
  void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  static void Then(QPointer<QDialog>& shown, const char* button, std::function<void(QDialog&)> look) {
    // The pointer is captured by reference because it is still null when this is queued; the show
    // function fills it before the timer fires. A failed assertion leaves only the lambda, so the
    // button is then not pressed.
    QTimer::singleShot(0, [&shown, button, look] {
      ASSERT_TRUE(shown);
      look(*shown);
      shown->findChild<QPushButton*>(button)->click();
    });
  }
  testing::Computer computer;
  // Declared after the computer, so it is destroyed first and never outlives the session it refers
  // to.
  SessionScope scope{computer.session};
};

TEST_F(ConquestViews, TheNewOwnerDialogListsTheShipsAndOnlyTheSidesFlags) {
  Session& s = computer.session;
  s.gameUnits = std::make_unique<TUnitTable>();
  TMajorCountry* italy = s.countries->Major(MC::mcItaly);
  italy->CompletelyConquered = true;
  s.Game()->FLocalMajorPower = italy;
  auto* ship = new TNavalUnit("Ship", italy->ID, TUnitType::utCruiser, 1940);
  ship->MoveInto({TUnitPlacement::upRepair, 0, 0, TTurn::tJanFeb}, false);
  ship->NeedsRepair = true;
  // The ship's byte names Italy, the conquered power. Of the three flags checked, only Germany's
  // is offered: Italy's own and that of the USSR stay hidden.
  ship->SetWorking8Bits(static_cast<std::uint8_t>(MC::mcItaly));
  s.control.NewOwnerUnits = {ship->ID};
  s.view.newOwnerForm = std::make_shared<TNewOwnerForm>(s);
  QPointer<QDialog> shown;
  Then(shown, "OKBut", [](QDialog& view) {
    EXPECT_EQ(view.windowTitle(), "Select Units to Transfer to Another Major Power (Italy).");
    EXPECT_EQ(view.findChild<QTableWidget*>("StackViewerDU")->rowCount(), 1);
    // The grid cell shortens the place to "Repr Pool", while the label under it spells it out.
    EXPECT_EQ(view.findChild<QTableWidget*>("StackViewerDU")->item(0, 1)->text(), "Repr Pool");
    EXPECT_TRUE(view.findChild<QLabel*>("UnitLocationLab")->text().endsWith(" is currently in the Repair Pool."));
    EXPECT_TRUE(view.findChild<QPushButton*>("GermanFlagBut")->isVisibleTo(&view));
    EXPECT_FALSE(view.findChild<QPushButton*>("ItalianFlagBut")->isVisibleTo(&view));
    EXPECT_FALSE(view.findChild<QPushButton*>("USSRFlagBut")->isVisibleTo(&view));
  });
  ShowNewOwnerDialog(s, nullptr, shown);
  EXPECT_TRUE(s.view.newOwnerForm->Closed());
}

TEST_F(ConquestViews, TheCapturedFacilitiesGridShowsEachCapture) {
  Session& s = computer.session;
  s.changedTerrain = std::make_unique<TChangedTerrainTable>();
  s.changedTerrain->Add(TChangedTerrainTypes::ctFactoryCaptured, TSmallPoint{10, 12}, 0, 0);
  // A fort added is a terrain change but no capture, so two entries in the table give only one row
  // in the grid.
  s.changedTerrain->Add(TChangedTerrainTypes::ctFortAdded, TSmallPoint{11, 12}, 0, 0);
  s.view.capturedForm = std::make_shared<TCapturedForm>(s);
  QPointer<QDialog> shown;
  Then(shown, "CloseBut", [](QDialog& view) {
    EXPECT_EQ(view.windowTitle(), "Captured Facilities");
    auto* grid = view.findChild<QTableWidget*>("CapturedGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Captured By");
    // The capture was added with zeros as its last two values, and the grid then names no captor.
    EXPECT_EQ(grid->item(0, 2)->text(), "None");
  });
  ShowCapturedDialog(s, nullptr, shown);
  EXPECT_TRUE(s.view.capturedForm->Closed());
}

}  // namespace conquest_views_test
}  // namespace veltrana
