// The scrap dialog's view, shown once modally on the offscreen platform: it
// lists what the model lists, a click on a unit marks it and enables
// "Scrap Selected", scrapping moves it to the scrapped list, and "OK -
// Done" closes with 1.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "../../units/stack_fixture.h"
#include "economy/forms/scrap_form_view.h"
#include "economy/scrap_form.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "units/land_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace scrap_form_view_test {

using namespace testing;

TEST(ScrapFormView, ListsMarksScrapsAndClosesByOK) {
  Computer computer;
  SessionScope scope{computer.session};
  Session& s = computer.session;
  BuildTwoPlayerGame(computer, 0);
  s.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(s);
  s.Game()->BypassPhase(TPhase::pProduction);
  for (int i = 0; i < 2; ++i) {
    auto* unit = new TLandUnit("Inf", false, fixture::Germany, TUnitType::utInfantry, 1930);
    unit->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  }
  auto form = std::make_shared<TScrapForm>(s);
  ASSERT_FALSE(form->Cancelled());
  s.view.scrapForm = form;
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    shown->findChild<QPushButton*>("LandButton")->click();
    auto* scrap = shown->findChild<QListWidget*>("ScrapViewer");
    ASSERT_EQ(scrap->count(), 2);
    EXPECT_FALSE(shown->findChild<QPushButton*>("Scrap")->isEnabled());
    emit scrap->itemClicked(scrap->item(0));
    EXPECT_TRUE(scrap->item(0)->text().endsWith("Selected"));
    EXPECT_TRUE(shown->findChild<QPushButton*>("Scrap")->isEnabled());
    shown->findChild<QPushButton*>("Scrap")->click();
    EXPECT_EQ(scrap->count(), 1);
    EXPECT_EQ(shown->findChild<QListWidget*>("ScrappedViewer")->count(), 1);
    EXPECT_EQ(shown->findChild<QLabel*>("CurrentFilterName")->text(), "All Land");
    shown->findChild<QPushButton*>("OK")->click();
  });
  EXPECT_EQ(ShowScrapDialog(s, nullptr, shown), 1);
  EXPECT_EQ(form->ModResult, 1);
  EXPECT_EQ(form->ScrappedUnits().size(), 1u);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace scrap_form_view_test
}  // namespace veltrana
