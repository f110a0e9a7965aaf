// The selected hex, Previous and Next, automatic cycling and unit tags.
//
// The cycling world: German units that may act in five land hexes and one
// sea box, Germany at this computer. By their keys the stacks come in the
// order Poland (a country of Europe whose centre lies north-west of
// Germany's), then Germany's three (row 10, then row 21 column 54, then row
// 21 column 55), Italy (Europe and Africa), and the sea box last. An Italian
// stack that may act stands in Germany too, and is never chosen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/state_digest.h"
#include "mapview/map_windows.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_state.h"
#include "support/fake_map_windows.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/two_computers.h"
#include "ui/unit_cycling.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace {

using namespace testing;

constexpr TSmallPoint kPoland{70, 100};
constexpr TSmallPoint kNorthGermany{20, 10};
constexpr TSmallPoint kItaly{30, 40};
constexpr TSmallPoint kItaliansInGermany{60, 21};

std::string Hex(TSmallPoint hex) {
  return std::to_string(hex.x) + "," + std::to_string(hex.y);
}

class UnitCyclingTest : public ::testing::Test {
 protected:
  Computer computer;
  SessionScope scope{computer.session};
  Session& s = computer.session;

  void SetUp() override {
    BuildTwoPlayerGame(computer, 0);
    s.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(s);
    game().FPhasingSide = TSides::sdAxis;
    Country(fixture::Germany, true, false, {50, 20});
    Country(fixture::Poland, true, false, {5, 5});
    Country(fixture::Italy, true, true, {10, 45});
    for (TSmallPoint hex : {kNorthGermany, kItaliansInGermany}) Land(hex, fixture::Germany);
    Land(kPoland, fixture::Poland);
    Land(kItaly, fixture::Italy);
  }

  TKROVGame& game() { return *s.Game(); }
  ScriptedViews& views() { return computer.scripted.views(); }

  void Country(TCountryID id, bool europe, bool africa, TSmallPoint centre) {
    TGovernedArea* c = s.countries->AllCountries.GetItem(id);
    c->Europe = europe;
    c->Africa = africa;
    c->SetCenterHex(centre);
  }
  void Land(TSmallPoint hex, TCountryID country) {
    s.map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    s.map->SetHexCountryID(hex.x, hex.y, country);
  }
  TUnit* Corps(TSmallPoint hex, bool selectable, TCountryID country = fixture::Germany) {
    auto* u = new TLandUnit("Corps", false, country, TUnitType::utInfantry, 1941);
    u->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    u->SetSelectable(selectable);
    return u;
  }
  void WholeWorld() {
    for (TSmallPoint hex : {kPoland, kNorthGermany, kLand, kOtherLand, kItaly}) Corps(hex, true);
    auto* ship = new TNavalUnit("Hipper", fixture::Germany, TUnitType::utCruiser, 1940);
    ship->MoveInto({TUnitPlacement::upOnMap, kSea.x, kSea.y, TTurn::tJanFeb}, false);
    ship->SetSelectable(true);
    Corps(kItaliansInGermany, true, fixture::Italy);
  }
  std::vector<std::string> Notices() { return views().notices; }
};

TEST_F(UnitCyclingTest, TheSelectedHexIsTheLocalMajorPowersPlayersOwn) {
  TPlayer* anna = s.players->GetItem(0);
  EXPECT_EQ(CurrSelectedHex(s), kNoHex);
  SetCurrSelectedHex(s, kLand);
  EXPECT_EQ(anna->FSelectedHex, kLand);
  // Another major power of another player: that player's hex.
  game().FLocalMajorPower = s.countries->Major(TMajorCountries::mcUSSR);
  EXPECT_EQ(CurrSelectedHex(s), kNoHex);
  SetCurrSelectedHex(s, kOtherLand);
  EXPECT_EQ(s.players->GetItem(1)->FSelectedHex, kOtherLand);
  EXPECT_EQ(anna->FSelectedHex, kLand);
  // No local major power: none, and setting it changes nobody's.
  game().FLocalMajorPower = nullptr;
  EXPECT_EQ(CurrSelectedHex(s), kNoHex);
  SetCurrSelectedHex(s, kSea);
  EXPECT_EQ(anna->FSelectedHex, kLand);
  EXPECT_EQ(s.players->GetItem(1)->FSelectedHex, kOtherLand);
}

