// The air reserves and HQ choice views, each shown once modally on the
// offscreen platform through the shell's registry: they show their
// model, forward the clicks, and end when the model closes.

#include "phases/forms/pilot_and_chit_views.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "phases/air_reserves_form.h"
#include "phases/pick_hq_form.h"
#include "units/air_unit.h"
#include "phases/reinforcement_dialog_fixture.h"

namespace veltrana {
namespace pilot_and_chit_views_test {

using MC = TMajorCountries;
namespace fixture = testing::fixture;

// The dialogs here are modal, so the showing call blocks until they close. Each test therefore
// queues the player's clicks with Then before it shows the dialog.
class PilotAndChitViews : public testing::ReinforcementDialogTest {
 protected:
  void TearDown() override {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReinforcementDialogTest::TearDown();
  }
  // Plays the player once the view shows.
  static void Then(QPointer<QDialog>& shown, std::function<void(QDialog&)> play) {
    // The pointer is still null when the timer is set and is filled in when the dialog opens, so
    // it is captured by reference. The actions are captured by copy, because Then has returned
    // long before the timer fires.
    QTimer::singleShot(0, [&shown, play] {
      ASSERT_TRUE(shown);
      play(*shown);
    });
  }
};

// Three aircraft wait for two pilots, so two clicks use up the pilots and leave one aircraft
// without. The dialog then closes on its own, which is what lets the blocking call return.
TEST_F(PilotAndChitViews, TheAirReservesViewAssignsPilotsUntilNoneIsLeft) {
  for (int i = 0; i < 3; ++i) InReserve();
  major(MC::mcGermany)->AvailablePilots = 2;
  session().view.airReservesForm = std::make_shared<TAirReservesForm>(session());
  session().view.airReservesForm->FormShow();
  QPointer<QDialog> shown;
  int rows = 0;
  QString pilots;
  bool reinforcements = false;
  // The locals are captured by reference, which is sound because the showing call below does not
  // return until the dialog has closed. The values are read while the view is up and compared
  // afterwards.
  Then(shown, [&](QDialog& view) {
    EXPECT_EQ(view.windowTitle(), "Air Reserves");
    EXPECT_GE(view.width(), 966);
    rows = view.findChild<QListWidget*>("StackViewerAR")->count();
    pilots = view.findChild<QLabel*>("LPilots")->text();
    reinforcements = view.findChild<QPushButton*>("BReinforcements")->isVisibleTo(&view);
    auto* assign = view.findChild<QPushButton*>("BAssignPilot");
    assign->click();
    assign->click();
  });
  EXPECT_EQ(ShowAirReservesDialog(session(), nullptr, shown), 1);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(pilots, "2");
  EXPECT_TRUE(reinforcements);
  EXPECT_TRUE(session().view.airReservesForm->Closed());
  EXPECT_EQ(messages().Shown().back().text, "There are no more pilots.");
}

// Two headquarters are placed so that the choice matters: the test takes the second row, and a
// form that ignored the selection and kept the first would fail.
TEST_F(PilotAndChitViews, TheHQChoiceViewClosesOnlyByOK) {
  for (TSmallPoint hex : {testing::kLand, testing::kOtherLand}) {
    auto* hq = new TLandUnit("HQ", false, fixture::Germany, TUnitType::utInfantryHQ, 1941);
    Place(*hq, hex);
  }
  session().view.pickHQForm =
      std::make_shared<TPickHQForm>(session(), *major(MC::mcGermany), TMPAction::aLand);
  QPointer<QDialog> shown;
  Then(shown, [&](QDialog& view) {
    EXPECT_EQ(view.windowTitle(), "Select HQ For Offensive Chit");
    EXPECT_EQ(view.findChild<QListWidget*>("HQList")->count(), 2);
    EXPECT_FALSE(view.findChild<QListWidget*>("SeaAreaList")->isVisibleTo(&view));
    // A refused reject leaves the dialog open, so the rest of this function still has a live view
    // to work with and must close it by OK.
    view.reject();
    EXPECT_TRUE(view.isVisible()) << "the close box is refused";
    view.findChild<QListWidget*>("HQList")->setCurrentRow(1);
    view.findChild<QPushButton*>("OK")->click();
  });
  EXPECT_EQ(ShowPickHQDialog(session(), nullptr, shown), 1);
  const TPickHQForm& pick = *session().view.pickHQForm;
  EXPECT_TRUE(pick.HQSelected);
  // Row 1 of the list has to match index 1 of the model's HQList, so the view must keep the
  // model's order.
  EXPECT_EQ(pick.OffensiveHQ, pick.HQList[1]->ID);
}

}  // namespace pilot_and_chit_views_test
}  // namespace veltrana
