// The filter files' views, each shown once modally on the offscreen
// platform: the save form's OK follows its edit and closes with the name;
// the restore form deletes the chosen name, disables itself when none is
// left, and a double click acts as OK.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "game/session.h"
#include "support/game_fixture.h"
#include "panels/forms/unit_filter_file_views.h"
#include "panels/unit_filter_files.h"

namespace veltrana {
namespace unit_filter_file_views_test {

using namespace testing;

TEST(UnitFilterFileViews, SaveTakesTheTypedNameAndRestoreDeletesAndChooses) {
  Computer computer;
  SessionScope scope{computer.session};
  Session& s = computer.session;
  BuildTwoPlayerGame(computer, 0);
  const std::string folder = computer.scripted.program().userFolder + "/Filters/";
  computer.files().files[folder + "Old.flt"] = "x";

  auto save = std::make_shared<TSaveFilterForm>(s);
  s.view.saveFilterForm = save;
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Save Filter Settings to Disk");
    EXPECT_EQ(shown->findChild<QListWidget*>("FilterList")->count(), 1);
    auto* ok = shown->findChild<QPushButton*>("OKBut");
    EXPECT_FALSE(ok->isEnabled());
    shown->findChild<QLineEdit*>("NewFilterEdit")->setText("Tanks");
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
  });
  EXPECT_EQ(ShowSaveFilterDialog(s, nullptr, shown), TSaveFilterForm::mrOK);
  EXPECT_EQ(s.view.filterFileName, "Tanks");

  computer.files().files[folder + "New.flt"] = "y";
  auto load = std::make_shared<TLoadFilterForm>(s);
  s.view.loadFilterForm = load;
  computer.messages().ExpectYesNo(std::string(unit_filter_file_ids::kDelete), true);
  QTimer::singleShot(0, [&shown, &computer, &folder] {
    ASSERT_TRUE(shown);
    auto* list = shown->findChild<QListWidget*>("FilterList");
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(1);
    shown->findChild<QPushButton*>("DeleteBut")->click();
    EXPECT_EQ(computer.files().files.count(folder + "Old.flt"), 0u);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "New");
    EXPECT_TRUE(shown->findChild<QPushButton*>("OKBut")->isEnabled());
    Q_EMIT list->itemDoubleClicked(list->item(0));
  });
  EXPECT_EQ(ShowLoadFilterDialog(s, nullptr, shown), TSaveFilterForm::mrOK);
  EXPECT_EQ(s.view.filterFileName, "New");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace unit_filter_file_views_test
}  // namespace veltrana
