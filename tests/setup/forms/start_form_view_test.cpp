// The start form's window passes the player's clicks to its model and shows
// the panels the model opens.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "game/player.h"
#include "setup/forms/start_form_view.h"
#include "setup/start_form_model.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"

namespace veltrana::testing {
namespace {

TEST(StartFormView, AHotSeatGameIsChosenThroughTheWindow) {
  Computer computer;
  SessionScope scope(computer.session);
  TempFolder folder;
  computer.scripted.program().userFolder = folder.Str();
  TStartFormModel model(computer.session);
  model.GameNumberSource = [] { return 99; };
  StartFormView view(model);
  view.show();
  const auto click = [&view](const char* name) {
    auto* button = view.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
  };
  EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("ScenarioOK"))->isVisible());
  view.findChild<QListWidget*>(QStringLiteral("ModeOfPlay"))->setCurrentRow(1);
  click("ModeOK");
  EXPECT_TRUE(view.findChild<QPushButton*>(QStringLiteral("ScenarioOK"))->isVisible());
  view.findChild<QTabWidget*>(QStringLiteral("Scenarios"))->setCurrentIndex(1);  // Guadalcanal
  click("ScenarioOK");
  auto* oil = view.findChild<QCheckBox*>(
      QStringLiteral("Rule%1").arg(static_cast<int>(TOptionalRule::OilRules)));
  EXPECT_FALSE(oil->isEnabled());
  auto* artillery = view.findChild<QCheckBox*>(
      QStringLiteral("Rule%1").arg(static_cast<int>(TOptionalRule::Artillery)));
  artillery->setChecked(true);
  click("OptionalRulesOK");
  EXPECT_TRUE(view.findChild<QCheckBox*>(QStringLiteral("Rule0"))->isChecked());  // Divisions
  view.findChild<QPlainTextEdit*>(QStringLiteral("PlayerNamesMemo"))
      ->setPlainText(QStringLiteral("Ann\n\nBen"));
  click("NamesOK");
  auto* groups = view.findChild<QListWidget*>(QStringLiteral("MajorPowerGroupsRadioGrp"));
  ASSERT_EQ(groups->count(), 2);
  EXPECT_EQ(groups->item(1)->text(), QStringLiteral("Commonwealth/USA (0)"));
  click("MajorPowersHelpBut");
  EXPECT_TRUE(computer.standIns().Has("ShowHelpMessage", {"DialogHelpTexts", "4", "0"}));
  click("MajorPowersOK");
  EXPECT_TRUE(model.NewGameRequested);
  EXPECT_EQ(view.result(), QDialog::Accepted);
  EXPECT_EQ(computer.session.players->GetItem(1)->Name(), "Ben");
  EXPECT_TRUE(computer.messages().Shown().size() == 1U);  // Artillery needs Divisions
}

}  // namespace
}  // namespace veltrana::testing
