// A land combat's hex changing hands in Internet play, Anna's computer
// deciding for Germany and Ben's, the master's, for the USSR. An armoured
// corps landed from the sea takes a Soviet hex whose notional defender was
// destroyed, and the Soviet fighter on the ground there is overrun: the
// master starts the overrun digression and Ben ends it. A Soviet corps
// retreating into its own land that a German fighter holds takes it back,
// overrunning the fighter: Anna ends that digression and the retreats go
// on. After every exchange of records the two computers hold the same game.

#include <gtest/gtest.h>

#include <memory>

#include "combat/land_combat_dialog.h"
#include "game/land_combat_phase.h"
#include "game/deciders.h"
#include "land_combat_two_computers.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "units/air_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace land_combat_hex_control_two_computers_test {

using Sub = TLandCombatResSubPhase;
using MC = TMajorCountries;

struct Placed {
  TLandUnit* invader = nullptr;
  TLandUnit* corps[2] = {};
  TAirUnit* sovietFighter = nullptr;
  TAirUnit* germanFighter = nullptr;
};

class LandCombatHexOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildCombatGameOnline(net);
    net.OnBoth([&](Computer& c) {
      const TSendGRLScope quiet(c.session, false);
      Session& s = c.session;
      Placed& p = placed[&c == &net.a ? 0 : 1];
      TMajorCountry& germany = *s.countries->Major(MC::mcGermany);
      TMajorCountry& ussr = *s.countries->Major(MC::mcUSSR);
      germany.SetRelations(ussr.ID, TRelations::crWar);
      ussr.SetRelations(germany.ID, TRelations::crWar);
      // Soviet land behind the hex: one the Germans hold, one free.
      for (THexsideRange h : {3, 4}) s.map->SetHexCountryID(Across(h).x, Across(h).y, fixture::USSR);
      s.map->SetHexControlID(Across(4).x, Across(4).y, fixture::USSR);
      p.germanFighter = Plane(fixture::Germany, Across(3));
      p.sovietFighter = Plane(fixture::USSR, kTarget);
      p.invader = PlaceLandUnit(fixture::Germany, Across(0), 4, TUnitType::utArmor);
      s.landCombats->AddLAUnit(s, *p.invader, kTarget);

      // The combat is resolved; its losses are assigned.
      TKROVGame& game = *s.Game();
      game.BypassPhase(TPhase::pLandCombatResolution);
      game.ReplacePhaseObject(TPhase::pAirRebase, std::make_unique<TPhaseObj>(TPhase::pAirRebase));
      game.CurrCombatID = 0;
      TLandCombatPhaseState& state = LandCombatPhase(s)->State;
      state.AttackerLeader = s.countries->Major(MC::mcGermany);
      state.DefenderLeader = s.countries->Major(MC::mcUSSR);
      LandCombatPhase(s)->EnsureDialog(s);
    });
    Run("the set-up");
  }

  // The invader stands in the hex, and no defender is left there.
  void Landed() {
    Each([](Computer& c, Placed& p) {
      const TSendGRLScope quiet(c.session, false);
      p.invader->MoveInto({TUnitPlacement::upOnMap, kTarget.x, kTarget.y, TTurn::tJanFeb}, false);
      p.invader->SetInvading(true);
      Game(c).CombatResult.LNotionalDestroyed = true;
    });
  }
  // Two Soviet corps in the hex must retreat.
  void Retreating() {
    Each([](Computer& c, Placed& p) {
      const TSendGRLScope quiet(c.session, false);
      for (TLandUnit*& corps : p.corps) {
        corps = PlaceLandUnit(fixture::USSR, kTarget, 2);
        UnitStacks(c.session).RetreatStack.Add(corps);
      }
      Game(c).CombatResult.LRetreat = TLandCombatRetreat::lcrRetreat;
    });
  }

  static TAirUnit* Plane(TCountryID country, TSmallPoint hex) {
    auto* plane = new TAirUnit("Plane", 1941, TUnitType::utFighter, country);
    plane->SetRange(4);  // it may get away and rebase
    plane->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    return plane;
  }
  static TKROVGame& Game(Computer& c) { return *c.session.Game(); }
  static TPhaseLandCombatResolution& Phase(Computer& c) { return *LandCombatPhase(c.session); }

  void Run(const char* after) { RunBothAlike(net, after); }
  template <class Work>
  void On(Computer& c, Work&& work) {
    OnComputer(c, work);
  }
  // Both computers, each with its own units.
  template <class Check>
  void Each(Check&& check) {
    for (int i = 0; i < 2; ++i) {
      Computer& c = i == 0 ? net.a : net.b;
      SCOPED_TRACE(i == 0 ? "Anna's computer" : "Ben's computer");
      SessionScope scope(c.session);
      check(c, placed[i]);
    }
  }

  TwoComputers net;
  Placed placed[2];
};

