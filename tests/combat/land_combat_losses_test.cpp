// The assignment of a land combat's losses on the small combat fixture:
// the counts owed as the loss assignment starts, the first-loss rules, the
// automatic last choices, "No Effect" and the disorganizations owed. Each
// case enters the assignment with a result and drives the dialog model.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "combat/land_combat_dialog.h"
#include "game/land_combat_phase.h"
#include "land_combat_fixture.h"

namespace veltrana::testing {
namespace land_combat_losses_test {

using enum TUnitType;
using enum TDestroyUnitType;
using enum TLandCombatRetreat;
using MC = TMajorCountries;

constexpr std::size_t kAxis = 0;
constexpr std::size_t kAllied = 1;

class LandCombatLossesTest : public LandCombatTest {
 protected:
  TKROVGame& game() { return *session().Game(); }
  TPhaseLandCombatResolution& phase() { return *LandCombatPhase(session()); }
  LandCombatDialogModel& dialog() { return *phase().Dialog(); }

  // Attackers from the hexes around the target, defenders in it.
  void Combat(std::vector<TUnitType> attackers, std::vector<TUnitType> defenders) {
    for (std::size_t i = 0; i < attackers.size(); ++i) {
      TLandUnit* u = German(Across(static_cast<THexsideRange>(i % 6)), 3, attackers[i]);
      a.push_back(u);
      Join(u);
    }
    for (TUnitType t : defenders) d.push_back(Soviet(kTarget, 2, t));
  }
  // The assignment starts with the result; the decider's computer is the
  // local one of Side.
  void Assign(const TLandCombatResult& result, TSides side = TSides::sdAxis) {
    game().BypassPhase(TPhase::pLandCombatResolution);
    game().CurrCombatID = 0;
    game().CombatResult = result;
    phase().State.AttackerLeader = &power(MC::mcGermany);
    phase().State.DefenderLeader = &power(MC::mcUSSR);
    game().FLocalMajorPower = &power(side == TSides::sdAxis ? MC::mcGermany : MC::mcUSSR);
    phase().EnsureDialog(session());
    phase().ChangeSubPhase(static_cast<std::uint8_t>(TLandCombatResSubPhase::LCRspAssignLosses),
                           MC::mcGermany);
    game().FLocalMajorPower = &power(side == TSides::sdAxis ? MC::mcGermany : MC::mcUSSR);
  }
  static TLandCombatResult Result(std::uint8_t lostA, std::uint8_t lostD,
                                  TLandCombatRetreat retreat = lcrNone) {
    TLandCombatResult r;
    r.LUnitsA = lostA;
    r.LUnitsD = lostD;
    r.LRetreat = retreat;
    r.LStayUp = true;
    r.LNotionalDestroyed = lostD > 0 || retreat != lcrNone;
    return r;
  }
  void Mark(TUnit* u, void (LandCombatDialogModel::*button)()) {
    if (u->Side() == TSides::sdAxis) {
      dialog().AttackUnitsClick(u);
    } else {
      dialog().DefendUnitsClick(u);
    }
    (dialog().*button)();
  }
  std::vector<TDestroyUnitType> Marks(const std::vector<TLandUnit*>& units) {
    std::vector<TDestroyUnitType> marks;
    for (const TLandUnit* u : units) marks.push_back(dialog().MarkOf(*u));
    return marks;
  }

