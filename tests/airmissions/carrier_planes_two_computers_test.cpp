// The carrier planes of a naval combat online: Anna (the Axis) on one
// computer, Ben (the Allies) on the other, in sea area 3. Anna's carrier
// plane takes its role on her computer only, records 197 and 198 carry it
// to Ben's; after the round it returns to base and lands by record 42.
// Both computers hold the same state after every record.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "airmissions/carrier_landing.h"
#include "airmissions/plane_roles.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "support/naval_combat_online.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace carrier_planes_two_computers_test {

using enum TUnitType;
using enum TNavalCombatSubPhase;

constexpr TSmallPoint kAxisBox0{38, 61};
constexpr TSmallPoint kAlliedBox0{38, 60};

template <class T>
T* Put(T* U, TSmallPoint At) {
  U->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  return U;
}

class CarrierPlanesOnline : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      c.session.view.options.PickDice = true;
      c.session.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::CarrierPlanes)] = true;
      auto* cruiser = Put(new TNavalUnit("Ship", fixture::UnitedKingdom, utCruiser, 1940), kAlliedBox0);
      cruiser->SetMove(4);
      auto* carrier = Put(new TNavalUnit("Carrier", fixture::Germany, utCarrier, 1940), kAxisBox0);
      carrier->SetMove(4);
      carrier->SetAirCapacity(2);
      auto* plane = Put(new TAirUnit("Plane", 1941, utCarrierAir, fixture::Germany), kAxisBox0);
      plane->SetClass1(1);
      plane->SetAirSea(1);
      plane->SetTransType(TTransType::trtyFromCarrier);
      plane->SetTransLink(1, carrier);
      plane->SetActiveUnit(true);
      TNavalCombatHex& combat = StandInAxisNavalCombat(c.session);
      combat.IncludedSections = {0x1F, 0x1F};
      combat.CombatType = TNavalCombatType::ncAir;
      return 0;
    });
    {
      SessionScope scope(net.b.session);
      masterIsB = IsMasterComputer(net.b.session);
    }
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  Computer& master() { return masterIsB ? net.b : net.a; }
  Computer& other() { return masterIsB ? net.a : net.b; }
  void MasterSets(TNavalCombatSubPhase Sub) {
    SessionScope scope(master().session);
    master().session.Game()->SetPendingNCSubPhase(static_cast<std::uint8_t>(Sub));
  }
  void Run(int Steps) {
    for (int i = 0; i < Steps; ++i) {
      TwoComputers::Step(master());
      net.Settle();
      TwoComputers::Step(other());
      net.Settle();
      TwoComputers::Step(master());
      TwoComputers::Step(other());
      if (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) == 0 &&
          !master().session.Game()->NavalCombatStepReady &&
          !other().session.Game()->NavalCombatStepReady) {
        ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
            << "after step " << i << ": " << FirstPartingPart(net.a, net.b) << "\n"
            << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "Anna", "Ben");
      }
      net.Settle();
    }
  }
  std::vector<std::string> Sent(Computer& c, const std::string& Kind) {
    std::vector<std::string> lines;
    for (const std::string& line : c.transport().sent) {
      if (line.rfind(Kind + ",", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  static TUnit* Find(Computer& c, TUnitType Type) {
    TUnitTable& units = *c.session.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      if (TUnit* u = units.GetItem(i); u != nullptr && u->UnitType() == Type) return u;
    }
    return nullptr;
  }

  TwoComputers net;
  bool masterIsB = true;
};

// Anna's plane is the only one to decide: her computer asks, records 197
// and 198 for the Axis, and the naval air combat starts on both (with no
// fighter anywhere, no air-to-air combat). Ben's computer asks nothing.
TEST_F(CarrierPlanesOnline, TheRoleIsAskedWhereItsPlayerSitsAndTravelsInTheRecords) {
  int asked = 0;
  net.a.shell().dialogFakes[TPlaneRoleForm::kDialogNumber] = [this, &asked] {
    ++asked;
    TPlaneRoleForm& form = *net.a.session.view.planeRoleForm;
    EXPECT_EQ(form.ToBeDecided.size(), 1u);
    form.ButtonClick(/*Fighter=*/false);
    form.OKButClick();
    return form.ModResult;
  };
  net.b.shell().dialogFakes[TPlaneRoleForm::kDialogNumber] = [] {
    ADD_FAILURE() << "the Allies have no plane to decide";
    return 2;
  };
  MasterSets(NCspAirAir);
  Run(2);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Sent(net.a, "197").size(), 1u);
  ASSERT_EQ(Sent(net.a, "198").size(), 1u);
  EXPECT_TRUE(Sent(net.b, "197").empty());
  EXPECT_TRUE(Sent(net.b, "198").empty());
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    EXPECT_EQ(Find(*c, utCarrierAir)->Role(), TAirRole::rBomber);
    EXPECT_TRUE(NavalCombatSteps(c->session).AxisAirRolesDone);
    EXPECT_TRUE(NavalCombatSteps(c->session).AlliedAirRolesDone);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// Both sides have a plane to decide: each computer asks its own and sends
// its side's 198; both sides end done on both computers, and the naval air
// combat starts (the Allied fighter meets the Axis bomber).
TEST_F(CarrierPlanesOnline, EachSideGivesItsRolesOnItsOwnComputer) {
  net.OnBoth([](Computer&) {
    auto* carrier = Put(new TNavalUnit("Carrier", fixture::UnitedKingdom, utCarrier, 1940), kAlliedBox0);
    carrier->SetAirCapacity(2);
    auto* plane = Put(new TAirUnit("Plane", 1941, utCarrierAir, fixture::UnitedKingdom), kAlliedBox0);
    plane->SetClass1(1);
    plane->SetAirSea(1);
    plane->SetTransType(TTransType::trtyFromCarrier);
    plane->SetTransLink(1, carrier);
    plane->SetActiveUnit(true);
  });
  std::vector<std::string> order;
  const auto answer = [&order](Computer& c, bool Fighter, const char* Who) {
    c.shell().dialogFakes[TPlaneRoleForm::kDialogNumber] = [&c, &order, Fighter, Who] {
      order.push_back(Who);
      TPlaneRoleForm& form = *c.session.view.planeRoleForm;
      EXPECT_EQ(form.ToBeDecided.size(), 1u);
      form.ButtonClick(Fighter);
      form.OKButClick();
      return form.ModResult;
    };
  };
  answer(net.a, /*Fighter=*/false, "Anna");
  answer(net.b, /*Fighter=*/true, "Ben");
  MasterSets(NCspAirAir);
  // Each computer starts the combat as the second side's 198 reaches it:
  // the air-to-air step is under way on both, before the master's first roll.
  for (int i = 0; i < 4 && (Sent(net.a, "198").empty() || Sent(net.b, "198").empty() ||
                            net.a.session.airToAir == nullptr || net.b.session.airToAir == nullptr);
       ++i) {
    TwoComputers::Step(master());
    net.Settle();
    TwoComputers::Step(other());
    net.Settle();
  }
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_NE(c->session.airToAir, nullptr) << "the naval air combat started";
  }
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(Sent(net.a, "198").size(), 1u);
  EXPECT_EQ(Sent(net.b, "198").size(), 1u);
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_TRUE(NavalCombatSteps(c->session).AxisAirRolesDone);
    EXPECT_TRUE(NavalCombatSteps(c->session).AlliedAirRolesDone);
  }
}

