// The lending dialog's view and its new-trade dialog's view, each shown once
// modally on the offscreen platform: the agreements in four columns, the
// buttons the phase allows, the limits of the values, and a click that
// closes each through its model.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include "countries/major_country.h"
#include "economy/forms/lending_views.h"
#include "economy/lending_form.h"
#include "economy/new_trade_form.h"
#include "countries/trade_agreement.h"
#include "game/session.h"
#include "mapview/map_viewport.h"
#include "ui/forms/map_insert.h"
#include "support/game_fixture.h"

namespace veltrana {
namespace lending_views_test {

using MC = TMajorCountries;

// One computer with Germany and Italy at war with the Commonwealth, and the first player's powers
// still to decide. Tests build the lending model on this state and fill it with ListCurrentTrades
// and then FormShow before a view is made.
class LendingViews : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::BuildTwoPlayerGame(computer, 0);
    CountryState& cs = *s.countries;
    for (MC power : {MC::mcGermany, MC::mcItaly}) {
      // War is set in both directions, since each power keeps its own relations.
      cs.Major(power)->SetRelations(cs.Major(MC::mcCommonwealth)->ID, TRelations::crWar);
      cs.Major(MC::mcCommonwealth)->SetRelations(cs.Major(power)->ID, TRelations::crWar);
    }
    s.Game()->NeedToDecideMajorPowers = testing::kAnnasPowers;
  }
  testing::Computer computer;
  SessionScope scope{computer.session};
  Session& s = computer.session;
};

TEST_F(LendingViews, TheLendingDialogListsTheAgreementsAndClosesWithOK) {
  // Italy lends Germany 2 resources, of which at least 1 is oil. These numbers come back in the
  // text of the agreement's last column.
  s.tradeAgreements->Add(s.countries->Major(MC::mcItaly), s.countries->Major(MC::mcGermany), 2, 1, 0,
                         TTradeLength::tlPermanent);
  auto model = std::make_shared<TLendingForm>(s);
  s.view.lendingForm = model;
  model->ListCurrentTrades();
  model->FormShow();
  QPointer<QDialog> shown;
  // The checks wait in the event queue until the modal loop of ShowLendingDialog runs them. The
  // click on OK at the end is what lets that call return.
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->windowTitle().startsWith("Lending Resources"));
    auto* trades = shown->findChild<QTableWidget*>("TradeList");
    ASSERT_NE(trades, nullptr);
    EXPECT_EQ(trades->columnCount(), 4);
    // Row 0 holds the column titles, so one agreement makes two rows and its own cells are in row
    // 1.
    ASSERT_EQ(trades->rowCount(), 2);
    EXPECT_EQ(trades->item(0, 2)->text(), "Status");
    EXPECT_EQ(trades->item(1, 2)->text(), "Mandatory");
    EXPECT_EQ(trades->item(1, 3)->text(), "2 resources (at least 1 oil)");
    auto* info = shown->findChild<QLabel*>("InfoLab");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->text().contains("Save as")) << "no text about buttons that do nothing";
    for (const char* gone : {"ChangeResourceBut", "SaveAsDefaultBut", "SaveAsOverrideBut"}) {
      EXPECT_EQ(shown->findChild<QPushButton*>(gone), nullptr) << gone;
    }
    auto* modify = shown->findChild<QPushButton*>("ModifyBut");
    ASSERT_NE(modify, nullptr);
    EXPECT_TRUE(modify->isVisibleTo(shown));
    EXPECT_FALSE(modify->isEnabled()) << "Italy's agreement is not Germany's to change";
    auto* ok = shown->findChild<QPushButton*>("OKBut");
    ASSERT_NE(ok, nullptr);
    ok->click();
  });
  EXPECT_EQ(ShowLendingDialog(s, nullptr, shown), 1);
  EXPECT_TRUE(model->Closed());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Click on a row to reposition the map insert.": the insert and every
