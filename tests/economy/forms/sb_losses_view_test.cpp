// The "Strategic Bombing/Resource Losses" view, shown once modally on the
// offscreen platform: the Axis grid first, the tab swaps the grids, and a
// key closes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

#include "economy/forms/sb_losses_form_view.h"
#include "economy/sb_losses_form.h"
#include "game/session.h"
#include "support/game_fixture.h"

namespace veltrana {
namespace sb_losses_view_test {

// Runs the losses dialog modally over a form model held by the session, with the checks queued in
// a zero-delay timer that fires once the dialog's event loop is running. The checks read both
// grids, switch tabs and last send a key press, which has to end the modal call. The session still
// holds the model afterwards, so the test can ask it whether it closed.
TEST(SBLossesView, ShowsTheAxisGridFirstSwapsByTabAndClosesOnAKey) {
  testing::Computer computer;
  SessionScope scope{computer.session};
  testing::BuildTwoPlayerGame(computer, 0);
  Session& s = computer.session;
  s.view.sbLossesForm = std::make_shared<TSBLossesForm>(s);
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->windowTitle().startsWith("Strategic Bombing/Resource Losses ("));
    auto* axis = shown->findChild<QTableWidget*>("AxisLosses");
    auto* allied = shown->findChild<QTableWidget*>("AlliedLosses");
    ASSERT_NE(axis, nullptr);
    ASSERT_NE(allied, nullptr);
    // isVisibleTo asks whether the grid would show whenever the dialog does, so it tests the
    // grid's own hidden state and not that of the window.
    EXPECT_TRUE(axis->isVisibleTo(shown));
    EXPECT_FALSE(allied->isVisibleTo(shown));
    EXPECT_EQ(axis->rowCount(), 3);
    EXPECT_EQ(axis->item(1, 0)->text(), "Production Points Lost");
    EXPECT_EQ(axis->item(0, 1)->text(), "Germany");
    auto* tabs = shown->findChild<QTabBar*>("JvTBSBLosses");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(1), "Allied Losses");
    emit tabs->tabBarClicked(1);
    EXPECT_FALSE(axis->isVisibleTo(shown));
    EXPECT_TRUE(allied->isVisibleTo(shown));
    // sendEvent handles the key before it returns and takes no ownership, so the event can live on
    // the stack.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(shown, &key);
  });
  ShowSBLossesDialog(s, nullptr, shown);
  EXPECT_TRUE(s.view.sbLossesForm->Closed());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace sb_losses_view_test
}  // namespace veltrana