  std::vector<TLandUnit*> a;
  std::vector<TLandUnit*> d;
};

// Three destructions owed with the engineer rule and one engineer: the
// infantry waits for the engineer, then may go; the engineer's mark can no
// longer be taken back while another rests on it.
TEST_F(LandCombatLossesTest, TheEngineerRuleHoldsTheOtherDestructionsUntilTheEngineerGoes) {
  Combat({utInfantry, utEngineer, utInfantry, utInfantry}, {utInfantry, utInfantry});
  TLandCombatResult r = Result(3, 0);
  r.LCombatEngineers = true;
  Assign(r);
  EXPECT_EQ(phase().State.AttackerFirstLoss, 1);
  EXPECT_EQ(game().DestroyNeeded[kAxis], 3);
  EXPECT_EQ(dialog().LAxis, "Axis must destroy 3 more units (with an ENG unit 1st).");
  EXPECT_FALSE(dialog().CanDestroyUnit(*a[0]));
  EXPECT_TRUE(dialog().CanDestroyUnit(*a[1]));
  Mark(a[1], &LandCombatDialogModel::BDestroyClick);
  EXPECT_TRUE(dialog().CanDestroyUnit(*a[0]));
  Mark(a[0], &LandCombatDialogModel::BDestroyClick);
  EXPECT_EQ(Marks(a), (std::vector{duDestroy, duDestroy, duNone, duNone}));
  EXPECT_EQ(dialog().LAxis, "Axis must destroy 1 more unit (with an ENG unit 1st).");
  dialog().AttackUnitsClick(a[1]);
  EXPECT_FALSE(dialog().NoEffectEnabled) << "the other destruction rests on the engineer's";
  dialog().AttackUnitsClick(a[0]);
  EXPECT_TRUE(dialog().NoEffectEnabled);
  dialog().BNoEffectClick();
  EXPECT_EQ(dialog().DestroyOwed(TSides::sdAxis), 2);
}

struct DefenderCase {
  const char* what;
  std::vector<TUnitType> defenders;
  TLandCombatResult result;
  // The defender shatters this unit first (-1 none).
  int shatter;
  std::int32_t lostD;  // LUnitsD once the assignment starts
  std::int32_t shatterNeeded;
  std::vector<TDestroyUnitType> marks;
  std::int32_t destroyOwed;
};

TLandCombatResult SnowResult(std::uint8_t lostD, TLandCombatRetreat retreat) {
  TLandCombatResult r;
  r.LUnitsD = lostD;
  r.LRetreat = retreat;
  r.LStayUp = true;
  r.LSnowD = true;
  r.LNotionalDestroyed = true;
  return r;
}

TLandCombatResult Plain(std::uint8_t lostD, TLandCombatRetreat retreat) {
  TLandCombatResult r = SnowResult(lostD, retreat);
  r.LSnowD = false;
  return r;
}

class DefenderLosses : public LandCombatLossesTest,
                       public ::testing::WithParamInterface<DefenderCase> {};

TEST_P(DefenderLosses, TheDefendersMarksFollowTheCountsOwed) {
  const DefenderCase& k = GetParam();
  Combat({utInfantry, utInfantry}, k.defenders);
  Assign(k.result, TSides::sdAllied);
  if (k.shatter >= 0)
    Mark(d[static_cast<std::size_t>(k.shatter)], &LandCombatDialogModel::BShatterClick);
  EXPECT_EQ(game().CombatResult.LUnitsD, k.lostD);
  EXPECT_EQ(dialog().ShatterOwed(), k.shatterNeeded);
  EXPECT_EQ(Marks(d), k.marks);
  EXPECT_EQ(dialog().DestroyOwed(TSides::sdAllied), k.destroyOwed);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefenderLosses,
                         ::testing::Values(
                             // Once one is shattered the two unmarked equal the destructions owed.
                             DefenderCase{"two destroys and a shatter among three",
                                          {utInfantry, utInfantry, utInfantry},
                                          Plain(2, lcrShatter),
                                          2,
                                          2,
                                          0,
                                          {duDestroy, duDestroy, duShatter},
                                          0},
                             // A non-winterized unit met before the winterized one stays unmarked.
                             DefenderCase{"the winterized rule skips a plain unit",
                                          {utInfantry, utSki, utInfantry},
                                          SnowResult(2, lcrShatter),
                                          2,
                                          2,
                                          0,
                                          {duNone, duDestroy, duShatter},
                                          1},
                             // Two cannot be shattered: the excess of the shatter becomes a loss,
                             // and the one shatterable unit is shattered at once.
                             DefenderCase{"a shatter excess becomes a loss",
                                          {utInfantry, utPartisan, utPartisan},
                                          Plain(1, lcrShatter),
                                          -1,
                                          2,
                                          0,
                                          {duShatter, duNone, duNone},
                                          2},
                             // One cannot: nothing moves, and the two shatters owed fall on the two
                             // shatterable units at once.
                             DefenderCase{"with one that cannot be shattered nothing moves",
                                          {utInfantry, utInfantry, utPartisan},
                                          Plain(1, lcrShatter),
                                          -1,
                                          1,
                                          0,
                                          {duShatter, duShatter, duNone},
                                          1}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST_F(LandCombatLossesTest, NoEffectOnADestroyedRetreatingDefenderPutsItBackToRetreat) {
  Combat({utInfantry, utInfantry}, {utInfantry, utInfantry});
  Assign(Plain(1, lcrRetreat), TSides::sdAllied);
  ASSERT_EQ(Marks(d), (std::vector{duRetreat, duRetreat}));
  Mark(d[0], &LandCombatDialogModel::BDestroyClick);
  EXPECT_EQ(dialog().MarkOf(*d[0]), duDestroy);
  EXPECT_EQ(dialog().DestroyOwed(TSides::sdAllied), 0);
  dialog().BNoEffectClick();
  EXPECT_EQ(dialog().MarkOf(*d[0]), duRetreat);
  EXPECT_EQ(dialog().DestroyOwed(TSides::sdAllied), 1);
}

// The lone attacker lost at once (the defender still chooses its own loss)
// leaves the window's list of attackers; the one still standing stays.
TEST_F(LandCombatLossesTest, AnAttackerDestroyedAtOnceLeavesTheWindowsList) {
  Combat({utInfantry}, {utInfantry, utInfantry});
  Assign(Result(1, 1), TSides::sdAllied);
  EXPECT_FALSE(a[0]->OnMap) << "destroyed without a choice";
  EXPECT_FALSE(dialog().AttackingUnits.UnitInStack(a[0]));
  EXPECT_TRUE(dialog().DefendingUnits.UnitInStack(d[0]));
  EXPECT_TRUE(dialog().DefendingUnits.UnitInStack(d[1]));
  EXPECT_EQ(game().DestroyNeeded[kAllied], 1);
}

// Restored while the defender assigns, the attacker whose lone unit was
// lost at once (the result still counting its loss) has nothing to mark:
// its computer offers OK - Done again, as at the assignment's start, and a
// side with units to mark is offered the marks.
TEST_F(LandCombatLossesTest, RestoredASideLeftNothingToMarkIsOfferedOKDone) {
  Combat({utInfantry}, {utInfantry, utInfantry});
  Assign(Result(1, 1), TSides::sdAllied);
  ASSERT_FALSE(a[0]->OnMap);
  ASSERT_EQ(game().DestroyNeeded[kAxis], 1);
  game().FLocalMajorPower = &power(MC::mcGermany);
  phase().ResumeRestored(session());
  EXPECT_TRUE(dialog().OKDoneShown);
  EXPECT_EQ(dialog().Prompt, "All losses for this land combat hex have been assigned.");
  game().FLocalMajorPower = &power(MC::mcUSSR);
  phase().ResumeRestored(session());
  EXPECT_FALSE(dialog().OKDoneShown);
  EXPECT_EQ(dialog().Prompt, "USSR is assigning losses to units.");
}

TEST_F(LandCombatLossesTest, TheInvadersTakeTheAttackersLossesFirstWhenTheDefenderStays) {
  Combat({utMarine, utMarine, utInfantry, utInfantry}, {utInfantry, utInfantry});
  a[0]->SetInvading(true);
  a[1]->SetInvading(true);
  TLandCombatResult r = Result(1, 0);
  r.LUnitsInvading = 2;
  Assign(r);
  EXPECT_EQ(game().DestroyNeeded[kAxis], 0);
  EXPECT_EQ(game().CombatResult.LUnitsA, 2);
  EXPECT_TRUE(game().CombatResult.LInvadingDestroyed);
}

TEST_F(LandCombatLossesTest, TheDisorganizationsOwedCountUnitsAlreadyDisorganized) {
  Combat({utInfantry, utInfantry, utInfantry, utInfantry, utInfantry}, {utInfantry, utInfantry});
  a[4]->ChangeDisOrgStatus(true, true);
  TLandCombatResult r = Result(1, 0);
  r.LStayUp = false;
  r.LHalfStayUp = true;
  r.LDisruptCount = 2;
  Assign(r);
  EXPECT_EQ(game().DisruptNeeded, 2);
  // One is disorganized already, one more is owed.
  EXPECT_EQ(dialog().DisorganizedAttackerCount(), 1);
  EXPECT_TRUE(dialog().CanDisorganizeUnit(*a[0]));
  Mark(a[0], &LandCombatDialogModel::BDisruptClick);
  EXPECT_EQ(dialog().MarkOf(*a[0]), duDisrupt);
  EXPECT_FALSE(dialog().CanDisorganizeUnit(*a[1]));
}

// Ringed by German corps, a Soviet corps told to retreat has nowhere to go.
// A click on an attacker while the table is chosen only selects it: the
// attacker's done flag, which both computers hold, and OK - Done wait for
// the assignment.
TEST_F(LandCombatLossesTest, AnAttackerClickedBeforeTheAssignmentOnlySelectsIt) {
  Combat({utInfantry}, {utInfantry});
  game().BypassPhase(TPhase::pLandCombatResolution);
  game().CurrCombatID = 0;
  phase().State.AttackerLeader = &power(MC::mcGermany);
  phase().State.DefenderLeader = &power(MC::mcUSSR);
  game().FLocalMajorPower = &power(MC::mcGermany);
  phase().EnsureDialog(session());
  phase().SetCurrentSubPhase(MC::mcGermany,
                             static_cast<std::uint8_t>(TLandCombatResSubPhase::LCRspChooseCombatType));
  dialog().DisplayCombatUnits();
  ASSERT_TRUE(dialog().AttackingUnits.UnitInStack(a[0]));
  dialog().AttackUnitsClick(a[0]);
  EXPECT_EQ(dialog().SelectedUnit, a[0]);
  EXPECT_FALSE(phase().State.AxisLossesDone);
  EXPECT_FALSE(dialog().OKDoneShown);
}

// OK - Done still shown once the phase has gone past the assignment (the
// losses settled with nothing to choose, the hex's control next): pressing
// it carries no mark out and sends nothing, so the computers stay alike.
TEST_F(LandCombatLossesTest, OKDoneLeftShownPastTheAssignmentChangesNothing) {
  Combat({utInfantry}, {utInfantry});
  Assign(Result(0, 0));
  ASSERT_TRUE(dialog().OKDoneShown) << dialog().Prompt;
  phase().SetCurrentSubPhase(MC::mcGermany, static_cast<std::uint8_t>(TLandCombatResSubPhase::LCRspHexControl));
  d[0]->SetDestroyType(duDestroy);
  a[0]->SetDestroyType(duDisrupt);
  game().CurrCombatID = 3;
  const auto entries = session().GRL().GRLEntryNum;
  dialog().OKDoneButClick();
  EXPECT_FALSE(dialog().OKDoneShown);
  EXPECT_EQ(session().GRL().GRLEntryNum, entries);
  EXPECT_EQ(game().CurrCombatID, 3);
  EXPECT_EQ(d[0]->Hex(), kTarget);
  EXPECT_FALSE(a[0]->Disrupted());
  EXPECT_EQ(phase().SubPhase(), TLandCombatResSubPhase::LCRspHexControl);
}

TEST_F(LandCombatLossesTest, ARetreatingUnitWithNoRetreatHexIsDestroyedWithTheMessage) {
  Combat({utInfantry, utInfantry, utInfantry, utInfantry, utInfantry, utInfantry}, {utInfantry});
  Assign(Plain(0, lcrRetreat), TSides::sdAllied);
  EXPECT_FALSE(d[0]->OnMap);
  bool said = false;
  for (const auto& shown : messages().Shown()) {
    said = said || shown.text.find(
                       "Corps, belonging to USSR, was destroyed because no valid "
                       "retreat hex was available.") != std::string::npos;
  }
  EXPECT_TRUE(said || trace().Has("was destroyed because no valid retreat hex was "
                                  "available."));
  EXPECT_EQ(UnitStacks(session()).RetreatStack.Count(), 0);
}

}  // namespace land_combat_losses_test
}  // namespace veltrana::testing
