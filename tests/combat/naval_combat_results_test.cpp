// Assigning naval combat losses on one computer: the damage table and the
// die, then the window on a surface fire in sea area 3 (German cruisers
// firing at British ships and convoys in the Allied boxes).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/naval_combat_hex.h"
#include "combat/naval_combat_results.h"
#include "combat/naval_combat_step.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_naval_combat.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace naval_combat_results_test {

using enum TUnitType;
using enum TNavalCombatSubPhase;
using enum TNavalUnitDamage;
using K = TNavalResultKind;

// Every cell of the combination table: rows by attempted damage, columns
// by the present state (half abort, abort, damage, damage + half abort,
// damage + abort, none).
TEST(NavalDamageTable, EveryAttemptCombinesWithWhatTheShipSuffered) {
  const std::array<TNavalUnitDamage, 6> present{nudHalfAbort, nudAbort,          nudDamage,
                                                nudDamageHalfAbort, nudDamageAbort, nudNone};
  struct Row {
    TNavalUnitDamage attempted;
    std::array<TNavalUnitDamage, 6> effected;
  };
  const std::array<Row, 4> table{{
      {nudHalfAbort,
       {nudAbort, nudHalfAbort, nudDamageHalfAbort, nudDamageAbort, nudHalfAbort, nudHalfAbort}},
      {nudAbort, {nudAbort, nudAbort, nudDamageAbort, nudDamageAbort, nudAbort, nudAbort}},
      {nudDamage,
       {nudDamageHalfAbort, nudDamageAbort, nudDestroy, nudDestroy, nudDestroy, nudDamage}},
      {nudDestroy, {nudDestroy, nudDestroy, nudDestroy, nudDestroy, nudDestroy, nudDestroy}},
  }};
  for (const Row& row : table) {
    for (std::size_t c = 0; c < present.size(); ++c) {
      EXPECT_EQ(EffectedNavalDamage(row.attempted, present[c]), row.effected[c])
          << "attempted " << int(row.attempted) << " on " << int(present[c]);
    }
  }
}

TEST(NavalDamageTable, TheDieAgainstTheDefence) {
  // Defence 0 never rolls and a 1 beats it: Destroy only damages.
  ASSERT_EQ(NavalLossDieWithoutRoll(0, false), 1);
  bool chain = false;
  EXPECT_EQ(AttemptedNavalDamage(K::nrDestroy, 1, 0, false, chain), nudDamage);
  // Defence 10 never rolls and the 10 does not beat it: destroyed.
  ASSERT_EQ(NavalLossDieWithoutRoll(10, false), 10);
  EXPECT_EQ(AttemptedNavalDamage(K::nrDestroy, 10, 10, false, chain), nudDestroy);
  // The bottomed ships' port attack rolls even at 10; other defences roll.
  EXPECT_FALSE(NavalLossDieWithoutRoll(10, true).has_value());
  EXPECT_FALSE(NavalLossDieWithoutRoll(5, false).has_value());
  struct Case {
    K kind;
    int die;
    TNavalUnitDamage attempted;
  };
  for (const Case& c : {Case{K::nrDamage, 6, nudAbort}, Case{K::nrDamage, 5, nudDamage},
                        Case{K::nrAbort, 6, nudHalfAbort}, Case{K::nrAbort, 5, nudAbort}}) {
    EXPECT_EQ(AttemptedNavalDamage(c.kind, c.die, 5, false, chain), c.attempted) << c.die;
  }
  // A convoy's second point of a chain is only damaged, and once.
  chain = true;
  EXPECT_EQ(AttemptedNavalDamage(K::nrDestroy, 3, 5, true, chain), nudDamage);
  EXPECT_FALSE(chain);
  EXPECT_EQ(AttemptedNavalDamage(K::nrDestroy, 3, 5, true, chain), nudDestroy);
}