TEST_F(LandCombatHexOnTwoComputers, AnInvasionTakesTheHexAndOverrunsTheAircraftThereAlike) {
  Landed();
  Run("the landing");

  On(net.b, [](Computer& c) { MasterSetsLCRSubPhase(c.session, Sub::LCRspHexControl); });
  Run("the hex taken");
  Each([](Computer& c, Placed& p) {
    EXPECT_EQ(c.session.map->HexControlID(kTarget.x, kTarget.y), fixture::Germany);
    EXPECT_FALSE(p.invader->Invading());
    EXPECT_TRUE(Game(c).DigressionInProgress);
    EXPECT_TRUE(UnitStacks(c.session).RebaseStack.UnitInStack(p.sovietFighter));
    EXPECT_FALSE(c.session.control.HexControlDigressionReturned);
  });
  // The fighter's owner is Ben's: his Done ends the digression (66).
  EXPECT_TRUE(Game(net.b).LocalDeciding);
  EXPECT_FALSE(Game(net.a).LocalDeciding);
  On(net.b, [](Computer& c) { MajorPowerDone(c.session); });
  Run("the Soviet fighter's rebase done");
  Each([](Computer& c, Placed& p) {
    EXPECT_FALSE(Game(c).DigressionInProgress);
    EXPECT_TRUE(c.session.control.HexControlDigressionReturned);
    EXPECT_FALSE(UnitStacks(c.session).RebaseStack.UnitInStack(p.sovietFighter));
    // Nothing advances: the invader took the hex where it stands.
    EXPECT_EQ(Game(c).Phase(), TPhase::pAirRebase);
    EXPECT_EQ(c.session.landCombats->Count(), 0);
  });
}

TEST_F(LandCombatHexOnTwoComputers, ARetreatTakingBackItsLandOverrunsTheAircraftThereAlike) {
  Retreating();
  Run("the result");
  On(net.b, [](Computer& c) { MasterSetsLCRSubPhase(c.session, Sub::LCRspHexControl); });
  Run("the retreats begin");
  Each([](Computer& c, Placed&) { EXPECT_EQ(Phase(c).SubPhase(), Sub::LCRspRetreats); });
  ASSERT_NE(Phase(net.a).Dialog()->RetreatingUnit, nullptr);
  EXPECT_EQ(Phase(net.b).Dialog()->RetreatingUnit, nullptr) << "Anna drops it";
  const std::int32_t first = Phase(net.a).Dialog()->RetreatingUnit->ID;
  On(net.a, [](Computer& c) { EXPECT_TRUE(Phase(c).Dialog()->RetreatDrop(Across(3))); });
  Run("the first retreat");
  Each([first](Computer& c, Placed& p) {
    const TLandUnit* moved = p.corps[0]->ID == first ? p.corps[0] : p.corps[1];
    EXPECT_EQ(moved->Hex(), Across(3));
    EXPECT_EQ(c.session.map->HexControlID(Across(3).x, Across(3).y), fixture::USSR);
    EXPECT_TRUE(Game(c).DigressionInProgress);
    EXPECT_TRUE(UnitStacks(c.session).RebaseStack.UnitInStack(p.germanFighter));
    EXPECT_FALSE(Phase(c).MayProcess) << "the next retreat waits for the digression";
  });
  EXPECT_TRUE(Game(net.a).LocalDeciding);
  On(net.a, [](Computer& c) { MajorPowerDone(c.session); });
  Run("the German fighter's rebase done");

  Each([](Computer& c, Placed& p) {
    EXPECT_FALSE(Game(c).DigressionInProgress);
    EXPECT_FALSE(UnitStacks(c.session).RebaseStack.UnitInStack(p.germanFighter));
  });
  ASSERT_NE(Phase(net.a).Dialog()->RetreatingUnit, nullptr);
  On(net.a, [](Computer& c) { EXPECT_TRUE(Phase(c).Dialog()->RetreatDrop(Across(4))); });
  Run("the second retreat");
  Each([first](Computer& c, Placed& p) {
    const TLandUnit* last = p.corps[0]->ID == first ? p.corps[1] : p.corps[0];
    EXPECT_EQ(last->Hex(), Across(4));
    EXPECT_EQ(UnitStacks(c.session).RetreatStack.Count(), 0);
  });
}

