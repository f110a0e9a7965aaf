// The unit data panel's texts: the page and labels of a unit of each kind,
// the rows of the optional rules, the generic view, the sinking date in
// either order of the locale, the totals of a stack (one side or both, the
// filter label, the search number) and showing again what was shown.
//
// World: the stack test world, a game in set-up; Germany's units made per
// test, Italy an Axis major power and France an Allied one.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../units/stack_fixture.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "panels/game_stack_viewer.h"
#include "panels/unit_texts.h"
#include "panels/units_in_hex.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"

namespace veltrana {
namespace unit_texts_test {

using namespace testing;

// Makes units in the stack world, asks for their texts and checks the returned TPanelContent label
// by label: Text gives a row's wording, Shown tells whether the row is visible, and Page names the
// layout chosen. A label can have a text and still be hidden, so the tests check the two
// separately where it matters.
class UnitTextsTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    SetPhase(TPhase::pSetup);
  }
  // The result is a snapshot. After changing the unit, an option or the clock, a test has to call
  // this again to see the effect.
  TPanelContent Describe(const TUnit& U) {
    return DescribeUnit(session(), U, TUnitDataOwner::Other);
  }
  // Disruption and lack of supply are cleared, so a test that changes the role changes nothing
  // else about the plane.
  TAirUnit* Fighter() {
    auto* f = new TAirUnit("Me 109", 1940, TUnitType::utFighter, fixture::Germany);
    f->SetAirAir(4);
    f->SetDisrupted(false);
    f->SetOutOfSupply(false);
    return f;
  }
  std::string Name(TCountryID id) { return country(id)->Name(); }
  void Option(TOptionalRule rule, bool on) { SetOption(rule, on); }
};

TEST_F(UnitTextsTest, AFighterFlyingAsABomberShowsItsReducedBaseAndItsRole) {
  TAirUnit* f = Fighter();
  f->SetRole(TAirRole::rBomber);
  const TPanelContent c = Describe(*f);
  EXPECT_EQ(c.Page, TUnitDataPage::Air);
  // This is the form of ValueWithBase: the second number appears in brackets only when it differs
  // from the first. As a bomber the plane has 4 against 3 and reads "4 (3)"; back in the fighter
  // role it reads a plain "4".
  EXPECT_EQ(c.Text("AAttackL"), "4 (3)");
  EXPECT_EQ(c.Text("ATypeL"), "Ftr-Bomber");
  f->SetRole(TAirRole::rFighter);
  EXPECT_EQ(Describe(*f).Text("AAttackL"), "4");
  EXPECT_EQ(Describe(*f).Text("ATypeL"), "Fighter");
}

TEST_F(UnitTextsTest, TheCountrySaysWhyAUnitFightsForAnotherCountry) {
  GermanyActsForThePhasingAxis();
  // Italy and France each become their own controlling major power, so that in the cases below
  // Italy counts on Germany's side and France on the other.
  country(fixture::Italy)->SetControllingMajorPower(major(TMajorCountries::mcItaly));
  country(fixture::France)->SetControllingMajorPower(major(TMajorCountries::mcFrance));
  struct Case {
    bool plane;
    TCountryID source;
    std::string suffix;
  };
  // The suffix depends on the source country's side and on the kind of unit. The unit's own
  // country adds nothing. Italy gives "Lend Leased" for a plane but "Conquered" for a corps, so
  // those two rows differ only in the plane flag. France, from the other side, gives "Captured".
  const Case cases[] = {
      {false, fixture::Germany, ""},
      {true, fixture::Italy, " (Lend Leased)"},
      {false, fixture::Italy, " (Conquered)"},
      {false, fixture::France, " (Captured)"},
  };
  for (const Case& c : cases) {
    // The casts give both branches of the conditional one type, since pointers to an air unit and
    // to a land unit do not convert to each other.
    TUnit* u = c.plane ? static_cast<TUnit*>(Fighter()) : static_cast<TUnit*>(Infantry());
    // The unit stays German and only its source changes, which is why the expected text starts
    // with Germany's name in each row.
    u->ForceSourceCountry(c.source);
    EXPECT_EQ(UnitCountryText(session(), *u), Name(fixture::Germany) + c.suffix) << int(c.source);
  }
}

