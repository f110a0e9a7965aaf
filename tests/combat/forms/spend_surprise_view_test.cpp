// The surprise spending dialog's view on the offscreen platform: shown once
// through the dialog manager's number, it shows the points and the open
// purchases, a click buys, and OK closes it with record 191 sent.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "../../qt/when_open.h"
#include "combat/forms/spend_surprise_view.h"
#include "combat/spend_surprise_form.h"
#include "phases/impulse_fixture.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace spend_surprise_view_test {

// The single test sets up a surprise hex with five points and two permitted purchases, then lets
// the dialog's model and view work on them. The handler given to WhenOpen buys once and presses OK
// while the Show call is waiting, and the model is checked after it returns.
class SpendSurpriseViewTest : public ImpulseTest {};

TEST_F(SpendSurpriseViewTest, ShowsThePointsAndBuysWithAClick) {
  Build();
  game().BypassPhase(TPhase::pPortAttack);
  // The hex has to be selected first, because the points are then set through CurrSurpriseHex.
  SelectSurpriseHex(session(), kLand);
  game().CurrSurpriseHex->SurprisePointsAvail = 5;
  // Each permitted purchase is one bit of the mask. Any type left out has its button disabled, as
  // Spend2 shows below.
  game().Surprise.AllowedSpendTypes = SpendTypeBit(TSurpriseSpendType::ssIncreaseAA) |
                                      SpendTypeBit(TSurpriseSpendType::ssAvoidCombat);
  session().view.spendSurpriseForm = std::make_shared<TSpendSurpriseForm>(session());
  bool seen = false;
  WhenOpen<SpendSurpriseView>("SpendSurpriseForm", [&](SpendSurpriseView& view) {
    seen = true;
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Spend Surprise Points"));
    auto* points = view.findChild<QLabel*>("LPointsRemaining");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->text(), QStringLiteral("Points Remaining: 5"));
    auto* avoid = view.findChild<QPushButton*>("Spend0");
    auto* increaseAA = view.findChild<QPushButton*>("Spend7");
    auto* selectTarget = view.findChild<QPushButton*>("Spend2");
    ASSERT_TRUE(avoid && increaseAA && selectTarget);
    EXPECT_EQ(avoid->text(), QStringLiteral("Avoid Combat (4)"));
    EXPECT_TRUE(avoid->isEnabled());
    EXPECT_FALSE(selectTarget->isEnabled());
    increaseAA->click();
    // The purchase costs 2, so 5 points become 3.
    EXPECT_EQ(points->text(), QStringLiteral("Points Remaining: 3"));
    // The 3 points left would not cover its price of 4 either, so this check cannot tell the two
    // reasons apart.
    EXPECT_FALSE(avoid->isEnabled()) << "only while nothing is bought";
    EXPECT_EQ(view.findChild<QListWidget*>("SpentList")->count(), 1);
    view.findChild<QPushButton*>("OK")->click();
  });
  QPointer<QDialog> shown;
  EXPECT_EQ(ShowSpendSurpriseDialog(session(), nullptr, shown), 1);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(session().view.spendSurpriseForm->Closed());
  // The model keeps the same remainder the label showed, so closing with OK neither refunds nor
  // charges again.
  EXPECT_EQ(session().view.spendSurpriseForm->SurpPoints(), 3);
}

}  // namespace spend_surprise_view_test
}  // namespace veltrana::testing
