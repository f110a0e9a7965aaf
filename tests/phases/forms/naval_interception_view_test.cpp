// The naval interception dialog's view: it shows the model's units and
// texts, forwards its buttons, and goes with its model.

#include "phases/forms/naval_interception_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "phases/impulse_fixture.h"
#include "phases/naval_interception_form.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace naval_interception_view_test {

// Holds the view through a QPointer, which turns null when the dialog is deleted by someone else.
// The cleanup can then delete it without knowing whether it has already gone.
class NavalInterceptionViewTest : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pNavalMovement);
  }
  void TearDown() override {
    // Pending deferred deletions are carried out first, so a view already on its way out leaves
    // the pointer null and the delete below does nothing. A view still open is deleted there,
    // before the base class takes the game down.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete view_.data();
    ImpulseTest::TearDown();
  }
  QPointer<QDialog> view_;
};

TEST_F(NavalInterceptionViewTest, ItShowsTheTaskForceAndDoNotInterceptEndsItThroughTheModel) {
  TNavalUnit* german = Ship(TUnitType::utCruiser, fixture::Germany, {38, 61});
  TNavalUnit* british = Ship(TUnitType::utCruiser, fixture::UnitedKingdom, {38, 60});
  // The British cruiser is entered as an interception unit of the sea area, which makes it the one
  // possible searcher against the German ship.
  session().seaAreas->GetItem(kSeaArea)->InterceptionUnit[1] =
      static_cast<std::uint16_t>(british->ID);
  TRL_NvIc record;
  record.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
  record.SA = kSeaArea;
  record.Units.push_back({static_cast<std::uint16_t>(german->ID), 1, 1});
  record.Count = 1;
  // Making the record is what creates the model, as the assertion below requires. The view is
  // opened by number afterwards and needs that model to exist.
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  ASSERT_NE(session().view.navalInterception, nullptr);

  view_ = ShowTurnStartDialog(session(), TNavalInterceptionForm::kDialogNumber, nullptr, nullptr);
  auto* view = dynamic_cast<NavalInterceptionView*>(view_.data());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle().toStdString(), session().view.navalInterception->Caption);
  EXPECT_EQ(view->findChild<QLabel*>("LMovingUnits")->text(), "Units moving to Sea 3:");
  EXPECT_EQ(view->findChild<QListWidget*>("StackViewerM")->count(), 1);
  EXPECT_EQ(view->findChild<QListWidget*>("StackViewerNI")->count(), 1);
  EXPECT_TRUE(view->findChild<QLabel*>("LIntercept")->text().startsWith(
      "Intercept the moving naval units?  You need to roll "));
  EXPECT_TRUE(view->findChild<QCheckBox*>("Commit")->isHidden()) << "no enemy submarine";

  view->findChild<QPushButton*>("No")->click();
  EXPECT_EQ(Count("14"), 1);
  // With a single searcher, one refusal settles the interception, so a single click yields both
  // the Done record and this one, and hides the view.
  EXPECT_EQ(Count("68"), 1) << "the only searcher declined";
  EXPECT_TRUE(view->isHidden());
}

}  // namespace naval_interception_view_test
}  // namespace veltrana::testing