// After the round the plane in the air returns to base on both computers;
// Anna lands it through the window and record 42 lands it on Ben's too.
TEST_F(CarrierPlanesOnline, APlaneInTheAirAfterTheRoundLandsOnBothComputers) {
  MasterSets(NCspEndRound);
  Run(2);
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    EXPECT_EQ(c->session.Game()->CurrentDigression,
              static_cast<std::uint8_t>(TDigression::digReturnToBase));
    EXPECT_TRUE(UnitStacks(c->session).ReturnToBaseStack.UnitInStack(Find(*c, utCarrierAir)));
  }
  int shown = 0;
  net.a.shell().dialogFakes[TChooseCarrierForm::kDialogNumber] = [this, &shown] {
    ++shown;
    TChooseCarrierForm& form = *net.a.session.view.chooseCarrierForm;
    form.BLandClick();
    return 1;
  };
  {
    SessionScope scope(net.a.session);
    TUnit* plane = Find(net.a, utCarrierAir);
    UnitStacks(net.a.session).SelectableUnits.Add(plane);
    LandCarrierAirUnits(net.a.session, *plane, 2, true);
  }
  net.Settle();
  EXPECT_EQ(shown, 1) << "the whole stack is landed through the window";
  EXPECT_EQ(Sent(net.a, "42").size(), 1u);
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    const TUnit* plane = Find(*c, utCarrierAir);
    EXPECT_TRUE(plane->AboardTransport());
    EXPECT_EQ(plane->GetTransLink(1), Find(*c, utCarrier));
    EXPECT_FALSE(UnitStacks(c->session).ReturnToBaseStack.UnitInStack(plane));
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace carrier_planes_two_computers_test
}  // namespace veltrana::testing