TEST_F(UnitTextsTest, TheArtilleryRowsShowOnlyUnderTheirOptionalRule) {
  TLandUnit* corps = Infantry();
  Option(TOptionalRule::Artillery, false);
  TPanelContent c = Describe(*corps);
  EXPECT_EQ(c.Page, TUnitDataPage::Land);
  EXPECT_FALSE(c.Shown("LBmbL"));
  EXPECT_FALSE(c.Shown("LAAL"));
  // A row outside the rule. It shows that the two rows above are hidden one by one and that the
  // page itself was filled.
  EXPECT_TRUE(c.Shown("LAttL"));
  Option(TOptionalRule::Artillery, true);
  c = Describe(*corps);
  EXPECT_TRUE(c.Shown("LBmbL"));
  EXPECT_TRUE(c.Shown("LAAL"));
  EXPECT_EQ(c.Text("LTypeL"), "Infantry");
  EXPECT_EQ(c.Text("LNameL"), corps->ViewName());
}

TEST_F(UnitTextsTest, TheGenericViewKeepsCountryTypeAndSizeOnly) {
  TUnitData panel;
  ShowUnitData(session(), panel, Infantry());
  // The switch works on what the panel already shows, with no second ShowUnitData. The content is
  // therefore read after this call.
  panel.SetShowGeneric(true);
  const TPanelContent& c = panel.Content();
  for (const char* kept : {"LCountryL", "LTypeL", "LSizeL"}) EXPECT_TRUE(c.Shown(kept)) << kept;
  for (const char* gone : {"LNameL", "LYearL", "LAttL", "LDefL", "LMoveL", "LCostTurnsL"}) {
    EXPECT_FALSE(c.Shown(gone)) << gone;
  }
  // The texts show a unit whole again.
  ShowUnitData(session(), panel, Infantry());
  EXPECT_FALSE(panel.ShowGeneric());
  EXPECT_TRUE(panel.Content().Shown("LAttL"));
}

TEST_F(UnitTextsTest, AShipsCostsByWhetherItIsRepairedBuiltOrNeither) {
  Option(TOptionalRule::CarrierPlanes, false);
  TNavalUnit* bb = Ship(TUnitType::utBattleship);
  bb->SetCost2(3);
  // Cost and time are read from the ship, so the expected texts hold whatever values the fixture
  // gives it. Only the second cost is fixed, at 3.
  const std::string cost = std::to_string(bb->Cost());
  const std::string t = std::to_string(bb->Time());
  struct Case {
    bool repair, construction;
    std::string text;
  };
  // The layout is cost, plus, second cost, slash, turns, with a leading space that belongs to the
  // text. For a cost of 4 and a time of 5 the rows would read " 4+3/2", " 4+3/5" and " 4+3/5+5". A
  // repair takes 2 turns whatever Time() says.
  const Case cases[] = {
      {true, false, " " + cost + "+3/2"},
      {false, true, " " + cost + "+3/" + t},
      {false, false, " " + cost + "+3/" + t + "+" + t},
  };
  for (const Case& c : cases) {
    bb->NeedsRepair = c.repair;
    bb->InConstruction = c.construction;
    const TPanelContent p = Describe(*bb);
    EXPECT_EQ(p.Find("NCTTitleL")->Title, "Costs/Turns:");
    EXPECT_EQ(p.Text("NCostTimeL"), c.text);
  }
  // A convoy has one cost: a slash pair under the single title.
  TNavalUnit* convoy = Ship(TUnitType::utConvoy);
  convoy->SetConvoy(2);
  const TPanelContent p = Describe(*convoy);
  EXPECT_EQ(p.Find("NCTTitleL")->Title, "Cost/Turns:");
  EXPECT_EQ(p.Text("NConvoyL"), "2");
  EXPECT_TRUE(p.Shown("NConvoyL"));
  EXPECT_FALSE(p.Shown("NBombL"));
  EXPECT_FALSE(p.Shown("NAirCapL"));
}

TEST_F(UnitTextsTest, ASunkShipsDateFollowsTheLocalesOrder) {
  TNavalUnit* bb = Ship(TUnitType::utBattleship);
  bb->SetSunkYear(1941);
  bb->SetSunkMonth(5);
  bb->SetSunkDay(27);
  // The order is looked up each time the texts are made, so flipping this flag between two calls
  // is enough to turn "May 27, 1941" into "27 May 1941".
  computer.clock().monthFirst = true;
  TPanelContent p = Describe(*bb);
  EXPECT_EQ(p.Find("NSunkTitleL")->Title, "Sunk:");
  EXPECT_EQ(p.Text("NSunkL"), " May 27, 1941");
  computer.clock().monthFirst = false;
  EXPECT_EQ(Describe(*bb).Text("NSunkL"), " 27 May 1941");
  // Day 0 means that no date is shown: the text is empty although the year and month are still
  // set.
  bb->SetSunkDay(0);
  EXPECT_EQ(Describe(*bb).Text("NSunkL"), "");
}

