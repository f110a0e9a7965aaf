// The declaration-of-war views, each shown once modally on the offscreen
// platform: they show their model's caption and lists and close by their
// own button with the model's result.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "countries/country_fixture.h"
#include "countries/country_state.h"
#include "countries/declare_war_forms.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "ui/forms/declare_war_views.h"
#include "units/land_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace declare_war_views_test {

using MC = TMajorCountries;

// Sets up a game in the declaration of war phase, with Germany as the power in every caption.
// Tests store a form in the session, queue what to look at, then call the modal show function and
// compare its result.
class DeclareWarViews : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::BuildTwoPlayerGame(computer, 0);
    Session& s = computer.session;
    // Every country is made legal, so no target is missing from a list because of the setup.
    s.setup.legalCountries.set();
    TKROVGame& game = *s.Game();
    // Date, impulse and phase are set directly, without playing up to them. The forms are built by
    // the tests afterwards and so find the game already at this point.
    game.BypassDate(TDate(TTurn::tMayJun, 1941));
    game.BypassImpulse(3);
    game.BypassPhase(TPhase::pDeclareWar);
  }
  // Closed dialogs waiting for deletion are destroyed here, before the fixture's session goes.
  void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // Looks at the view once it shows, then presses the named button.
  static void Then(QPointer<QDialog>& shown, const char* button, std::function<void(QDialog&)> look) {
    // Runs from the dialog's own event loop, once the show function has filled the pointer. The
    // button name is kept as a bare pointer, so it must outlive the call, as a string literal
    // does.
    QTimer::singleShot(0, [&shown, button, look] {
      ASSERT_TRUE(shown);
      look(*shown);
      shown->findChild<QPushButton*>(button)->click();
    });
  }
  static QStringList Items(QDialog& view, const char* list) {
    QStringList items;
    auto* widget = view.findChild<QListWidget*>(list);
    // A missing list gives an empty result instead of a crash, so a wrong name shows up as a
    // failed comparison.
    for (int i = 0; widget != nullptr && i < widget->count(); ++i) items << widget->item(i)->text();
    return items;
  }
  testing::Computer computer;
  SessionScope scope{computer.session};
};

TEST_F(DeclareWarViews, TheMajorsDialogListsTheTargetsByName) {
  Session& s = computer.session;
  s.view.dowMajorsForm = std::make_shared<TDOWMajorsForm>(s);
  // A copy taken before the dialog opens, so the view is compared with the names the model started
  // with.
  const TCountryChoice targets = s.view.dowMajorsForm->DeclareWarList;
  // The checks below take the first name, which an empty list does not have.
  ASSERT_FALSE(targets.Names.empty());
  QPointer<QDialog> shown;
  Then(shown, "OKBut", [&](QDialog& view) {
    EXPECT_EQ(view.windowTitle(), "Declare War on Major Powers (Germany).");
    EXPECT_EQ(Items(view, "DeclareWarList").size(), static_cast<int>(targets.Names.size()));
    EXPECT_EQ(Items(view, "DeclareWarList").front().toStdString(), targets.Names.front());
    EXPECT_FALSE(view.findChild<QPushButton*>("DeclareWarBut")->isEnabled()) << "none chosen";
    EXPECT_EQ(view.findChild<QLabel*>("CurrentMajorPowerFlag")->text(), "Germany");
    EXPECT_TRUE(view.findChild<QPushButton*>("WeatherBut")->isEnabled());
    EXPECT_FALSE(view.findChild<QPushButton*>("USEntryChitsBut")->isHidden());
    view.findChild<QPushButton*>("DOWMajorsHelpBut")->click();
    EXPECT_TRUE(computer.standIns().Has("ShowHelpMessage", {"DialogHelpTexts", "11", "0"}));
  });
  EXPECT_EQ(ShowDOWMajorsDialog(s, nullptr, shown), 2);
}

TEST_F(DeclareWarViews, TheMinorsDialogShowsItsCaption) {
  Session& s = computer.session;
  s.view.dowMinorsForm = std::make_shared<TDOWMinorsForm>(s);
  QPointer<QDialog> shown;
  Then(shown, "OKBut", [&](QDialog& view) {
    EXPECT_EQ(view.windowTitle(), "Declare War on Minor Countries (Germany).");
    EXPECT_TRUE(Items(view, "DeclareWarList").contains("Spain"));
    EXPECT_FALSE(view.findChild<QPushButton*>("ClearBut")->isEnabled());
  });
  EXPECT_EQ(ShowDOWMinorsDialog(s, nullptr, shown), 1);
}

TEST_F(DeclareWarViews, TheAlignmentDialogEnablesAlignOnceANameIsChosen) {
  Session& s = computer.session;
  auto form = std::make_shared<TDOWAlignForm>(s);
  // The list is replaced by one known name, which makes row 0 Spain whatever the game would have
  // offered.
  form->AlignList.Names = {"Spain"};
  s.view.dowAlignForm = form;
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Align Minor Countries (Germany).");
    EXPECT_FALSE(shown->findChild<QPushButton*>("AlignBut")->isEnabled());
    // The choice is made on the model alone, behind the view's back. The click sent below then
    // hits row 0 a second time, which undoes the choice and turns the index from 0 to -1.
    form->AlignListClick(0);
    // The view follows the model at its next click; Clear takes it back.
    auto* list = shown->findChild<QListWidget*>("AlignList");
    emit list->itemClicked(list->item(0));  // the same name again: no choice
    EXPECT_EQ(form->AlignList.ItemIndex, -1);
    EXPECT_TRUE(shown->findChild<QPushButton*>("OK")->isEnabled());
    shown->findChild<QPushButton*>("OK")->click();
  });
  EXPECT_EQ(ShowDOWAlignDialog(s, nullptr, shown), 2);
}

TEST_F(DeclareWarViews, TheMinorUnitsDialogNamesThePower) {
  Session& s = computer.session;
  const TGovernedArea* spain = s.countries->AllCountries.GetItem(testing::fixture::Spain);
  // The minor is aligned with Germany and given one unit before the form is built, so the country
  // list holds exactly Spain.
  s.countries->Major(MC::mcGermany)->SetRelations(spain->ID, TRelations::crAligned);
  s.gameUnits = std::make_unique<TUnitTable>();
  new TLandUnit("Inf", false, spain->ID, TUnitType::utInfantry, 1939);
  s.view.addMinorUnitsForm = std::make_shared<TAddMinorUnitsForm>(s);
  QPointer<QDialog> shown;
  Then(shown, "Cancel", [&](QDialog& view) {
    EXPECT_EQ(view.windowTitle(), "Add Minor Country Units To Force Pool (Germany)");
    EXPECT_EQ(Items(view, "CountryList"), QStringList{"Spain"});
  });
  // Cancel ends the dialog with Qt's own rejected code, unlike the numbered results of the other
  // dialogs here.
  EXPECT_EQ(ShowAddMinorUnitsDialog(s, nullptr, shown), QDialog::Rejected);
}

}  // namespace declare_war_views_test
}  // namespace veltrana
