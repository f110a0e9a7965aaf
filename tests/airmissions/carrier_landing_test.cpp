// Carrier landing on one computer: German carrier planes in the air over sea
// area 3's Axis box 0 after a naval combat round, their carriers at sea in
// the same box. One viable carrier takes a plane unasked, none loses it, a
// choice opens the choose-carrier window, and a temporary carrier plane of
// an air mission leaves play with its carrier disorganised by record.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "airmissions/carrier_landing.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace carrier_landing_test {

using enum TUnitType;

constexpr TSmallPoint kAxisBox0{38, 61};
constexpr TSmallPoint kAlliedBox0{38, 60};

class CarrierLanding : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    Option(TOptionalRule::CarrierPlanes, true);
    game().BypassPhase(TPhase::pNavalCombatA);
    if (TPhaseObj* object = game().PhaseObject(TPhase::pNavalCombatA)) object->Initialized = true;
    TSeaArea* area = session().seaAreas->GetItem(kSeaArea);
    NavalCombats(session()).Add(std::make_unique<TNavalCombatHex>(session(), area, false, 0));
    game().CurrNavalCombatID = 0;
    CurrNavalCombat(session())->IncludedSections = {0x1F, 0x1F};
    game().FNCSubPhase = static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspEndRound);
    Ship(utCruiser, fixture::UnitedKingdom, kAlliedBox0);
    game().SetLocalMajorPower(major(MC::mcGermany));
  }
  TNavalUnit* Carrier() {
    TNavalUnit* carrier = Ship(utCarrier, fixture::Germany, kAxisBox0);
    carrier->SetAirCapacity(2);
    return carrier;
  }
  // A carrier plane that flew from Carrier and is in the air over its box.
  TAirUnit* FlyingFrom(TNavalUnit* Carrier) {
    TAirUnit* plane = Plane(utCarrierAir, fixture::Germany, kAxisBox0);
    plane->SetClass1(1);
    plane->SetTransType(TTransType::trtyFromCarrier);
    plane->SetTransLink(1, Carrier);
    plane->SetActiveUnit(true);
    return plane;
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& m : messages().Shown()) texts.push_back(m.text);
    return texts;
  }
  static bool Has(const std::vector<std::string>& Texts, const std::string& Text) {
    return std::find(Texts.begin(), Texts.end(), Text) != Texts.end();
  }
  bool Logged(const std::string& Kind, const std::string& Part) {
    for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
      if (line.rfind(Kind + ",", 0) == 0 && line.find(Part) != std::string::npos) return true;
    }
    return false;
  }
  bool Aboard(const TUnit* Plane, const TUnit* Carrier) {
    return Plane->AboardTransport() && Plane->GetTransLink(1) == Carrier;
  }
};

// One aborting plane and one viable carrier: it lands there unasked, by
// record 42, and says so.
TEST_F(CarrierLanding, TheOnlyViableCarrierTakesThePlaneUnasked) {
  TNavalUnit* carrier = Carrier();
  TAirUnit* plane = FlyingFrom(carrier);
  shell().dialogFakes[TChooseCarrierForm::kDialogNumber] = [] {
    ADD_FAILURE() << "nothing to choose";
    return 0;
  };
  LandCarrierAirUnits(session(), *plane, 0, false);
  EXPECT_EQ(Count("42"), 1);
  EXPECT_TRUE(Aboard(plane, carrier));
  EXPECT_TRUE(Has(Shown(), plane->ViewName() + " landed on " + carrier->ViewName() +
                               " since that was the only viable carrier on which it could land."));
}

// A plane with no viable carrier is lost: record 145, a pilot lost for its
// power, and the reason names the plane and its power.
TEST_F(CarrierLanding, APlaneWithNoViableCarrierIsLost) {
  TAirUnit* plane = FlyingFrom(Carrier());
  plane->SetKamikaze(true);
  LandCarrierAirUnits(session(), *plane, 0, false);
  EXPECT_EQ(Count("145"), 1);
  EXPECT_EQ(Count("42"), 0);
  EXPECT_TRUE(plane->Destroyed());
  EXPECT_EQ(major(MC::mcGermany)->Pilots_Lost_This_Turn, 1);
  EXPECT_TRUE(Logged("56", "  There was no carrier on which " + plane->ViewName() + ", belonging to " +
                               major(MC::mcGermany)->Name() + ", could land."));
}

