// Map stacks and unit stacks through the rules of their units: what they
// answer without the rules not built yet, and that reaching one of those
// stops with its name instead of a made-up answer; the global map's colours,
// the selectable units and sentry.

#include <gtest/gtest.h>

#include <vector>

#include <functional>
#include <stdexcept>
#include <string>

#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "recordlog/grl_state.h"
#include "stack_fixture.h"
#include "support/land_combats.h"
#include "standins/rule_not_built.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/special_unit.h"

namespace veltrana {
namespace {

using namespace testing;

class MapStackRulesTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    // Every major power takes part: the sides and colours count them.
    session().setup.legalMajorCountries = 0x1FF;
  }
  TLandUnit* Land(TCountryID country, TUnitType type = TUnitType::utInfantry) {
    return new TLandUnit("Land", false, country, type, 1941);
  }
  TMapStack& At(TSmallPoint hex) { return *grid().GetItem(hex.x, hex.y); }
};

TEST_F(MapStackRulesTest, AnOperationReachingAnUnbuiltRuleStopsNamingIt) {
  TLandUnit* german = Land(fixture::Germany);
  Place(*german, kLand);
  TLandUnit* british = Land(fixture::UnitedKingdom);
  Place(*british, kOtherLand);
  TMapStack& here = At(kLand);
  TNavalUnit* convoy = Ship(TUnitType::utConvoy);
  convoy->SetConvoy(2);
  Place(*convoy, kSea);
  TUnit* plane = new TAirUnit("Plane", 1941, TUnitType::utFighter, fixture::Germany);
  TUnitStack withPlane;
  withPlane.Add(plane);
  TUnitStack fresh;
  fresh.Add(Land(fixture::Germany));

  struct Case {
    const char* operation;
    std::function<void()> call;
    const char* rule;
  };
  // Every rule these operations reach is built now; the list stays for the
  // next one that is not.
  const std::vector<Case> cases;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    try {
      c.call();
      ADD_FAILURE() << "answered without the rule";
    } catch (const ERuleNotBuilt& error) {
      EXPECT_NE(std::string(error.what()).find(c.rule), std::string::npos) << error.what();
    }
  }
  // The shared stacking-test stack is left empty whatever the answer.
  EXPECT_EQ(stacks().TestMovingStacks[1]->Count(), 0);
  // Nothing that stopped changed the stacks.
  EXPECT_EQ(here.Count(), 1);
  EXPECT_EQ(At(kSea).Count(), 1);
}

TEST_F(MapStackRulesTest, StacksThatNeverReachAnUnbuiltRuleAnswerNow) {
  TMapStack empty(kLand.x, kLand.y);
  TUnitStack others;
  others.Add(Land(fixture::UnitedKingdom));
  EXPECT_TRUE(empty.Cooperates(others));
  EXPECT_TRUE(empty.CooperatesWithUnit(*others.GetItem(0)));
  EXPECT_FALSE(empty.EnemyStack(others));
  EXPECT_FALSE(empty.EnemyStackAll(others));
  EXPECT_TRUE(empty.FriendlyLandUnit(others));
  EXPECT_TRUE(empty.CheckBreakDownStacking(*others.GetItem(0)));
  EXPECT_EQ(empty.CurrLegMovement(), 255);
  EXPECT_EQ(empty.CurrMotorizedMovement(), 255);
  EXPECT_EQ(empty.MotorizedMovementStack(), 255);
  EXPECT_FALSE(empty.AnyCanMoveInPhase());
  EXPECT_FALSE(empty.SurprisedStack(others, TSides::sdAllied, nullptr, nullptr));
  // Land units only: no air distance to ask of the map.
  EXPECT_EQ(others.AirDistanceFromTo(kLand, kOtherLand, 10), 0);
  // A unit already in the stack may stay there.
  TLandUnit* german = Land(fixture::Germany);
  Place(*german, kLand);
  EXPECT_TRUE(At(kLand).CanStackUnit(*german, false));
  // Nothing at sea is attacked from the air; its land units' search number
  // is none.
  EXPECT_FALSE(At(kSea).NeedsAirAttack(false));
  EXPECT_EQ(At(kLand).Values(nullptr, TSides::sdNone, false).NSearch, -1);
  // Leaders and the special counters stand apart from cooperation.
  TUnitStack apart;
  apart.Add(Land(fixture::Germany, TUnitType::utLeader));
  apart.Add(new TSpecialUnit(fixture::Germany, 1940, TUnitType::utFort));
  TUnitStack germans;
  germans.Add(Land(fixture::Germany));
  EXPECT_TRUE(apart.Cooperates(germans));
  EXPECT_TRUE(germans.Cooperates(apart));
}

