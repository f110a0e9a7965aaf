// The start form's window passes the player's clicks to its model and shows
// the panels the model opens, and fits the smallest screen the program
// accepts with every panel open (its pictures are saved in the folder
// VELTRANA_SCREENSHOT_DIR names, when set).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <string>

#include "game/player.h"
#include "setup/forms/start_form_view.h"
#include "setup/optional_rules.h"
#include "setup/start_form_model.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"

namespace veltrana::testing {
namespace {

// The form open on a computer with one monitor of that size.
struct OpenStartForm {
  explicit OpenStartForm(platform::MonitorRect monitor = {0, 0, 1920, 1080})
      : ready(Prepare(computer, folder, monitor)) {
    model.GameNumberSource = [] { return 99; };
    view.show();
  }
  static bool Prepare(Computer& computer, TempFolder& folder, platform::MonitorRect monitor) {
    computer.scripted.program().userFolder = folder.Str();
    computer.scripted.monitors().rects = {monitor};
    return true;
  }
  void click(const char* name) {
    auto* button = view.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }

  Computer computer;
  SessionScope scope{computer.session};
  TempFolder folder;
  bool ready;
  TStartFormModel model{computer.session};
  StartFormView view{model};
};

TEST(StartFormView, AHotSeatGameIsChosenThroughTheWindow) {
  OpenStartForm form;
  StartFormView& view = form.view;
  TStartFormModel& model = form.model;
  Computer& computer = form.computer;
  const auto click = [&form](const char* name) { form.click(name); };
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

// Opens the panels one by one on a 1024 x 768 and a 1920 x 1080 monitor: the
// form never outgrows the monitor, every button shown lies whole inside it,
// and the last rule of the longest page scrolls into view.
TEST(StartFormView, TheFormFitsTheScreenWithEveryPanelOpen) {
  const QByteArray pictures = qgetenv("VELTRANA_SCREENSHOT_DIR");
  const struct {
    int width;
    int height;
  } monitors[] = {{1024, 768}, {1920, 1080}};
  for (const auto& monitor : monitors) {
    const std::string size = std::to_string(monitor.width) + "x" + std::to_string(monitor.height);
    SCOPED_TRACE(size);
    OpenStartForm form({0, 0, monitor.width, monitor.height});
    StartFormView& view = form.view;
    const auto click = [&form](const char* name) { form.click(name); };
    const auto check = [&](const char* panel) {
      SCOPED_TRACE(panel);
      QApplication::processEvents();
      const QRect screen(0, 0, monitor.width, monitor.height);
      EXPECT_TRUE(screen.contains(view.frameGeometry()))
          << view.frameGeometry().width() << "x" << view.frameGeometry().height();
      for (QPushButton* button : view.findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(&view)) continue;
        const QRect where(button->mapTo(&view, QPoint(0, 0)), button->size());
        EXPECT_TRUE(view.rect().contains(where)) << button->text().toStdString();
        EXPECT_GE(button->height(), button->minimumSizeHint().height())
            << button->text().toStdString();
      }
      if (!pictures.isEmpty()) {
        const QString name = QStringLiteral("start_form_%1_%2.png")
                                 .arg(QString::fromStdString(size), QString::fromLatin1(panel));
        EXPECT_TRUE(view.grab().save(QDir(QString::fromLocal8Bit(pictures)).filePath(name)));
      }
    };
    check("1_mode");
    view.findChild<QListWidget*>(QStringLiteral("ModeOfPlay"))->setCurrentRow(1);
    click("ModeOK");
    check("2_scenario");
    click("ScenarioOK");
    check("3_rules");
    // The longest page scrolls to its last box.
    auto* page = view.findChild<QScrollArea*>(QStringLiteral("RulesPage1"));
    ASSERT_NE(page, nullptr);
    QCheckBox* last = nullptr;
    for (QCheckBox* box : page->widget()->findChildren<QCheckBox*>()) {
      if (last == nullptr || box->y() > last->y()) last = box;
    }
    ASSERT_NE(last, nullptr);
    page->ensureWidgetVisible(last);
    QApplication::processEvents();
    const QRect box(last->mapTo(page->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(page->viewport()->rect().contains(box)) << last->text().toStdString();
    page->verticalScrollBar()->setValue(0);
    click("OptionalRulesOK");
    check("4_players");
    view.findChild<QPlainTextEdit*>(QStringLiteral("PlayerNamesMemo"))
        ->setPlainText(QStringLiteral("Ann\nBen"));
    click("NamesOK");
    check("5_major_powers");
    EXPECT_FALSE(form.model.Closed);
    click("MajorPowersCancel");
    EXPECT_TRUE(form.model.Closed);
    EXPECT_FALSE(form.model.NewGameRequested);
  }
}

// A rule's box shows its name whole: a check box reads a single "&" as the
// mark of a key letter, which would hide the "&" and underline the next
// letter.
TEST(StartFormView, RuleNamesWithAnAmpersandShowIt) {
  OpenStartForm form;
  for (int i = 0; i < kOptionalRuleCount; ++i) {
    auto* box = form.view.findChild<QCheckBox*>(QStringLiteral("Rule%1").arg(i));
    ASSERT_NE(box, nullptr) << i;
    EXPECT_TRUE(box->shortcut().isEmpty()) << box->text().toStdString();
    QString shown = box->text();
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    EXPECT_EQ(shown.toStdString(), ShownCaption(static_cast<TOptionalRule>(i)));
  }
  auto* factories = form.view.findChild<QCheckBox*>(
      QStringLiteral("Rule%1").arg(static_cast<int>(TOptionalRule::FactoryConstruction)));
  EXPECT_EQ(factories->text(), QStringLiteral("Factory construction && destruction"));
}

}  // namespace
}  // namespace veltrana::testing