// An invader among the units that may advance moves into its own hex
// through the moving stack on each computer, keeping its records there: it
// no longer may advance. The armour beside it still may, and its move into
// the hex takes it out of the advance and of the combat's units.
TEST_F(LandCombatHexOnTwoComputers, AnInvaderThatMayAdvanceMovesWhereItStandsAlike) {
  Landed();
  Each([](Computer& c, Placed& p) {
    const TSendGRLScope quiet(c.session, false);
    TLandUnit* corps = PlaceLandUnit(fixture::Germany, Across(1), 4, TUnitType::utArmor);
    for (TUnit* U : {static_cast<TUnit*>(p.invader), static_cast<TUnit*>(corps)}) {
      UnitStacks(c.session).AdvanceStack.Add(U);
      U->SetSelectable(true);
    }
  });
  Run("the advance set");
  const std::size_t sentBefore = net.b.transport().sent.size();
  On(net.b, [](Computer& c) {
    MasterSetsLCRSubPhase(c.session, Sub::LCRspAdvanceAfterCombat);
  });
  Run("the advance begins");
  // Only the master's move to the advance went between the computers.
  ASSERT_EQ(net.b.transport().sent.size(), sentBefore + 1);
  EXPECT_EQ(net.b.transport().sent.back().substr(0, 3), "12,");
  EXPECT_TRUE(net.a.transport().sent.empty());
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  Each([](Computer& c, Placed& p) {
    const TUnitStack& advancing = UnitStacks(c.session).AdvanceStack;
    EXPECT_EQ(Phase(c).SubPhase(), Sub::LCRspAdvanceAfterCombat);
    EXPECT_FALSE(advancing.UnitInStack(p.invader));
    EXPECT_EQ(advancing.Count(), 1);
    EXPECT_FALSE(p.invader->Selectable());
    EXPECT_EQ(p.invader->Hex(), kTarget);
    EXPECT_EQ(UnitStacks(c.session).MovingStack->Count(), 0);
  });
  // The armour's move into the hex (record 340) takes it out of those that
  // may advance and out of the combat's units on both computers.
  std::int32_t armour = -1;
  On(net.a, [&armour](Computer& c) {
    TUnit* U = UnitStacks(c.session).AdvanceStack.GetItem(0);
    armour = U->ID;
    U->MoveAUnitTo(MapLocationFullForSide(U->Side(), kTarget));
  });
  Run("the armour's advance");
  Each([armour](Computer& c, Placed&) {
    const TUnit* U = c.session.gameUnits->GetItem(armour);
    EXPECT_EQ(U->Hex(), kTarget);
    EXPECT_FALSE(U->Selectable());
    EXPECT_EQ(UnitStacks(c.session).AdvanceStack.Count(), 0);
    const TLandCombatHex* combat = CurrLandCombat(c.session);
    ASSERT_NE(combat, nullptr);
    EXPECT_FALSE(combat->CombatHexUnits.UnitInStack(U));
    EXPECT_FALSE(combat->AllAttUnits.UnitInStack(U));
  });
  On(net.a, [](Computer& c) { DoneCommand(c.session); });
  Run("the advance done");
  Each([](Computer& c, Placed&) { EXPECT_EQ(Game(c).Phase(), TPhase::pAirRebase); });
}

}  // namespace land_combat_hex_control_two_computers_test
}  // namespace veltrana::testing
