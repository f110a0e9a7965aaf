// The three small naval decisions' windows on the offscreen platform, each
// shown once through its Show function and answered by one button: the
// submarine commitment (26), the United States' units (30) and the naval
// replacements (4).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "../../qt/when_open.h"
#include "combat/commit_subs_form.h"
#include "combat/forms/naval_decision_views.h"
#include "combat/naval_replacements_form.h"
#include "combat/us_naval_combat_form.h"
#include "phases/impulse_fixture.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace naval_decision_views_test {

using enum TUnitType;

class NavalDecisionViewsTest : public ImpulseTest {
 protected:
  void SetUp() override { Build(); }
};

// The commitment question lists the sea area's units; Yes answers yes.
TEST_F(NavalDecisionViewsTest, TheSubmarineQuestionListsTheUnitsAndYesCommits) {
  Ship(utSubmarine, fixture::Germany, {38, 61});
  session().view.commitSubsForm =
      std::make_shared<TCommitSubsForm>(session(), session().seaAreas->GetItem(kSeaArea), TSmallPoint{});
  const TCommitSubsForm& model = *session().view.commitSubsForm;
  bool seen = false;
  WhenOpen<CommitSubsView>("CommitSubsForm", [&](CommitSubsView& view) {
    seen = true;
    EXPECT_EQ(view.windowTitle(), QString::fromStdString(model.Caption));
    EXPECT_EQ(view.findChild<QListWidget*>("StackViewerCSubs")->count(),
              static_cast<int>(model.Units.size()));
    view.findChild<QPushButton*>("Yes")->click();
  });
  QPointer<QDialog> shown;
  EXPECT_EQ(ShowCommitSubsDialog(session(), nullptr, shown), TCommitSubsForm::kYes);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(model.Closed());
}

// The United States' window lists its rows, checked as chosen; OK closes
// it with the choice kept in the model.
TEST_F(NavalDecisionViewsTest, TheUnitedStatesWindowShowsTheChoiceAndOKClosesIt) {
  TNavalUnit* first = Ship(utCruiser, fixture::UnitedStates, {38, 60});
  TNavalUnit* second = Ship(utLightCruiser, fixture::UnitedStates, {38, 60});
  auto form = std::make_shared<TUSNavalCombatForm>(session());
  form->Units = {first, second};
  form->Sel = {true, false};
  session().view.usNavalCombatForm = form;
  bool seen = false;
  WhenOpen<USNavalCombatView>("USNavalCombatForm", [&](USNavalCombatView& view) {
    seen = true;
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Choose Naval Combat Units (United States)"));
    auto* viewer = view.findChild<QListWidget*>("StackViewerUSNC");
    ASSERT_EQ(viewer->count(), 2);
    EXPECT_EQ(viewer->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(viewer->item(1)->checkState(), Qt::Unchecked);
    view.findChild<QPushButton*>("OK")->click();
  });
  QPointer<QDialog> shown;
  EXPECT_EQ(ShowUSNavalCombatDialog(session(), nullptr, shown), 1);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(form->Closed());
  EXPECT_EQ(form->Included(), std::vector<TUnit*>{first});
}

// The replacement window shows the pair; the title bar is refused while it
// is unanswered; No answers it and, with no pair left, closes the window.
TEST_F(NavalDecisionViewsTest, TheReplacementWindowShowsThePairAndNoAnswersIt) {
  auto* replaced = new TNavalUnit("Hood", fixture::UnitedKingdom, utBattleship, 1940);
  replaced->MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
  auto* replacement = new TNavalUnit("Hood", fixture::UnitedKingdom, utBattleship, 1940);
  replacement->SetReplacement(true);
  replacement->MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
  auto form = std::make_shared<TReplacementsForm>(session(), std::vector<TUnit*>{replacement});
  form->FormShow();
  ASSERT_EQ(form->ReplacedUnit, replaced);
  session().view.replacementsForm = form;
  bool seen = false;
  WhenOpen<ReplacementsView>("ReplacementsForm", [&](ReplacementsView& view) {
    seen = true;
    EXPECT_EQ(view.findChild<QLabel*>("CurrentUnitData")->text(), QString::fromStdString(replaced->ViewName()));
    EXPECT_EQ(view.findChild<QLabel*>("ReplacementUnitLoc")->text(),
              QString::fromStdString(form->ReplacementUnitLoc));
    view.close();
    EXPECT_TRUE(view.isVisible()) << "not while a pair is unanswered";
    view.findChild<QPushButton*>("NoBut")->click();
  });
  QPointer<QDialog> shown;
  EXPECT_EQ(ShowReplacementsDialog(session(), nullptr, shown), TReplacementsForm::kOtherwise);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(form->Closed());
}

}  // namespace naval_decision_views_test
}  // namespace veltrana::testing
