// The production planning view, shown once modally on the offscreen
// platform: the list shows the model's rows, the summary panel (with its
// convoy counts) shows only in the summary layout, each of the three
// layouts applies, the flag marked is the power viewed's, and "Close" ends
// the dialog with result 1. The summary lines the optional rules, the
// scenario or the phase leave out are hidden with their captions.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "../two_player_stack_game.h"
#include "economy/forms/planning_form_view.h"
#include "economy/planning_form.h"
#include "game/options.h"
#include "game/session.h"
#include "game/scenario_data.h"
#include "world/map.h"

namespace veltrana {
namespace planning_form_view_test {

TEST(PlanningFormView, ShowsTheListInEachLayoutAndClosesWithResultOne) {
  testing::Computer computer;
  SessionScope scope{computer.session};
  testing::BuildTwoPlayerStackGame(computer, 0, TPhase::pProduction);
  Session& s = computer.session;
  TMajorCountry* germany = s.countries->Major(TMajorCountries::mcGermany);
  s.map->FResourceList.AddResource(TSiteClass::GameRes, testing::kLand.x, testing::kLand.y, germany, 1,
                                   false);
  auto form = std::make_shared<TProductionPlanningForm>(s);
  form->FormShow();
  s.view.planningForm = form;
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown, &form] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Resource - Production Summary & Details");
    auto* list = shown->findChild<QTableWidget*>("ResourceView");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item(0, 0)->text(), "Type");
    ASSERT_GE(list->rowCount(), 2);
    EXPECT_EQ(list->item(1, 0)->text(), "Non-oil Res.");
    // The flag marked is the power viewed's, also after another is viewed.
    auto* german = shown->findChild<QPushButton*>("GermanFlagBut");
    auto* soviet = shown->findChild<QPushButton*>("USSRFlagBut");
    ASSERT_TRUE(german != nullptr && soviet != nullptr);
    EXPECT_TRUE(german->isChecked());
    EXPECT_FALSE(german->isDefault());
    soviet->click();
    EXPECT_EQ(form->CurrentMPIndex, static_cast<int>(TMajorCountries::mcUSSR));
    EXPECT_TRUE(soviet->isChecked());
    EXPECT_FALSE(german->isChecked());
    german->click();
    EXPECT_TRUE(german->isChecked());
    auto* panel = shown->findChild<QWidget*>("ProductionPanel");
    ASSERT_NE(panel, nullptr);
    // The convoy counts are among the summary's values, with their captions.
    QStringList captions;
    for (const QLabel* label : panel->findChildren<QLabel*>()) captions << label->text();
    for (const char* caption : {"Total on Map:", "Total Unused:", "Lost to EZOC:"}) {
      EXPECT_TRUE(captions.contains(QString::fromLatin1(caption))) << caption;
    }
    for (const char* name : {"TotalConvoysVal", "TotalUnusedConvoysVal"}) {
      auto* value = panel->findChild<QLabel*>(name);
      ASSERT_NE(value, nullptr) << name;
      EXPECT_EQ(value->text(), "0") << name;
    }
    auto* layouts = shown->findChild<QGroupBox*>("LayoutChoice");
    ASSERT_NE(layouts, nullptr);
    const auto radios = layouts->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    const bool panelShown[] = {true, false, false};
    for (int layout = 0; layout < 3; ++layout) {
      radios[layout]->click();
      EXPECT_EQ(static_cast<int>(form->FormLayout), layout);
      EXPECT_EQ(panel->isVisible(), panelShown[layout]) << layout;
    }
    auto* close = shown->findChild<QPushButton*>("BClose");
    ASSERT_NE(close, nullptr);
    close->click();
  });
  const int result = ShowPlanningDialog(s, nullptr, shown);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(form->Closed());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each case: the optional rules on, the scenario, and the value labels