class NavalCombatResultsTest : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pNavalCombatA);
    if (TPhaseObj* object = game().PhaseObject(TPhase::pNavalCombatA)) object->Initialized = true;
    NavalCombats(session()).Add(std::make_unique<TNavalCombatHex>(session(), &area(), false, 0));
    game().CurrNavalCombatID = 0;
    combat().IncludedSections = {0x1F, 0x1F};
    combat().CombatType = TNavalCombatType::ncSurface;
    NavalCombatSteps(session()).NavalCombatUnderWay = true;
    game().FNCSubPhase = static_cast<std::uint8_t>(NCspSurfaceA);
    German(utCruiser);
  }
  TSeaArea& area() { return *session().seaAreas->GetItem(kSeaArea); }
  TNavalCombatHex& combat() { return *CurrNavalCombat(session()); }
  TNavalUnit* German(TUnitType Type) {
    TNavalUnit* s = Ship(Type, fixture::Germany, {38, 61});
    s->SetInCurrentNavalCombat(true);
    return s;
  }
  TNavalUnit* British(TUnitType Type, std::uint8_t Defence) {
    TNavalUnit* s = Ship(Type, fixture::UnitedKingdom, {38, 60});
    s->SetDefense(Defence);
    s->SetInCurrentNavalCombat(true);
    return s;
  }
  TNavalUnit* Convoy(std::uint8_t Points) {
    TNavalUnit* c = British(utConvoy, 10);
    c->SetConvoy(Points);
    return c;
  }
  // The Axis fire's record with X, D and A results; its effect opens the
  // window, whose first timer step follows.
  NavalCombatResultsModel& Fire(std::uint8_t X, std::uint8_t D, std::uint8_t A) {
    combat().BuildCombatCountries(session());
    TRL_NCrf record;
    record.Side = 0;
    record.Result1 = X;
    record.Result2 = D;
    record.Result3 = A;
    MakeGRLRecord(session(), record, TGRLTransaction::New, false);
    NavalCombatResultsModel* model = NavalCombatResults(session());
    EXPECT_NE(model, nullptr);
    Tick();
    return *model;
  }
  void Tick() { NavalCombatResultsControlStep(session()); }
  void Pick(NavalCombatResultsModel& m, const TUnit* U) {
    const auto& t = m.Targets();
    m.Select(static_cast<std::int32_t>(std::find(t.begin(), t.end(), U) - t.begin()));
  }
  // The British convoys at sea and their points.
  std::vector<int> ConvoyPoints() {
    std::vector<int> points;
    const TUnitStack* stack = area().SeaStack();
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const auto* c = dynamic_cast<const TNavalUnit*>(stack->GetItem(i));
      if (c != nullptr && c->UnitType() == utConvoy) points.push_back(c->Convoy());
    }
    std::sort(points.begin(), points.end());
    return points;
  }
};

TEST_F(NavalCombatResultsTest, ZeroResultsEnableOKAtOnce) {
  British(utCruiser, 5);
  NavalCombatResultsModel& m = Fire(0, 0, 0);
  EXPECT_TRUE(m.OKEnabled);
  EXPECT_TRUE(m.Lines().empty());
  EXPECT_FALSE(m.ButtonsVisible);
  EXPECT_EQ(std::count(shell().gameDialogs.begin(), shell().gameDialogs.end(), 31), 1);
}

TEST_F(NavalCombatResultsTest, AResultWithNoViableTargetSaysSo) {
  TNavalUnit* cruiser = British(utCruiser, 5);
  cruiser->SetNavalCombatResult(nudAbort);
  cruiser->SetAbortedThisCombat(true);
  NavalCombatResultsModel& m = Fire(0, 0, 1);
  ASSERT_EQ(m.Lines().size(), 1u);
  EXPECT_EQ(m.Lines()[0].Target, "No viable target.");
  EXPECT_TRUE(m.OKEnabled);
  EXPECT_TRUE(m.ReadOnly);
}

// A 5-point convoy: Destroy leaves 2 points destroyed and 3 untouched in a
// new convoy; Damage 1 destroyed and 4 untouched. The grid tells both.
struct SplitCase {
  K kind;
  std::uint8_t x, d;
  std::vector<int> points;
  const char* effect;
};

class ConvoySplit : public NavalCombatResultsTest,
                    public ::testing::WithParamInterface<SplitCase> {};

TEST_P(ConvoySplit, AHitConvoySplitsOffWhatItDoesNotLose) {
  const SplitCase& c = GetParam();
  TNavalUnit* convoy = Convoy(5);
  NavalCombatResultsModel& m = Fire(c.x, c.d, 0);
  ASSERT_TRUE(m.ButtonsVisible);
  Pick(m, convoy);
  m.Choose(c.kind);
  EXPECT_EQ(ConvoyPoints(), c.points);
  EXPECT_EQ(convoy->NavalCombatResult(), nudDestroy);
  ASSERT_EQ(m.Targets().size(), 2u) << "the new convoy joins the viewer";
  const auto* rest = dynamic_cast<const TNavalUnit*>(m.Targets()[1]);
  EXPECT_EQ(rest->NavalCombatResult(), nudNone);
  EXPECT_EQ(rest->Convoy(), c.points[1]);
  EXPECT_EQ(m.Lines()[0].Def, "10");
  EXPECT_EQ(m.Lines()[0].Die, "10") << "defence 10 is not rolled for";
  EXPECT_EQ(m.Lines()[0].Effect, std::string(c.effect));
  EXPECT_EQ(m.Lines()[0].Cumulative, "Destroyed");
  EXPECT_EQ(m.ChooseTargetNumber(), 2);
  Tick();
  EXPECT_TRUE(m.OKEnabled);
  EXPECT_EQ(Count("205") + Count("206"), 1);
  EXPECT_EQ(Count("208"), 1);
  EXPECT_EQ(Count("209"), 1);
}

INSTANTIATE_TEST_SUITE_P(DestroyAndDamage, ConvoySplit,
                         ::testing::Values(SplitCase{K::nrDestroy, 1, 0, {2, 3}, "Destroyed"},
                                           SplitCase{K::nrDamage, 0, 1, {1, 4}, "Damaged"}));

