// The small actions around the air phases: the missions cleared at a phase
// start, the anti-aircraft fire cleared by the master's record 164 at an
// air phase's end (on two computers), and the kamikaze choice of a naval
// combat (record 167). A pilot's record 150 is shown with the units that
// lose one (move_control_test, return_to_base_phases_test).

#include <gtest/gtest.h>

#include <algorithm>

#include "../units/stack_fixture.h"
#include "game/krov_game.h"
#include "units/air_unit_actions.h"
#include "recordlog/grl_state.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "units/air_unit.h"

namespace veltrana::testing {
namespace {

using namespace fixture;
using enum TUnitType;

TAirUnit* Plane(TUnitType Type, TCountryID Country, TSmallPoint At) {
  auto* plane = new TAirUnit("Plane", 1941, Type, Country);
  plane->SetRange(4);
  plane->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  return plane;
}

class AirUnitActionsTest : public StackTest {};

// A plane keeps what is not a mission mark; a fighter that flew as a bomber
// is undecided again, a bomber keeps its role.
TEST_F(AirUnitActionsTest, ResettingTheMissionsClearsTheMarksOfEveryAirUnitOnTheMap) {
  TAirUnit* fighter = Plane(utFighter, Germany, kLand);
  fighter->SetNightMission(true);
  fighter->SetRole(TAirRole::rBomber);
  fighter->SetMPUsed(3);
  TAirUnit* bomber = Plane(utLandAir, Germany, kLand);
  bomber->SetRole(TAirRole::rBomber);
  bomber->SetMPUsed(2);
  TLandUnit* infantry = Infantry();
  Place(*infantry, kLand);
  infantry->SetMPUsed(2);
  ResetAirUnitMissions(session());
  EXPECT_FALSE(fighter->NightMission());
  EXPECT_EQ(fighter->Role(), TAirRole::rUndecided);
  EXPECT_EQ(fighter->MPUsed(), 0);
  EXPECT_EQ(bomber->Role(), TAirRole::rBomber);
  EXPECT_EQ(bomber->MPUsed(), 0);
  EXPECT_EQ(infantry->MPUsed(), 2);
}

// The kamikaze question lists the combat's Japanese bombers only; the
// bombers picked get record 167 in one transaction.
TEST_F(AirUnitActionsTest, OnlyPickedJapaneseBombersFlyAsKamikazes) {
  TUnitStack combat;
  TAirUnit* german = Plane(utLandAir, Germany, kLand);
  german->SetRole(TAirRole::rBomber);
  TAirUnit* zero = Plane(utCarrierAir, Japan, kLand);
  zero->SetRole(TAirRole::rFighter);
  combat.Add(german);
  combat.Add(zero);
  const std::int32_t entries = session().GRL().GRLEntryNum;
  const std::int32_t transactions = session().GRL().GRLTransNum;
  ChooseKamikazeBombers(session(), combat);
  EXPECT_TRUE(messages().multiListRequests.empty());
  EXPECT_EQ(session().GRL().GRLEntryNum, entries);
  EXPECT_EQ(session().GRL().GRLTransNum, transactions);

  TAirUnit* first = Plane(utNavalAir, Japan, kLand);
  first->SetRole(TAirRole::rBomber);
  TAirUnit* second = Plane(utNavalAir, Japan, kLand);
  second->SetRole(TAirRole::rBomber);
  combat.Add(first);
  combat.Add(second);
  messages().ExpectChoices("naval_combat.kamikaze", std::vector<int>{1});
  ChooseKamikazeBombers(session(), combat);
  ASSERT_EQ(messages().multiListRequests.size(), 1u);
  EXPECT_EQ(messages().multiListRequests[0].items.size(), 2u);
  EXPECT_FALSE(first->Kamikaze());
  EXPECT_TRUE(second->Kamikaze());
  EXPECT_EQ(session().GRL().GRLEntryNum, entries + 1);
  EXPECT_EQ(session().GRL().GRLTransNum, transactions + 1);
}

// Anna (a) is not the master; Ben (b) is. Each has a German plane that fired
// anti-aircraft in the phase.
class AirPhaseEndOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    fired = net.SameGame([this](Computer& c) {
      BuildTwoPlayerGame(c, 2, &c == &net.b ? 1 : 0);
      c.session.gameUnits = std::make_unique<TUnitTable>();
      BuildStackWorld(c.session);
      TAirUnit* plane = Plane(utFighter, Germany, kLand);
      plane->SetAAFired(true);
      // The same deciding player on every computer.
      c.session.Game()->FDeciderP = c.session.players->GetItem(0);
      return plane->ID;
    });
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
    ASSERT_TRUE(IsMasterComputerOf(net.b));
    ASSERT_FALSE(IsMasterComputerOf(net.a));
  }
  static bool IsMasterComputerOf(Computer& c) {
    SessionScope scope(c.session);
    const TMajorCountry* local = c.session.Game()->LocalMajorPower();
    return local != nullptr && local->MasterKROV();
  }
  TwoComputers net;
  std::int32_t fired = 0;
};

TEST_F(AirPhaseEndOnTwoComputers, TheMasterAloneClearsTheAntiAircraftFireForBoth) {
  {
    SessionScope scope(net.a.session);
    RecordAirMissionPhaseEnd(net.a.session);
  }
  EXPECT_TRUE(net.a.transport().sent.empty());
  {
    SessionScope scope(net.b.session);
    RecordAirMissionPhaseEnd(net.b.session);
  }
  ASSERT_EQ(net.b.transport().sent.size(), 1u);
  EXPECT_EQ(net.b.transport().sent[0].rfind("164,", 0), 0u) << net.b.transport().sent[0];
  net.Settle();
  net.OnBoth([&](Computer& c) {
    const TUnit* plane = c.session.gameUnits->GetItem(fired);
    EXPECT_TRUE(plane->Disrupted());
    EXPECT_FALSE(plane->AAFired());
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana::testing
