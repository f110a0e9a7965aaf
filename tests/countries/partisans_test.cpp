// Partisans: the chances the partisan dialog shows, the units a roll
// creates, the partisan number halved in a first year, the survey of where
// partisans may appear (room counted without wrapping, the enemy garrison
// in half points), and the master's rolls of the partisan phase.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "countries/minor_country.h"
#include "countries/partisans.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "phases/partisan_phase.h"
#include "setup/partisan_setup.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_end_of_turn.h"
#include "countries/small_country_game.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/sea_area.h"
#include "world/hex_control_fixture.h"

namespace veltrana::testing {
namespace partisans_test {

using namespace fixture;
using MC = TMajorCountries;

TEST(PartisanChances, TenthsOfTheNumberTimesTheCountrysChance) {
  struct Case {
    int n;
    int chance;
    int room;
    std::array<int, 4> percent;  // none, one, two, three
    std::array<bool, 4> marked;
  };
  const Case cases[] = {
      {11, 100, 3, {0, 100, 0, 0}, {}},
      {12, 100, 3, {0, 90, 10, 0}, {}},
      {21, 100, 3, {0, 0, 100, 0}, {}},
      {22, 100, 3, {0, 0, 90, 10}, {}},
      {30, 50, 3, {50, 0, 5, 45}, {}},
      {40, 100, 3, {0, 0, 0, 100}, {}},
      {5, 30, 3, {85, 15, 0, 0}, {}},     // 5 tenths of 30 %
      {0, 100, 3, {100, 0, 0, 0}, {}},
      {-4, 100, 3, {100, 0, 0, 0}, {}},
      // Without room for three (or two) the chance goes to fewer, marked.
      {30, 50, 2, {50, 0, 50, 0}, {false, false, false, true}},
      {30, 50, 1, {50, 50, 0, 0}, {false, false, true, true}},
      {12, 100, 0, {100, 0, 0, 0}, {false, true, true, false}},
  };
  for (const Case& c : cases) {
    const TPartisanChances got = PartisanChances(c.n, c.chance, c.room);
    EXPECT_EQ(got.Percent, c.percent) << "N " << c.n << " room " << c.room;
    EXPECT_EQ(got.Marked, c.marked) << "N " << c.n << " room " << c.room;
  }
}

TEST(PartisanUnits, TheSecondRollAgainstTheNumber) {
  struct Case {
    int n;
    int roll;
    int units;
  };
  for (const Case& c : {Case{25, 4, 3}, Case{25, 5, 2}, Case{25, 10, 2}, Case{12, 2, 1},
                        Case{13, 2, 2}, Case{5, 5, 1}, Case{5, 6, 0}, Case{31, 10, 3}}) {
    EXPECT_EQ(PartisanUnitsForRoll(c.n, c.roll), c.units) << c.n << " rolling " << c.roll;
  }
}

// Poland, conquered by Germany, whose partisans the USSR commands.
class PartisanSurveyTest : public HexControlTest {
 protected:
  void SetUp() override {
    HexControlTest::SetUp();
    poland = minor(Poland);
    poland->Conqueror = major(MC::mcGermany);
    poland->CompletelyConquered = true;
    poland->SetControllingPartisanCountry(major(MC::mcUSSR));
    poland->Partisans = 7;
    poland->PartisanChance = 30;
    minor(Poland)->SetNeutralThisYear(false);
    session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Partisans)] = true;
  }
  void Units(TSmallPoint At, TCountryID Country, TUnitType Type, int Count) {
    for (int i = 0; i < Count; ++i) {
      auto* unit = new TLandUnit("", false, Country, Type, 1941);
      unit->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
    }
  }
  TMinorCountry* poland = nullptr;
};

TEST_F(PartisanSurveyTest, AHexOfThreePartisansGivesNoRoomAndDoesNotWrap) {
  Hex({50, 30}, Poland, Germany);
  Units({50, 30}, Poland, TUnitType::utPartisan, 3);
  ASSERT_TRUE(CheckPartisans(session()));
  EXPECT_EQ(session().partisans.PartisanMaxCount[Poland], 0);
  EXPECT_FALSE(session().partisans.PartisanEligible.test(Poland));
  EXPECT_EQ(poland->PartisanCount, 3);
  // A free hex beside it makes room for two.
  Hex({60, 30}, Poland, Germany);
  CheckPartisans(session());
  EXPECT_EQ(session().partisans.PartisanMaxCount[Poland], 2);
  EXPECT_TRUE(session().partisans.PartisanEligible.test(Poland));
}

