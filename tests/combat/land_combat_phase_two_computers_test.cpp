// A land combat resolved in Internet play: Anna's computer attacks with two
// German armoured corps and an HQ whose support the master rolls; Ben's (the
// master's) defends with two Soviet corps beside two free hexes. Germany
// chooses the Blitzkrieg table, the master rolls a retreat, each side
// assigns its losses and sends its done record, the Soviet corps retreat
// where Anna drops them on her map and the Germans advance.
// After every exchange the two computers hold the same game.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "combat/land_combat_dialog.h"
#include "combat/land_combat_odds.h"
#include "game/land_combat_phase.h"
#include "combat/land_combat_tables.h"
#include "game/deciders.h"
#include "land_combat_two_computers.h"
#include "mapview/map_mouse.h"
#include "mapview/map_windows.h"
#include "movement/move_cursors.h"
#include "units/moving_stack.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "support/fake_map_windows.h"
#include "support/two_computers.h"
#include "units/unit_stacks.h"

namespace veltrana::testing {
namespace land_combat_phase_two_computers_test {

using Sub = TLandCombatResSubPhase;

class LandCombatPhaseOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildCombatGameOnline(net);
    net.OnBoth([&](Computer& c) {
      const TSendGRLScope quiet(c.session, false);
      Session& s = c.session;
      // Two hexes behind the defenders are free of the attackers' zones.
      for (THexsideRange h : {3, 4}) {
        s.map->SetHexControlID(Across(h).x, Across(h).y, fixture::USSR);
      }
      defenders[&c == &net.a ? 0 : 1][0] = PlaceLandUnit(fixture::USSR, kTarget, 2);
      defenders[&c == &net.a ? 0 : 1][1] = PlaceLandUnit(fixture::USSR, kTarget, 2);
      for (THexsideRange h : {0, 1}) {
        TLandUnit* u = PlaceLandUnit(fixture::Germany, Across(h), 4, TUnitType::utArmor);
        s.landCombats->AddLAUnit(s, *u, kTarget);
      }
      // A German HQ supports the attack.
      TLandUnit* hq = PlaceLandUnit(fixture::Germany, Across(0), 1, TUnitType::utInfantryHQ);
      hq->SetReorg(10);
      s.landCombats->FindCombat(kTarget)->HQA = hq;
      hqs[&c == &net.a ? 0 : 1] = hq;
      s.Game()->BypassPhase(TPhase::pLandCombatResolution);
      // The air rebase that follows stands still: its rules are not the test's.
      s.Game()->ReplacePhaseObject(TPhase::pAirRebase,
                                   std::make_unique<TPhaseObj>(TPhase::pAirRebase));
    });
    net.Settle();
    AttachMapWindowHost(net.a.session, &host);
    SessionScope scope(net.a.session);
    map = static_cast<FakeMapWindow*>(ANewMapWindowExecute(net.a.session));
    map->visible = true;
  }
  void TearDown() override {
    {
      SessionScope scope(net.a.session);
      TruncateDetailedMaps(net.a.session, 0);
    }
    AttachMapWindowHost(net.a.session, nullptr);
  }
  // A left press on the hex in Anna's map window.
  void PressOnAnnasMap(TSmallPoint hex) {
    SessionScope scope(net.a.session);
    TMapMouseArgs args;
    args.Hex = hex;
    args.Shift = mouse_shift::ssLeft;
    MapMouseDown(net.a.session, args);
  }

  static TKROVGame& Game(Computer& c) { return *c.session.Game(); }
  static TPhaseLandCombatResolution& Phase(Computer& c) { return *LandCombatPhase(c.session); }
  static LandCombatDialogModel& Dialog(Computer& c) { return *Phase(c).Dialog(); }

