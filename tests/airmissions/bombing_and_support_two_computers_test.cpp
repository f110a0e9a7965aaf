// Strategic bombing and ground support on two computers: Anna (the Axis)
// flies, Ben's computer is the master and rolls. Each mission starts at its
// attack step with the same flown units on both; the computers step in
// turn, whoever decides presses Done, and both hold the same game after
// every record until the phase has handed on to its successor.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "airmissions/air_mission_phase.h"
#include "airmissions/air_missions_on_two_computers.h"
#include "game/land_combat.h"
#include "game/options.h"
#include "movement/move_execution.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "units/unit_stacks.h"
#include "world/site.h"
#include "game/air_mission_state.h"
#include "game/deciders.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "savegame/saved_game.h"
#include "support/land_combats.h"
#include "support/text_difference.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace bombing_and_support_two_computers_test {

using enum TUnitType;
using enum TAirSubPhase;

class MissionsOnTwoComputers : public AirMissionsOnTwoComputers {
 protected:
  // The bombing rolls (227) a computer sent.
  static int Count227(Computer& c) {
    int n = 0;
    for (const std::string& line : c.transport().sent) n += line.rfind("227,", 0) == 0 ? 1 : 0;
    return n;
  }
  // The phase starts as the control step starts it: every computer enters
  // its patrol step (AspCAP), the master first hands on.
  void StartAtPatrol(TPhase Phase, const std::function<void(Session&)>& Build) {
    BuildBoth();
    net.OnBoth([&](Computer& c) {
      TSendGRLScope quiet(c.session, false);
      Build(c.session);
      c.session.Game()->BypassPhase(Phase);
    });
    net.OnBoth([&](Computer& c) { c.session.Game()->PhaseObject(Phase)->Initialize(); });
    net.Settle();
  }

  // Flight, when set, is the phasing player's flight at AspFlyA on the
  // first computer (before its Done), made once.
  void RunUntilLeft(TPhase Phase, const std::function<void(Session&)>& Flight = {}) {
    bool flown = !Flight;
    AirMissionsOnTwoComputers::RunUntilLeft(Phase, [&](Computer& c, TAirSubPhase sub) {
      if (flown || &c != &net.a || sub != AspFlyA) return false;
      flown = true;
      Flight(c.session);
      return true;
    });
  }
};

// Anna picks up her bomber at From and flies it to To.
void FlyBomber(Session& s, TSmallPoint From, TSmallPoint To) {
  TUnit* bomber = nullptr;
  for (std::int32_t i = 0; i < s.gameUnits->Count() && bomber == nullptr; ++i) {
    if (s.gameUnits->GetItem(i)->UnitType() == utLandAir) bomber = s.gameUnits->GetItem(i);
  }
  ASSERT_NE(bomber, nullptr);
  TMovingStack& moving = *UnitStacks(s).MovingStack;
  moving.PickUpPoint = MapLocationFull(From);
  bomber->MoveToMovingStack(false);
  moving.NewLocation = MapLocationFull(To);
  MoveTo(s, {To.x, To.y});
}

TAirUnit* FlownBomber(TSmallPoint At, std::uint8_t Strategic, std::uint8_t Tactical) {
  auto* plane = new TAirUnit("Bomber", 1941, utLandAir, fixture::Germany);
  plane->SetRange(4);
  plane->SetStrategic(Strategic);
  plane->SetTactical(Tactical);
  plane->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  plane->SetActiveUnit(true);
  plane->SetOutOfSupply(false);
  return plane;
}

TLandUnit* Placed(TCountryID Country, TUnitType Type, TSmallPoint At, std::uint8_t Combat) {
  auto* unit = new TLandUnit("Land", true, Country, Type, 1941);
  unit->SetMove(4);
  unit->SetCombat(Combat);
  unit->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  unit->SetOutOfSupply(false);
  return unit;
}

// A British hex bombed: Ben's computer rolls, both take the result alike
// and the phase hands on to ground strike.
TEST_F(MissionsOnTwoComputers, AStrategicBombingIsAlikeOnBoth) {
  Start(TPhase::pStrategicBombardment, [](Session& s) {
    s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
    FlownBomber(kOtherLand, 25, 0);
    Placed(fixture::UnitedKingdom, utInfantry, kOtherLand, 3);
  });
  RunUntilLeft(TPhase::pStrategicBombardment);
  net.OnBoth([](Computer& c) {
    EXPECT_NE(c.session.Game()->Phase(), TPhase::pStrategicBombardment);
    EXPECT_EQ(c.session.airAttackHexes->Count(), 0) << "the bombed hex was resolved";
  });
}