TEST_F(MapStackRulesTest, LandUnitsOfTheOtherSideAndHexesOfTheOtherSide) {
  TUnitStack axis;
  axis.Add(Land(fixture::Germany));
  TUnitStack allied;
  allied.Add(new TNavalUnit("Ship", fixture::UnitedKingdom, TUnitType::utCruiser, 1940));
  EXPECT_FALSE(axis.OtherSideLandStack(allied));
  allied.Add(Land(fixture::UnitedKingdom));
  EXPECT_TRUE(axis.OtherSideLandStack(allied));
  EXPECT_FALSE(axis.OtherSideLandStack(axis));

  // A hex held by the other side is enemy without asking the units.
  TLandUnit* german = Land(fixture::Germany);
  Place(*german, kLand);
  TLandUnit* british = Land(fixture::UnitedKingdom);
  Place(*british, kOtherLand);
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
  EXPECT_TRUE(At(kLand).EnemyStackOrHex(At(kOtherLand)));
}

TEST_F(MapStackRulesTest, AHexIsEnemyToAllWhenItsControllerIsAtWarWithEveryUnit) {
  TMajorCountry& germany = *major(TMajorCountries::mcGermany);
  TMajorCountry& commonwealth = *major(TMajorCountries::mcCommonwealth);
  commonwealth.SetRelations(fixture::Spain, TRelations::crNeutral);
  TUnitStack stack;
  stack.Add(Land(fixture::UnitedKingdom));
  stack.Add(Land(fixture::France));
  // A British unit's home country is the Commonwealth.
  const TCountryID britishHome = stack.GetItem(0)->HomeCountry();
  ASSERT_EQ(britishHome, fixture::Commonwealth);
  TMap& map = *session().map;
  struct Case {
    TCountryID controller;
    TRelations germanyUK, germanyFrance;
    bool expected;
  };
  const Case cases[] = {
      {kNoCountryID, TRelations::crWar, TRelations::crWar, false},
      {fixture::Germany, TRelations::crWar, TRelations::crNeutral, false},
      {fixture::Germany, TRelations::crWar, TRelations::crWar, true},
  };
  for (const Case& c : cases) {
    map.SetHexControlID(kLand.x, kLand.y, c.controller);
    germany.SetRelations(britishHome, c.germanyUK);
    germany.SetRelations(fixture::France, c.germanyFrance);
    EXPECT_EQ(stack.EnemyHexAll(kLand.x, kLand.y), c.expected) << int(c.controller);
  }
  // A minor controller: each unit's major power must be at war with it.
  map.SetHexControlID(kLand.x, kLand.y, fixture::Spain);
  TUnitStack british;
  british.Add(Land(fixture::UnitedKingdom));
  EXPECT_FALSE(british.EnemyHexAll(kLand.x, kLand.y));
  commonwealth.SetRelations(fixture::Spain, TRelations::crWar);
  EXPECT_TRUE(british.EnemyHexAll(kLand.x, kLand.y));
}

TEST_F(MapStackRulesTest, AircraftSurpriseAHexWhenEveryOneOfThemSurprisesItsHolder) {
  session().map->SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  TMinorCountry& germany = *major(TMajorCountries::mcGermany);
  germany.SurprisedBy.reset();
  TUnit* first = new TAirUnit("A", 1941, TUnitType::utLandAir, fixture::UnitedKingdom);
  TUnit* second = new TAirUnit("B", 1941, TUnitType::utLandAir, fixture::France);
  for (TUnit* plane : {first, second}) {
    plane->SetActiveUnit(true);
    Place(*plane, kLand);
  }
  germany.SurprisedBy.set(first->HomeCountry());
  // One flyer does not surprise, nor does the invader: no land combat is
  // declared.
  TLandUnit* invader = Land(fixture::France);
  invader->SetInvading(true);
  Place(*invader, kLand);
  EXPECT_FALSE(At(kLand).UnitsSurpriseHex());
  germany.SurprisedBy.set(second->HomeCountry());
  EXPECT_TRUE(At(kLand).UnitsSurpriseHex());
}

