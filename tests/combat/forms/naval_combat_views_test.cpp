// The naval combat's two windows on the offscreen platform: the losses
// window (dialog 31) beside the map, and the question (dialog 28) shown
// modally, each answering through its model.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "../../qt/when_open.h"
#include "combat/forms/naval_abort_queue_view.h"
#include "combat/forms/naval_combat_results_view.h"
#include "combat/forms/naval_combat_selection_view.h"
#include "combat/naval_combat_form.h"
#include "combat/forms/naval_type_choice_view.h"
#include "combat/naval_abort_queue.h"
#include "combat/naval_combat_results.h"
#include "combat/naval_combat_step.h"
#include "combat/naval_type_choice.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_naval_combat.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace naval_combat_views_test {

// These tests put the session into a naval combat, give a window its model, and drive the window
// through its named widgets. SetUp leaves a single combat in kSeaArea as the current one, with a
// German and a British cruiser marked as taking part, and the tests adjust that state for their
// own window. The losses window is clicked straight after it is shown. The others run until they
// are answered, so the handler passed to WhenOpen is registered before the window is shown and
// does the clicking from inside. The seen flag then proves that the handler ran, since its
// expectations would otherwise be skipped unnoticed.
class NavalCombatViewsTest : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pNavalCombatA);
    TSeaArea* area = session().seaAreas->GetItem(kSeaArea);
    NavalCombats(session()).Add(std::make_unique<TNavalCombatHex>(session(), area, false, 0));
    // The combat just added is the only one, so index 0 makes it the current combat that the
    // CurrNavalCombat calls below work on.
    game().CurrNavalCombatID = 0;
    CurrNavalCombat(session())->IncludedSections = {0x1F, 0x1F};
    for (auto [country, hex] : {std::pair{fixture::Germany, TSmallPoint{38, 61}},
                                std::pair{fixture::UnitedKingdom, TSmallPoint{38, 60}}}) {
      TNavalUnit* ship = Ship(TUnitType::utCruiser, country, hex);
      ship->SetDefense(4);
      ship->SetInCurrentNavalCombat(true);
    }
    // This comes last, once both ships are placed and marked as being in the combat whose
    // countries are built here.
    CurrNavalCombat(session())->BuildCombatCountries(session());
  }
};

TEST_F(NavalCombatViewsTest, TheLossesWindowOffersTheButtonsAndRefusesToCloseEarly) {
  game().FNCSubPhase = static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspSurfaceA);
  TRL_NCrf fire;
  fire.Result3 = 1;
  // The fire result has to be on record before the control step runs. Its Result3 of 1 is the
  // single loss to assign, which the grid later shows as its one row, "Abort".
  MakeGRLRecord(session(), fire, TGRLTransaction::New, false);
  NavalCombatResultsControlStep(session());
  QDialog* shown = ShowNavalCombatResultsDialog(session(), nullptr, nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->objectName(), QStringLiteral("NavalCombatResultsForm"));
  auto* grid = shown->findChild<QTableWidget*>("ResultsGrid");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Abort"));
  auto* ok = shown->findChild<QPushButton*>("OKBut");
  auto* abort = shown->findChild<QPushButton*>("BAbort");
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_TRUE(abort->isEnabled());
  EXPECT_FALSE(shown->findChild<QPushButton*>("BDestroy_Naval")->isEnabled());
  // The loss is still unassigned and OK is disabled, so this close request must be refused and
  // leave the window up.
  shown->close();
  EXPECT_TRUE(shown->isVisible()) << "not before the losses are assigned";
  // With PickDice set the die is asked for as a number instead of being rolled, so the answer 7 is
  // queued before the click that needs it.
  session().view.options.PickDice = true;
  messages().ExpectNumber("dice.number", 7);
  abort->click();
  // The click alone does not finish the assignment here: the control step runs again before the
  // row is read as "1/2 Abort" and OK is found enabled.
  NavalCombatResultsControlStep(session());
  EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("1/2 Abort"));
  ASSERT_TRUE(ok->isEnabled());
  ok->click();
  EXPECT_TRUE(session().view.navalCombatResults->Closed());
}

TEST_F(NavalCombatViewsTest, TheQuestionShowsFightAndAbortAndTheTitleBarAborts) {
  game().FNCSubPhase = static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspAbortA);
  // The Show function receives only the session, so the model must be stored in its view state
  // first. It also stays there afterwards, which lets the test ask it whether it closed.
  session().view.navalCombatChoice =
      std::make_shared<TNavalCombatIncludeTypeForm>(session(), TNavalCombatChoice::nccAbort);
  bool seen = false;
  WhenOpen<NavalTypeChoiceView>("NavalCombatIncludeTypeForm", [&](NavalTypeChoiceView& view) {
    seen = true;
    EXPECT_EQ(view.windowTitle(),
              QStringLiteral("Decide whether or not to Abort the Naval Combat in Sea 3 (") +
                  QString::fromStdString(game().LocalMajorPower()->GetName()) + ")");
    EXPECT_EQ(view.findChild<QPushButton*>("YesBut")->text(), QStringLiteral("Fight"));
    EXPECT_EQ(view.findChild<QPushButton*>("NoBut")->text(), QStringLiteral("Abort"));
    EXPECT_FALSE(view.findChild<QPushButton*>("OKBut")->isVisible());
    EXPECT_EQ(view.findChild<QLabel*>("LType")->text(),
              QStringLiteral("Continue the naval combat in Sea 3?"));
    // Closing by the title bar counts as the No button, labelled "Abort" here, so the Show
    // function returns kNo.
    view.close();
  });
  // A QPointer turns null by itself when its dialog is destroyed, so it cannot dangle after the
  // modal call returns.
  QPointer<QDialog> shown;
  EXPECT_EQ(ShowNavalTypeChoiceDialog(session(), nullptr, shown), TNavalCombatIncludeTypeForm::kNo);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(session().view.navalCombatChoice->Closed());
}