// A German attack supported by a bomber and artillery bombarding from the
// next hex: the support is capped at the attack's 6 on both, and on both the
// artillery goes home, disorganised, and joins the combat's attackers.
TEST_F(MissionsOnTwoComputers, AGroundSupportIsAlikeOnBoth) {
  const TSmallPoint from{56, 21};
  const TSmallPoint target{57, 21};
  Start(TPhase::pGroundSupport, [&](Session& s) {
    for (int column = 55; column <= 58; ++column) {
      s.map->SetTerrain(column, 21, TTerrainTypes::teClear);
      s.map->SetHexCountryID(column, 21, fixture::Germany);
      s.map->SetHexControlID(column, 21, fixture::Germany);
    }
    s.map->SetHexControlID(target.x, target.y, fixture::UnitedKingdom);
    TLandUnit* attacker = Placed(fixture::Germany, utInfantry, from, 2);
    Placed(fixture::UnitedKingdom, utInfantry, target, 2);
    TLandCombatHex& combat = DeclareLandCombat(s, target, {attacker});
    combat.Attacker = 6;
    combat.Defender = 2;
    FlownBomber(target, 0, 4);
    TLandUnit* gun = Placed(fixture::Germany, utArtillery, target, 3);
    gun->SetBombarding(true);
    gun->SetFromColumn(static_cast<std::uint16_t>(from.x));
    gun->SetFromRow(static_cast<std::uint8_t>(from.y));
  });
  RunUntilLeft(TPhase::pGroundSupport);
  net.OnBoth([&](Computer& c) {
    Session& s = c.session;
    EXPECT_NE(s.Game()->Phase(), TPhase::pGroundSupport);
    const TLandCombatHex* combat = s.landCombats->FindCombat(target);
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(combat->ATacticalSupport, 6);
    bool gunHome = false;
    for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
      const TUnit* U = s.gameUnits->GetItem(i);
      if (U->UnitType() != utArtillery) continue;
      gunHome = U->Hex() == from && U->Disrupted() && combat->AllAttUnits.UnitInStack(U);
    }
    EXPECT_TRUE(gunHome);
  });
}

// From the patrol step: Anna flies a German bomber from its base to a
// British factory city; Ben's computer rolls the bombing, and both go
// through every subphase alike to the next phase.
TEST_F(MissionsOnTwoComputers, AStrategicBombingFromItsPatrolStepIsAlikeOnBoth) {
  StartAtPatrol(TPhase::pStrategicBombardment, [](Session& s) {
    s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::FactoryConstruction)] = true;
    s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
    s.map->FCityList.Add(TSiteClass::City, kOtherLand.x, kOtherLand.y, nullptr);
    s.map->FFactoryList.FactoryAdd(kOtherLand.x, kOtherLand.y, true);
    s.map->FFactoryList.Search(kOtherLand.x, kOtherLand.y)->RedFact = 1;
    TAirUnit* bomber = FlownBomber(kLand, 25, 0);
    bomber->SetActiveUnit(false);
  });
  RunUntilLeft(TPhase::pStrategicBombardment,
               [](Session& s) { FlyBomber(s, kLand, kOtherLand); });
  net.OnBoth([](Computer& c) {
    EXPECT_NE(c.session.Game()->Phase(), TPhase::pStrategicBombardment);
    const TUnit* bomber = nullptr;
    for (std::int32_t i = 0; i < c.session.gameUnits->Count() && bomber == nullptr; ++i) {
      if (c.session.gameUnits->GetItem(i)->UnitType() == utLandAir) bomber = c.session.gameUnits->GetItem(i);
    }
    ASSERT_NE(bomber, nullptr);
    EXPECT_EQ(bomber->Hex(), kOtherLand) << "the bomber flew";
  });
  EXPECT_EQ(Count227(net.b), 1) << "the master rolled the bombing once";
}

// From the patrol step: Anna flies a bomber over her attack on a British
// hex; the support is summed on Ben's computer, the artillery goes home on
// both, and both reach the next phase alike.
TEST_F(MissionsOnTwoComputers, AGroundSupportFromItsPatrolStepIsAlikeOnBoth) {
  const TSmallPoint from{56, 21};
  const TSmallPoint target{57, 21};
  StartAtPatrol(TPhase::pGroundSupport, [&](Session& s) {
    for (int column = 54; column <= 58; ++column) {
      s.map->SetTerrain(column, 21, TTerrainTypes::teClear);
      s.map->SetHexCountryID(column, 21, fixture::Germany);
      s.map->SetHexControlID(column, 21, fixture::Germany);
    }
    s.map->SetHexControlID(target.x, target.y, fixture::UnitedKingdom);
    TLandUnit* attacker = Placed(fixture::Germany, utInfantry, from, 2);
    Placed(fixture::UnitedKingdom, utInfantry, target, 2);
    TLandCombatHex& combat = DeclareLandCombat(s, target, {attacker});
    combat.Attacker = 6;
    combat.Defender = 2;
    FlownBomber(kLand, 0, 4)->SetActiveUnit(false);
    TLandUnit* gun = Placed(fixture::Germany, utArtillery, target, 3);
    gun->SetBombarding(true);
    gun->SetFromColumn(static_cast<std::uint16_t>(from.x));
    gun->SetFromRow(static_cast<std::uint8_t>(from.y));
  });
  RunUntilLeft(TPhase::pGroundSupport, [&](Session& s) { FlyBomber(s, kLand, target); });
  net.OnBoth([&](Computer& c) {
    Session& s = c.session;
    EXPECT_NE(s.Game()->Phase(), TPhase::pGroundSupport);
    const TLandCombatHex* combat = s.landCombats->FindCombat(target);
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(combat->ATacticalSupport, 6);
    for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
      const TUnit* U = s.gameUnits->GetItem(i);
      if (U->UnitType() == utArtillery) {
        EXPECT_EQ(U->Hex(), from) << "the artillery went home";
      }
    }
  });
}

}  // namespace bombing_and_support_two_computers_test
}  // namespace veltrana::testing
