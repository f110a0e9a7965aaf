// The "Lend Lease Air Units" view, shown once on the offscreen platform: it
// is modeless and stays on top, the Axis side shows its two viewers and
// flag buttons, and closing it closes the dialog's model.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "economy/forms/lend_lease_air_form_view.h"
#include "game/lend_lease_air_form.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "units/unit_table.h"

namespace veltrana {
namespace lend_lease_air_view_test {

using namespace testing;

TEST(LendLeaseAirView, IsModelessOnTopAndShowsTheAxisTwoViewers) {
  Computer computer;
  SessionScope scope{computer.session};
  Session& s = computer.session;
  BuildTwoPlayerGame(computer, 0);
  s.gameUnits = std::make_unique<TUnitTable>();
  auto model = std::make_shared<TLendLeaseAirForm>(s, TSides::sdAxis);
  s.view.lendLeaseAirForm = model;
  model->FormShow();
  QPointer<QDialog> view = ShowLendLeaseAirFormDialog(s, nullptr);
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(view->isModal());
  EXPECT_TRUE(view->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  int viewers = 0;
  for (const QListWidget* list : view->findChildren<QListWidget*>()) viewers += list->isVisibleTo(view) ? 1 : 0;
  EXPECT_EQ(viewers, 2);
  QStringList flags;
  for (const QPushButton* b : view->findChildren<QPushButton*>()) {
    if (b->text() == "Italy" || b->text() == "Germany") flags << b->text();
  }
  EXPECT_EQ(flags.size(), 2);
  view->close();
  EXPECT_FALSE(s.view.lendLeaseAirFormOpen);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace lend_lease_air_view_test
}  // namespace veltrana