TEST_F(PartisanSurveyTest, TheEnemyGarrisonIsTalliedAndHalvesTheNumberInAFirstYear) {
  Hex({50, 30}, Poland, Germany);
  Hex({60, 30}, Poland, Germany);
  Units({50, 30}, Germany, TUnitType::utInfantry, 2);   // 1 each
  Units({60, 30}, Germany, TUnitType::utArmor, 1);      // 2
  CheckPartisans(session());
  EXPECT_EQ(poland->Garrison, 4);
  EXPECT_EQ(PartisanNumber(session(), *poland), 7 - 4);
  // Neutral at some time this year: 7 becomes 4.
  poland->SetNeutralThisYear(true);
  EXPECT_EQ(PartisanBase(session(), *poland), 4);
  EXPECT_EQ(PartisanNumber(session(), *poland), 0);
  // Red partisans keep their full number.
  poland->PartisanActive = true;
  EXPECT_EQ(PartisanBase(session(), *poland), 7);
}

// The master's rolls for one country, picked by hand: the first against the
// country's chance, the second against the partisan number.
class PartisanRollTest : public PartisanSurveyTest {
 protected:
  void SetUp() override {
    PartisanSurveyTest::SetUp();
    for (std::int16_t column = 50; column < 54; ++column) Hex({column, 30}, Poland, Germany);
    game().BypassPhase(TPhase::pPartisan);
    session().view.options.PickDice = true;
    CheckPartisans(session());
  }
  TKROVGame& game() { return *session().Game(); }
  int Created() {
    int n = 0;
    for (const std::string& kind : loggedKinds()) n += kind == "28";
    return n;
  }
  void Dice(std::vector<int> rolls) {
    for (int roll : rolls) messages().ExpectNumber("dice.number", roll);
  }
};

TEST_F(PartisanRollTest, TheCountrysChanceMustReachTheFirstRoll) {
  ASSERT_GT(session().partisans.PartisanMaxCount[Poland], 0);
  ASSERT_EQ(CreatePartisans(session(), 2, Poland, 1), 2);
  Dice({31});
  RollForPartisans(session(), *poland);
  EXPECT_EQ(Created(), 0);
  EXPECT_FALSE(major(MC::mcUSSR)->MinorsToSetup.test(Poland));
  // 30 against a chance of 30: partisans; N = 7, a second roll of 7: one,
  // with its factors picked twice (the trial and the unit).
  Dice({30, 7, 1, 1});
  RollForPartisans(session(), *poland);
  EXPECT_EQ(Created(), 1);
  EXPECT_TRUE(major(MC::mcUSSR)->MinorsToSetup.test(Poland));
}

TEST_F(PartisanRollTest, ANumberOf25MakesThreeOnAFourAndTwoOnAFive) {
  poland->Partisans = 25;
  poland->PartisanChance = 100;
  // Room: four free hexes of two each.
  Dice({1, 4, 1, 1, 1, 1});
  RollForPartisans(session(), *poland);
  EXPECT_EQ(Created(), 3);
  Dice({1, 5, 1, 1, 1});
  RollForPartisans(session(), *poland);
  EXPECT_EQ(Created(), 5);
}

// At the growth limit (partisans times chance, plus 4) a roll below 6
// stops the partisans, 6 or more lets one appear.
TEST_F(PartisanRollTest, TheGrowthRollAtTheLimit) {
  poland->Partisans = 1;
  poland->PartisanChance = 1;
  Hex({56, 30}, Poland, Germany);
  Units({56, 30}, Poland, TUnitType::utPartisan, 5);
  CheckPartisans(session());
  ASSERT_EQ(poland->PartisanCount, PartisanGrowthLimit(*poland));
  Dice({1, 1, 1, 5});
  RollForPartisans(session(), *poland);
  EXPECT_EQ(Created(), 0);
  Dice({1, 1, 1, 6, 1});
  RollForPartisans(session(), *poland);
  EXPECT_EQ(Created(), 1);
}

TEST_F(PartisanRollTest, NoDieIsRolledOnTheLastTurn) {
  game().FEndDate = game().Date();
  ASSERT_TRUE(game().LastTurn());
  TPhasePartisans phase;
  phase.Initialize();
  EXPECT_EQ(phase.TerminateFlag, TPhasePartisans::kDone);
  EXPECT_EQ(Created(), 0);
}

