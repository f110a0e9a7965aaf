// The "Set Unit Filter" view, shown once modally on the offscreen platform:
// a select-all button checks its list and turns to its Clear caption, a
// property box takes the grayed state back, and OK closes with the
// settings written into the shared filter.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "game/session.h"
#include "support/game_fixture.h"
#include "panels/forms/unit_filter_view.h"
#include "panels/unit_filter_form.h"
#include "units/unit_filter_data.h"

namespace veltrana {
namespace unit_filter_view_test {

using namespace testing;

TEST(UnitFilterView, SelectsAListAndClosesByOK) {
  Computer computer;
  SessionScope scope{computer.session};
  Session& s = computer.session;
  BuildTwoPlayerGame(computer, 0);
  auto model = std::make_shared<TUnitFilterDialog>(s);
  s.view.unitFilterDialog = model;
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    auto* sizes = shown->findChild<QListWidget*>("SizeList");
    ASSERT_EQ(sizes->count(), 4);
    auto* button = shown->findChild<QPushButton*>("BAll2");
    EXPECT_EQ(button->text(), "Select All Sizes");
    button->click();
    EXPECT_EQ(button->text(), "Clear All Sizes");
    for (int i = 0; i < sizes->count(); ++i) EXPECT_EQ(sizes->item(i)->checkState(), Qt::Checked);
    // Unchecking one by hand turns the caption back.
    sizes->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(button->text(), "Select All Sizes");
    auto* sentry = shown->findChild<QCheckBox*>("SentryCB");
    EXPECT_EQ(sentry->checkState(), Qt::PartiallyChecked);
    sentry->setCheckState(Qt::Checked);
    EXPECT_FALSE(shown->findChild<QCheckBox*>("MovingCB")->isVisibleTo(shown));
    // The filter files' buttons are there but hidden.
    EXPECT_FALSE(shown->findChild<QPushButton*>("SaveFilterBut")->isVisibleTo(shown));
    EXPECT_FALSE(shown->findChild<QPushButton*>("RestoreFilterBut")->isVisibleTo(shown));
    shown->findChild<QPushButton*>("OKBut")->click();
  });
  EXPECT_EQ(ShowUnitFilterDialog(s, nullptr, shown), TUnitFilterDialog::mrOK);
  const TUnitFilterData settings = model->Settings();
  EXPECT_EQ(settings.SizeFilter.count(), 3u);
  EXPECT_EQ(settings.Flag(TUnitFilterFlag::Sentry), TCheckBoxState::cbChecked);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace unit_filter_view_test
}  // namespace veltrana
