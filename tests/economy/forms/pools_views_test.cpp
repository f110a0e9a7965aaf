// The pools and reserves views, each shown once modally on the offscreen
// platform: the pools view lists the pools and switches to a force pool by
// its list; the reserves view clears its selection and closes by OK.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "../../units/stack_fixture.h"
#include "economy/forms/pools_views.h"
#include "economy/pools_form.h"
#include "economy/reserves_form.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "units/land_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace pools_views_test {

using namespace testing;
using enum TUnitType;

// Every cell of a grid lies inside its viewport: nothing to scroll to.
bool ReadsWhole(QTableWidget& Grid) {
  if (Grid.rowCount() == 0 || Grid.columnCount() == 0) return false;
  const int lastColumn = Grid.columnCount() - 1;
  const int lastRow = Grid.rowCount() - 1;
  return Grid.columnViewportPosition(lastColumn) + Grid.columnWidth(lastColumn) <= Grid.viewport()->width() &&
         Grid.rowViewportPosition(lastRow) + Grid.rowHeight(lastRow) <= Grid.viewport()->height();
}

class PoolsViews : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTwoPlayerGame(computer, 0);
    s.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(s);
    s.Game()->BypassPhase(TPhase::pLandMovement);
  }
  TLandUnit* Reserve(const char* Name) {
    auto* unit = new TLandUnit(Name, false, fixture::Germany, utInfantry, 1941);
    unit->SetReserve(TLandReserve::lrReserve);
    unit->MoveIntoPool(TUnitPlacement::upReserve, TTurn::tJanFeb);
    return unit;
  }

  Computer computer;
  SessionScope scope{computer.session};
  Session& s = computer.session;
};

TEST_F(PoolsViews, ThePoolsViewListsThePoolsAndShowsAForcePool) {
  s.view.poolForm = std::make_shared<TPoolForm>(s);
  QPointer<QDialog> shown;
  // The checks; the dialog closes whatever they find.
  const auto look = [this, &shown] {
    auto* pools = shown->findChild<QListWidget*>("Pools");
    EXPECT_EQ(pools->count(), static_cast<int>(s.view.poolForm->Pools.size()));
    EXPECT_GE(shown->width(), TPoolForm::kMinimumWidth);
    pools->setCurrentRow(s.view.poolForm->PoolKindToIndex(TPoolForm::kForcePools));
    EXPECT_EQ(s.view.poolForm->Page, "Force");
    auto* countries = shown->findChild<QListWidget*>("LCountries");
    EXPECT_TRUE(countries->isVisibleTo(shown));
    // The losses read whole (every pool grid is sized to its cells), the
    // dialog grown to hold them.
    pools->setCurrentRow(s.view.poolForm->PoolKindToIndex(TPoolForm::kDestroyedPool));
    QApplication::processEvents();
    auto* losses = shown->findChild<QTableWidget*>("OtherLossesGrid");
    ASSERT_TRUE(losses->isVisibleTo(shown));
    EXPECT_TRUE(ReadsWhole(*losses));
  };
  QTimer::singleShot(0, [&shown, &look] {
    ASSERT_TRUE(shown);
    look();
    shown->findChild<QPushButton*>("CloseBut")->click();
  });
  EXPECT_EQ(ShowPoolsDialog(s, nullptr, shown), 1);
  EXPECT_TRUE(s.view.poolForm->Closed());
  s.view.poolForm->FormDestroy();
  s.view.poolForm.reset();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PoolsViews, TheReservesViewSelectsNoneAndClosesByOK) {
  TLandUnit* reserve = Reserve("Reserve");
  s.view.reservesForm = std::make_shared<TReservesForm>(s);
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    auto* none = shown->findChild<QPushButton*>("BSelectNone");
    auto* all = shown->findChild<QPushButton*>("BSelectAll");
    EXPECT_TRUE(none->isEnabled());
    EXPECT_FALSE(all->isEnabled());
    none->click();
    EXPECT_FALSE(none->isEnabled());
    EXPECT_TRUE(all->isEnabled());
    shown->findChild<QPushButton*>("OK")->click();
  });
  EXPECT_EQ(ShowReservesDialog(s, nullptr, shown), 1);
  EXPECT_EQ(reserve->UnitPlace(), TUnitPlacement::upReserve);
  s.view.reservesForm->FormDestroy();
  s.view.reservesForm.reset();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace pools_views_test
}  // namespace veltrana
