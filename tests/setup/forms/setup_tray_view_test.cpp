// The set-up tray's window shows its model: the groups, both unit lists and
// the buttons the model keeps visible and enabled; it passes clicks back and
// keeps the tray's width and height within the model's bounds.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "setup/forms/setup_tray_view.h"
#include "setup/setup_tray.h"
#include "support/session_fixture.h"

namespace veltrana::testing {
namespace {

TEST(SetupTrayView, TheWindowShowsTheTrayAndPassesItsClicksOn) {
  Computer computer;
  SessionScope scope{computer.session};
  TSetupForm model{computer.session};
  model.Groups = {"Germany or Austria", "Warsaw"};
  model.GroupsItemIndex = 1;
  model.AirViewer.Lines = {"F3 2/3", "Ready"};
  model.AirViewer.Selected = {false, true};
  model.LandNavalViewer.Lines = {"Ready"};
  model.Control(TTrayControl::ButSaveSetup).Visible = false;
  model.Control(TTrayControl::ButCV).Enabled = false;
  model.Control(TTrayControl::ButINF).Down = true;
  model.LandNavalCaption = "No Naval";
  model.Visible = true;

  SetupTrayView view{model};
  view.Show();
  EXPECT_TRUE(view.isVisible());
  EXPECT_TRUE(view.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  auto* groups = view.findChild<QListWidget*>(QStringLiteral("LGroups"));
  ASSERT_NE(groups, nullptr);
  ASSERT_EQ(groups->count(), 2);
  EXPECT_EQ(groups->currentRow(), 1);
  auto* air = view.findChild<QListWidget*>(QStringLiteral("AirViewer"));
  ASSERT_EQ(air->count(), 2);
  EXPECT_EQ(air->item(0)->text().toStdString(), "F3 2/3");
  EXPECT_TRUE(air->item(1)->isSelected());
  EXPECT_EQ(view.findChild<QListWidget*>(QStringLiteral("LandNavalViewer"))->count(), 1);
  EXPECT_TRUE(view.findChild<QPushButton*>(QStringLiteral("ButSaveSetup"))->isHidden());
  EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("ButCV"))->isEnabled());
  EXPECT_TRUE(view.findChild<QPushButton*>(QStringLiteral("ButINF"))->isChecked());
  EXPECT_EQ(view.findChild<QPushButton*>(QStringLiteral("ButLandNaval"))->text().toStdString(),
            "No Naval");

  view.findChild<QPushButton*>(QStringLiteral("ButTaskForces"))->click();
  ASSERT_FALSE(computer.messages().Shown().empty());
  EXPECT_EQ(computer.messages().Shown().back().text, "This feature has not been coded yet.");

  // Narrower than the tray allows: back to its width; closing only hides.
  view.resize(600, 300);
  QApplication::processEvents();
  EXPECT_EQ(model.Width, 740);
  EXPECT_LE(model.Height, 215);
  view.close();
  EXPECT_FALSE(model.Visible);
}

}  // namespace
}  // namespace veltrana::testing
