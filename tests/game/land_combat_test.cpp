// The land combats of an impulse: units joining and leaving an attack, the
// factors of a combat, the land attacks spent and given back, and the
// leading major power of a group of units.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/land_combat_fixture.h"
#include "units/moving_stack.h"
#include "recordlog/grl_state.h"
#include "units/unit_locations.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"

namespace veltrana {
namespace {

using namespace testing;
using MC = TMajorCountries;

// --- Joining an attack ---------------------------------------------------------------------

TEST_F(LandCombatTest, TheFirstUnitOfADirectionOrOfAnInvasionChangesTheCombat) {
  TLandUnit* first = German(Across(0), 4);
  EXPECT_TRUE(Join(first));
  // Join reports whether the attack gained a new direction or its first invader, not whether the
  // unit was added: below, units that get false are still listed.
  ASSERT_EQ(combats().Count(), 1);
  EXPECT_TRUE(first->ActiveUnit());
  EXPECT_FALSE(first->Selectable());
  // A second unit across the same hexside adds nothing new to the list.
  EXPECT_FALSE(Join(German(Across(0), 3)));
  EXPECT_TRUE(Join(German(Across(1), 2)));
  // An invader stands on the attacked hex itself and has no hexside, so the invading mark is what
  // makes it a new kind of attack.
  TLandUnit* paratroop = German(kTarget, 2);
  paratroop->SetInvading(true);
  EXPECT_TRUE(Join(paratroop));
  TLandUnit* second = German(kTarget, 2);
  second->SetInvading(true);
  EXPECT_FALSE(Join(second));
  // Two units across hexside 0, one across hexside 1 and two invaders make five.
  EXPECT_EQ(combat().CombatHexUnits.Count(), 5);
  EXPECT_EQ(combat().AllAttUnits.Count(), 5);
  EXPECT_EQ(combat().AttLandMPs, MajorSetOf(MC::mcGermany));
  // Joining twice lists the unit once.
  EXPECT_FALSE(Join(first));
  EXPECT_EQ(combat().CombatHexUnits.Count(), 5);
}

TEST_F(LandCombatTest, TheHexsideRecordedIsTheAttackersOwnFacingTheHex) {
  // The neighbour across hexside h attacks across the opposite hexside.
  for (THexsideRange h = 0; h < 6; ++h) {
    SCOPED_TRACE(h);
    TLandUnit* unit = German(Across(h), 1);
    Join(unit);
    TSmallPoint dLoc;
    bool deleted = false;
    // Seen from the attacker, the shared hexside is the opposite one: for h = 1 it is (1 + 3) % 6
    // = 4, so bit 4 is set, and for h = 4 it is 1.
    const std::uint8_t expected = static_cast<std::uint8_t>(1u << ((h + 3) % 6));
    EXPECT_EQ(combat().Hexsides, expected);
    // Taking out the only attacker deletes the combat, so the next direction starts with an empty
    // Hexsides mask.
    combats().DeleteAttackingUnit(session(), *unit, dLoc, deleted);
    EXPECT_TRUE(deleted);
  }
}

TEST_F(LandCombatTest, AUnitOnTheMoveAttacksFromItsStacksPickUpHex) {
  TLandUnit* unit = German(Across(2), 3);
  TMovingStack& moving = *UnitStacks(session()).MovingStack;
  // The pick-up point has to be taken while the unit still stands on its hex, since a unit in the
  // moving stack is placed for combat by this point.
  moving.PickUpPoint = GetUnitLocationFull(*unit);
  unit->MoveToMovingStack(false);
  ASSERT_TRUE(unit->OnTheMove);
  Join(unit);
  // Picked up across hexside 2, so its own hexside is (2 + 3) % 6 = 5.
  EXPECT_EQ(combat().Hexsides, 1u << 5);
  EXPECT_DOUBLE_EQ(combat().Attacker, 3);
}

// --- The factors ---------------------------------------------------------------------------

TEST_F(LandCombatTest, AttackAndDefenceComeFromTheUnitsOfEachSide) {
  Soviet(kTarget, 3);
  Soviet(kTarget, 2, TUnitType::utArmor);
  Join(German(Across(0), 4));
  Join(German(Across(1), 5, TUnitType::utArmor));
  // 4 + 5 attack against 3 + 2 defence; a single armor unit on a side is enough to set that side's
  // armor flag.
  EXPECT_DOUBLE_EQ(combat().Attacker, 9);
  EXPECT_DOUBLE_EQ(combat().Defender, 5);
  EXPECT_TRUE(combat().AArmor);
  EXPECT_TRUE(combat().DArmor);
  EXPECT_FALSE(combat().Invasion);
  EXPECT_FALSE(combat().Fort);
  EXPECT_EQ(combat().DefenderCountry, &power(MC::mcUSSR));
}

TEST_F(LandCombatTest, ADoubledAttackCountsTwiceOnlyUnderALandOffensive) {
  struct Case {
    const char* name;
    TMPAction action;
    double attack;
  };
  for (const Case& k : {Case{"land offensive", TMPAction::aLand, 6},
                        Case{"combined action", TMPAction::aCombined, 3}}) {
    SCOPED_TRACE(k.name);
    // The offensive's own HQ attacks, so it is within its range.
    TLandUnit* hq = German(Across(0), 3, TUnitType::utInfantryHQ);
    hq->SetDoubled(true);
    // The offensive is tied to its HQ by unit ID, so the power must hold the ID of the unit just
    // placed for this case.
    power(MC::mcGermany).FOffensiveHQ = static_cast<std::uint16_t>(hq->ID);
    power(MC::mcGermany).Action_Choice = k.action;
    Join(hq);
    // The doubled mark alone does not change the 3 factors: they become 6 under the land action
    // and stay 3 under the combined one.
    EXPECT_DOUBLE_EQ(combat().Attacker, k.attack);
    TSmallPoint dLoc;
    bool deleted = false;
    combats().DeleteAttackingUnit(session(), *hq, dLoc, deleted);
  }
}

TEST_F(LandCombatTest, AHexWithoutDefendingLandUnitsIsDefendedByItsController) {
  // With no land unit in the hex, the controller is the only source for the defending country, and
  // the defence is 0.
  session().map->SetHexControlID(kTarget.x, kTarget.y, fixture::France);
  Join(German(Across(0), 4));
  EXPECT_EQ(combat().DefenderCountry, &power(MC::mcFrance));
  EXPECT_DOUBLE_EQ(combat().Defender, 0);
}

TEST(LandCombatTotals, EachSupportAddsAtMostTheSidesOwnFactors) {
  TLandCombatHex c;
  c.Attacker = 3;
  c.ABombardmentSupport = 2;
  c.ATacticalSupport = 4;
  c.AShoreSupport = 5;
  // Added without a limit, the supports would bring 11 and the total 14; the expected 9 lets them
  // add only 6 to the 3 own factors.
  EXPECT_DOUBLE_EQ(c.AttackerTotal(), 9);
  c.Defender = 4;
  c.DBombardmentSupport = 1;
  c.DShoreSupport = 2;
  // 4 + 1 + 2 = 7: the supports together stay below the 4 own factors, so both count in full.
  EXPECT_DOUBLE_EQ(c.DefenderTotal(), 7);
}

TEST_F(LandCombatTest, FortHoldsForInvadersUnlessTheSeaMeetsNoFort) {
  struct Case {
    const char* name;
    bool seaInvasion;
    bool fort;
  };
  // Neither case places a fort. Fort stays set until a counted attack meets none, which the sea
  // invasion does and the paradrop does not.
  for (const Case& k : {Case{"paradrop", false, true}, Case{"sea invasion", true, false}}) {
    SCOPED_TRACE(k.name);
    TLandUnit* unit = German(kTarget, 4);
    unit->SetInvading(true);
    unit->SetSeaInvading(k.seaInvasion);
    // The sea area is set in both cases, so only the sea invading mark tells them apart.
    unit->SetInvasionSeaArea(kSeaArea);
    Join(unit);
    EXPECT_TRUE(combat().Invasion);
    EXPECT_EQ(combat().Fort, k.fort);
    EXPECT_GT(combat().Attacker, 0);
    TSmallPoint dLoc;
    bool deleted = false;
    combats().DeleteAttackingUnit(session(), *unit, dLoc, deleted);
  }
}

TEST_F(LandCombatTest, FortNeedsEveryLandAttackToCrossAFort) {
  TemporaryFortFacing(Across(0));
  TemporaryFortFacing(Across(1));
  Join(German(Across(0), 4));
  Join(German(Across(1), 6));
  EXPECT_TRUE(combat().Fort);
  // Each attack across a temporary fort counts half.
  EXPECT_DOUBLE_EQ(combat().Attacker, 5);
  // One attack across an open hexside is enough to clear Fort for the whole combat.
  Join(German(Across(2), 2));
  EXPECT_FALSE(combat().Fort);
}

TEST_F(LandCombatTest, AnAttackerOfTheOtherSideThanTheFirstAddsNothing) {
  // The defender's artillery listed first, then a German attack from
  // across hexside 0.
  TLandCombatHex* c = new TLandCombatHex();
  // The combat is put together by hand instead of through Join, so that the Soviet artillery is
  // certain to be first in CombatHexUnits.
  c->Hex = kTarget;
  combats().Add(c);
  TLandUnit* artillery = Soviet(Across(3), 2, TUnitType::utArtillery);
  artillery->SetBombarding(true);
  c->CombatHexUnits.Add(artillery);
  TLandUnit* attacker = German(Across(0), 4);
  c->CombatHexUnits.Add(attacker);
  // No fort faces the attacker: counted, it would clear Fort.
  c->ComputeValues(session());
  // The German unit's 4 factors are left out because the first listed unit belongs to the other
  // side.
  EXPECT_DOUBLE_EQ(c->Attacker, 0);
  EXPECT_TRUE(c->Fort);
  // This bit is the German unit's own hexside, (0 + 3) % 6 = 3; the artillery across hexside 3
  // would have given bit 0. The direction is therefore recorded even though the factors are not
  // counted.
  EXPECT_EQ(c->Hexsides, 1u << 3);
  EXPECT_DOUBLE_EQ(c->DBombardmentSupport, 2);
}

TEST_F(LandCombatTest, SurpriseDoublesTheAttackingArtilleryAlone) {
  Soviet(kTarget, 3);
  TLandUnit* defending = Soviet(kTarget, 2, TUnitType::utArtillery);
  defending->SetBombarding(true);
  // A German unit on the move against the hex, which the USSR is surprised
  // by, makes the hex a surprised one.
  TLandUnit* moving = German(Across(4), 2);
  // The moving unit never joins the combat; it is there only to bring about the surprise. Its
  // pick-up point is again taken before it leaves the map.
  UnitStacks(session()).MovingStack->PickUpPoint = GetUnitLocationFull(*moving);
  moving->MoveToMovingStack(false);
  power(MC::mcUSSR).SurprisedBy.set(fixture::Germany);
  ASSERT_TRUE(session().map->SurprisedHex(kTarget, nullptr));
  TLandUnit* attacking = German(Across(0), 3, TUnitType::utArtillery);
  attacking->SetBombarding(true);
  Join(attacking);
  // The attacking artillery's 3 is doubled to 6, while the defending artillery keeps its 2.
  EXPECT_DOUBLE_EQ(combat().ABombardmentSupport, 6);
  EXPECT_DOUBLE_EQ(combat().DBombardmentSupport, 2);
  // Only the infantry's 3 counts here: the bombarding artillery goes into the support, not into
  // the defence as well.
  EXPECT_DOUBLE_EQ(combat().Defender, 3);
}

// --- Land attacks spent and given back -----------------------------------------------------

TEST_F(LandCombatTest, AMajorPowerSpendsOneLandAttackPerCombatAndGetsItBack) {
  TMajorCountry& germany = power(MC::mcGermany);
  TLandUnit* a = German(Across(0), 2);
  TLandUnit* b = German(Across(1), 2);
  Join(a);
  Join(b);
  // The first join took one attack from the 3 available, and the second joined the same combat at
  // no further cost.
  EXPECT_EQ(germany.CurrLimits().LandAttacks, 2);
  TLandUnit* artillery = German(Across(2), 2, TUnitType::utArtillery);
  artillery->SetBombarding(true);
  Join(artillery);
  EXPECT_EQ(germany.CurrLimits().LandAttacks, 2);

  TSmallPoint dLoc;
  // Starts as true so that the call has to write false itself.
  bool deleted = true;
  combats().DeleteAttackingUnit(session(), *a, dLoc, deleted);
  EXPECT_FALSE(deleted);
  // The combat's hex is handed back even when the combat goes on without the unit.
  EXPECT_EQ(dLoc, kTarget);
  EXPECT_FALSE(a->ActiveUnit());
  // The attack stays spent while another German unit is still in the combat.
  EXPECT_EQ(germany.CurrLimits().LandAttacks, 2);
  EXPECT_DOUBLE_EQ(combat().Attacker, 2);
  combats().DeleteAttackingUnit(session(), *b, dLoc, deleted);
  combats().DeleteAttackingUnit(session(), *artillery, dLoc, deleted);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(combats().Count(), 0);
  // The last unit's departure deletes the combat and gives the attack back, from 2 to 3.
  EXPECT_EQ(germany.CurrLimits().LandAttacks, 3);
  // A unit in no combat leaves nothing.
  dLoc = kNoHex;
  // Both outputs are told apart from leftovers: dLoc keeps the kNoHex set just before, and
  // deleted, still true from the last removal, must be turned to false.
  combats().DeleteAttackingUnit(session(), *a, dLoc, deleted);
  EXPECT_EQ(dLoc, kNoHex);
  EXPECT_FALSE(deleted);
}

TEST_F(LandCombatTest, UnlimitedLandAttacksWriteNoLimitRecord) {
  // 255 stands for no limit: the count is neither lowered by a join nor written to the record log.
  LimitLandAttacks(power(MC::mcGermany), 255);
  const std::int32_t entries = session().GRL().GRLEntryNum;
  Join(German(Across(0), 2));
  // Only the unit's selection was recorded.
  EXPECT_EQ(session().GRL().GRLEntryNum, entries + 1);
  EXPECT_EQ(power(MC::mcGermany).CurrLimits().LandAttacks, 255);
}

TEST_F(LandCombatTest, CommunistChinaSpendsFromTheUSSROncePerCombat) {
  TKROVGame& game = *session().Game();
  // The attackers here are Allied, so the phasing sides are swapped and the hex is given to
  // Germany to have an enemy defender.
  game.FPhasingSide = TSides::sdAllied;
  game.FNonPhasingSide = TSides::sdAxis;
  session().map->SetHexControlID(kTarget.x, kTarget.y, fixture::Germany);
  TMajorCountry& ussr = power(MC::mcUSSR);
  LimitLandAttacks(ussr, 3);
  game.CommunistChinaCurrLimits.LandAttacks = 2;
  game.CommunistChinaTotalLimits.LandAttacks = 2;
  TLandUnit* a = PlaceLandUnit(fixture::CommunistChina, Across(0), 1);
  TLandUnit* b = PlaceLandUnit(fixture::CommunistChina, Across(1), 1);
  Join(a);
  Join(b);
  // Two counters go down together, the USSR's from 3 to 2 and Communist China's own from 2 to 1,
  // once for the combat and not for each unit.
  EXPECT_EQ(ussr.CurrLimits().LandAttacks, 2);
  EXPECT_EQ(game.CommunistChinaCurrLimits.LandAttacks, 1);
  TSmallPoint dLoc;
  bool deleted = false;
  combats().DeleteAttackingUnit(session(), *a, dLoc, deleted);
  // The other Chinese unit still holds the attack; both counters are restored only when it leaves
  // too.
  EXPECT_EQ(ussr.CurrLimits().LandAttacks, 2);
  combats().DeleteAttackingUnit(session(), *b, dLoc, deleted);
  EXPECT_EQ(ussr.CurrLimits().LandAttacks, 3);
  EXPECT_EQ(game.CommunistChinaCurrLimits.LandAttacks, 2);
}

// --- The engineer hint ---------------------------------------------------------------------

TEST_F(LandCombatTest, ALocalEngineerAcrossAFortHearsOfItsBenefitsOnce) {
  const TSmallPoint from = Across(0);
  TemporaryFortFacing(from);
  Join(German(from, 2, TUnitType::utEngineer));
  std::size_t hints = 0;
  // The hint is counted by its text, so other messages shown during the join do not disturb the
  // count.
  for (const auto& shown : messages().Shown()) {
    if (shown.text == "You can use the engineer's benefits by using the Unit Menu.") ++hints;
  }
  EXPECT_EQ(hints, 1u);
  // An infantry unit hears nothing.
  const std::size_t before = messages().Shown().size();
  // This unit crosses the same fort as the engineer, so only its type can account for the silence.
  Join(German(from, 2));
  EXPECT_EQ(messages().Shown().size(), before);
}

// --- The leading major power -------------------------------------------------------------

TEST_F(LandCombatTest, TheLeaderHasTheMostLandCostThenUnitsThenCostThenFactors) {
  struct Side {
    TCountryID country;
    std::vector<std::pair<TUnitType, std::uint8_t>> units;  // type and combat
  };
  struct Case {
    const char* name;
    Side first;   // Germany's units
    Side second;  // Italy's units
    MC leader;
  };
  using T = TUnitType;
  // Each case ties on the earlier measures so that the next one decides: in the second, one
  // infantry each leaves the land cost equal and Italy's fighter makes it two units to one.
  const std::vector<Case> cases{
      {"more land cost", {fixture::Germany, {{T::utInfantry, 1}}},
       {fixture::Italy, {{T::utArmor, 1}}}, MC::mcItaly},
      {"equal land cost, more units",
       {fixture::Germany, {{T::utInfantry, 1}}},
       {fixture::Italy, {{T::utInfantry, 1}, {T::utFighter, 1}}}, MC::mcItaly},
      {"equal units, more cost with a ship's weight",
       {fixture::Germany, {{T::utInfantry, 1}, {T::utSubmarine, 0}}},
       {fixture::Italy, {{T::utInfantry, 1}, {T::utConvoy, 0}}}, MC::mcGermany},
      {"equal cost, more attack", {fixture::Germany, {{T::utInfantry, 2}}},
       {fixture::Italy, {{T::utInfantry, 5}}}, MC::mcItaly},
      {"all equal keeps the lower index", {fixture::Germany, {{T::utInfantry, 3}}},
       {fixture::Italy, {{T::utInfantry, 3}}}, MC::mcGermany},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TUnitStack stack;
    for (const Side* side : {&k.first, &k.second}) {
      for (auto [type, factor] : side->units) {
        TUnit* u = nullptr;
        if (IsLandType(type)) {
          auto* land = new TLandUnit("Unit", false, side->country, type, 1941);
          // The factor is used for land units alone; the values listed beside ships and planes are
          // ignored.
          land->SetCombat(factor);
          u = land;
        } else if (IsNavalType(type)) {
          u = new TNavalUnit("Ship", side->country, type, 1940);
        } else {
          u = new TAirUnit("Plane", 1940, type, side->country);
        }
        stack.Add(u);
      }
    }
    EXPECT_EQ(TLandCombatHex::MPLeader(session(), stack, TSides::sdAxis), &power(k.leader));
    // The stack holds only German and Italian units, so asking for an Allied leader gives null.
    EXPECT_EQ(TLandCombatHex::MPLeader(session(), stack, TSides::sdAllied), nullptr);
  }
}

}  // namespace
}  // namespace veltrana
