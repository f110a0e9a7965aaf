// The players: the side a player plays, which computer is the master, the
// units a player moves, where a player's new map window opens, and the notes
// a player keeps on units.

#include "game/player.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/game_fixture.h"
#include "units/land_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace player_test {

using MC = TMajorCountries;
constexpr TCountryID kItaly = 4, kUSSR = 17;

class Players : public testing::GameTest {
 protected:
  void SetUp() override { Build(2); }
};

TEST_F(Players, TheLowestMajorPowerGivesTheSide) {
  TPlayer player("Cora", false, false);
  EXPECT_EQ(player.PlaySide(), TSides::sdNone);
  player.FCountrySet = MajorSetOf(MC::mcVichyFrance);
  EXPECT_EQ(player.PlaySide(), TSides::sdAxis);
  player.FCountrySet = MajorSetOf(MC::mcChina, MC::mcGermany);
  EXPECT_EQ(player.PlaySide(), TSides::sdAxis);
  player.FCountrySet = MajorSetOf(MC::mcChina, MC::mcUSSR);
  EXPECT_EQ(player.PlaySide(), TSides::sdAllied);
  EXPECT_EQ(player.CountriesCount(), 2);
}

TEST_F(Players, OnlineOnlyTheAlliedTeamLeadersComputerIsTheMaster) {
  // Both players lead their teams (the fixture makes them so).
  EXPECT_FALSE(player(0)->MasterKROV());
  EXPECT_TRUE(player(1)->MasterKROV());
  player(1)->SetTeamLeader(false);
  EXPECT_FALSE(player(1)->MasterKROV());
  // On one computer every player's computer is.
  session().GRL().GameMode = 1;
  EXPECT_TRUE(player(0)->MasterKROV());
  EXPECT_TRUE(player(0)->Local() && player(1)->Local());
}

TEST_F(Players, OnlineOnlyThePlayerAtThisComputerIsLocal) {
  EXPECT_TRUE(player(0)->Local());
  EXPECT_TRUE(player(1)->Remote());
  // Some local player is active only while one of its powers decides.
  game().BypassDeciderMPGroup(MajorSetOf(MC::mcUSSR));
  EXPECT_FALSE(session().players->ActiveLocalPlayers());
  game().BypassDeciderMPGroup(MajorSetOf(MC::mcUSSR, MC::mcJapan));
  EXPECT_TRUE(session().players->ActiveLocalPlayers());
}

TEST_F(Players, SearchComparesNamesExactly) {
  EXPECT_EQ(session().players->Search("Ben"), player(1));
  EXPECT_EQ(session().players->Search("ben"), nullptr);
  EXPECT_EQ(session().players->Search("Be"), nullptr);
}

TEST_F(Players, UnitNotesAreAddedReplacedAndDeleted) {
  TPlayer& anna = *player(0);
  anna.SetUnitNote(7, "");  // no note: nothing to delete
  EXPECT_FALSE(anna.FUnitNotes.Has(7));
  anna.SetUnitNote(7, "hold Riga");
  anna.SetUnitNote(7, "back to Memel");
  EXPECT_EQ(anna.GetUnitNote(7), "back to Memel");
  anna.SetUnitNote(7, "");
  EXPECT_EQ(anna.GetUnitNote(7), "");
  EXPECT_FALSE(anna.FUnitNotes.Has(7));
  anna.SetUnitNote(9, "reserve");
  anna.RemoveUnitNote(9);
  EXPECT_FALSE(anna.FUnitNotes.Has(9));
}

TEST_F(Players, APlayerMovesTheUnitsOfItsMajorPowers) {
  session().gameUnits = std::make_unique<TUnitTable>();
  auto* rifles = new TLandUnit("Rifles", false, kUSSR, TUnitType::utInfantry, 1940);
  auto* alpini = new TLandUnit("Alpini", false, kItaly, TUnitType::utInfantry, 1940);
  EXPECT_TRUE(player(1)->ControlsUnit(*rifles));
  EXPECT_FALSE(player(0)->ControlsUnit(*rifles));
  EXPECT_EQ(PlayerOfUnit(*rifles), player(1));
  EXPECT_EQ(PlayerOfUnit(*alpini), player(0));
  // In Barbarossa Germany moves the Italians: a player of Italy alone does
  // not.
  TPlayer italyOnly("Dino", false, false);
  italyOnly.FCountrySet = MajorSetOf(MC::mcItaly);
  EXPECT_TRUE(italyOnly.ControlsUnit(*alpini));
  session().setup.scenario = TScenarioType::scBarbarossa;
  EXPECT_FALSE(italyOnly.ControlsUnit(*alpini));
  EXPECT_TRUE(player(0)->ControlsUnit(*alpini));
}

TEST_F(Players, ANewMapWindowOpensOnTheCapitalOfAPowerThePlayerCommands) {
  major(MC::mcGermany)->SetCapital(TSmallPoint{102, 62});
  major(MC::mcUSSR)->SetCapital(TSmallPoint{117, 77});
  major(MC::mcChina)->SetCapital(TSmallPoint{109, 70});
  // Germany is the local major power and Anna's.
  EXPECT_EQ(player(0)->NewMapWindowHex(), (TSmallPoint{102, 62}));
  // Ben's first power in the set-up order of "Global War".
  const auto& order = session().setup.currentScenario.RegSetupOrder;
  TSmallPoint expected{0, 0};
  for (std::size_t i = 0; i < 8; ++i) {
    if (order[i] < kMajorCountryCount &&
        InMajorSet(testing::kBensPowers, static_cast<MC>(order[i]))) {
      expected = major(static_cast<MC>(order[i]))->Capital();
      break;
    }
  }
  EXPECT_EQ(player(1)->NewMapWindowHex(), expected);
  game().FLocalMajorPower = major(MC::mcUSSR);
  EXPECT_EQ(player(1)->NewMapWindowHex(), (TSmallPoint{117, 77}));
}

TEST_F(Players, AGovernmentInExileSitsInItsNewHome) {
  TMajorCountry* germany = major(MC::mcGermany);
  germany->SetCapital(TSmallPoint{102, 62});
  EXPECT_EQ(germany->Capital(), (TSmallPoint{102, 62}));
  TMinorCountry* exile = major(MC::mcItaly);
  exile->SetCapital(TSmallPoint{104, 64});
  germany->NewHomeCountry = exile;
  EXPECT_EQ(germany->Capital(), (TSmallPoint{104, 64}));
  EXPECT_EQ(germany->OriginalCapitalField(), (TSmallPoint{102, 62}));
}

}  // namespace player_test
}  // namespace veltrana
