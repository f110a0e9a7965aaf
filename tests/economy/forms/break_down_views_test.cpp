// The break-down and reform views, each shown once modally on the offscreen
// platform: they list the model's divisions and corps, and close by their
// buttons with the model's result.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "../../units/stack_fixture.h"
#include "economy/break_down_form.h"
#include "economy/forms/break_down_views.h"
#include "economy/reform_form.h"
#include "game/options.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "units/land_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace break_down_views_test {

using namespace testing;
using enum TUnitType;

// One computer with the Divisions rule on, in the break-down phase. A test places units, puts the
// dialog's model into the session's view and then shows the view, which finds its model there.
class BreakDownViews : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTwoPlayerGame(computer, 0);
    s.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(s);
    s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Divisions)] = true;
    s.Game()->BypassPhase(TPhase::pBreakDown);
  }
  // Makes a German unit with the given strengths and moves it to Place. kHere is the stack's hex
  // and kPool is the force pool, where the hex coordinates are left at 0.
  TLandUnit* Land(TUnitType Type, bool Division, std::uint8_t Combat, std::uint8_t Move,
                  TUnitLocation Place) {
    auto* unit = new TLandUnit(Division ? "Div" : "Corps", Division, fixture::Germany, Type, 1941);
    unit->SetCombat(Combat);
    unit->SetMove(Move);
    unit->MoveInto(Place, false);
    return unit;
  }
  static constexpr TUnitLocation kPool{TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb};
  static constexpr TUnitLocation kHere{TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb};

  // The order of these members matters: the scope and the reference are built from the computer,
  // and the scope must end before the computer is destroyed.
  Computer computer;
  SessionScope scope{computer.session};
  Session& s = computer.session;
};

TEST_F(BreakDownViews, TheBreakDownViewListsTheChoicesAndClosesByOK) {
  // The corps to break down stands on the map, while the two divisions that can replace it wait in
  // the force pool. Each list ends up with one entry.
  TLandUnit* corps = Land(utArmor, false, 7, 6, kHere);
  Land(utArmor, true, 2, 6, kPool);
  Land(utInfantry, true, 2, 3, kPool);
  s.view.breakDownForm = std::make_shared<TBreakDownForm>(s, *corps);
  QPointer<QDialog> shown;
  // Showing the dialog blocks until it closes, so the checks are queued beforehand. They run once
  // the modal loop is turning, when shown already points to the dialog, and the click at their end
  // lets the blocked call return.
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Break Down a Corps/Army into 2 Divisions");
    EXPECT_EQ(shown->findChild<QListWidget*>("FirstDivChoicesSV")->count(), 1);
    EXPECT_EQ(shown->findChild<QListWidget*>("SecondDivChoicesSV")->count(), 1);
    EXPECT_FALSE(shown->findChild<QLabel*>("PNew2")->text().isEmpty());
    shown->findChild<QPushButton*>("OK")->click();
  });
  EXPECT_EQ(ShowBreakDownDialog(s, nullptr, shown), 1);
  EXPECT_EQ(s.view.breakDownForm->ModResult, 1);
  // Carries out pending deferred deletions now, while the session and the model still exist.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BreakDownViews, TheReformViewListsTheCorpsAndCancels) {
  // Replaces the break-down phase that SetUp chose.
  s.Game()->BypassPhase(TPhase::pReform);
  // The reverse of the break-down: two divisions share the hex and one corps waits in the pool,
  // which is the single entry the list should show.
  TLandUnit* motorized = Land(utMotorized, true, 1, 4, kHere);
  Land(utInfantry, true, 1, 3, kHere);
  Land(utInfantry, false, 3, 3, kPool);
  s.view.reformForm = std::make_shared<TReformForm>(s, *motorized);
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Reform 2 Divisions into a Corps/Army Unit");
    EXPECT_EQ(shown->findChild<QListWidget*>("PossibleUnits")->count(), 1);
    EXPECT_EQ(shown->findChild<QLabel*>("SelectedUnitLab")->text(), "Possible Corps/Army to Reform");
    // Two divisions are being joined, so the third picture has nothing to show.
    EXPECT_FALSE(shown->findChild<QPushButton*>("OriginalPic3")->isVisibleTo(shown));
    shown->findChild<QPushButton*>("Cancel")->click();
  });
  EXPECT_EQ(ShowReformDialog(s, nullptr, shown), 2);
  EXPECT_TRUE(s.view.reformForm->Closed());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace break_down_views_test
}  // namespace veltrana