// The selection window: the grid names the sea area and its decider; the
// title bar leaves it open; "No Combat" declines the only combat, which
// closes it.
TEST_F(NavalCombatViewsTest, TheSelectionWindowListsTheCombatAndNoCombatClosesIt) {
  // This undoes the choice made in SetUp: the selection window starts with no combat current.
  game().CurrNavalCombatID = -1;
  game().FNavalCombatSelectingSide = TSides::sdAxis;
  game().LocalDeciding = true;
  session().view.navalCombatForm = std::make_shared<TNavalCombatForm>(session());
  // The model must agree to be shown, with a combat to offer, before a window is opened on it.
  ASSERT_TRUE(session().view.navalCombatForm->FormShow());
  bool seen = false;
  WhenOpen<NavalCombatSelectionView>("NavalCombatForm", [&](NavalCombatSelectionView& view) {
    seen = true;
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Naval Combat In Sea 3 (Axis)"));
    auto* grid = view.findChild<QTableWidget*>("NavalCombatGrid");
    // A failing ASSERT inside the handler returns from the lambda only; the test body carries on
    // after the Show call.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Sea 3"));
    EXPECT_EQ(view.findChild<QListWidget*>("StackViewerNCAxis")->count(), 1);
    view.close();
    EXPECT_TRUE(view.isVisible()) << "the title bar does not decline";
    view.findChild<QPushButton*>("NoBut")->click();
  });
  QPointer<QDialog> shown;
  EXPECT_EQ(ShowNavalCombatSelectionDialog(session(), nullptr, shown), 2);
  EXPECT_TRUE(seen);
  // Declining removed the combat from the list, and with none left to choose the window closed by
  // itself.
  EXPECT_EQ(NavalCombats(session()).Count(), 0);
  EXPECT_EQ(Count("590"), 1);
}

// The abort queue's window: the title bar cannot close it while ships wait;
// a ship moved to the group and OK close it with the group taken.
TEST_F(NavalCombatViewsTest, TheAbortQueueWindowChoosesAGroupAndRefusesAnEarlyClose) {
  TNavalUnit* german = nullptr;
  // SetUp placed one Axis ship, the German cruiser, so the search by side can end on no other.
  for (std::int32_t i = 0; i < CurrNavalCombat(session())->NCHStack()->Count(); ++i) {
    auto* ship = dynamic_cast<TNavalUnit*>(CurrNavalCombat(session())->NCHStack()->GetItem(i));
    if (ship->Side() == TSides::sdAxis) german = ship;
  }
  ASSERT_NE(german, nullptr);
  // The ship's queue number matches the CurrentAbortQueueNumber set below, which makes it part of
  // the group now being chosen.
  german->FQueueNumber = 1;
  // Nameless, as a convoy is: the queue still tells what the ship is.
  german->SetName("");
  game().AbortingUnits.NavalAbortQueue.push_back(static_cast<std::uint16_t>(german->ID));
  game().AbortingUnits.CurrentAbortQueueNumber = 1;
  // This model is a local and not part of the session's view state, so the view is built on it
  // directly below. Being declared first, it also outlives the view.
  TNavalAbortQueueSelForm form(session());
  ASSERT_TRUE(form.FormShow());
  bool seen = false;
  WhenOpen<NavalAbortQueueView>("NavalAbortQueueSelForm", [&](NavalAbortQueueView& view) {
    seen = true;
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Select units from Naval Abort Queue"));
    view.close();
    EXPECT_TRUE(view.isVisible()) << "ships wait in the queue";
    auto* current = view.findChild<QListWidget*>("CurrentStackViewer");
    ASSERT_EQ(current->count(), 1);
    EXPECT_EQ(current->item(0)->text().toStdString(), german->ViewName());
    EXPECT_FALSE(current->item(0)->text().isEmpty());
    // The move button acts on the selected rows, so the ship is selected before the click.
    current->item(0)->setSelected(true);
    view.findChild<QPushButton*>("MoveToSelectedBut")->click();
    EXPECT_EQ(view.findChild<QListWidget*>("ChosenStackViewer")->count(), 1);
    view.findChild<QPushButton*>("OKBut")->click();
  });
  NavalAbortQueueView view(form, nullptr);
  view.Execute();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(form.Closed);
  EXPECT_EQ(form.AQStack, std::vector<TUnit*>{german});
}

}  // namespace naval_combat_views_test
}  // namespace veltrana::testing