// map window go to the chosen entry's hex.
TEST_F(LendingViews, TheMapInsertFollowsTheChosenEntry) {
  s.tradeAgreements->Add(s.countries->Major(MC::mcItaly), s.countries->Major(MC::mcGermany), 2, 1, 0,
                         TTradeLength::tlPermanent);
  auto model = std::make_shared<TLendingForm>(s);
  model->ListCurrentTrades();
  model->FormShow();
  ASSERT_NE(model->Curr_T_A, nullptr);
  // The test writes to entry 1 next, so the agreement must have at least two entries; this one was
  // made with 2 resources.
  ASSERT_GE(model->Curr_T_A->Trade_Res.size(), 2u);
  model->Curr_T_A->Trade_Res[1].Res_Hex = {54, 21};
  // The view is built directly and shown without a modal loop, so the test can drive it step by
  // step.
  LendingFormView view(s, model);
  view.show();
  QApplication::processEvents();
  auto* insert = view.findChild<TMapInsert*>("MapInsert");
  ASSERT_NE(insert, nullptr);
  std::vector<std::string>& notices = computer.scripted.views().notices;
  // Showing the view may already have left notices, and the last check compares the whole list.
  notices.clear();
  auto* resources = view.findChild<QTableWidget*>("Resource_View");
  ASSERT_NE(resources, nullptr);
  EXPECT_EQ(resources->toolTip(), "Click on a row to reposition the map insert.");
  // Row 0 is the title row here too, so row 2 stands for Trade_Res[1], the entry that was just
  // given hex 54,21.
  emit resources->cellPressed(2, 0);
  EXPECT_EQ(insert->CenterHex(), (TSmallPoint{54, 21}));
  EXPECT_TRUE(insert->Viewport().ShowsHex(54, 21));
  // Exactly one notice is expected, so the map windows are centred once for one press.
  EXPECT_EQ(notices, std::vector<std::string>{"CenterOnHex 54,21"});
}

// The dialog has no Cancel button and every way out of it ends the power's
// part: Escape leaves it open, the close box closes it as "OK - Done" does.
TEST_F(LendingViews, EscapeLeavesTheLendingDialogOpenAndTheCloseBoxClosesIt) {
  auto model = std::make_shared<TLendingForm>(s);
  s.view.lendingForm = model;
  model->ListCurrentTrades();
  model->FormShow();
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown, &model] {
    ASSERT_TRUE(shown);
    // A plain QDialog is rejected by Escape, so the view has to handle this key itself to stay
    // open.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(shown, &escape);
    // Pending events are processed first, so that a close set off by the key would already show in
    // the checks below.
    QApplication::processEvents();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(model->Closed());
    // This goes through the window's close event, as the close box does, and gives the same result
    // 1 as the OK button.
    shown->close();
  });
  EXPECT_EQ(ShowLendingDialog(s, nullptr, shown), 1);
  EXPECT_TRUE(model->Closed());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Follows the values from the spin boxes into the model. The recipients come down to Italy alone,
// as Germany lends and the Commonwealth is at war with it.
TEST_F(LendingViews, TheNewTradeDialogKeepsOilWithinTheResources) {
  auto lending = std::make_shared<TLendingForm>(s);
  lending->ListCurrentTrades();
  auto model = std::make_shared<TNewTradeForm>(s, *lending, nullptr);
  model->FormShow();
  s.view.newTradeForm = model;
  QPointer<QDialog> shown;
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Create a New Trade Agreement");
    auto* recipients = shown->findChild<QListWidget*>("RecipientList");
    ASSERT_NE(recipients, nullptr);
    ASSERT_EQ(recipients->count(), 1);
    EXPECT_EQ(recipients->item(0)->text(), "Italy");
    auto* resources = shown->findChild<QSpinBox*>("EResources");
    auto* oil = shown->findChild<QSpinBox*>("EMinOil");
    auto* ok = shown->findChild<QPushButton*>("OK");
    ASSERT_NE(resources, nullptr);
    ASSERT_NE(oil, nullptr);
    ASSERT_NE(ok, nullptr);
    // OK is disabled until values are entered, so an untouched dialog cannot create an agreement.
    EXPECT_FALSE(ok->isEnabled());
    // The resources go first because they set the limit for oil: 3 resources raise the oil maximum
    // to 3, and only then is 2 sure to be accepted rather than cut to a lower maximum.
    resources->setValue(3);
    EXPECT_EQ(oil->maximum(), 3);
    oil->setValue(2);
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
  });
  EXPECT_EQ(ShowNewTradeDialog(s, nullptr, shown), TNewTradeForm::kOK);
  // The model is read after the dialog has closed, which shows that the entered values reached it
  // and not just the widgets.
  EXPECT_EQ(model->EResources, 3);
  EXPECT_EQ(model->EMinOil, 2);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace lending_views_test
}  // namespace veltrana