  void Run(const char* after) { RunBothAlike(net, after); }
  // The phase starts, Germany chooses the plain table and the master resolves
  // the combat with its first roll that costs one side (the attacker or the
  // defender) one unit and nothing more.
  void ResolveWithTheFirstRollThatCostsOneUnit(bool attacker) {
    net.b.session.view.options.PickDice = true;
    net.b.messages().ExpectNumber("dice.number", 1);
    net.OnBoth([](Computer& c) { Phase(c).Initialize(); });
    Run("the phase starts");
    ASSERT_TRUE(Dialog(net.a).BlitzShown);
    On(net.a, [](Computer& c) { Dialog(c).CombatTypeClick(false); });
    Run("the table chosen");
    bool found = false;
    On(net.b, [&found, attacker](Computer& c) {
      const TLandCombatOdds odds =
          CombatOdds(c.session, *CurrLandCombat(c.session), false, {false, true, false});
      int roll = 1;
      for (; roll <= 10 && !found; ++roll) {
        const TLandCombatResult cell =
            LookupLandCombatResult(false, false, odds.Column, std::clamp(roll + odds.DRM, 1, 13));
        const int owed = attacker ? cell.LUnitsA : cell.LUnitsD;
        const int other = attacker ? cell.LUnitsD : cell.LUnitsA;
        found = cell.LRetreat == TLandCombatRetreat::lcrNone && owed == 1 && other == 0;
      }
      if (!found) return;
      c.session.view.options.PickDice = true;
      c.messages().ExpectNumber("dice.number", roll - 1);
      Dialog(c).ResolveButClick();
    });
    ASSERT_TRUE(found) << "no roll costs the " << (attacker ? "attacker" : "defender") << " one unit alone";
    Run("the combat resolved");
  }
  template <class Work>
  void On(Computer& c, Work&& work) {
    OnComputer(c, work);
  }

  TwoComputers net;
  FakeMapWindowHost host;
  FakeMapWindow* map = nullptr;
  TLandUnit* defenders[2][2] = {};
  TLandUnit* hqs[2] = {};
};