TEST_F(UnitTextsTest, NumberFormsOfThePanel) {
  EXPECT_EQ(ValueWithBase(4, 3), "4 (3)");
  // Equal numbers give one number without brackets, and a fraction below one loses its leading
  // zero.
  EXPECT_EQ(ValueWithBase(0.5, 0.5), ".5");
  EXPECT_EQ(ValueWithBase(1.5, 3), "1.5 (3)");
  EXPECT_EQ(WholeWithBase(2, 4), "2 (4)");
  EXPECT_EQ(WholeWithBase(0, 0), "0");
  EXPECT_EQ(RangeText(3, 3, true), "3");
  // An upper end of 255 reads "U" only when the last argument is true; otherwise the number is
  // written out. Equal ends, as in the line above, shrink to one number.
  EXPECT_EQ(RangeText(2, 255, true), "2-U");
  EXPECT_EQ(RangeText(2, 255, false), "2-255");
  // A search number of -1 gives a dash and drops the modifier, here 2. From there on a modifier is
  // added with its sign, and a modifier of 0 is left out.
  EXPECT_EQ(SearchText(-1, 2), "-");
  EXPECT_EQ(SearchText(3, 1), "3(+1R)");
  EXPECT_EQ(SearchText(3, -2), "3(-2R)");
  EXPECT_EQ(SearchText(3, 0), "3");
}

TEST_F(UnitTextsTest, ALeaderShowsItsStarsAndAsManyAbilitiesAsItHas) {
  auto* leader = new TLandUnit("Rommel", false, fixture::Germany, TUnitType::utLeader, 1941);
  leader->LeaderStars = 4;
  // Five different values stay in place for all the cases, so each text shows which slot it came
  // from, and a slot past those shown has to read as empty although it holds a value.
  leader->LeaderAbility = {3, 1, 2, 5, 4};
  // The first row expects two texts, "3" and "1", for a count of 1. In the other rows the count
  // and the number of texts agree.
  const struct {
    std::uint8_t abilities;
    std::array<const char*, 5> shown;
  } cases[] = {{1, {"3", "1", "", "", ""}},
               {3, {"3", "1", "2", "", ""}},
               {4, {"3", "1", "2", "5", ""}},
               {5, {"3", "1", "2", "5", "4"}}};
  for (const auto& k : cases) {
    leader->LeaderAbilities = k.abilities;
    const TPanelContent c = Describe(*leader);
    EXPECT_EQ(c.Page, TUnitDataPage::Leader);
    EXPECT_EQ(c.Text("LDTypeL"), "Leader");
    EXPECT_EQ(c.Text("LDRankL"), "4 stars");
    for (int i = 0; i < 5; ++i) {
      // Labels count from 1 and the expected array from 0, so index 0 is checked against
      // LDAbility1L and index 4 against LDAbility5L.
      EXPECT_EQ(c.Text("LDAbility" + std::to_string(i + 1) + "L"), k.shown[static_cast<std::size_t>(i)])
          << int{k.abilities} << " abilities, ability " << i + 1;
    }
  }
}

TEST_F(UnitTextsTest, AShipWithMoreThan200MovementPointsLeftShowsU) {
  TNavalUnit* ship = Ship(TUnitType::utCruiser);
  ship->SetMove(4);
  EXPECT_EQ(Describe(*ship).Text("NMoveL"), "4");
  // On a rebase a ship has 254 points left.
  TUnitStack& rebasing = session().unitStacks->RebaseStack;
  // Being in this stack is what changes the text to "U". The ship's own move value is still the 4
  // set above.
  rebasing.Add(ship);
  EXPECT_EQ(Describe(*ship).Text("NMoveL"), "U");
  rebasing.Clear();
}

