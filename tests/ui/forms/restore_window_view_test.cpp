#include "ui/forms/restore_window_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "game/session.h"
#include "savegame/restore_window.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"

namespace veltrana {
namespace restore_window_view_test {

// Shown once: a scenario clicked lists its saved games, the buttons that
// need a chosen file stay hidden, and Cancel closes with no choice.
TEST(GameRestoreView, AScenarioClickListsItsGamesAndCancelCloses) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  testing::TempFolder folder;
  folder.AddFile("Scenarios/Lebensraum/Saved Games/Spring.GAM");
  computer.scripted.program().userFolder = folder.Str();
  computer.files().onDisk = true;
  TGameRestoreForm model(computer.session);
  model.FormShow();
  GameRestoreView view(model);

  EXPECT_EQ(view.windowTitle(), "Restore a Saved Game");
  EXPECT_FALSE(view.findChild<QLabel*>("DirectoryLabel")->isVisibleTo(&view));
  EXPECT_TRUE(view.findChild<QRadioButton*>("DirectoryChoiceGroup0")->isChecked());
  view.findChild<QRadioButton*>("JvRadioGroupFull2")->click();
  auto* files = view.findChild<QListWidget*>("OpenRestore");
  ASSERT_EQ(files->count(), 1);
  EXPECT_EQ(files->item(0)->text(), "Spring.GAM");
  EXPECT_TRUE(view.findChild<QLabel*>("DirectoryLabel")->isVisibleTo(&view));
  EXPECT_FALSE(view.findChild<QPushButton*>("RestoreGameBut")->isVisibleTo(&view));
  EXPECT_FALSE(view.findChild<QPushButton*>("ReviewGameBut")->isVisibleTo(&view));
  // The chosen game's header shows on a calm panel: pale and grey, dark
  // text, not white on red.
  auto* memo = view.findChild<QPlainTextEdit*>("SelectedInformation1");
  ASSERT_NE(memo, nullptr);
  memo->resize(200, 100);
  const QColor panel = memo->grab().toImage().pixelColor(150, 80);
  EXPECT_GT(panel.lightness(), 200) << panel.name().toStdString();
  EXPECT_LT(panel.hslSaturation(), 60) << panel.name().toStdString();

  QTimer::singleShot(0, &view, [&view] { view.findChild<QPushButton*>("CloseBut")->click(); });
  view.exec();
  EXPECT_TRUE(model.Closed);
  EXPECT_FALSE(model.Result());
}

}  // namespace restore_window_view_test
}  // namespace veltrana