TEST_F(LandCombatPhaseOnTwoComputers,
       ARetreatIsAssignedByEachSideAndTheDefendersRetreatWhereDropped) {
  // The master rolls the HQ's support (record 327).
  net.b.session.view.options.PickDice = true;
  net.b.messages().ExpectNumber("dice.number", 1);
  net.OnBoth([](Computer& c) { Phase(c).Initialize(); });
  Run("the phase starts");
  ASSERT_EQ(Phase(net.a).SubPhase(), Sub::LCRspChooseCombatType);
  ASSERT_TRUE(Dialog(net.a).BlitzShown) << "Germany chooses the table";
  EXPECT_FALSE(Dialog(net.b).BlitzShown);
  On(net.a, [](Computer& c) { Dialog(c).CombatTypeClick(false); });
  Run("the table chosen");
  ASSERT_TRUE(Dialog(net.b).ResolveShown) << "the master resolves";
  EXPECT_FALSE(Dialog(net.a).ResolveShown);

  // The master's roll: the first that reads a retreat and no loss at these
  // odds.
  On(net.b, [](Computer& c) {
    const TLandCombatOdds odds =
        CombatOdds(c.session, *CurrLandCombat(c.session), false, {false, true, false});
    int roll = 1;
    while (roll < 10) {
      const TLandCombatResult cell =
          LookupLandCombatResult(false, false, odds.Column, std::clamp(roll + odds.DRM, 1, 13));
      if (cell.LRetreat == TLandCombatRetreat::lcrRetreat && cell.LUnitsD == 0 &&
          cell.LUnitsA == 0) {
        break;
      }
      ++roll;
    }
    c.session.view.options.PickDice = true;
    c.messages().ExpectNumber("dice.number", roll);
    Dialog(c).ResolveButClick();
  });
  Run("the combat resolved");
  ASSERT_EQ(Game(net.a).CombatResult.LRetreat, TLandCombatRetreat::lcrRetreat);
  ASSERT_EQ(Phase(net.a).SubPhase(), Sub::LCRspAssignLosses);
  // The Soviet corps' retreat marks were carried out on Ben's computer and
  // reached Anna's: both are in the retreat stack on each.
  EXPECT_EQ(UnitStacks(net.a.session).RetreatStack.Count(), 2);

  // Each side is done on its own computer: the first done record leaves
  // the assignment as it is, the second moves the master on.
  ASSERT_TRUE(Dialog(net.b).OKDoneShown);
  On(net.b, [](Computer& c) { Dialog(c).OKDoneButClick(); });
  Run("the defender done");
  EXPECT_EQ(Phase(net.b).SubPhase(), Sub::LCRspAssignLosses);
  EXPECT_TRUE(Phase(net.a).State.AlliedLossesDone);
  ASSERT_TRUE(Dialog(net.a).OKDoneShown);
  On(net.a, [](Computer& c) { Dialog(c).OKDoneButClick(); });
  Run("the attacker done");
  ASSERT_EQ(Phase(net.b).SubPhase(), Sub::LCRspRetreats);

  // No record carries a retreat order: in Internet play it is not
  // offered, and Anna drops each corps on a free hex of her map in the
  // order both computers hold. In hand it stays in its hex on both.
  EXPECT_FALSE(Dialog(net.a).OKDoneShown);
  TMovingStack& inHand = *UnitStacks(net.a.session).MovingStack;
  for (THexsideRange h : {3, 4}) {
    Run("a retreat");
    TUnit* retreating = Dialog(net.a).RetreatingUnit;
    ASSERT_NE(retreating, nullptr);
    EXPECT_EQ(Dialog(net.b).RetreatingUnit, nullptr);
    ASSERT_EQ(inHand.Count(), 1);
    EXPECT_EQ(inHand.GetItem(0), retreating);
    EXPECT_EQ(inHand.PickUpPoint.Hex, kTarget);
    EXPECT_EQ(UnitStacks(net.b.session).MovingStack->Count(), 0);
    // A press where it may not retreat (the attackers' hex) leaves it in hand.
    PressOnAnnasMap(Across(0));
    EXPECT_EQ(map->Cursor, kCursorX);
    EXPECT_EQ(inHand.Count(), 1);
    EXPECT_EQ(retreating->Hex(), kTarget);
    PressOnAnnasMap(Across(h));
    EXPECT_EQ(inHand.Count(), 0);
    EXPECT_EQ(map->Cursor, kCursorDefault);
    EXPECT_EQ(Dialog(net.a).RetreatingUnit, nullptr);
  }
  Run("the retreats");
  // The last defender retreats first.
  EXPECT_EQ(defenders[0][1]->Hex(), Across(3));
  EXPECT_EQ(defenders[1][1]->Hex(), Across(3));
  EXPECT_EQ(defenders[1][0]->Hex(), Across(4));

  // The Germans may advance; Anna is done, and the phase ends.
  ASSERT_EQ(Phase(net.b).SubPhase(), Sub::LCRspAdvanceAfterCombat);
  // Anna's armour may move into the hex; what is selectable is her own view.
  const TUnitStack& advancing = UnitStacks(net.a.session).AdvanceStack;
  ASSERT_GT(advancing.Count(), 0);
  EXPECT_TRUE(advancing.GetItem(0)->Selectable());
  On(net.a, [](Computer& c) { DoneCommand(c.session); });
  Run("the advance done");
  EXPECT_EQ(net.b.session.landCombats->Count(), 0);
  // The supporting HQ is disorganized on both once the combat is over.
  EXPECT_TRUE(hqs[0]->Disrupted());
  EXPECT_TRUE(hqs[1]->Disrupted());
  EXPECT_EQ(Game(net.a).Phase(), TPhase::pAirRebase);
  EXPECT_EQ(Game(net.b).Phase(), TPhase::pAirRebase);
}

