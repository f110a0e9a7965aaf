// The overstacked-correction dialog's view: it shows the model's reason and
// units, forwards Destroy and OK, and goes with its model.

#include "phases/forms/overstacked_correction_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "game/digressions.h"
#include "phases/impulse_fixture.h"
#include "phases/overstacked_correction_form.h"

namespace veltrana::testing {
namespace overstacked_correction_view_test {

// Keeps the dialog in a QPointer because it may be deleted either by its own closing or by the
// cleanup, and a plain pointer would dangle in the first case.
class OverstackedCorrectionViewTest : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pLandMovement);
  }
  void TearDown() override {
    // Deletions already queued run before the explicit delete, so the same dialog is not deleted
    // twice. Both come before the base class cleanup.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete view_.data();
    ImpulseTest::TearDown();
  }
  QPointer<QDialog> view_;
};

TEST_F(OverstackedCorrectionViewTest, DestroyAndOKGoThroughTheModelAndTheViewGoesWithIt) {
  // Three infantry units are one too many here: after a single Destroy the stack is legal and OK
  // opens up.
  for (int i = 0; i < 3; ++i) Infantry(fixture::Germany, kLand);
  StartOverstackingDigression(session());
  view_ =
      ShowTurnStartDialog(session(), TOverstackedCorrectionForm::kDialogNumber, nullptr, nullptr);
  auto* view = dynamic_cast<OverstackedCorrectionView*>(view_.data());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Overstacked Hex");
  EXPECT_EQ(view->findChild<QLabel*>("WhyOverstackedLab")->text(), "Land units are overstacked.");
  auto* units = view->findChild<QListWidget*>("StackViewerOver");
  auto* destroy = view->findChild<QPushButton*>("DestroyOverBut");
  auto* ok = view->findChild<QPushButton*>("OKBut");
  EXPECT_EQ(units->count(), 3);
  // The first unit is selected from the start, so Destroy can be clicked below without choosing a
  // row.
  EXPECT_EQ(units->currentRow(), 0);
  EXPECT_FALSE(ok->isEnabled());

  destroy->click();
  EXPECT_FALSE(destroy->isEnabled());
  EXPECT_TRUE(ok->isEnabled());
  // Destroying the surplus unit does not end the digression by itself. It lasts until OK is
  // clicked.
  EXPECT_TRUE(game().DigressionInProgress);

  ok->click();
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_TRUE(view->isHidden());
}

}  // namespace overstacked_correction_view_test
}  // namespace veltrana::testing