// A 1-point convoy destroyed takes a point off another convoy of its
// country: the grid gains a line and the result number advances only
// after the second convoy's record.
TEST_F(NavalCombatResultsTest, ALastConvoyPointChainsToASecondConvoy) {
  TNavalUnit* one = Convoy(1);
  TNavalUnit* other = Convoy(3);
  British(utCruiser, 5);
  NavalCombatResultsModel& m = Fire(1, 0, 0);
  Pick(m, one);
  m.DestroyClick();
  EXPECT_EQ(Count("209"), 2);
  ASSERT_EQ(m.Lines().size(), 2u);
  EXPECT_EQ(m.Lines()[1].Possible, "Destroy");
  EXPECT_EQ(m.Lines()[1].Choice, "Allied");
  EXPECT_EQ(m.Lines()[1].Effect, "Damaged");
  EXPECT_EQ(m.ChooseTargetNumber(), 2);
  EXPECT_EQ(one->NavalCombatResult(), nudDestroy);
  EXPECT_EQ(other->NavalCombatResult(), nudDestroy) << "its hit point";
  EXPECT_EQ(ConvoyPoints(), (std::vector<int>{1, 1, 2}));
}

TEST_F(NavalCombatResultsTest, ADamagedShipHitAgainIsDestroyedAndOKRecordsTheEnd) {
  Option(TOptionalRule::Pilots, false);
  TNavalUnit* cruiser = British(utCruiser, 4);
  cruiser->SetNavalCombatResult(nudDamage);
  TNavalUnit* battleship = British(utBattleship, 4);
  session().view.options.PickDice = true;
  messages().ExpectNumber("dice.number", 2);
  messages().ExpectNumber("dice.number", 9);
  NavalCombatResultsModel& m = Fire(0, 1, 1);
  EXPECT_FALSE(m.OKEnabled);
  EXPECT_FALSE(m.CanClose()) << "the window does not close before the losses";
  Pick(m, cruiser);
  EXPECT_FALSE(m.ButtonEnabled(K::nrDestroy));
  ASSERT_TRUE(m.ButtonEnabled(K::nrDamage));
  m.DamageClick();
  EXPECT_EQ(cruiser->NavalCombatResult(), nudDestroy);
  Tick();
  Pick(m, battleship);
  ASSERT_TRUE(m.ButtonEnabled(K::nrAbort));
  m.AbortClick();
  EXPECT_EQ(battleship->NavalCombatResult(), nudHalfAbort) << "9 beats defence 4";
  Tick();
  ASSERT_TRUE(m.OKEnabled);
  m.OKClick();
  EXPECT_TRUE(cruiser->Destroyed());
  EXPECT_TRUE(battleship->OnMap);
  EXPECT_TRUE(m.Closed());
  // Alone at one computer the next step follows at once.
  EXPECT_EQ(game().PendingNCSubPhase, static_cast<std::uint8_t>(NCspSurfaceD));
}

// In a submarine attack with convoys of one country and no target bought,
// the convoy is taken without the player.
TEST_F(NavalCombatResultsTest, SubmarinesTakeTheConvoyWithoutAsking) {
  British(utCruiser, 5);
  TNavalUnit* convoy = Convoy(2);
  combat().CombatType = TNavalCombatType::ncSub;
  game().FNCSubPhase = static_cast<std::uint8_t>(NCspSubA);
  combat().BuildCombatCountries(session());
  TRL_NCbS record;
  record.Side = 0;
  record.Result1 = 1;
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  NavalCombatResultsModel& m = *NavalCombatResults(session());
  Tick();
  EXPECT_TRUE(m.NoteVisible);
  EXPECT_FALSE(m.ButtonsVisible);
  EXPECT_EQ(Count("205"), 1);
  EXPECT_EQ(convoy->NavalCombatResult(), nudDestroy);
  EXPECT_EQ(ConvoyPoints(), std::vector<int>{2}) << "a 2-point convoy keeps both: nothing splits";
}

TEST_F(NavalCombatResultsTest, ATargetLineNoPeerCouldSendIsRefused) {
  TNavalUnit* cruiser = British(utCruiser, 5);
  TNavalUnit* german = German(utCruiser);
  NavalCombatResultsModel& m = Fire(1, 0, 0);
  TRL_NCXS own;
  own.UNum = static_cast<std::uint16_t>(german->ID);
  MakeGRLRecord(session(), own, TGRLTransaction::New, false);
  TRL_NCAD bad;
  bad.UNum = static_cast<std::uint16_t>(cruiser->ID);
  bad.Effected = 9;
  MakeGRLRecord(session(), bad, TGRLTransaction::New, false);
  EXPECT_EQ(m.Lines()[0].Target, "");
  EXPECT_EQ(cruiser->NavalCombatResult(), nudNone);
  EXPECT_EQ(m.ChooseTargetNumber(), 1);
}

}  // namespace naval_combat_results_test
}  // namespace veltrana::testing
