// Two choices a player meets in play, reached the way the program reaches
// them: the offensive chit's HQ through the dialog manager and the Qt
// shell's view registry, and a carrier plane's carrier through the unit
// dialog on the Qt platform. Each view is shown once, offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "movement/move_execution.h"
#include "phases/pick_hq_form.h"
#include "phases/impulse_fixture.h"
#include "phases/reinforcement_dialog_fixture.h"
#include "qt/main_window.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_units.h"
#include "qt/qt_platform.h"
#include "qt/qt_shell.h"
#include "qt/when_open.h"
#include "ui/main_form.h"
#include "game/unit_dialog.h"
#include "units/air_unit.h"
#include "units/unit_locations.h"
#include "units/unit_stacks.h"

namespace veltrana {
namespace choice_views_from_shell_test {

using MC = TMajorCountries;
namespace fixture = testing::fixture;
using testing::WhenOpen;

class ChoiceViewsFromTheShell : public testing::ReinforcementDialogTest {
 protected:
  void TearDown() override {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReinforcementDialogTest::TearDown();
  }
};

TEST_F(ChoiceViewsFromTheShell, TheOffensiveChitsHQIsChosenInTheRegisteredView) {
  TMainForm model(session());
  qt::MainWindow window(model);
  qt::QtShell qtShell;
  qtShell.Attach(&window);
  shell().dialogFakes[TPickHQForm::kDialogNumber] = [&] {
    return qtShell.ShowGameDialog(TPickHQForm::kDialogNumber);
  };
  std::vector<TUnit*> hqs;
  for (TSmallPoint hex : {testing::kLand, testing::kOtherLand}) {
    auto* hq = new TLandUnit("HQ", false, fixture::Germany, TUnitType::utInfantryHQ, 1941);
    Place(*hq, hex);
    hqs.push_back(hq);
  }
  bool seen = false;
  WhenOpen<QDialog>("PickHQForm", [&](QDialog& view) {
    seen = true;
    auto* list = view.findChild<QListWidget*>("HQList");
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(1);
    view.findChild<QPushButton*>("OK")->click();
  });
  const TOffensiveChitTarget target =
      ChooseOffensiveChitTarget(session(), *major(MC::mcGermany), TMPAction::aLand);
  EXPECT_TRUE(seen);
  EXPECT_EQ(target.HQ, hqs[1]->ID);
  EXPECT_EQ(session().view.pickHQForm, nullptr) << "the form goes with the dialog";
}

// Anna sets up a carrier plane in a port of two German carriers: the unit
// dialog asks which; the second one chosen, the plane flies on it.
class CarrierChoiceFromThePlatform : public testing::ImpulseTest {
 protected:
  void TearDown() override {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ImpulseTest::TearDown();
  }
};

TEST_F(CarrierChoiceFromThePlatform, ACarrierPlanePlacedBesideTwoCarriersAsksWhichInTheUnitDialog) {
  Build();
  game().BypassPhase(TPhase::pSetup);
  game().SetLocalMajorPower(major(MC::mcGermany));
  Option(TOptionalRule::CarrierPlanes, true);
  std::vector<TUnit*> carriers;
  for (const char* name : {"Graf Zeppelin", "Peter Strasser"}) {
    auto* carrier = new TNavalUnit(name, fixture::Germany, TUnitType::utCarrier, 1940);
    carrier->SetAirCapacity(1);
    Place(*carrier, testing::kOtherLand);
    carriers.push_back(carrier);
  }
  auto* plane = new TAirUnit("Ju 87C", 1940, TUnitType::utCarrierAir, fixture::Germany);
  plane->SetClass1(1);
  plane->MoveInto({TUnitPlacement::upSetup, 0, 0, TTurn::tJanFeb}, false);
  int answer = -1, row = -1;
  messages().unitDialogScript = [&](TUnitDlg& form) {
    qt::QtMessages platform;
    platform.ShowUnitDialog(form);
    answer = form.ModResult;
    row = form.CurrentRow;
  };
  QString title, prompt;
  int rows = 0;
  WhenOpen<QDialog>("UnitDlg", [&](QDialog& view) {
    title = view.windowTitle();
    auto* list = view.findChild<QListWidget*>("StackViewerUDial");
    rows = list->count();
    if (rows < 2) return view.reject();
    emit list->itemClicked(list->item(1));
    view.findChild<QPushButton*>("OKBut")->click();
  });
  stacks().MovingStack->PickUpPoint = GetUnitLocationFull(*plane);
  plane->MoveToMovingStack(false);
  MoveTo(session(), {testing::kOtherLand.x, testing::kOtherLand.y});
  EXPECT_EQ(title, "Choose Carrier");
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(answer, 1) << "OK";
  EXPECT_EQ(row, 1);
  // The plane flies on the chosen carrier by its record, for every computer.
  const TRL_FyOn& fly = session().GRL().Record<TRL_FyOn>();
  EXPECT_EQ(fly.UNum2, plane->ID);
  EXPECT_EQ(fly.UNum3, carriers[1]->ID);
}

}  // namespace choice_views_from_shell_test
}  // namespace veltrana
