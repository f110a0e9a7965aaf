// The air attack results dialog, its model scripted and its Qt view shown
// once offscreen.

#include "airmissions/forms/air_attack_view.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <QListWidget>
#include <QPushButton>

#include "airmissions/air_attack_form.h"
#include "game/air_mission_state.h"
#include "phases/impulse_fixture.h"
#include "units/special_unit.h"
#include "world/factory_list.h"
#include "world/map.h"
#include "world/site.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace air_attack_view_test {

// Checks the air attack results form first as a plain model and then through its Qt view. The
// fixture puts one attack entry for kLand on the session's list, and each test changes the map,
// the units or that entry before it creates a form. FormShow comes before anything is read from
// the form or a view is built on it. FormClose comes last, because it takes the entry off the
// list.
class AirAttackViewTest : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    // The phase changes what the form offers: here OK is enabled, while the last test switches to
    // the air transport and finds it disabled.
    game().BypassPhase(TPhase::pStrategicBombardment);
    TAirAttackHex entry;
    entry.ALocation = kLand;
    session().airAttackHexes->Add(entry);
  }
};

TEST_F(AirAttackViewTest, TheBombedHexShowsItsSitesAndTheResultLines) {
  TMap& map = *session().map;
  map.FFactoryList.FactoryAdd(kLand.x, kLand.y, true);
  map.FFactoryList.FactoryAdd(kLand.x, kLand.y, true);
  map.FFactoryList.FactoryAdd(kLand.x, kLand.y, false);
  // The add with false made the hex's one blue factory, so one damaged leaves 1 - 1 = 0 blue
  // targets. Search has to follow the adds, since its result is used without a null check.
  map.FFactoryList.Search(kLand.x, kLand.y)->BlueDamaged = 1;
  AddOilWells(map, kLand, 2, major(MC::mcGermany));
  AddAirMissionResult(session(), "No effect.");
  // Counted before the form exists, so the two later comparisons cover both opening and closing
  // it.
  const std::int32_t units = session().gameUnits->Count();
  auto form = std::make_shared<TAirAttackForm>(session());
  form->FormShow();
  int green = 0, blue = 0, oil = 0;
  for (const TAirAttackForm::TEntry& e : form->Targets()) {
    EXPECT_EQ(e.Unit, nullptr) << "a site is shown, never made a unit";
    EXPECT_EQ(e.MajorPower, static_cast<int>(MC::mcGermany)) << e.Label;
    if (e.Label == "Green") ++green;
    if (e.Label == "Blue") ++blue;
    // The label starts with a space and the comparison is exact, so without that space oil would
    // stay 0.
    if (e.Label == " Oil Res.") {
      ++oil;
      EXPECT_EQ(e.Points, 2) << "one counter of the hex's whole oil production";
    }
  }
  EXPECT_EQ(green, 2);
  EXPECT_EQ(blue, 0) << "the only blue factory is damaged";
  EXPECT_EQ(oil, 1);
  EXPECT_EQ(session().gameUnits->Count(), units);
  EXPECT_EQ(form->Caption(), "Strategic Bombing");
  EXPECT_TRUE(form->OKEnabled());
  AirAttackView view(form);
  view.show();
  // Two green, no blue and one oil entry make three rows; a row with some other label would slip
  // past the loop above but not past this count.
  EXPECT_EQ(view.findChild<QListWidget*>("TargetUnitsStackViewer")->count(), 3);
  EXPECT_EQ(view.findChild<QLabel*>("LResult")->text(), "No effect.");
  EXPECT_TRUE(view.findChild<QPushButton*>("OKBut")->isEnabled());
  view.findChild<QPushButton*>("OKBut")->click();
  EXPECT_TRUE(form->Closed());
  form->FormClose();
  EXPECT_EQ(session().gameUnits->Count(), units) << "closing leaves the unit table alone";
}

// A synthetic oil plant has no name of its own: the target list names it
// as the map does; the help button asks for the dialog's help and leaves
// the dialog open.
TEST_F(AirAttackViewTest, AnUnnamedTargetIsNamedAsOnTheMapAndHelpLeavesTheDialogOpen) {
  auto* plant = new TSpecialUnit(fixture::Germany, 1941, TUnitType::utSynthOil);
  Place(*plant, kLand);
  ASSERT_TRUE(plant->Name().empty());
  auto form = std::make_shared<TAirAttackForm>(session());
  form->FormShow();
  // Opened by a strip at the top of the screen, as the main window is.
  QWidget strip;
  strip.setGeometry(0, 0, 300, 60);
  strip.show();
  AirAttackView view(form, &strip);
  view.show();
  const auto* targets = view.findChild<QListWidget*>("TargetUnitsStackViewer");
  ASSERT_EQ(targets->count(), 1);
  EXPECT_EQ(targets->item(0)->text().toStdString(), plant->ViewName() + " - Target");
  // Centred on the primary monitor, not over the window that opened it.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The outer max matters when the dialog is larger than the screen: with width 1000 on a screen
  // of 800 starting at 0, the offset is -100 and the left edge stays at 0.
  EXPECT_EQ(view.pos(),
            QPoint(std::max(screen.left(), screen.left() + (screen.width() - view.width()) / 2),
                   std::max(screen.top(), screen.top() + (screen.height() - view.height()) / 2)))
      << "screen " << screen.width() << "x" << screen.height();
  auto* help = view.findChild<QPushButton*>("AirAttackHelpBut");
  ASSERT_NE(help, nullptr);
  // The ampersand is part of the text Qt returns; it marks H as the button's shortcut key.
  EXPECT_EQ(help->text(), "&Help");
  help->click();
  EXPECT_FALSE(form->Closed());
  view.findChild<QPushButton*>("OKBut")->click();
  EXPECT_TRUE(form->Closed());
  form->FormClose();
}

TEST_F(AirAttackViewTest, TheNightAndTheAirTransportChangeWhatIsShown) {
  session().airAttackHexes->GetItemData(0).AType = TAirAttackTypes::aaNight;
  // This form is never given FormClose, which would remove the entry that the second form still
  // needs.
  TAirAttackForm night(session());
  night.FormShow();
  EXPECT_NE(night.LocationText().find("(Night)"), std::string::npos);
  session().airAttackHexes->GetItemData(0).AType = TAirAttackTypes::aaDayNight;
  game().BypassPhase(TPhase::pAirTransport);
  TAirAttackForm both(session());
  both.FormShow();
  EXPECT_NE(both.LocationText().find("(Day + Night)"), std::string::npos);
  EXPECT_FALSE(both.OKEnabled()) << "OK stays disabled in the air transport";
  both.FormKeyDown();
  EXPECT_TRUE(both.Closed()) << "a key closes it";
  both.FormClose();
  EXPECT_EQ(session().airAttackHexes->Count(), 0) << "closing takes the hex";
}

}  // namespace air_attack_view_test
}  // namespace veltrana::testing
