// The Vichy administration group view, shown once modally on the offscreen
// platform: its ten rows as the rolls went, closed by OK.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "countries/vichy_form.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "ui/forms/vichy_form_view.h"

namespace veltrana {
namespace vichy_form_view_test {

TEST(VichyFormView, ShowsTheGroupsRollsAndClosesByOK) {
  testing::Computer computer;
  SessionScope scope{computer.session};
  testing::BuildTwoPlayerGame(computer, 0);
  Session& s = computer.session;
  // The control flag and the roll are set by hand to agree: the row asks for less than 5, and 6 is
  // not, so the group goes to Free France.
  s.Game()->VichyControl[static_cast<std::size_t>(TVichyGroup::vgEAfrica)] = false;
  s.control.vichy.GroupRolls[static_cast<std::size_t>(TVichyGroup::vgEAfrica)] = 6;
  s.control.vichy.RollModifier = 2;
  s.view.vichyForm = std::make_shared<TVichyForm>(s);
  QPointer<QDialog> shown;
  // Queued now and run inside the modal loop of ShowVichyDialog, which fills the pointer. The OK
  // click at its end lets that call return.
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    auto* grid = shown->findChild<QTableWidget*>("VichyList");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(shown->windowTitle(), "Vichy Administration Group Control");
    // The heading line is not counted among a table's rows.
    EXPECT_EQ(grid->rowCount(), 9);
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "Vichy if ... ");
    EXPECT_EQ(grid->item(6, 0)->text(), "French Equatorial Africa");
    EXPECT_EQ(grid->item(6, 1)->text(), "Free France");
    EXPECT_EQ(grid->item(6, 2)->text(), "6");
    EXPECT_EQ(grid->item(6, 3)->text(), "... < 5");
    shown->findChild<QPushButton*>("OKBut")->click();
  });
  ShowVichyDialog(s, nullptr, shown);
  EXPECT_TRUE(s.view.vichyForm->Closed());
  // Carries out pending deleteLater calls while the session still exists, since no event loop runs
  // after the dialog.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace vichy_form_view_test
}  // namespace veltrana
