// The save build points and save oil points views, each shown once modally
// on the offscreen platform: they show the model and close by its buttons.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/forms/save_points_views.h"
#include "economy/save_build_form.h"
#include "economy/save_oil_form.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {
namespace save_points_views_test {

// Each test builds a two-player game with a new map, puts a form model in the session's view slot
// and runs the modal dialog on it. The show call blocks until the dialog closes, so the checks
// wait in a zero-delay timer queued beforehand; it fires inside the dialog's own event loop and
// ends by clicking a button. That click lets the show call return the result the test compares: 1
// for OK, 2 for Cancel.
TEST(SavePointsViews, TheSaveBuildViewShowsTheHexesAndClosesByOK) {
  testing::Computer computer;
  SessionScope scope{computer.session};
  testing::BuildTwoPlayerGame(computer, 0);
  Session& s = computer.session;
  s.map = std::make_unique<TMap>();
  auto form = std::make_shared<TSaveBuildForm>(s);
  form->PossibleHexes.push_back(TSmallPoint{54, 21});
  form->CurrentSelection = 1;
  s.view.saveBuildForm = form;
  QPointer<QDialog> shown;
  // The pointer is captured by reference because it is still null here; the show call must fill it
  // before its event loop runs the timer.
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->windowTitle().startsWith("Save Build Points"));
    auto* grid = shown->findChild<QTableWidget*>("LocationGridSB");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Build Points");
    EXPECT_FALSE(shown->findChild<QPushButton*>("Save")->isEnabled()) << "no points to save";
    EXPECT_EQ(shown->findChild<QLabel*>("TotalToSave")->text(), "0");
    shown->findChild<QPushButton*>("OK")->click();
  });
  EXPECT_EQ(ShowSaveBuildDialog(s, nullptr, shown), 1);
  EXPECT_TRUE(form->Closed());
  // Whatever was released with deleteLater is destroyed only when its DeferredDelete event is
  // handled. The test runs no event loop after the show call, so the event is delivered by hand
  // while the session still exists.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SavePointsViews, TheSaveOilViewShowsItsSortsAndClosesByCancel) {
  testing::Computer computer;
  SessionScope scope{computer.session};
  testing::BuildTwoPlayerGame(computer, 0);
  Session& s = computer.session;
  s.map = std::make_unique<TMap>();
  TMajorCountry* germany = s.countries->Major(TMajorCountries::mcGermany);
  ASSERT_NE(germany, nullptr);
  TGameResList& sites = s.map->FResourceList;
  TGameRes& oil =
      *sites.GetItem(sites.AddResource(TSiteClass::OilResource, 54, 21, germany, 1, false))->AsResource();
  s.view.saveOilForm = TSaveOilForm::CreateWithOil(s, oil, *germany);
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Save Oil Points");
    const auto sorts = shown->findChildren<QRadioButton*>();
    // The count is asserted first because the list is indexed next; the indexes follow the order
    // of the dialog's child objects.
    ASSERT_EQ(sorts.size(), 3);
    EXPECT_TRUE(sorts[0]->isChecked());
    EXPECT_EQ(sorts[1]->text(), "Alphabetically by country & city names");
    shown->findChild<QPushButton*>("Cancel")->click();
  });
  EXPECT_EQ(ShowSaveOilFormDialog(s, nullptr, shown), 2);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace save_points_views_test
}  // namespace veltrana