// The whole stack lands through the window even with a single carrier
// each: it refuses to close while a plane is left, Land lands the selected
// plane on the carrier it flew from and moves on to the next.
TEST_F(CarrierLanding, TheWindowLandsEveryPlaneBeforeItCloses) {
  TNavalUnit* first = Carrier();
  TNavalUnit* second = Carrier();
  TAirUnit* a = FlyingFrom(first);
  TAirUnit* b = FlyingFrom(second);
  stacks().SelectableUnits.Add(a);
  stacks().SelectableUnits.Add(b);
  int shown = 0;
  shell().dialogFakes[TChooseCarrierForm::kDialogNumber] = [this, &shown] {
    ++shown;
    TChooseCarrierForm& form = *session().view.chooseCarrierForm;
    EXPECT_EQ(form.CarrierAir.size(), 2u);
    EXPECT_FALSE(form.CloseQuery());
    EXPECT_TRUE(Has(Shown(), TChooseCarrierForm::kMustLand));
    EXPECT_FALSE(form.DestroyEnabled());
    for (int i = 0; i < 2 && !form.Closed(); ++i) {
      EXPECT_EQ(form.CarrierUnit, form.CarrierAirUnit->ParentCarrier()) << "the carrier it flew from";
      EXPECT_TRUE(form.LandEnabled());
      form.BLandClick();
    }
    EXPECT_TRUE(form.Closed());
    return 1;
  };
  LandCarrierAirUnits(session(), *a, 0, true);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Count("42"), 2);
  EXPECT_TRUE(Aboard(a, first));
  EXPECT_TRUE(Aboard(b, second));
}

// The window lists the planes by class, the higher first, then by year,
// the newer first, and selects the first of that order.
TEST_F(CarrierLanding, TheWindowSortsThePlanesWhenItOpens) {
  TNavalUnit* first = Carrier();
  TNavalUnit* second = Carrier();
  TAirUnit* low = FlyingFrom(first);
  TAirUnit* high = FlyingFrom(second);
  TAirUnit* older = FlyingFrom(second);
  high->SetClass1(3);
  older->SetClass1(3);
  older->SetYear(static_cast<std::uint16_t>(high->Year() - 1));
  for (TUnit* plane : {low, older, high}) stacks().SelectableUnits.Add(plane);
  std::vector<TUnit*> listed;
  TUnit* selected = nullptr;
  shell().dialogFakes[TChooseCarrierForm::kDialogNumber] = [this, &listed, &selected] {
    TChooseCarrierForm& form = *session().view.chooseCarrierForm;
    listed = form.CarrierAir;
    selected = form.CarrierAirUnit;
    while (!form.Closed() && form.LandEnabled()) form.BLandClick();
    return 1;
  };
  LandCarrierAirUnits(session(), *low, 0, true);
  EXPECT_EQ(listed, (std::vector<TUnit*>{high, older, low}));
  EXPECT_EQ(selected, high);
}

// After a naval combat round a plane still in the air starts the return to
// base, whose owner lands it; with none the abort step follows at once.
TEST_F(CarrierLanding, ARoundWithAPlaneInTheAirReturnsItToBase) {
  TAirUnit* plane = FlyingFrom(Carrier());
  LandCarrierAirUnitsAfterCombat(session(), {plane}, 4, TSides::sdNone);
  EXPECT_TRUE(stacks().ReturnToBaseStack.UnitInStack(plane));
  EXPECT_EQ(game().CurrentDigression, static_cast<std::uint8_t>(TDigression::digReturnToBase));
  EXPECT_NE(game().PendingNCSubPhase, static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspAbortA));
}

// Without separate carrier planes a temporary plane is removed, never
// landed; in an air mission its carrier is disorganised by record 55, on
// every computer alike.
TEST_F(CarrierLanding, ATemporaryPlaneLeavesPlayAndDisorganisesItsCarrier) {
  Option(TOptionalRule::CarrierPlanes, false);
  game().BypassPhase(TPhase::pPortAttack);
  game().FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspReturnA);
  TNavalUnit* carrier = Carrier();
  TAirUnit* plane = FlyingFrom(carrier);
  ASSERT_TRUE(plane->IsTempCarrierPlane());
  LandCarrierAirUnits(session(), *plane, 0, false);
  const std::vector<std::string> all = kinds();
  const auto at = [&all](const char* Kind) { return std::find(all.begin(), all.end(), Kind); };
  ASSERT_NE(at("55"), all.end());
  EXPECT_LT(at("55"), at("317"));
  EXPECT_LT(at("317"), at("87"));
  EXPECT_LT(at("87"), at("38"));
  EXPECT_TRUE(carrier->Disrupted());
  EXPECT_EQ(plane->UnitPlace(), TUnitPlacement::upRemoved);
  EXPECT_EQ(Count("42"), 0);
}

}  // namespace carrier_landing_test
}  // namespace veltrana::testing