TEST_F(UnitCyclingTest, NextAndPreviousWalkTheKeysAndWrap) {
  WholeWorld();
  const std::vector<TSmallPoint> order = {kPoland, kNorthGermany, kLand, kOtherLand, kItaly, kSea};
  // The selection is this computer's own: it never reaches the digest.
  const std::uint64_t digest = StateDigest(s, TDigestScope::SharedByComputers);
  // With no hex selected Next takes the smallest key, Previous the largest.
  APreviousNextExecute(s, TCycleDirection::cdNext);
  EXPECT_EQ(CurrSelectedHex(s), kPoland);
  SetCurrSelectedHex(s, kNoHex);
  APreviousNextExecute(s, TCycleDirection::cdPrevious);
  EXPECT_EQ(CurrSelectedHex(s), kSea);

  for (std::size_t i = 0; i < order.size(); ++i) {
    SetCurrSelectedHex(s, order[i]);
    APreviousNextExecute(s, TCycleDirection::cdNext);
    EXPECT_EQ(CurrSelectedHex(s), order[(i + 1) % order.size()]) << "Next from " << Hex(order[i]);
    SetCurrSelectedHex(s, order[i]);
    APreviousNextExecute(s, TCycleDirection::cdPrevious);
    EXPECT_EQ(CurrSelectedHex(s), order[(i + order.size() - 1) % order.size()])
        << "Previous from " << Hex(order[i]);
  }
  EXPECT_EQ(StateDigest(s, TDigestScope::SharedByComputers), digest);
}

TEST_F(UnitCyclingTest, WithoutADirectionTheNearestKeyWins) {
  WholeWorld();
  // Germany's row-21 stacks sit side by side; from the first the second is
  // one column away, nearer than anything before it.
  SetCurrSelectedHex(s, kLand);
  APreviousNextExecute(s, TCycleDirection::cdNone);
  EXPECT_EQ(CurrSelectedHex(s), kOtherLand);
}

TEST_F(UnitCyclingTest, TheSeaBoxKeyComesFromThePhasingSidesBoxZero) {
  const std::uint64_t land = CyclingKey(s, kLand.x, kLand.y);
  const std::uint64_t sea = CyclingKey(s, kSea.x, kSea.y);
  constexpr std::uint64_t germany = std::uint64_t{0} << 37;
  EXPECT_EQ(land, germany + (20ull << 26) + (50ull << 17) + (21ull << 9) + 54);
  // The Axis box zero of sea area 3 is (38, 61).
  EXPECT_EQ(sea, (7ull << 34) + (61ull << 26) + (38ull << 17) + (60ull << 9) + 40);
  game().FLocalMajorPower = s.countries->Major(TMajorCountries::mcUSSR);
  EXPECT_EQ(CyclingKey(s, kLand.x, kLand.y), land + (8ull << 37));
}

TEST_F(UnitCyclingTest, AnotherPowersStackIsNeverChosen) {
  Corps(kItaliansInGermany, true, fixture::Italy);
  Corps(kLand, false);
  APreviousNextExecute(s, TCycleDirection::cdNext);
  EXPECT_EQ(CurrSelectedHex(s), kNoHex);
  EXPECT_TRUE(Notices().empty());
  // Its own unit that may act makes the stack a candidate.
  Corps(kItaliansInGermany, true);
  APreviousNextExecute(s, TCycleDirection::cdNext);
  EXPECT_EQ(CurrSelectedHex(s), kItaliansInGermany);
}

TEST_F(UnitCyclingTest, TheOnlyCandidateIsSelectedAgainAndCentredOn) {
  Corps(kLand, false);
  TUnit* ready = Corps(kLand, true);
  SetCurrSelectedHex(s, kLand);
  views().Clear();
  APreviousNextExecute(s, TCycleDirection::cdNext);
  EXPECT_EQ(CurrSelectedHex(s), ready->Hex());
  const std::vector<std::string> expected = {"RedrawStack " + Hex(kLand),
                                             "CenterSelectedMapOn " + Hex(kLand), "UpdateCursors"};
  EXPECT_EQ(Notices(), expected);
  // The map stack keeps its order: it is the same on every computer.
  EXPECT_EQ(s.unitStacks->UnitStackTable->GetItem(kLand.x, kLand.y)->GetItem(1), ready);
}

