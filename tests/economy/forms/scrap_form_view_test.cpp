// The scrap dialog's view, shown once modally on the offscreen platform: its
// lists are the game's stack viewers, bound to their entries while it shows;
// they hold what the model lists, a click on a unit marks it ("Selected" on
// its line) and enables "Scrap Selected", scrapping moves it to the scrapped
// viewer, and "OK - Done" closes with 1 and unbinds the viewers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "../../units/stack_fixture.h"
#include "economy/forms/scrap_form_view.h"
#include "economy/scrap_form.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "panels/forms/stack_viewer_widget.h"
#include "panels/game_stack_viewer.h"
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
  TGameStackViewer* scrapEntry = nullptr;
  QTimer::singleShot(0, [&shown, &s, &scrapEntry] {
    ASSERT_TRUE(shown);
    const auto viewer = [&shown](const char* name) {
      return dynamic_cast<StackViewerWidget*>(shown->findChild<QWidget*>(name));
    };
    for (const char* name : {"ScrapViewer", "ScrappedViewer", "OnMapViewer", "InProductionViewer",
                             "InForcePoolViewer", "EnteringViewer", "AirReservesRepairViewer"}) {
      SCOPED_TRACE(name);
      ASSERT_NE(viewer(name), nullptr);
      EXPECT_NE(UnitPanelsOf(s).EntryOf(viewer(name)->Model()), nullptr);
    }
    shown->findChild<QPushButton*>("LandButton")->click();
    TStackViewer& scrap = viewer("ScrapViewer")->Model();
    scrapEntry = UnitPanelsOf(s).EntryOf(scrap);
    ASSERT_EQ(scrap.Count(), 2);
    EXPECT_FALSE(shown->findChild<QPushButton*>("Scrap")->isEnabled());
    scrap.ItemIndex = 0;
    scrap.Click();
    ASSERT_EQ(scrap.Strings.size(), 2u);
    EXPECT_EQ(scrap.Strings[0], "Selected");
    EXPECT_EQ(scrap.Strings[1], "");
    EXPECT_TRUE(shown->findChild<QPushButton*>("Scrap")->isEnabled());
    shown->findChild<QPushButton*>("Scrap")->click();
    EXPECT_EQ(scrap.Count(), 1);
    EXPECT_EQ(viewer("ScrappedViewer")->Model().Count(), 1);
    EXPECT_EQ(shown->findChild<QLabel*>("CurrentFilterName")->text(), "All Land");
    shown->findChild<QPushButton*>("OK")->click();
  });
  EXPECT_EQ(ShowScrapDialog(s, nullptr, shown), 1);
  EXPECT_EQ(form->ModResult, 1);
  EXPECT_EQ(form->ScrappedUnits().size(), 1u);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(scrapEntry, nullptr);
  EXPECT_EQ(scrapEntry->SVr, nullptr);
}

}  // namespace scrap_form_view_test
}  // namespace veltrana