TEST_F(UnitTextsTest, AFailureWhileFillingLeavesNoMixOfTwoUnitsButTheBlankPage) {
  TUnitData panel;
  TLandUnit* corps = Infantry();
  Place(*corps, kLand);
  // A successful show comes first. Without a land page already in the panel, the blank page
  // expected below would not prove that old texts are cleared.
  ShowUnitData(session(), panel, corps);
  ASSERT_EQ(panel.Page(), TUnitDataPage::Land);
  // From here on measuring text fails, which interrupts the filling part way. The error must not
  // leave ShowUnitData: it ends up in the trace under the function's name, and the panel goes
  // blank.
  textMeasurer().failing = true;
  ShowUnitData(session(), panel, Ship(TUnitType::utCruiser));
  EXPECT_EQ(panel.Page(), TUnitDataPage::Blank);
  // Find gives null for a label the content lacks, so no row of the corps has survived.
  EXPECT_EQ(panel.Content().Find("LNameL"), nullptr);
  EXPECT_TRUE(computer.trace().Has("[ShowUnitData]: no such font"));
  ShowStackData(session(), panel, grid().GetItem(kLand.x, kLand.y));
  EXPECT_EQ(panel.Page(), TUnitDataPage::Blank);
  EXPECT_FALSE(panel.ViewingStack);
  EXPECT_TRUE(computer.trace().Has("[ShowStackData]: no such font"));
  textMeasurer().failing = false;
}

TEST_F(UnitTextsTest, TheStatusLineShrinksToThePanelAndStopsAtTwoPoints) {
  TLandUnit* corps = Infantry();
  corps->SetDisrupted(true);
  const TPanelContent c = Describe(*corps);
  ASSERT_FALSE(c.Status.empty());
  // Characters become a thousand times as wide as normal, so the text fits at no size and only the
  // lower limit of 2 can end the shrinking.
  computer.scripted.textMeasurer().charWidthPercent = 100000;
  EXPECT_EQ(Describe(*corps).StatusFontSize, 2);
}

TEST_F(UnitTextsTest, ARemovedUnitIsNotShownAgain) {
  TUnitData panel;
  TLandUnit* corps = Infantry();
  ShowUnitData(session(), panel, corps);
  EXPECT_EQ(panel.Page(), TUnitDataPage::Land);
  // With the unit still in the game a refresh keeps the page, so the blank page further down comes
  // from the new unit table and not from refreshing as such.
  RefreshUnitData(session(), panel);
  EXPECT_EQ(panel.Page(), TUnitDataPage::Land);
  // The game's units are read anew (a unit table without the corps).
  session().gameUnits = std::make_unique<TUnitTable>();
  // Nothing but the session's table has changed, so the refresh has to look the unit up there and
  // cannot rely on the pointer it was first shown with.
  RefreshUnitData(session(), panel);
  EXPECT_EQ(panel.Page(), TUnitDataPage::Blank);
  EXPECT_FALSE(panel.ViewingUnit);
}

// A hex of both sides, as the Units-in-Hex window's panel sums it.
class StackTextsTest : public UnitTextsTest {
 protected:
  void SetUp() override {
    UnitTextsTest::SetUp();
    GermanyActsForThePhasingAxis();
    Place(*Infantry(), kLand);
    Place(*Infantry(), kLand);
    Place(*Infantry(fixture::France), kLand);
  }
  TMapStack& hex() { return *grid().GetItem(kLand.x, kLand.y); }
  // Filtered is set even when both sides are allowed, so a context that hides nothing must still
  // show no filter label.
  TStackTextContext Context(bool allied, bool axis) {
    TStackTextContext c;
    c.Owner = TUnitDataOwner::MainWindow;
    c.Filtered = true;
    c.AlliedAllowed = allied;
    c.AxisAllowed = axis;
    return c;
  }
};

TEST_F(StackTextsTest, BothSidesShownGiveLocalThenOtherTotals) {
  const TPanelContent c = DescribeStack(session(), hex(), Context(true, true));
  EXPECT_EQ(c.Page, TUnitDataPage::Summary);
  EXPECT_TRUE(c.Small);
  // The expected totals come from the stack's own Values. The test thus checks the layout and the
  // order of the sides, not the adding up.
  const TStackValues axis = hex().Values(nullptr, TSides::sdAxis, true);
  const TStackValues allied = hex().Values(nullptr, TSides::sdAllied, true);
  // Germany sits at this computer: the Axis comes first.
  EXPECT_EQ(c.Text("SLDefL"), std::to_string(axis.LDef) + "/" + std::to_string(allied.LDef));
  EXPECT_EQ(c.Text("SCountryL"), axis.SCountries + " / " + allied.SCountries);
  EXPECT_FALSE(c.Shown("SFilterL"));
  // With only corps in the hex the search number still has a text, "0", but its row is hidden.
  EXPECT_EQ(c.Text("SNSearchL"), "0");
  EXPECT_FALSE(c.Shown("SNSearchL"));
}