// After the placement the partisans overrun the enemy in their hexes one
// hex at a time, column by column: (50, 31) before (51, 30).
TEST_F(PartisanSurveyTest, PartisansOverrunTheEnemyColumnByColumn) {
  const auto germans = [](TSmallPoint at) {
    const TMapStack* stack = TMap::MapStack(at.x, at.y);
    return stack == nullptr ? 0 : stack->UnitCount([](const TUnit& U) {
      return U.UnitType() == TUnitType::utInfantry;
    });
  };
  for (TSmallPoint hex : {TSmallPoint{51, 30}, TSmallPoint{50, 31}}) {
    Hex(hex, Poland, Germany);
    Units(hex, Poland, TUnitType::utPartisan, 1);
    Units(hex, Germany, TUnitType::utInfantry, 1);
  }
  ASSERT_TRUE(PartisanOverrunStep(session()));
  EXPECT_EQ(germans({50, 31}), 0);
  EXPECT_EQ(germans({51, 30}), 1);
  ASSERT_TRUE(PartisanOverrunStep(session()));
  EXPECT_EQ(germans({51, 30}), 0);
  EXPECT_FALSE(PartisanOverrunStep(session()));
}

// China's partisans appear as Communist Chinese units, placed on Chinese
// land.
TEST_F(PartisanRollTest, ChinasPartisansAreCommunistChinese) {
  TMinorCountry* china = minor(China);
  china->Partisans = 11;
  china->PartisanChance = 100;
  china->Conqueror = major(MC::mcJapan);
  china->CompletelyConquered = true;
  china->SetControllingPartisanCountry(major(MC::mcChina));
  for (std::int16_t column = 70; column < 74; ++column) Hex({column, 40}, China, Japan);
  CheckPartisans(session());
  ASSERT_GT(session().partisans.PartisanMaxCount[China], 0);
  Dice({1, 1, 1, 1, 1, 1});
  RollForPartisans(session(), *china);
  ASSERT_EQ(Created(), 1);
  for (const std::string& line : logged()) {
    if (line.rfind("28,", 0) != 0) continue;
    const std::size_t by = line.find(',');
    const std::size_t cnum = line.find(',', by + 1);
    EXPECT_EQ(line.substr(cnum + 1, line.find(',', cnum + 1) - cnum - 1),
              std::to_string(CommunistChina));
  }
  EXPECT_TRUE(major(MC::mcChina)->MinorsToSetup.test(CommunistChina));
}

// --- On two computers ----------------------------------------------------------------------

void PartisanPhaseWorld(Session& s) {
  SmallCountryGame(s, TDate(TTurn::tMayJun, 1942), TPhase::pPartisan);
}

// Records 353 and 354 from the master: each computer gives the USSR its
// countries, and the phase starts its placement everywhere; the computers
// agree after every record.
TEST(PartisanPhaseOnTwoComputers, ThePowersAndTheirCountriesReachEveryComputer) {
  TwoComputers net;
  net.GoOnline();
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    PartisanPhaseWorld(c->session);
    static_cast<TPhasePartisans*>(c->session.Game()->PhaseObject(TPhase::pPartisan))->TerminateFlag =
        TPhasePartisans::kWaiting;
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  TRL_PaSt define;
  define.MajPow = static_cast<std::uint8_t>(MC::mcUSSR);
  define.MinorsToSetup[Poland] = true;
  {
    SessionScope scope(net.b.session);
    MakeGRLRecord(net.b.session, define, TGRLTransaction::New, false);
  }
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.b.session);
    MakeGRLRecord(net.b.session, TRL_PaDo{}, TGRLTransaction::Same, false);
  }
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  for (Computer* c : {&net.a, &net.b}) {
    const TKROVGame& game = *c->session.Game();
    EXPECT_TRUE(c->session.countries->Major(MC::mcUSSR)->MinorsToSetup.test(Poland));
    EXPECT_EQ(game.NeedToDecideMajorPowers, MajorSetOf(MC::mcUSSR));
    EXPECT_EQ(static_cast<const TPhasePartisans*>(game.PhaseObject(TPhase::pPartisan))->TerminateFlag,
              TPhasePartisans::kPlacing);
  }
}

}  // namespace partisans_test
}  // namespace veltrana::testing
