// The carrying missions on two computers: Anna (the Axis) flies, Ben's
// computer is the master. Each mission starts at
// its attack step with the same flown transports on both; the computers
// step in turn, the Done of whoever decides is pressed, and both hold the
// same game after every record until the mission has ended.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <string>

#include "airmissions/air_mission_phase.h"
#include "airmissions/air_missions_on_two_computers.h"
#include "game/air_mission_state.h"
#include "game/deciders.h"
#include "movement/move_execution.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "savegame/saved_game.h"
#include "support/text_difference.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace strike_and_carry_two_computers_test {

using enum TUnitType;
using enum TAirSubPhase;

class CarryingOnTwoComputers : public AirMissionsOnTwoComputers {
 protected:
  // Both enter the phase as its control step does (its patrol step first);
  // Build runs on each, unsent, alike.
  void StartAtPatrolStep(TPhase Phase, const std::function<void(Session&)>& Build) {
    BuildBoth();
    ExpectSameGame("built");
    net.OnBoth([&](Computer& c) {
      Session& s = c.session;
      TSendGRLScope quiet(s, false);
      Build(s);
      s.Game()->BypassPhase(static_cast<TPhase>(static_cast<int>(Phase) - 1));
    });
    // The master (Ben's computer) makes the phase pending and enters it at
    // its control step; its records take Anna's along.
    {
      SessionScope scope(net.b.session);
      net.b.session.Game()->SetPendingPhase(Phase);
    }
    const auto entered = [Phase](Computer& c) {
      return c.session.Game()->Phase() == Phase && !c.session.Game()->PhaseChanging;
    };
    for (int step = 0; step < 20 && !(entered(net.a) && entered(net.b)); ++step) {
      TwoComputers::Step(net.b);
      net.Settle();
      TwoComputers::Step(net.a);
      net.Settle();
    }
    OnBoth([Phase](Computer& c) { ASSERT_EQ(c.session.Game()->Phase(), Phase); });
  }

  // Anna flies Plane (with what it carries) to Target in the flight step.
  static void Fly(Computer& c, std::int32_t Plane, TSmallPoint Target) {
    Session& s = c.session;
    TUnit& plane = *s.gameUnits->GetItem(Plane);
    TMovingStack& moving = *UnitStacks(s).MovingStack;
    moving.PickUpPoint = GetUnitLocationFull(plane);
    plane.MoveToMovingStack(false);
    MoveTo(s, {Target.x, Target.y});
  }
};

TAirUnit* FlownTransport(Session& s, TSmallPoint At) {
  auto* plane = new TAirUnit("Transport", 1941, utAirTransport, fixture::Germany);
  plane->SetRange(4);
  plane->SetAirTransport(TAirTransport::atrNormal);
  plane->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  plane->SetActiveUnit(true);
  plane->SetOutOfSupply(false);
  (void)s;
  return plane;
}

TLandUnit* Carried(TAirUnit& Transport, TUnitType Type) {
  auto* unit = new TLandUnit("Carried", true, fixture::Germany, Type, 1941);
  unit->SetMove(4);
  unit->MoveInto({TUnitPlacement::upOnMap, Transport.Column(), Transport.Row(), TTurn::tJanFeb},
                 false);
  Transport.LoadUnit(*unit, true);
  return unit;
}

// A paratroop and an air-landing unit drop into a German hex (the attack on
// an enemy hex is shown on one computer): the master (Ben's computer) makes
// the drops and the hex's end, Anna's applies them, and both find the two
// units dropped when the phase is over.
TEST_F(CarryingOnTwoComputers, AParadropIsAlikeOnBoth) {
  Start(TPhase::pParadrop, [](Session& s) {
    // The game's notional unit, which the land combats that follow ask for.
    auto* notional = new TLandUnit("Notional", true, fixture::Italy, utGarrison, 1936);
    notional->MoveInto({TUnitPlacement::upRemoved, 0, 0, TTurn::tJanFeb}, false);
    Carried(*FlownTransport(s, kOtherLand), utParatroop);
    Carried(*FlownTransport(s, kOtherLand), utAirLanding);
  });
  RunUntilLeft(TPhase::pParadrop);
  OnBoth([](Computer& c) {
    Session& s = c.session;
    const TKROVGame& game = *s.Game();
    EXPECT_NE(game.Phase(), TPhase::pParadrop);
    int dropped = 0;
    for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
      const TUnit* U = s.gameUnits->GetItem(i);
      if (U->IsLandUnit() && U->Paradropping() && !U->AboardTransport()) ++dropped;
    }
    EXPECT_EQ(dropped, 2);
  });
}