// The defender owes one destruction of its two corps and chooses it on
// Ben's computer: the mark is Ben's own until it is carried out (online the
// marks travel in no record), and once the combat is over neither computer
// keeps a mark, so the two games stay alike.
TEST_F(LandCombatPhaseOnTwoComputers, ALossTheDefenderChoosesLeavesNoMarkOnEitherComputer) {
  ASSERT_NO_FATAL_FAILURE(ResolveWithTheFirstRollThatCostsOneUnit(/*attacker=*/false));
  ASSERT_EQ(Phase(net.b).SubPhase(), Sub::LCRspAssignLosses);
  // Ben marks his first corps destroyed: only the mark the window enables.
  TLandUnit* chosen = defenders[1][0];
  On(net.b, [chosen](Computer& c) {
    Dialog(c).DefendUnitsClick(chosen);
    ASSERT_TRUE(Dialog(c).DestroyShown && Dialog(c).DestroyEnabled);
    Dialog(c).BDestroyClick();
    ASSERT_TRUE(Dialog(c).OKDoneShown);
    Dialog(c).OKDoneButClick();
  });
  Run("the defender done");
  for (Computer* c : {&net.a, &net.b}) {
    if (Phase(*c).SubPhase() == Sub::LCRspAssignLosses && Dialog(*c).OKDoneShown) {
      On(*c, [](Computer& at) { Dialog(at).OKDoneButClick(); });
    }
  }
  Run("the attacker done");
  EXPECT_FALSE(defenders[0][0]->OnMap);
  EXPECT_FALSE(defenders[1][0]->OnMap);
  EXPECT_TRUE(defenders[1][1]->OnMap);
  for (TLandUnit* unit : {defenders[0][0], defenders[0][1], defenders[1][0], defenders[1][1]}) {
    EXPECT_EQ(unit->DestroyType(), TDestroyUnitType::duNone) << unit->GetName();
  }
}

// The attacker owes one destruction and chooses it on Anna's computer, where
// alone the mark is known: the corps leaves the combat's units on both
// computers as it is destroyed, so the two games stay alike.
TEST_F(LandCombatPhaseOnTwoComputers, ALossTheAttackerChoosesLeavesTheCombatsUnitsAlike) {
  ASSERT_NO_FATAL_FAILURE(ResolveWithTheFirstRollThatCostsOneUnit(/*attacker=*/true));
  ASSERT_EQ(Phase(net.a).SubPhase(), Sub::LCRspAssignLosses);
  const std::int32_t before = CurrLandCombat(net.a.session)->CombatHexUnits.Count();
  // Anna marks one of her armoured corps destroyed.
  On(net.a, [](Computer& c) {
    const TUnitStack& attackers = CurrLandCombat(c.session)->AllAttUnits;
    TUnit* chosen = nullptr;
    for (std::int32_t i = 0; i < attackers.Count() && chosen == nullptr; ++i) {
      TUnit* u = attackers.GetItem(i);
      if (u != nullptr && u->UnitType() == TUnitType::utArmor) chosen = u;
    }
    ASSERT_NE(chosen, nullptr);
    Dialog(c).AttackUnitsClick(chosen);
    ASSERT_TRUE(Dialog(c).DestroyShown && Dialog(c).DestroyEnabled);
    Dialog(c).BDestroyClick();
    ASSERT_TRUE(Dialog(c).OKDoneShown);
    Dialog(c).OKDoneButClick();
  });
  Run("the attacker done");
  for (Computer* c : {&net.a, &net.b}) {
    const TLandCombatHex* combat = CurrLandCombat(c->session);
    if (combat == nullptr) continue;
    EXPECT_EQ(combat->CombatHexUnits.Count(), before - 1) << (c == &net.a ? "Anna" : "Ben");
  }
  ASSERT_NE(CurrLandCombat(net.b.session), nullptr) << "the combat ended before its units could be seen";
}

