// The carrier planes' two windows on the offscreen platform, each shown
// once through the dialog manager's view: the plane role question and the
// choose-carrier window, both refusing the close box while something is
// left to decide.

#include "airmissions/forms/carrier_views.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "../../qt/when_open.h"
#include "airmissions/carrier_landing.h"
#include "airmissions/plane_roles.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace carrier_views_test {

using enum TUnitType;

// Plays the plane role question and the choose-carrier window from opening to closing, with the
// clicks made inside a callback while the window is open. Each test prepares its units, calls
// FormShow on a form and stores that form in the session's view, since the show function is not
// handed it. The callback is registered before the show call, and the seen flag proves that it
// ran.
constexpr TSmallPoint kAxisBox0{38, 61};
constexpr TSmallPoint kAlliedBox0{38, 60};

class CarrierViewsTest : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    Option(TOptionalRule::CarrierPlanes, true);
    game().BypassPhase(TPhase::pNavalCombatA);
    TSeaArea* area = session().seaAreas->GetItem(kSeaArea);
    NavalCombats(session()).Add(std::make_unique<TNavalCombatHex>(session(), area, false, 0));
    // The combat just added is the first in the list, so its ID is 0; CurrNavalCombat on the next
    // line relies on both steps being done.
    game().CurrNavalCombatID = 0;
    CurrNavalCombat(session())->IncludedSections = {0x1F, 0x1F};
    game().FNCSubPhase = static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspEndRound);
    Ship(utCruiser, fixture::UnitedKingdom, kAlliedBox0);
    game().SetLocalMajorPower(major(MC::mcGermany));
  }
  // Puts an active German carrier plane in the Axis box. With a carrier it is also linked to that
  // ship in slot 1; with null it has no link, which is enough for the role question.
  TAirUnit* Flier(TNavalUnit* Carrier) {
    TAirUnit* plane = Plane(utCarrierAir, fixture::Germany, kAxisBox0);
    plane->SetClass1(1);
    plane->SetAirSea(1);
    plane->SetActiveUnit(true);
    if (Carrier != nullptr) {
      plane->SetTransType(TTransType::trtyFromCarrier);
      plane->SetTransLink(1, Carrier);
    }
    return plane;
  }
};

TEST_F(CarrierViewsTest, ThePlaneRoleWindowWaitsForEveryRoleBeforeOK) {
  // The plane is never passed to the form, which must find it in the session, so it has to exist
  // before FormShow.
  Flier(nullptr);
  auto form = std::make_shared<TPlaneRoleForm>(session(), nullptr);
  form->FormShow();
  session().view.planeRoleForm = form;
  bool seen = false;
  WhenOpen<PlaneRoleView>("PlaneRoleForm", [&](PlaneRoleView& view) {
    seen = true;
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Set Air Unit's Role as Fighter or Bomber"));
    EXPECT_EQ(view.findChild<QListWidget*>("SVToBeDecided")->count(), 1);
    // A child of a hidden window also counts as not visible, so this check means something only
    // while the window is open.
    EXPECT_FALSE(view.findChild<QPushButton*>("CancelBut")->isVisible());
    auto* ok = view.findChild<QPushButton*>("OKBut");
    EXPECT_FALSE(ok->isEnabled());
    view.close();
    EXPECT_TRUE(view.isVisible()) << "no role yet";
    view.findChild<QPushButton*>("BomberBut")->click();
    // Qt ignores a click on a disabled button, so the chosen role has to enable OK before the
    // click can close the window.
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
  });
  QPointer<QDialog> shown;
  EXPECT_EQ(ShowPlaneRoleDialog(session(), nullptr, shown), 1);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(form->Closed());
}

TEST_F(CarrierViewsTest, TheChooseCarrierWindowLandsThePlaneItShows) {
  TNavalUnit* carrier = Ship(utCarrier, fixture::Germany, kAxisBox0);
  carrier->SetAirCapacity(2);
  TAirUnit* plane = Flier(carrier);
  auto form = std::make_shared<TChooseCarrierForm>(session());
  // Unlike the role form, this one gets its lists by hand, before FormShow: one plane and one
  // carrier with a capacity of 2.
  form->AllCarriersStack = {carrier};
  form->CarrierAir = {plane};
  form->FormShow();
  session().view.chooseCarrierForm = form;
  bool seen = false;
  WhenOpen<ChooseCarrierView>("ChooseCarrierForm", [&](ChooseCarrierView& view) {
    seen = true;
    EXPECT_EQ(view.findChild<QListWidget*>("CarrierAir")->count(), 1);
    EXPECT_EQ(view.findChild<QListWidget*>("Carrier")->count(), 1);
    EXPECT_FALSE(view.findChild<QPushButton*>("BDestroy_CarrierAir")->isEnabled());
    view.close();
    EXPECT_TRUE(view.isVisible()) << "a plane is left";
    // Nothing is selected first, so the window must already have the plane and its carrier chosen.
    // Landing the only plane also closes the window, with no further click.
    view.findChild<QPushButton*>("BLand")->click();
  });
  QPointer<QDialog> shown;
  ShowChooseCarrierDialog(session(), nullptr, shown);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(form->Closed());
  EXPECT_EQ(plane->GetTransLink(1), carrier);
  EXPECT_TRUE(plane->AboardTransport());
}

}  // namespace carrier_views_test
}  // namespace veltrana::testing