// Invaders alone surprise a hex only where the combat declared there is an
// invasion, and only when every one of them surprised its holder.
TEST_F(MapStackRulesTest, InvadersSurpriseAHexOnlyWhereAnInvasionIsDeclared) {
  session().map->SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  TMinorCountry& germany = *major(TMajorCountries::mcGermany);
  germany.SurprisedBy.reset();
  TLandUnit* invader = Land(fixture::France);
  invader->SetInvading(true);
  Place(*invader, kLand);
  germany.SurprisedBy.set(invader->HomeCountry());
  EXPECT_FALSE(At(kLand).UnitsSurpriseHex()) << "no combat";
  TLandCombatHex& combat = DeclareLandCombat(session(), kLand, {invader});
  EXPECT_FALSE(At(kLand).UnitsSurpriseHex()) << "not an invasion";
  combat.Invasion = true;
  EXPECT_TRUE(At(kLand).UnitsSurpriseHex());
  germany.SurprisedBy.reset();
  EXPECT_FALSE(At(kLand).UnitsSurpriseHex());
}

TEST_F(MapStackRulesTest, TheGlobalMapFollowsTheUnitsOfLandHexes) {
  views().Clear();
  TLandUnit* german = Land(fixture::Germany);
  Place(*german, kLand);
  const std::uint32_t germanColour = major(TMajorCountries::mcGermany)->UnitColor;
  using HexColor = ScriptedViews::HexColor;
  EXPECT_EQ(views().unitsMapColors, (std::vector<HexColor>{{{kLand.x, kLand.y}, germanColour}}));
  // At sea, and in a copy of a stack, nothing is painted.
  views().Clear();
  Place(*Ship(TUnitType::utCruiser), kSea);
  TMapStack copy(kLand.x, kLand.y);
  At(kLand).AssignTo(copy);
  EXPECT_TRUE(views().unitsMapColors.empty());
  // The hex left empty is painted white.
  german->MoveToLoc(Pool(TUnitPlacement::upForcePool), false);
  EXPECT_EQ(views().unitsMapColors, (std::vector<HexColor>{{{kLand.x, kLand.y}, 0xFFFFFF}}));
}

TEST_F(MapStackRulesTest, ClearingTheSelectableUnitsMovesTheMainWindowOn) {
  TLandUnit* a = Land(fixture::Germany);
  TLandUnit* b = Land(fixture::Germany);
  Place(*a, kLand);
  Place(*b, kLand);
  a->SetSelectable(true);
  views().Clear();
  At(kLand).ClearSelectable();
  EXPECT_TRUE(a->SelectableCleared());
  EXPECT_FALSE(a->Selectable());
  EXPECT_FALSE(b->SelectableCleared());
  EXPECT_EQ(views().notices, (std::vector<std::string>{"FixPreviousNext", "AutoCycle"}));
  EXPECT_EQ(views().redrawnHexes, (std::vector<ScriptedViews::Hex>{{kLand.x, kLand.y}}));
  // Where units return to base nothing is toggled.
  for (TPhase phase : {TPhase::pReturnToBaseA, TPhase::pReturnToBaseD}) {
    SetPhase(phase);
    EXPECT_FALSE(At(kLand).CanToggleSelectable());
  }
  SetPhase(TPhase::pGroundStrike);
  session().Game()->FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspReturnD);
  EXPECT_FALSE(At(kLand).CanToggleSelectable());
}

TEST_F(MapStackRulesTest, TheGridTellsTheViewsOfTheSelectableUnits) {
  views().Clear();
  grid().ComputeSelectable(false, true, TSides::sdNone);
  EXPECT_EQ(views().notices, (std::vector<std::string>{"RefreshSelectableUnits", "FixPreviousNext",
                                                       "GoToNextSelectableUnit"}));
  // A unit on the move keeps the main window where it is.
  stacks().MovingStack->Add(Land(fixture::Germany));
  views().Clear();
  grid().ComputeSelectable(true, true, TSides::sdAxis);
  EXPECT_EQ(views().notices,
            (std::vector<std::string>{"RefreshSelectableUnits", "FixPreviousNext"}));
}

TEST_F(MapStackRulesTest, SentryAllPutsOnlyTheLocalMajorPowersUnitsOnSentry) {
  session().Game()->SetLocalMajorPower(major(TMajorCountries::mcGermany));
  TLandUnit* german = Land(fixture::Germany);
  TLandUnit* italian = Land(fixture::Italy);
  Place(*german, kLand);
  Place(*italian, kLand);
  session().GRL().NetPlayActive = true;
  session().GRL().SendGRLOn = true;
  computer.transport().sent.clear();
  At(kLand).SentryAll();
  // One record 269 (kind, entry, transaction, maker, unit, on): the German's.
  ASSERT_EQ(computer.transport().sent.size(), 1u);
  const std::string& line = computer.transport().sent[0];
  const std::string tail = ",0," + std::to_string(german->ID) + ",-1";
  EXPECT_EQ(line.rfind("269,", 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
}

}  // namespace
}  // namespace veltrana