// A mark is the marking player's own until OK - Done: while Anna and Ben
// mark (Anna's corps destroyed, then taken back and given again), the two
// computers hold the same game and the same number of records, and a save
// on Anna's computer keeps what is owed as the result set it. Only Anna's
// window shows the mark and the loss it pays.
TEST_F(LandCombatPhaseOnTwoComputers, TheMarksOfTheLossWindowChangeNothingSharedBeforeOKDone) {
  ASSERT_NO_FATAL_FAILURE(ResolveWithTheFirstRollThatCostsOneUnit(/*attacker=*/true));
  ASSERT_EQ(Phase(net.a).SubPhase(), Sub::LCRspAssignLosses);
  const auto owedBefore = Game(net.b).DestroyNeeded;
  TUnit* chosen = nullptr;
  On(net.a, [&chosen](Computer& c) {
    const TUnitStack& attackers = Dialog(c).AttackingUnits;
    for (std::int32_t i = 0; i < attackers.Count() && chosen == nullptr; ++i) {
      TUnit* u = attackers.GetItem(i);
      if (u != nullptr && u->UnitType() == TUnitType::utArmor) chosen = u;
    }
    ASSERT_NE(chosen, nullptr);
    Dialog(c).AttackUnitsClick(chosen);
    Dialog(c).BDestroyClick();
    Dialog(c).BNoEffectClick();
    Dialog(c).AttackUnitsClick(chosen);
    Dialog(c).BDestroyClick();
  });
  ASSERT_NE(chosen, nullptr);
  Run("Anna marked");
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(Dialog(net.a).MarkOf(*chosen), TDestroyUnitType::duDestroy);
  EXPECT_EQ(chosen->DestroyType(), TDestroyUnitType::duNone);
  EXPECT_EQ(Dialog(net.a).DestroyOwed(TSides::sdAxis), 0);
  EXPECT_EQ(Game(net.a).DestroyNeeded, owedBefore);
  EXPECT_TRUE(Dialog(net.a).OKDoneShown);
  // OK - Done carries the mark out on both computers.
  const std::int32_t before = CurrLandCombat(net.a.session)->CombatHexUnits.Count();
  On(net.a, [](Computer& c) { Dialog(c).OKDoneButClick(); });
  Run("the attacker done");
  EXPECT_FALSE(chosen->OnMap);
  for (Computer* c : {&net.a, &net.b}) {
    if (const TLandCombatHex* combat = CurrLandCombat(c->session)) {
      EXPECT_EQ(combat->CombatHexUnits.Count(), before - 1);
    }
  }
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
}

// Every attacker is out of supply when the combats are chosen: each
// computer takes them out of the attack itself and sends nothing of it, so
// each gives Germany's land attack back itself too (the master's record
// would reach no other computer), and the games stay alike to the end of
// the phase.
TEST_F(LandCombatPhaseOnTwoComputers, AttackersOutOfSupplyCancelTheCombatAndGetTheirAttackBackOnBoth) {
  std::array<int, 2> left{};
  for (Computer* c : {&net.a, &net.b}) {
    const TLandCombatHex& combat = *c->session.landCombats->FindCombat(kTarget);
    for (std::int32_t i = 0; i < combat.CombatHexUnits.Count(); ++i) {
      combat.CombatHexUnits.GetItem(i)->SetOutOfSupply(true);
    }
    left[c == &net.a ? 0 : 1] = c->session.countries->Major(TMajorCountries::mcGermany)->CurrLimits().LandAttacks;
  }
  ASSERT_EQ(left[0], left[1]);
  net.b.session.view.options.PickDice = true;
  net.b.messages().ExpectNumber("dice.number", 1);
  net.OnBoth([](Computer& c) { Phase(c).Initialize(); });
  Run("the phase starts");
  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "Anna" : "Ben");
    EXPECT_EQ(c->session.landCombats->Count(), 0);
    EXPECT_EQ(Game(*c).Phase(), TPhase::pAirRebase);
    EXPECT_EQ(c->session.countries->Major(TMajorCountries::mcGermany)->CurrLimits().LandAttacks, left[0] + 1);
    const auto& shown = c->messages().Shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& box) {
      return box.id == "combat.attack_out_of_supply";
    }));
  }
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
}

}  // namespace land_combat_phase_two_computers_test
}  // namespace veltrana::testing