// An air transport over both passes: Anna keeps her unit aboard in the
// first ("Do Not Land"), the first return's Done starts the second pass,
// which lands it unasked; Ben's computer asks nothing.
TEST_F(CarryingOnTwoComputers, AnAirTransportOverBothPassesIsAlikeOnBoth) {
  Start(TPhase::pAirTransport, [](Session& s) {
    TLandUnit* unit = Carried(*FlownTransport(s, kOtherLand), utParatroop);
    unit->SetLanding(true);
    // A British fighter in the air: Ben decides the defender's return.
    auto* fighter = new TAirUnit("Fighter", 1941, utFighter, fixture::UnitedKingdom);
    fighter->SetRange(4);
    fighter->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    fighter->SetActiveUnit(true);
  });
  net.a.messages().ExpectYesNo("airtransport.land", false);
  RunUntilLeft(TPhase::pAirTransport);
  EXPECT_EQ(net.a.messages().landFormsAsked.size(), 1u);
  EXPECT_TRUE(net.b.messages().landFormsAsked.empty());
  OnBoth([](Computer& c) {
    Session& s = c.session;
    EXPECT_TRUE(s.Game()->AirTransportSecondPass);
    for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
      const TUnit* U = s.gameUnits->GetItem(i);
      if (U->IsLandUnit()) {
        EXPECT_FALSE(U->AboardTransport());
      }
    }
  });
}

// A ground strike at its attack step with artillery bombarding the struck
// hex from the next one: Ben's computer rolls, and after the hex's 261 the
// gun is home and disorganised on both.
TEST_F(CarryingOnTwoComputers, AGroundStrikeSendsItsBombardingArtilleryHomeOnBoth) {
  std::int32_t gun = -1;
  Start(TPhase::pGroundStrike, [&](Session& s) {
    s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
    auto* striker = new TAirUnit("Striker", 1941, utLandAir, fixture::Germany);
    striker->SetRange(4);
    striker->SetTactical(2);
    striker->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
    striker->SetActiveUnit(true);
    striker->SetOutOfSupply(false);
    auto* target = new TLandUnit("Land", true, fixture::UnitedKingdom, utInfantry, 1941);
    target->SetMove(4);
    target->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
    auto* artillery = new TLandUnit("Guns", false, fixture::Germany, utArtillery, 1941);
    artillery->SetMove(2);
    artillery->SetCombat(3);
    artillery->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
    artillery->SetBombarding(true);
    artillery->SetFromColumn(static_cast<std::uint16_t>(kLand.x));
    artillery->SetFromRow(static_cast<std::uint8_t>(kLand.y));
    gun = artillery->ID;
  });
  RunUntilLeft(TPhase::pGroundStrike);
  OnBoth([&](Computer& c) {
    Session& s = c.session;
    EXPECT_NE(s.Game()->Phase(), TPhase::pGroundStrike);
    const TUnit& artillery = *s.gameUnits->GetItem(gun);
    EXPECT_EQ(artillery.Hex(), kLand);
    EXPECT_TRUE(artillery.Disrupted());
    EXPECT_FALSE(artillery.Bombarding());
  });
}

// From the mission's start: a grounded plane (or transport and the unit it
// takes aboard) flies in Anna's flight step, and the phase runs through
// patrols, interceptions, the attack and both returns to its successor.
TAirUnit* Grounded(TUnitType Type, std::uint16_t Range, TSmallPoint At) {
  auto* plane = new TAirUnit("Plane", 1941, Type, fixture::Germany);
  plane->SetRange(Range);
  if (Type == utAirTransport) plane->SetAirTransport(TAirTransport::atrNormal);
  plane->SetTactical(4);
  plane->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  plane->SetOutOfSupply(false);
  return plane;
}

TLandUnit* Standing(TCountryID Country, TUnitType Type, TSmallPoint At) {
  auto* unit = new TLandUnit("Land", true, Country, Type, 1941);
  unit->SetMove(4);
  unit->SetCombat(2);
  unit->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  unit->SetOutOfSupply(false);
  return unit;
}

TEST_F(CarryingOnTwoComputers, AGroundStrikeFromItsStartIsAlikeOnBoth) {
  std::int32_t bomber = -1;
  std::int32_t target = -1;
  StartAtPatrolStep(TPhase::pGroundStrike, [&](Session& s) {
    s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
    bomber = Grounded(utLandAir, 4, kLand)->ID;
    target = Standing(fixture::UnitedKingdom, utInfantry, kOtherLand)->ID;
  });
  bool flown = false;
  bool home = false;
  RunUntilLeft(TPhase::pGroundStrike, [&](Computer& c, TAirSubPhase sub) {
    if (&c != &net.a) return false;
    if (sub == AspFlyA && !flown) {
      flown = true;
      Fly(c, bomber, kOtherLand);
      return true;
    }
    if (sub == AspReturnA && !home) {
      home = true;
      Fly(c, bomber, kLand);
      return true;
    }
    return false;
  });
  EXPECT_TRUE(flown);
  EXPECT_TRUE(home);
  const auto rolls = std::count_if(net.b.transport().sent.begin(), net.b.transport().sent.end(),
                                   [](const std::string& line) { return line.rfind("260,", 0) == 0; });
  EXPECT_GE(rolls, 1) << "Ben's computer rolls the strike's dice";
  OnBoth([&](Computer& c) {
    Session& s = c.session;
    EXPECT_NE(s.Game()->Phase(), TPhase::pGroundStrike);
    const TUnit& plane = *s.gameUnits->GetItem(bomber);
    EXPECT_FALSE(plane.Flying());
    EXPECT_EQ(plane.Hex(), kLand) << "home again";
    EXPECT_EQ(s.gameUnits->GetItem(target)->Hex(), kOtherLand);
  });
}

