// Victory points: objectives by owner or by nearest capital (exact shares),
// the Barbarossa objectives and Soviet cities, the Guadalcanal count and
// margins, the owner texts and who leads.

#include <gtest/gtest.h>

#include <string>

#include "countries/major_country.h"
#include "countries/victory_points.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "support/small_world.h"
#include "world/game_res.h"

namespace veltrana::testing {
namespace victory_points_test {

using namespace fixture;
using MC = TMajorCountries;

class VictoryTest : public SmallWorldTest {
 protected:
  void SetUp() override {
    SmallWorldTest::SetUp();
    session().CreateGame().BypassDate(TDate(TTurn::tMayJun, 1942));
    session().Game()->BypassPhase(TPhase::pVictory);
    UseScenario(TScenarioType::scGlobalWar);
    session().setup.legalCountries.set();
    session().setup.legalMajorCountries = 0x1FF;
    CreatePlayerTable(session());
  }
  TPlayer* AddPlayer(const std::string& name, TMajorCountrySet powers) {
    auto* p = new TPlayer(name, false, false);
    p->FCountrySet = powers;
    session().players->Add(p);
    countries().LinkPlayersToMPs(session().players.get());
    return p;
  }
  // An objective on a land hex of Country, held by Holder (none: no owner).
  TSite* Objective(TSmallPoint hex, TCountryID Country, TCountryID Holder = 255) {
    Land(hex.x, hex.y, Country);
    if (Holder != 255) map().SetHexControlID(hex.x, hex.y, Holder);
    map().FObjectiveList.Add(TSiteClass::Objective, hex.x, hex.y, nullptr);
    TSite* site = map().FObjectiveList.Search(hex.x, hex.y);
    if (Holder != 255) site->SetOwner(country(Holder)->AsMajorCountry());
    return site;
  }
  // A land hex exactly as far from Germany's capital as from the USSR's,
  // and nearer to them than to any other capital.
  TSmallPoint Equidistant() {
    session().setup.currentScenario.StartingLegalMajorCountries =
        MajorSetOf(MC::mcGermany, MC::mcUSSR);
    const TSmallPoint g = major(MC::mcGermany)->OriginalCapital();
    const TSmallPoint u = major(MC::mcUSSR)->OriginalCapital();
    for (TSmallPoint c : {g, u}) Land(c.x, c.y, USSR);
    for (int column = 95; column < 125; ++column) {
      for (int row = 45; row < 75; ++row) {
        const TSmallPoint hex{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
        Land(column, row, Poland);
        const auto dg = map().HexDistance(hex, g);
        if (dg == map().HexDistance(hex, u) && dg > 0) return hex;
      }
    }
    ADD_FAILURE() << "no hex halfway between Berlin and Moscow";
    return kNoHex;
  }
};

TEST_F(VictoryTest, AnUnownedObjectiveHalfwayBetweenTwoCapitalsGivesEachHalfAPoint) {
  AddPlayer("Anna", MajorSetOf(MC::mcGermany));
  AddPlayer("Boris", MajorSetOf(MC::mcUSSR));
  const TSmallPoint hex = Equidistant();
  Objective(hex, Poland);
  const TVictoryCount count = CountVictoryPoints(session());
  EXPECT_EQ(count.MajorPower(MC::mcGermany), 0.5);
  EXPECT_EQ(count.MajorPower(MC::mcUSSR), 0.5);
  EXPECT_EQ(count.Player(0), 0.5);
  EXPECT_EQ(count.Player(1), 0.5);
  ASSERT_EQ(count.Lines.size(), 1u);
  const TVictoryOwnerText text = DescribeVictoryHex(false, count.Lines[0]);
  EXPECT_EQ(text.Text, "Germany/USSR*");
  EXPECT_FALSE(text.OnlyOne);
  // The two stay exactly tied: both lead.
  const TVictoryRanking ranking = RankVictory(session(), count);
  EXPECT_EQ(ranking.WinnerText, "Anna and Boris are currently leading.");
}

TEST_F(VictoryTest, AHeldObjectiveCountsForItsOwnerOnlyWhenTheOwnerHasAPlayer) {
  AddPlayer("Anna", MajorSetOf(MC::mcGermany, MC::mcUSSR));
  const TSmallPoint hex = Equidistant();
  Objective(hex, Poland, Germany);
  TVictoryCount count = CountVictoryPoints(session());
  EXPECT_EQ(count.MajorPower(MC::mcGermany), 1.0);
  EXPECT_EQ(count.MajorPower(MC::mcUSSR), 0.0);
  EXPECT_EQ(DescribeVictoryHex(false, count.Lines.at(0)).Text, "Germany");
  EXPECT_TRUE(DescribeVictoryHex(false, count.Lines.at(0)).OnlyOne);
  // Held by Italy, which nobody plays: nearest capital.
  map().FObjectiveList.Search(hex.x, hex.y)->SetOwner(major(MC::mcItaly));
  count = CountVictoryPoints(session());
  EXPECT_EQ(count.MajorPower(MC::mcItaly), 0.0);
  EXPECT_EQ(count.MajorPower(MC::mcGermany), 0.5);
  EXPECT_TRUE(count.Lines.at(0).NearestOwner);
  // Under an automatic victory of the Allies, a German-held objective goes
  // to the nearest Allied capital.
  map().FObjectiveList.Search(hex.x, hex.y)->SetOwner(major(MC::mcGermany));
  session().Game()->Political.AutomaticVictorySide = TSides::sdAllied;
  count = CountVictoryPoints(session());
  EXPECT_EQ(count.MajorPower(MC::mcGermany), 0.0);
  EXPECT_EQ(count.MajorPower(MC::mcUSSR), 1.0);
  EXPECT_EQ(DescribeVictoryHex(false, count.Lines.at(0)).Text, "USSR*");
}

// A city taken changes its city site's owner only, and a new or restored
// game gives owners to cities only: an objective in a city counts for the
// city's owner (a Global War game showed every objective "by closest
// capital" and the Commonwealth with nothing).
TEST_F(VictoryTest, AnObjectiveInACityCountsForTheCitysOwner) {
  AddPlayer("Anna", kAllMajorCountries);
  const TSmallPoint hex = Equidistant();
  Objective(hex, Poland);
  map().FCityList.Add(TSiteClass::City, hex.x, hex.y, major(MC::mcItaly));
  const TVictoryCount count = CountVictoryPoints(session());
  EXPECT_EQ(count.MajorPower(MC::mcItaly), 1.0);
  EXPECT_EQ(count.MajorPower(MC::mcGermany), 0.0);
  ASSERT_EQ(count.Lines.size(), 1u);
  EXPECT_FALSE(count.Lines[0].NearestOwner);
  EXPECT_EQ(DescribeVictoryHex(false, count.Lines[0]).Text, "Italy");
}

// The Commonwealth's members have no capitals of their own: an unowned
// objective next to London is the Commonwealth's by nearest capital.
TEST_F(VictoryTest, TheCommonwealthIsNearestFromItsOwnCapital) {
  AddPlayer("Anna", kAllMajorCountries);
  session().setup.currentScenario.StartingLegalMajorCountries =
      MajorSetOf(MC::mcGermany, MC::mcCommonwealth);
  const TSmallPoint london = major(MC::mcCommonwealth)->OriginalCapital();
  ASSERT_NE(london, kNoHex);
  Objective(london, Poland);
  const TVictoryCount count = CountVictoryPoints(session());
  EXPECT_EQ(count.MajorPower(MC::mcCommonwealth), 1.0);
  EXPECT_EQ(count.MajorPower(MC::mcGermany), 0.0);
  ASSERT_EQ(count.Lines.size(), 1u);
  EXPECT_EQ(DescribeVictoryHex(false, count.Lines[0]).Text, "Commonwealth*");
}

TEST_F(VictoryTest, ABarbarossaObjectiveCountsOnceAsObjectiveAndOnceAsASovietCityWorthTwo) {
  UseScenario(TScenarioType::scBarbarossa);
  AddPlayer("Anna", kAllMajorCountries);
  Objective({48, 37}, USSR, Germany);
  map().FCityList.Add(TSiteClass::City, 48, 37, nullptr);
  // A Soviet city that is no objective, held by the USSR.
  Land(70, 70, USSR);
  map().SetHexControlID(70, 70, USSR);
  map().FCityList.Add(TSiteClass::City, 70, 70, nullptr);
  const TVictoryCount count = CountVictoryPoints(session());
  EXPECT_EQ(count.MajorPower(MC::mcGermany), 3.0);
  EXPECT_EQ(count.MajorPower(MC::mcUSSR), 1.0);
  ASSERT_EQ(count.Lines.size(), 2u);
  EXPECT_EQ(DescribeVictoryHex(false, count.Lines[0]).Text, "Germany x2");
  EXPECT_EQ(count.Lines[1].Value, 1);
}

TEST_F(VictoryTest, GuadalcanalCreditsTheCommonwealthAndTheUnitedStatesAlikeAndFiveIsADraw) {
  UseScenario(TScenarioType::scGuadalcanal);
  AddPlayer("Anna", kAllMajorCountries);
  // A Japanese objective taken by the Commonwealth: 5 for both Allies.
  TSite* site = Objective({40, 40}, Japan, Commonwealth);
  site->SetOriginalOwner(major(MC::mcJapan));
  TVictoryCount count = CountVictoryPoints(session());
  EXPECT_EQ(count.MajorPower(MC::mcCommonwealth), 5.0);
  EXPECT_EQ(count.MajorPower(MC::mcUnitedStates), 5.0);
  EXPECT_EQ(DescribeVictoryHex(true, count.Lines.at(0)).Text, "CW = 5");
  // Margins by Japan's points less the United States'.
  struct Case {
    int japan;
    const char* text;
  };
  for (const Case& c : {Case{0, "No one (Draw)"}, Case{10, "No one (Draw)"},
                        Case{11, "Japan (Marginal)"}, Case{16, "Japan (Substantial)"},
                        Case{26, "Japan (Decisive)"}}) {
    major(MC::mcJapan)->VictoryPoints = c.japan;
    count = CountVictoryPoints(session());
    EXPECT_EQ(RankVictory(session(), count).Winners.at(0), c.text) << c.japan;
  }
  // The Allies' 5 and 1 for destroyed convoys: a margin of 6.
  major(MC::mcJapan)->VictoryPoints = 0;
  major(MC::mcUnitedStates)->VictoryPoints = 1;
  count = CountVictoryPoints(session());
  EXPECT_EQ(RankVictory(session(), count).Winners.at(0), "CW/United States (Marginal)");
  EXPECT_EQ(count.Lines.back().Name, "Destroyed Carriers & Convoys");
  EXPECT_EQ(DescribeVictoryHex(true, count.Lines.back()).Text, "CW = 1");
}

TEST_F(VictoryTest, OwnerTextsJoinTheOwnersAndMarkValueAndNearestCapital) {
  struct Case {
    TMajorCountrySet owners;
    int value;
    bool nearest;
    const char* text;
    bool onlyOne;
  };
  const Case cases[] = {
      {MajorSetOf(MC::mcCommonwealth), 1, false, "Commonwealth", true},
      {MajorSetOf(MC::mcCommonwealth), 2, false, "CW x2", true},
      {MajorSetOf(MC::mcCommonwealth, MC::mcUSSR), 1, true, "CW/USSR*", false},
      {MajorSetOf(MC::mcGermany), 2, true, "Germany x2*", true},
  };
  for (const Case& c : cases) {
    TVictoryHex line;
    line.OwningMPs = c.owners;
    line.Value = c.value;
    line.NearestOwner = c.nearest;
    for (int m = kMajorCountryCount - 1; m >= 0; --m) {
      if (InMajorSet(c.owners, static_cast<MC>(m))) line.FirstMP = static_cast<MC>(m);
    }
    const TVictoryOwnerText d = DescribeVictoryHex(false, line);
    EXPECT_EQ(d.Text, c.text);
    EXPECT_EQ(d.OnlyOne, c.onlyOne) << c.text;
    EXPECT_EQ(d.Cell, VictoryCellColor(line.FirstMP));
  }
}

TEST_F(VictoryTest, PlayersAreRankedByTheirPointsLessTheirBids) {
  TPlayer* anna = AddPlayer("Anna", MajorSetOf(MC::mcGermany));
  AddPlayer("Boris", MajorSetOf(MC::mcUSSR));
  Objective({30, 30}, Poland, Germany);
  Objective({31, 30}, Poland, Germany);
  Objective({32, 30}, Poland, USSR);
  TVictoryCount count = CountVictoryPoints(session());
  EXPECT_EQ(RankVictory(session(), count).WinnerText, "Anna is currently leading.");
  anna->FBid = 1;
  EXPECT_EQ(RankVictory(session(), count).WinnerText, "Anna and Boris are currently leading.");
  const auto rows = VictoryPlayerRows(session(), count);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][2], "2 - 1 (bid) = 1");
  EXPECT_EQ(rows[1][1], "Germany");
  session().Game()->BypassPhase(TPhase::pGameEnd);
  const TVictoryRanking end = RankVictory(session(), count);
  EXPECT_EQ(end.VictoryLabel, "Final Victory");
  EXPECT_EQ(end.WinnerText, "The Winners are  Anna and Boris.");
}

}  // namespace victory_points_test
}  // namespace veltrana::testing