// expected hidden; every other line shows. The phase is after the oil is
// used, so "To Reorg. Units:" stays hidden even under the oil rules.
TEST(PlanningFormView, HidesTheSummaryLinesTheRulesLeaveOut) {
  const std::vector<std::string> savedLines = {"SavedBuildPointsControlledLVal", "OilResourcesSavedVal",
                                               "SavedOilResourcesControlledVal", "SavedOilResourcesSpentVal"};
  struct Case {
    const char* name;
    std::vector<TOptionalRule> rules;
    TScenarioType scenario;
    std::vector<std::string> hidden;
    bool panelShown = true;
  };
  std::vector<std::string> noRulesHidden = {"FactoriesDamagedVal", "OilResourcesDamagedVal", "MealtideVal",
                                            "OilNeededVal"};
  noRulesHidden.insert(noRulesHidden.end(), savedLines.begin(), savedLines.end());
  std::vector<std::string> engineersHidden = {"OilResourcesDamagedVal", "OilNeededVal"};
  engineersHidden.insert(engineersHidden.end(), savedLines.begin(), savedLines.end());
  const Case cases[] = {
      {"no optional rules", {}, TScenarioType::scBarbarossa, noRulesHidden},
      {"every rule of the lines",
       {TOptionalRule::SavingResources, TOptionalRule::FactoryConstruction, TOptionalRule::SyntheticOilPlants,
        TOptionalRule::Mealtide, TOptionalRule::OilRules},
       TScenarioType::scBarbarossa,
       {"OilNeededVal"}},
      // Construction without synthetic oil plants: factory damage, no oil
      // damage line.
      {"engineers, Fascist Tide",
       {TOptionalRule::ConstructionEngineers},
       TScenarioType::scFascistTide,
       engineersHidden},
      // Guadalcanal: no panel at all, and no coastal hexes to list.
      {"Guadalcanal", {}, TScenarioType::scGuadalcanal, noRulesHidden, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Computer computer;
    SessionScope scope{computer.session};
    testing::BuildTwoPlayerStackGame(computer, 0, TPhase::pProduction);
    Session& s = computer.session;
    s.setup.scenario = c.scenario;
    for (const TOptionalRule rule : c.rules) SetOption(rule, true);
    auto form = std::make_shared<TProductionPlanningForm>(s);
    form->FormShow();
    PlanningFormView view(s, form);
    auto* panel = view.findChild<QWidget*>("ProductionPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->isVisibleTo(&view), c.panelShown);
    auto* coastal = view.findChild<QPushButton*>("CoastalHexesBut");
    ASSERT_NE(coastal, nullptr);
    EXPECT_EQ(coastal->isEnabled(), c.panelShown);
    // Captions follow their values: the grid holds caption, value pairs.
    auto* grid = qobject_cast<QGridLayout*>(panel->layout());
    ASSERT_NE(grid, nullptr);
    for (const TSummaryValue& v : form->Summary) {
      auto* value = panel->findChild<QLabel*>(QString::fromLatin1(v.Name));
      ASSERT_NE(value, nullptr) << v.Name;
      const int at = grid->indexOf(value);
      ASSERT_GT(at, 0) << v.Name;
      auto* caption = qobject_cast<QLabel*>(grid->itemAt(at - 1)->widget());
      ASSERT_NE(caption, nullptr) << v.Name;
      const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), v.Name) != c.hidden.end();
      EXPECT_EQ(value->isVisibleTo(panel), !hidden) << v.Name;
      EXPECT_EQ(caption->isVisibleTo(panel), !hidden) << v.Name << " " << caption->text().toStdString();
      if (c.scenario == TScenarioType::scFascistTide && std::string_view(v.Name) == "MealtideVal") {
        EXPECT_EQ(caption->text().toStdString(), "Asia & Pacific");
      }
    }
  }
}

// On a 1366 x 768 work area the dialog (964 x 858 as its content asks) is
// fitted inside it in each layout: its content scrolls, and Close and the
// other buttons lie whole on the screen; on 1920 x 1080 nothing scrolls.
TEST(PlanningFormView, FitsASmallScreenWithItsButtonsInReach) {
  struct Case {
    int width;
    int height;
    bool scrolls;
  };
  for (const Case& c : {Case{1366, 768, true}, Case{1920, 1080, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    testing::Computer computer;
    SessionScope scope{computer.session};
    computer.scripted.monitors().rects = {{0, 0, c.width, c.height}};
    testing::BuildTwoPlayerStackGame(computer, 0, TPhase::pProduction);
    Session& s = computer.session;
    auto form = std::make_shared<TProductionPlanningForm>(s);
    form->FormShow();
    PlanningFormView view(s, form);
    view.show();
    QApplication::processEvents();
    auto* layouts = view.findChild<QGroupBox*>("LayoutChoice");
    ASSERT_NE(layouts, nullptr);
    const auto radios = layouts->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    for (int layout = 0; layout < 3; ++layout) {
      SCOPED_TRACE(layout);
      radios[layout]->click();
      QApplication::processEvents();
      const QRect screen(0, 0, c.width, c.height);
      EXPECT_TRUE(screen.contains(view.frameGeometry()))
          << view.frameGeometry().x() << "," << view.frameGeometry().y() << " "
          << view.frameGeometry().width() << "x" << view.frameGeometry().height();
      for (const char* name : {"BClose", "RecomputeBut", "SwitchMapsBut"}) {
        auto* button = view.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        const QRect where(button->mapTo(&view, QPoint(0, 0)), button->size());
        EXPECT_TRUE(view.rect().contains(where)) << name;
      }
      auto* scroll = view.findChild<QScrollArea*>("PlanningScroll");
      ASSERT_NE(scroll, nullptr);
      if (layout == 0) {
        EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, c.scrolls);
      }
      // Nothing is cut off sideways.
      EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    }
  }
}

}  // namespace planning_form_view_test
}  // namespace veltrana