TEST_F(CarryingOnTwoComputers, AParadropFromItsStartIsAlikeOnBoth) {
  std::int32_t transport = -1;
  std::int32_t para = -1;
  StartAtPatrolStep(TPhase::pParadrop, [&](Session& s) {
    auto* notional = new TLandUnit("Notional", true, fixture::Italy, utGarrison, 1936);
    notional->MoveInto({TUnitPlacement::upRemoved, 0, 0, TTurn::tJanFeb}, false);
    s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
    transport = Grounded(utAirTransport, 4, kLand)->ID;
    para = Standing(fixture::Germany, utParatroop, kLand)->ID;
  });
  // The drop starts a land combat on the empty enemy hex; whoever is asked
  // whether the notional unit defends says No.
  int notionalAsked = 0;
  for (Computer* c : {&net.a, &net.b}) {
    c->messages().player = [&notionalAsked](std::string_view id, std::string_view)
        -> std::optional<platform::YesNoCancel> {
      if (id != "notional.include") return std::nullopt;
      ++notionalAsked;
      return platform::YesNoCancel::No;
    };
  }
  bool flown = false;
  bool home = false;
  RunUntilLeft(TPhase::pParadrop, [&](Computer& c, TAirSubPhase sub) {
    if (&c != &net.a) return false;
    Session& s = c.session;
    if (sub == AspFlyA && !flown) {
      flown = true;
      s.gameUnits->GetItem(transport)->LoadUnit(*s.gameUnits->GetItem(para), true);
      Fly(c, transport, kOtherLand);
      return true;
    }
    if (sub == AspReturnA && !home && s.gameUnits->GetItem(transport)->Flying()) {
      home = true;
      Fly(c, transport, kLand);
      return true;
    }
    return false;
  });
  EXPECT_TRUE(flown);
  EXPECT_TRUE(home);
  OnBoth([&](Computer& c) {
    Session& s = c.session;
    EXPECT_NE(s.Game()->Phase(), TPhase::pParadrop);
    const TUnit& dropped = *s.gameUnits->GetItem(para);
    EXPECT_FALSE(dropped.AboardTransport());
    EXPECT_EQ(dropped.Hex(), kOtherLand);
    EXPECT_EQ(s.gameUnits->GetItem(transport)->Hex(), kLand);
  });
}

TEST_F(CarryingOnTwoComputers, AnAirTransportFromItsStartIsAlikeOnBoth) {
  std::int32_t transport = -1;
  std::int32_t para = -1;
  StartAtPatrolStep(TPhase::pAirTransport, [&](Session&) {
    transport = Grounded(utAirTransport, 4, kLand)->ID;
    para = Standing(fixture::Germany, utParatroop, kLand)->ID;
  });
  net.a.messages().ExpectYesNo("airtransport.land", true);
  bool flown = false;
  bool home = false;
  RunUntilLeft(TPhase::pAirTransport, [&](Computer& c, TAirSubPhase sub) {
    if (&c != &net.a) return false;
    Session& s = c.session;
    if (sub == AspFlyA && !flown) {
      flown = true;
      s.gameUnits->GetItem(transport)->LoadUnit(*s.gameUnits->GetItem(para), true);
      Fly(c, transport, kOtherLand);
      return true;
    }
    if (sub == AspReturnA && !home && s.gameUnits->GetItem(transport)->Flying()) {
      home = true;
      Fly(c, transport, kLand);
      return true;
    }
    return false;
  });
  EXPECT_TRUE(flown);
  EXPECT_TRUE(home);
  OnBoth([&](Computer& c) {
    Session& s = c.session;
    EXPECT_NE(s.Game()->Phase(), TPhase::pAirTransport);
    const TUnit& landed = *s.gameUnits->GetItem(para);
    EXPECT_FALSE(landed.AboardTransport());
    EXPECT_EQ(landed.Hex(), kOtherLand);
  });
}

}  // namespace strike_and_carry_two_computers_test
}  // namespace veltrana::testing
