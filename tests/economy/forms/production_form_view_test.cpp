// The "Build and Repair Units" view, shown once modally on the offscreen
// platform: its grids show the model's rows, the undo button waits for a
// build, and "Done Production" closes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "economy/forms/production_form_view.h"
#include "economy/production_form.h"
#include "game/session.h"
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
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Build and Repair Units");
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

}  // namespace production_form_view_test
}  // namespace veltrana
