// The neutrality pact, partisans and victory views, each shown once
// modally on the offscreen platform: they show their model and close by
// their own button.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "countries/neutrality_pact_form.h"
#include "countries/neutrality_pacts.h"
#include "countries/partisans_form.h"
#include "countries/victory_form.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "ui/forms/neutrality_pact_views.h"
#include "ui/forms/partisans_form_view.h"
#include "ui/forms/victory_form_view.h"
#include "world/map.h"

namespace veltrana {
namespace pact_partisan_victory_views_test {

using MC = TMajorCountries;

// The computer member comes before the scope, so the session exists when the scope takes it, and
// the scope goes first at the end. Both are in place before SetUp runs.
class PactPartisanVictoryViews : public ::testing::Test {
 protected:
  // The game is built first because the pact needs its countries. The single pact between Germany
  // and the USSR is the one row the grid test counts.
  void SetUp() override {
    testing::BuildTwoPlayerGame(computer, 0);
    Session& s = computer.session;
    s.map = std::make_unique<TMap>();
    s.neutralityPacts = std::make_unique<TNeutralityPactTable>();
    s.neutralityPacts->Add(s, s.countries->Major(MC::mcGermany), s.countries->Major(MC::mcUSSR),
                           1939, TTurn::tSepOct);
  }
  // Widgets handed to deleteLater wait for an event loop, and none runs once the modal call has
  // returned. Sending those events here destroys them while the session still exists.
  void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // Looks at the view once it shows, then presses the named button.
  static void Then(QPointer<QDialog>& shown, const char* button, std::function<void(QDialog&)> look) {
    // The timer is set before the dialog opens and fires inside the modal loop. The pointer is
    // captured by reference because it is still null now and is filled only when the dialog is
    // shown.
    QTimer::singleShot(0, [&shown, button, look] {
      ASSERT_TRUE(shown);
      look(*shown);
      // An ASSERT that fails inside look leaves only look, so the click still follows and the
      // modal loop ends instead of hanging the test.
      shown->findChild<QPushButton*>(button)->click();
    });
  }
  testing::Computer computer;
  SessionScope scope{computer.session};
};

TEST_F(PactPartisanVictoryViews, ThePactDialogShowsItsGrid) {
  Session& s = computer.session;
  EnsureNeutralityPactForm(s)->FormShow();
  QPointer<QDialog> shown;
  Then(shown, "BClose", [](QDialog& view) {
    EXPECT_EQ(view.windowTitle(), "Neutrality Pact Information");
    auto* grid = view.findChild<QTableWidget*>("PactGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), " Off Gar");
    EXPECT_EQ(grid->item(0, 0)->text(), "Germany");
    EXPECT_FALSE(view.findChild<QPushButton*>("BPick")->isVisibleTo(&view));
  });
  // This call returns only after the queued click has ended the modal loop, so the model can then
  // be asked whether it was closed.
  ShowNeutralityPactDialog(s, nullptr, shown);
  EXPECT_TRUE(s.view.pactForm->Closed());
}

TEST_F(PactPartisanVictoryViews, ThePartisansDialogShowsItsHeadings) {
  Session& s = computer.session;
  s.view.partisansForm = std::make_shared<TPartisansForm>(s);
  QPointer<QDialog> shown;
  Then(shown, "CloseBut", [](QDialog& view) {
    EXPECT_EQ(view.windowTitle(), "Partisan Numbers and Probabilities");
    auto* grid = view.findChild<QTableWidget*>("PartisanGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->horizontalHeaderItem(9)->text(), "3 Partisans");
  });
  ShowPartisansDialog(s, nullptr, shown);
  EXPECT_TRUE(s.view.partisansForm->Closed());
}

TEST_F(PactPartisanVictoryViews, TheVictoryTotalsShowWhoLeads) {
  Session& s = computer.session;
  PrepareVictoryForm(s);
  QPointer<QDialog> shown;
  Then(shown, "CloseBut", [](QDialog& view) {
    EXPECT_EQ(view.windowTitle(), "Victory Totals");
    // Both names appear because neither player is ahead of the other in this fresh game.
    EXPECT_EQ(view.findChild<QLabel*>("WinnerLab")->text(), "Anna and Ben are currently leading.");
    EXPECT_EQ(view.findChild<QTableWidget*>("LeftGrid")->rowCount(), 25);
  });
  ShowVictoryDialog(s, nullptr, shown);
  EXPECT_TRUE(s.view.victoryForm->Closed());
}

}  // namespace pact_partisan_victory_views_test
}  // namespace veltrana