TEST_F(StackTextsTest, OneSideHiddenGivesOneSideTotalsAndNamesTheSideShown) {
  const TPanelContent c = DescribeStack(session(), hex(), Context(false, true));
  EXPECT_FALSE(c.Small);
  // The expected figure is taken over the same stack with sdNone, and it stands alone, without the
  // slash of the two-sided form.
  const TStackValues all = hex().Values(nullptr, TSides::sdNone, true);
  EXPECT_EQ(c.Text("SLDefL"), std::to_string(all.LDef));
  EXPECT_EQ(c.Text("SFilterL"), " Filter: Axis ");
  EXPECT_TRUE(c.Shown("SFilterL"));
  EXPECT_EQ(DescribeStack(session(), hex(), Context(true, false)).Text("SFilterL"),
            " Filter: Allied ");
}

// The land bombardment and anti-aircraft totals follow the optional rule
// "Artillery" as the land page's rows do, one side or both, and stay hidden
// when the panel comes back from its generic view.
TEST_F(StackTextsTest, TheArtilleryTotalsShowOnlyUnderTheirOptionalRule) {
  const struct {
    bool artillery;
    bool bothSides;
  } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.artillery) + " " + std::to_string(c.bothSides));
    Option(TOptionalRule::Artillery, c.artillery);
    TUnitData panel;
    panel.Show(DescribeStack(session(), hex(), Context(c.bothSides, true)));
    for (const char* field : {"SLBmbL", "SLAAL"}) {
      EXPECT_EQ(panel.Content().Shown(field), c.artillery) << field;
    }
    EXPECT_TRUE(panel.Content().Shown("SLDefL"));
    // Going to the generic view and back must bring back only the rows that were visible before.
    // Showing every row on the way back would fail the cases with the rule off.
    panel.SetShowGeneric(true);
    panel.SetShowGeneric(false);
    for (const char* field : {"SLBmbL", "SLAAL"}) {
      EXPECT_EQ(panel.Content().Shown(field), c.artillery) << field << " after the generic view";
    }
    EXPECT_TRUE(panel.Content().Shown("SLDefL"));
  }
}

TEST_F(StackTextsTest, ASectionChosenAtSeaIsNamedInTheFilter) {
  TNavalUnit* ship = Ship(TUnitType::utCruiser);
  Place(*ship, kSea);
  TMapStack& sea = *grid().GetItem(kSea.x, kSea.y);
  TStackTextContext c = Context(true, true);
  c.SectionIndex = 5;  // section 0
  // Both sides are allowed, so only the section is named. Once a side is hidden, the name of the
  // other follows the section.
  EXPECT_EQ(DescribeStack(session(), sea, c).Text("SFilterL"), " Filter:  [Section 0] ");
  c.AlliedAllowed = false;
  EXPECT_EQ(DescribeStack(session(), sea, c).Text("SFilterL"), " Filter:  [Section 0] Axis ");
  // On land a section filters nothing.
  c.AlliedAllowed = true;
  EXPECT_FALSE(DescribeStack(session(), hex(), c).Shown("SFilterL"));
}

TEST_F(StackTextsTest, APanelOutsideTheMainWindowTakesItsFormsFilter) {
  TUnitData panel(TUnitDataOwner::NavalCombat);
  ShowStackData(session(), panel, &hex());
  EXPECT_TRUE(panel.Content().Small);  // no filter: both sides
  // The callback takes effect at the next ShowStackData; until it was set, the panel summed both
  // sides.
  panel.StackTextContext = [this] { return Context(false, true); };
  ShowStackData(session(), panel, &hex());
  EXPECT_FALSE(panel.Content().Small);
  EXPECT_EQ(panel.Content().Text("SFilterL"), " Filter: Axis ");
}

TEST_F(StackTextsTest, OnlyTheTwoSideSummaryIsShownAgainOnARefresh) {
  TUnitData panel;
  ShowStackData(session(), panel, &hex());
  EXPECT_EQ(panel.Page(), TUnitDataPage::Summary);
  EXPECT_TRUE(panel.ViewingStack);
  // The panel keeps a pointer to the map's stack, not a copy, and ViewingStack marks it as one to
  // show again.
  EXPECT_EQ(panel.OldStack, &hex());
  TUnitStack germans;
  // One German corps makes a stack of a single side. Its summary is not marked to be shown again,
  // unlike that of the hex.
  germans.Add(hex().GetItem(0));
  ShowStackData(session(), panel, &germans);
  EXPECT_FALSE(panel.ViewingStack);
  // A null stack is accepted and blanks the panel.
  ShowStackData(session(), panel, nullptr);
  EXPECT_EQ(panel.Page(), TUnitDataPage::Blank);
}

}  // namespace unit_texts_test
}  // namespace veltrana
