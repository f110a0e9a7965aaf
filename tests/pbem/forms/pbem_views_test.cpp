// The play-by-e-mail windows on Qt, shown once offscreen: the panel from its
// command, its standing orders' review forms (orders 1 to 3 share one,
// shown again on a second click), and the test panel.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>

#include "game/session.h"
#include "pbem/forms/pbem_views.h"
#include "qt/main_window.h"
#include "qt/qt_platform.h"
#include "support/scripted_platform.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "ui/main_form.h"

namespace veltrana::testing {
namespace {

TEST(PBEMWindows, ThePanelItsReviewFormsAndTheTestPanelShow) {
  TempFolder folder;
  folder.AddFile("Scenarios/Scenario Setup Rules.txt");
  platform::Platform p = qt::MakeQtPlatform();
  auto info = std::make_unique<ScriptedProgramInfo>();
  info->programFolder = folder.Str();
  info->userFolder = folder.Str();
  p.program = std::move(info);
  p.trace = std::make_unique<ScriptedTrace>();
  Session session(std::move(p));
  SessionScope scope(session);
  TMainForm model(session);
  qt::MainWindow window(model);
  // Ctrl+Y opens the panel, though its command is on no visible item.
  QShortcut* key = nullptr;
  for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(QStringLiteral("Ctrl+Y"))) key = shortcut;
  }
  ASSERT_NE(key, nullptr);
  emit key->activated();
  auto* panel = window.findChild<pbem::PBEMView*>(QStringLiteral("PBEMForm"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->windowTitle(), "Play by Email");
  EXPECT_EQ(panel->ReceivedGrid()->columnCount(), 8);
  EXPECT_EQ(panel->SentGrid()->rowCount(), 10);
  EXPECT_EQ(panel->SentGrid()->horizontalHeaderItem(3)->text(), "Imp.");
  EXPECT_EQ(model.HelpText.find("not available yet"), std::string::npos);
  // Orders 1 to 3: one form, shown again.
  QDialog* first = panel->OpenReviewForm(1);
  EXPECT_EQ(panel->OpenReviewForm(2), first);
  first->close();
  EXPECT_EQ(panel->OpenReviewForm(3), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->windowTitle(), "Standing Orders 1, 2, and 3");
  EXPECT_EQ(panel->OpenReviewForm(4)->windowTitle(), "Standing Orders 4");
  // Form 5: the grid of threatened hexes, until a bombing mission shows the
  // enemy's bombers and escorts instead.
  auto* five = qobject_cast<pbem::ReviewLayoutView*>(panel->OpenReviewForm(5));
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->windowTitle(), "Standing Orders 5");
  auto* threatened = five->findChild<QTableWidget*>(QStringLiteral("ThreatenedHexesGrid"));
  ASSERT_NE(threatened, nullptr);
  EXPECT_EQ(threatened->horizontalHeaderItem(0)->text(), "Hex Location");
  EXPECT_TRUE(threatened->isVisible());
  auto* bombers = five->findChild<QWidget*>(QStringLiteral("StackViewerSO5EnemyBombers"));
  ASSERT_NE(bombers, nullptr);
  EXPECT_FALSE(bombers->isVisible());
  QList<QRadioButton*> missions =
      five->findChild<QGroupBox*>(QStringLiteral("AirMissions"))->findChildren<QRadioButton*>();
  ASSERT_EQ(missions.size(), 8);
  missions[2]->click();  // Carpet Bombing
  EXPECT_FALSE(threatened->isVisible());
  EXPECT_TRUE(bombers->isVisible());
  EXPECT_EQ(five->findChild<QGroupBox*>(QStringLiteral("MajorPowers"))->findChildren<QRadioButton*>().size(), 5);
  for (int so = 6; so <= 10; ++so) {
    QDialog* form = panel->OpenReviewForm(so);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Standing Orders %1").arg(so));
    EXPECT_NE(form->findChild<QCheckBox*>(QStringLiteral("Center")), nullptr) << so;
  }
  EXPECT_EQ(panel->OpenReviewForm(22)->windowTitle(), "SOReviewControl22Form");
  pbem::PBEMView test(session, &window, true);
  test.show();
  EXPECT_EQ(test.windowTitle(), "TestPBEMForm");
  EXPECT_EQ(test.ReceivedGrid()->rowCount(), 10);
}

}  // namespace
}  // namespace veltrana::testing