TEST_F(UnitCyclingTest, ASelectedStackWithNothingToActLeavesTheSelectionBe) {
  Corps(kLand, false);
  SetCurrSelectedHex(s, kLand);
  views().Clear();
  APreviousNextExecute(s, TCycleDirection::cdNext);
  EXPECT_EQ(CurrSelectedHex(s), kLand);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(UnitCyclingTest, NothingHappensWhileBusyOrWithoutALocalMajorPower) {
  WholeWorld();
  s.control.RestoringGame = true;
  APreviousNextExecute(s, TCycleDirection::cdNext);
  EXPECT_EQ(CurrSelectedHex(s), kNoHex);
  s.control.RestoringGame = false;
  TMajorCountry* germany = game().FLocalMajorPower;
  game().FLocalMajorPower = nullptr;
  EXPECT_EQ(FindCycleStack(s, TCycleDirection::cdNext), nullptr);
  game().FLocalMajorPower = germany;
  EXPECT_NE(FindCycleStack(s, TCycleDirection::cdNext), nullptr);
}

TEST_F(UnitCyclingTest, AutoCycleMovesOnOnlyWhenTheSelectedStackIsDone) {
  WholeWorld();
  s.view.options.Cycle = true;
  s.view.previousNextEnabled = true;
  SetCurrSelectedHex(s, kLand);
  AutoCycle(s);
  EXPECT_EQ(CurrSelectedHex(s), kLand);  // still a unit to act: centred again
  s.unitStacks->UnitStackTable->GetItem(kLand.x, kLand.y)->GetItem(0)->SetSelectable(false);
  AutoCycle(s);
  // The nearest stack in either direction.
  EXPECT_EQ(CurrSelectedHex(s), kOtherLand);

  struct Case {
    const char* what;
    bool cycle;
    bool nextEnabled;
    TPhase phase;
  };
  for (const Case& c : {Case{"option off", false, true, TPhase::pLandMovement},
                        Case{"Next disabled", true, false, TPhase::pLandMovement},
                        Case{"naval repair", true, true, TPhase::pNavalRepair}}) {
    s.view.options.Cycle = c.cycle;
    s.view.previousNextEnabled = c.nextEnabled;
    game().BypassPhase(c.phase);
    SetCurrSelectedHex(s, kNoHex);
    AutoCycle(s);
    EXPECT_EQ(CurrSelectedHex(s), kNoHex) << c.what;
  }
  // Switching the option on cycles at once.
  game().BypassPhase(TPhase::pLandMovement);
  s.view.previousNextEnabled = true;
  SetCycle(s, true);
  EXPECT_EQ(CurrSelectedHex(s), kPoland);
}

TEST_F(UnitCyclingTest, PreviousAndNextNeedAMapAreaAPowerAndAUnitToAct) {
  WholeWorld();
  FixPreviousNext(s);
  EXPECT_FALSE(s.view.previousNextEnabled);  // no map window is selected
  CreateMapAreaTable(s);
  FakeMapWindow window;
  MapAreaTableOf(s)->Add(&window);
  // Selecting the window says so to the views, which enable the buttons
  // again (a restored game's windows open after its units were worked out).
  views().notices.clear();
  MapAreaTableOf(s)->SetSelectedMapArea(&window);
  EXPECT_NE(std::find(views().notices.begin(), views().notices.end(), "FixPreviousNext"), views().notices.end());
  FixPreviousNext(s);
  EXPECT_TRUE(s.view.previousNextEnabled);
  s.unitStacks->UnitStackTable->NoneSelectable();
  FixPreviousNext(s);
  EXPECT_FALSE(s.view.previousNextEnabled);
  MapAreaTableOf(s)->Delete(&window);
}

// The flip itself is the stack's (TMapStack::ToggleSelectable); here, when
// the click counts at all.
TEST_F(UnitCyclingTest, ARightClickCountsOnlyWithTheUnitsInHexWindowUpAndFree) {
  Corps(kLand, true);
  SetCurrSelectedHex(s, kLand);
  struct Case {
    const char* what;
    bool shown;
    bool locked;
    bool fixed;
  };
  for (const Case& c : {Case{"window hidden", false, false, false},
                        Case{"window locked to its stack", true, true, false},
                        Case{"window up and free", true, false, true}}) {
    s.view.previousNextEnabled = true;
    PreviousNextRightClick(s, TCycleDirection::cdNext, c.shown, c.locked);
    // Previous and Next are fixed anew (no map window here: off) only when
    // the click counted.
    EXPECT_EQ(s.view.previousNextEnabled, !c.fixed) << c.what;
  }
}

TEST_F(UnitCyclingTest, ClearingTagsKeepsSyntheticOilInProductionAndAirTagsOnlyTouchAircraft) {
  auto* plant = new TSyntheticOilUnit(fixture::Germany, kLand.y, kLand.x, 1939);
  plant->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  TUnit* corps = Corps(kLand, false);
  auto* fighter = new TAirUnit("Bf 109", 1939, TUnitType::utFighter, fixture::Germany);
  fighter->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  const auto tagAll = [&] {
    for (TUnit* u : {static_cast<TUnit*>(plant), corps, static_cast<TUnit*>(fighter)}) {
      u->SetWorking8Bits(7);
    }
  };
  struct Case {
    TPhase phase;
    int plantAfter;
  };
  for (const Case& c : {Case{TPhase::pProduction, 7}, Case{TPhase::pQuit, 7},
                        Case{TPhase::pLandMovement, 0}}) {
    game().BypassPhase(c.phase);
    tagAll();
    ClearTags(s);
    EXPECT_EQ(plant->Working8Bits(), c.plantAfter) << static_cast<int>(c.phase);
    EXPECT_EQ(corps->Working8Bits(), 0);
    EXPECT_EQ(fighter->Working8Bits(), 0);
  }
  tagAll();
  ClearAirTags(s);
  EXPECT_EQ(fighter->Working8Bits(), 0);
  EXPECT_EQ(corps->Working8Bits(), 7);
  EXPECT_EQ(plant->Working8Bits(), 7);
}

TEST_F(UnitCyclingTest, TheTagDialogAsksFromTheUnitsValueAndCancelKeepsIt) {
  game().BypassPhase(TPhase::pLandMovement);
  TUnit* corps = Corps(kLand, true);
  corps->SetWorking8Bits(3);
  computer.messages().ExpectNumber("main.unit_tag", std::nullopt);
  EXPECT_FALSE(ATagExecute(s, *corps));
  EXPECT_EQ(corps->Working8Bits(), 3);
  const auto& asked = computer.messages().numberRequests.back();
  EXPECT_EQ(asked.caption, "Change Unit Working Value");
  EXPECT_EQ(asked.prompt, "New Working Value:");
  EXPECT_EQ(asked.value, 3);
  EXPECT_EQ(asked.low, 0);
  EXPECT_EQ(asked.high, 255);
  // While the game is busy nothing is asked.
  s.control.RestoringGame = true;
  EXPECT_FALSE(ATagExecute(s, *corps));
  EXPECT_EQ(computer.messages().numberRequests.size(), 1u);
}

ScriptedMessages& MessagesOf(Computer& c) {
  return c.messages();
}

// Both computers online in the Axis land movement of the stack world, with
// a German corps in kLand: the corps.
TUnit* CorpsInLandMovement(TwoComputers& net) {
  net.GoOnline();
  const auto build = [](Computer& c) {
    BuildTwoPlayerGame(c, 2);
    c.session.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(c.session);
    c.session.Game()->BypassPhase(TPhase::pLandMovement);
    c.session.Game()->FPhasingSide = TSides::sdAxis;
    auto* u = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
    u->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    return u;
  };
  TUnit* corps = net.SameGame(build);
  net.OnBoth([](Computer& c) { c.session.GRL().GameMode = 2; });
  return corps;
}

TEST(UnitTagOnTwoComputers, ATagThePlayerSetsReachesTheOtherComputerInAnyPhase) {
  TwoComputers net;
  TUnit* corps = CorpsInLandMovement(net);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::size_t sent = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    MessagesOf(net.a).ExpectNumber("main.unit_tag", 7);
    ASSERT_TRUE(ATagExecute(net.a.session, *corps));
  }
  EXPECT_EQ(SentKinds(net.a, sent), std::vector<std::string>{"41"});
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  SessionScope scope(net.b.session);
  EXPECT_EQ(net.b.session.unitStacks->UnitStackTable->GetItem(kLand.x, kLand.y)
                ->GetItem(0)
                ->Working8Bits(),
            7);
}

// Record 552: one computer asks and both work out the phasing side's
// selectable units again, whatever each held before.
TEST(CheckSelectableOnTwoComputers, EveryComputerWorksOutThePhasingSidesUnitsAgain) {
  TwoComputers net;
  TUnit* corps = CorpsInLandMovement(net);
  const auto corpsOn = [](Computer& c) {
    return c.session.unitStacks->UnitStackTable->GetItem(kLand.x, kLand.y)->GetItem(0);
  };
  bool expected = false;
  {
    SessionScope scope(net.a.session);
    net.a.session.unitStacks->UnitStackTable->ComputeSelectableSide(TSides::sdAxis);
    expected = corps->Selectable();
  }
  net.OnBoth([&](Computer& c) { corpsOn(c)->SetSelectable(!expected); });
  const std::size_t sent = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    CheckSelectableAll(net.a.session);
  }
  EXPECT_EQ(SentKinds(net.a, sent), std::vector<std::string>{"552"});
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    EXPECT_EQ(corpsOn(*c)->Selectable(), expected) << (c == &net.a ? "a" : "b");
  }
}

}  // namespace
}  // namespace veltrana
