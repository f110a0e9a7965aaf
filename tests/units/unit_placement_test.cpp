// Unit placement: units enter and leave hexes, sea areas and pools only
// through their placement operations; the recorded forms write their record
// and apply it from its line.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "units/unit_stacks.h"
#include "recordlog/grl_state.h"
#include "stack_fixture.h"
#include "units/air_unit.h"
#include "units/placement_record_effects.h"
#include "units/special_unit.h"

namespace veltrana {
namespace {

using namespace testing;

class UnitPlacementTest : public StackTest {
 protected:
  // Every line built from now on is kept in the transport's list.
  std::vector<std::string>& Lines() {
    session().GRL().NetPlayActive = true;
    session().GRL().SendGRLOn = true;
    return computer.transport().sent;
  }
  static std::vector<int> Kinds(const std::vector<std::string>& lines) {
    std::vector<int> kinds;
    for (const std::string& line : lines) kinds.push_back(std::stoi(line));
    return kinds;
  }
  static TUnitLocationFull OnMapFull(TSmallPoint hex) {
    TUnitLocationFull full;
    full.UnitPlace = TUnitPlacement::upOnMap;
    full.Column = hex.x;
    full.Row = hex.y;
    return full;
  }
  // The stacks of the pools that hold the unit.
  std::set<TUnitPlacement> PoolsHolding(const TUnit* u) {
    std::set<TUnitPlacement> pools;
    for (int p = 1; p < kUnitPlacementCount; ++p) {
      for (int turn = 0; turn < 6; ++turn) {
        const TUnitStack* stack =
            stacks().PoolStack(static_cast<TUnitPlacement>(p), static_cast<TTurn>(turn));
        if (stack != nullptr && stack->UnitInStack(u)) pools.insert(static_cast<TUnitPlacement>(p));
      }
    }
    return pools;
  }
};

TEST_F(UnitPlacementTest, AUnitAtSeaIsInItsSeaAreaWithTheSectionOfItsBox) {
  TNavalUnit* ship = Ship(TUnitType::utCruiser);
  Place(*ship, kSea);
  EXPECT_TRUE(ship->AtSea);
  EXPECT_EQ(ship->SeaArea(), kSeaArea);
  // (40, 60) is the Allied box 2 of the sea area.
  EXPECT_EQ(ship->Section(), 2);
  EXPECT_TRUE(stacks().SeaAreaStack(kSeaArea)->UnitInStack(ship));
  EXPECT_EQ(session().seaAreas->GetItem(kSeaArea)->SeaStack(), stacks().SeaAreaStack(kSeaArea));
  ship->MoveToLoc(At(kLand), false);
  EXPECT_FALSE(ship->AtSea);
  EXPECT_EQ(ship->Section(), 0);
  EXPECT_EQ(stacks().SeaAreaStack(kSeaArea)->Count(), 0);
  EXPECT_TRUE(grid().GetItem(kLand.x, kLand.y)->UnitInStack(ship));
}

// A unit comes from the moving stack's pick-up point only while that stack
// holds it: a ship in hand, picked up at sea, leaves its sentry behind on
// reaching port; one put aside from the hand (as a task force waiting for
// an interception is) comes from no place at sea and keeps it.
TEST_F(UnitPlacementTest, OnlyAUnitInTheMovingStackComesFromItsPickUpPoint) {
  for (const bool inHand : {true, false}) {
    SCOPED_TRACE(inHand ? "in hand" : "put aside");
    TNavalUnit* ship = Ship(TUnitType::utCruiser);
    Place(*ship, kSea);
    TMovingStack& hand = *stacks().MovingStack;
    hand.PickUpPoint = GetUnitLocationFull(*ship);
    ship->MoveToMovingStack(false);
    ASSERT_TRUE(ship->OnTheMove);
    ship->SetSentry(true);
    if (!inHand) hand.DeleteUnit(ship);
    ASSERT_EQ(hand.UnitInStack(ship), inHand);
    ship->MoveToLoc(At(kLand), false);
    EXPECT_EQ(ship->Sentry(), !inHand);
    hand.Clear();
  }
}

TEST_F(UnitPlacementTest, ASeaAreaCountsTheConvoyPointsOfEachMajorPower) {
  for (auto [points, country] : {std::pair{3, fixture::Germany}, std::pair{4, fixture::Germany},
                                 std::pair{9, fixture::Italy}}) {
    TNavalUnit* convoy = Ship(TUnitType::utConvoy, country);
    convoy->SetConvoy(static_cast<std::uint8_t>(points));
    Place(*convoy, kSea);
  }
  const TSeaArea& area = *session().seaAreas->GetItem(kSeaArea);
  EXPECT_EQ(area.GetConvoyCount(TMajorCountries::mcGermany), 7);
  EXPECT_EQ(area.GetConvoyCount(TMajorCountries::mcItaly), 9);
  EXPECT_EQ(area.GetConvoyCountAtSea(TMajorCountries::mcGermany), 7);
}

TEST_F(UnitPlacementTest, RecordThirtyEightMovesTheUnitFromItsLine) {
  std::vector<std::string>& lines = Lines();
  TUnit* a = Infantry();
  TUnit* b = Infantry();
  a->MoveToLocation(At(kLand));
  b->MoveToLocationTop(At(kLand));
  ASSERT_EQ(Kinds(lines), (std::vector<int>{38, 38}));
  // The old location is the future force pool; the flag asks for the top.
  EXPECT_EQ(lines[1], "38,2,2,0,2,1,9,0,0,0,0,21,54,0,-1");
  const TMapStack& stack = *grid().GetItem(kLand.x, kLand.y);
  EXPECT_EQ(stack.GetItem(0), b);
  EXPECT_EQ(stack.GetItem(1), a);
  EXPECT_TRUE(a->OnMap);
  EXPECT_FALSE(a->InFutureForcePool);
  EXPECT_FALSE(stacks().FutureForcePoolStack->UnitInStack(a));
}

TEST_F(UnitPlacementTest, AUnitGoingOffTheMapStartsAfresh) {
  TUnit* u = Infantry();
  Place(*u, kLand);
  u->SetDisrupted(true);
  u->SetSentry(true);
  u->SetSelectable(true);
  u->SetEmergencySupply(true);
  u->SetWorking8Bits(9);
  u->SetSupplyStatus(TSupplyStatus::ussIsolated);
  u->UndoData = std::make_unique<TUndoData>(u->ID);
  std::vector<std::string>& lines = Lines();
  u->MoveToLoc(Pool(TUnitPlacement::upForcePool), false);
  // Organised again (record 55) and in supply (record 40).
  EXPECT_EQ(Kinds(lines), (std::vector<int>{55, 40}));
  EXPECT_FALSE(u->Disrupted());
  EXPECT_EQ(u->SupplyStatus(), TSupplyStatus::ussInSupply);
  EXPECT_FALSE(u->Sentry());
  EXPECT_FALSE(u->Selectable());
  EXPECT_FALSE(u->EmergencySupply());
  EXPECT_EQ(u->Working8Bits(), 0);
  EXPECT_EQ(u->UndoData, nullptr);
  EXPECT_EQ(PoolsHolding(u), std::set{TUnitPlacement::upForcePool});
  EXPECT_EQ(grid().GetItem(kLand.x, kLand.y), &stacks().EmptyMapStack);
}

TEST_F(UnitPlacementTest, MoveAUnitToWritesAStackMoveOfOneUnit) {
  std::vector<std::string>& lines = Lines();
  TUnit* u = Infantry();
  Place(*u, kLand);
  TUnitLocationFull there = OnMapFull(kOtherLand);
  u->MoveAUnitTo(there);
  ASSERT_EQ(Kinds(lines), (std::vector<int>{340}));
  // From (on the map, 54, 21), no minor port, to (on the map, 55, 21),
  // one unit with no movement points or range, ten empty path hexes.
  EXPECT_EQ(lines[0],
            "340,1,1,0,0,0,-1,0,0,0,0,0,54,21,0,-1,-1,0,55,21,0,0,0,1,0,0,0,0,0,0,0,"
            "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,0,|1," +
                std::to_string(u->ID) + ",0,0|");
  EXPECT_EQ(u->Hex(), kOtherLand);
  EXPECT_EQ(grid().GetItem(kOtherLand.x, kOtherLand.y)->GetItem(0), u);
  // To where it already is: no record.
  u->MoveAUnitTo(there);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(UnitPlacementTest, EachPoolHasItsStackAndProductionOneStackPerTurn) {
  TUnit* u = Infantry();
  u->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tMarApr);
  EXPECT_EQ(PoolsHolding(u), std::set{TUnitPlacement::upProduction});
  EXPECT_TRUE(stacks().ProductionStacks[1]->UnitInStack(u));
  EXPECT_EQ(u->ProductionTurn, TTurn::tMarApr);
  // Destroyed twice, listed once; and kept when the pools are cleared.
  u->MoveToDestroyedPool();
  u->MoveToDestroyedPool();
  EXPECT_EQ(stacks().DestroyedStack->Count(), 1);
  EXPECT_EQ(stacks().ProductionStacks[1]->Count(), 0);
  TUnit* pooled = Infantry();
  pooled->MoveIntoForcePool();
  ClearPoolStacks(session());
  EXPECT_EQ(stacks().DestroyedStack->Count(), 1);
  EXPECT_EQ(stacks().ForcePoolStack->Count(), 0);
}

TEST_F(UnitPlacementTest, ATransportTakesItsCargoToTheForcePoolLastLoadedFirst) {
  TNavalUnit* transport = Ship(TUnitType::utNavalTransport);
  TUnit* first = Infantry();
  TUnit* second = Infantry();
  for (TUnit* u : {static_cast<TUnit*>(transport), first, second}) Place(*u, kSea);
  transport->SetTransType(TTransType::trtyIng2);
  transport->SetTransLink(1, first);
  transport->SetTransLink(2, second);
  for (TUnit* cargo : {first, second}) {
    cargo->SetTransType(TTransType::trtyBy1);
    cargo->SetTransLink(1, transport);
  }
  // The force pool is watched as units enter it.
  struct Arrivals : TStackObserver {
    void SVStackChanged(TUnitStack& S) override {
      for (std::int32_t i = 0; i < S.Count(); ++i) {
        TUnit* u = S.GetItem(i);
        if (std::find(order.begin(), order.end(), u) == order.end()) order.push_back(u);
      }
    }
    std::vector<TUnit*> order;
  } arrivals;
  AttachViewer(*stacks().ForcePoolStack, arrivals);
  std::vector<std::string>& lines = Lines();
  transport->MoveToForcePool();
  DetachViewer(*stacks().ForcePoolStack);
  EXPECT_EQ(arrivals.order, (std::vector<TUnit*>{second, first, transport}));
  // Each was unloaded (record 399), link 2 first.
  ASSERT_EQ(Kinds(lines), (std::vector<int>{399, 399}));
  EXPECT_NE(lines[0].find("," + std::to_string(second->ID) + ","), std::string::npos);
  EXPECT_EQ(transport->TransportingTotal(), 0);
  EXPECT_FALSE(second->AboardTransport());
  EXPECT_EQ(stacks().SeaAreaStack(kSeaArea)->Count(), 0);
  EXPECT_EQ(grid().GetItem(kSea.x, kSea.y), &stacks().EmptyMapStack);
}

TEST_F(UnitPlacementTest, ForcePoolRulesForUnitsAlreadyThereAndCountersThatCannotGoBack) {
  TUnit* u = Infantry();
  u->MoveIntoForcePool();
  u->MoveToDestroyedPool();
  u->MoveIntoForcePool();
  u->MoveToRelocateStack(true);
  ASSERT_TRUE(stacks().DestroyedStack->UnitInStack(u));
  u->MoveToForcePool();
  EXPECT_FALSE(stacks().DestroyedStack->UnitInStack(u));
  EXPECT_FALSE(stacks().RelocateStack.UnitInStack(u));
  EXPECT_TRUE(u->InForcePool);
  // A fort has no force pool: it leaves the game, its deletion and its
  // removal recorded, so that every computer takes it out.
  std::vector<std::string>& lines = Lines();
  TUnit* fort = new TSpecialUnit(fixture::Germany, 1940, TUnitType::utFort);
  Place(*fort, kLand);
  fort->MoveToForcePool();
  EXPECT_EQ(Kinds(lines), (std::vector<int>{87, 38}));
  EXPECT_TRUE(fort->BeenRemoved);
  EXPECT_EQ(PoolsHolding(fort), std::set{TUnitPlacement::upRemoved});
}

TEST_F(UnitPlacementTest, WaitingStacksTakeAUnitOnceAndHeadquartersRetreatFirst) {
  std::vector<std::string>& lines = Lines();
  TUnit* infantry = Infantry();
  TUnit* hq = new TLandUnit("HQ", false, fixture::Germany, TUnitType::utInfantryHQ, 1941);
  infantry->MoveToRetreatStack(false);
  hq->MoveToRetreatStack(false);
  hq->MoveToRetreatStack(false);
  EXPECT_EQ(stacks().RetreatStack.GetItem(0), hq);
  EXPECT_EQ(stacks().RetreatStack.Count(), 2);
  infantry->MoveToDestroyStack(" (Overrun)", true, true);
  infantry->MoveToDestroyStack(" (Overrun)", true, true);
  EXPECT_EQ(Kinds(lines), (std::vector<int>{59, 59, 56}));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "Inf was destroyed. (Overrun)");
  EXPECT_TRUE(infantry->Destroyed());
  EXPECT_TRUE(stacks().DestroyedStack->UnitInStack(infantry));
}

// A loss whose reason names the unit (as land combat's do) is told by the
// reason alone: one text, the unit named once.
TEST_F(UnitPlacementTest, ALossWhoseReasonNamesTheUnitIsToldOnce) {
  TUnit* infantry = Infantry();
  infantry->MoveToDestroyStack("  Inf, belonging to Germany, was destroyed in land combat.", true,
                               true);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "Inf, belonging to Germany, was destroyed in land combat.");
  EXPECT_TRUE(infantry->Destroyed());
}

TEST_F(UnitPlacementTest, AMinorCountryCountsItsUnitsOnTheMapAndAtHome) {
  const TSmallPoint madrid{56, 21};
  session().map->SetTerrain(madrid.x, madrid.y, TTerrainTypes::teClear);
  session().map->SetHexCountryID(madrid.x, madrid.y, fixture::Spain);
  TMinorCountry& spain = *minor(fixture::Spain);
  ASSERT_TRUE(spain.IsExactly(TCountryClass::MinorCountry));
  const std::uint8_t onMap = spain.UnitsOnMap;
  const std::uint8_t atHome = spain.UnitsInCountry;
  TUnit* u = Infantry(fixture::Spain);
  u->MoveToLoc(At(madrid), false);
  EXPECT_EQ(spain.UnitsOnMap, onMap + 1);
  EXPECT_EQ(spain.UnitsInCountry, atHome + 1);
  u->MoveToLoc(At(kLand), false);
  EXPECT_EQ(spain.UnitsOnMap, onMap + 1);
  EXPECT_EQ(spain.UnitsInCountry, atHome);
  u->MoveToLoc(Pool(TUnitPlacement::upReserve), false);
  EXPECT_EQ(spain.UnitsOnMap, onMap);
  // Taken off the map straight into a pool (built again, repaired), it
  // leaves the counts as well.
  u->MoveToLoc(At(madrid), false);
  u->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tJanFeb);
  EXPECT_EQ(spain.UnitsOnMap, onMap);
  EXPECT_EQ(spain.UnitsInCountry, atHome);
}

TEST_F(UnitPlacementTest, AMoveHoldsTheUnitListAndRedrawsBothHexes) {
  TUnit* u = Infantry();
  Place(*u, kLand);
  views().Clear();
  trace().lines.clear();
  u->MoveToLoc(At(kOtherLand), false);
  EXPECT_EQ(views().unitsChanging, (std::vector<bool>{true, false}));
  using Hex = ScriptedViews::Hex;
  EXPECT_EQ(views().redrawnHexes,
            (std::vector<Hex>{{kLand.x, kLand.y}, {kOtherLand.x, kOtherLand.y}}));
  // On the map the unit's selectability is worked out anew (nobody decides
  // here, so the mark clears), unless the movement rules place a whole stack
  // one unit at a time.
  u->SetSelectable(true);
  stacks().PlacingMovingStackUnits = true;
  u->MoveToLoc(At(kLand), false);
  EXPECT_TRUE(u->Selectable());
  stacks().PlacingMovingStackUnits = false;
  u->MoveToLoc(At(kOtherLand), false);
  EXPECT_FALSE(u->Selectable());
  u->MoveToLoc(At(kLand), false);
  // Off the map, the hex left is drawn again.
  views().Clear();
  u->MoveToLoc(Pool(TUnitPlacement::upForcePool), false);
  EXPECT_EQ(views().redrawnHexes, (std::vector<Hex>{{kLand.x, kLand.y}}));
}

TEST_F(UnitPlacementTest, ResourcesFollowPointsCountersAndPlantsAcrossTheMap) {
  struct Case {
    const char* what;
    std::function<TUnit*()> make;
    std::uint8_t points;
  };
  const Case cases[] = {
      {"oil points", [] { return new TOilPoints(fixture::Germany, 3); }, 3},
      {"build points", [] { return new TBuildPoints(fixture::Germany, 2); }, 2},
      {"synthetic oil", [] { return new TSyntheticOilUnit(fixture::Germany, 0, 0, 1940); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TUnit* u = c.make();
    Place(*u, kLand);
    std::vector<std::string>& lines = Lines();
    lines.clear();
    u->MoveToLoc(At(kOtherLand), false);
    // Taken off the hex left (0: take away), added to the hex entered
    // (-1: add).
    // The line: kind, entry, transaction, maker, add, saving flag, unit,
    // the location (on the map, row, column, turn) and the points.
    const std::string unit = "," + std::to_string(u->ID) + ",";
    const std::string points = "," + std::to_string(c.points);
    ASSERT_EQ(Kinds(lines), (std::vector<int>{86, 86}));
    EXPECT_NE(lines[0].find(",0,0,0" + unit + "0,21,54,0" + points), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(",0,-1,0" + unit + "0,21,55,0" + points), std::string::npos)
        << lines[1];
    // A move taken back leaves the resources alone.
    lines.clear();
    session().view.cancellingMove = true;
    u->MoveToLoc(At(kLand), false);
    session().view.cancellingMove = false;
    EXPECT_TRUE(lines.empty());
  }
  // Other units hold no resources.
  std::vector<std::string>& lines = Lines();
  lines.clear();
  TUnit* infantry = Infantry();
  Place(*infantry, kLand);
  infantry->MoveToLoc(At(kOtherLand), false);
  EXPECT_TRUE(lines.empty());
}

// A move at sea redraws the convoy map; it marks nothing for the
// production, which every computer computes on entering its phase.
TEST_F(UnitPlacementTest, AMoveAtSeaRedrawsTheConvoyMap) {
  session().setup.legalMajorCountries = 0x1FF;
  TNavalUnit* convoy = Ship(TUnitType::utConvoy);
  convoy->MoveToLoc(At(kLand), false);
  EXPECT_TRUE(views().convoyMaps.empty());
  convoy->MoveToLoc(At(kSea), false);
  EXPECT_EQ(views().convoyMaps, std::vector<int>{static_cast<int>(TMajorCountries::mcGermany)});
  EXPECT_FALSE(session().Game()->Political.NeedsProductionCompute);
}

// A restore fills the pools again in one pass: their order is the one the
// units entering one at a time in table order, then a sort, would give,
// also among the many that sort alike.
TEST_F(UnitPlacementTest, PoolsRebuiltInOnePassKeepTheOrderOfEnteringOneByOne) {
  std::vector<TUnit*> made;
  for (int i = 0; i < 24; ++i) {
    const TCountryID country = i % 3 == 0 ? fixture::Italy : fixture::Germany;
    TUnit* u = i % 4 == 0 ? static_cast<TUnit*>(Ship(TUnitType::utCruiser, country))
                          : static_cast<TUnit*>(Infantry(country));
    u->MoveToLoc(Pool(TUnitPlacement::upForcePool), false);
    made.push_back(u);
  }
  TUnitStack oneByOne;
  oneByOne.SetSortType(TUnitSortTypes::usForcePool);
  oneByOne.SetSorted(true);
  for (std::int32_t i = 0; i < session().gameUnits->Count(); ++i) {
    TUnit* u = session().gameUnits->GetItem(i);
    if (u != nullptr && std::find(made.begin(), made.end(), u) != made.end()) oneByOne.Add(u);
  }
  oneByOne.Sort();
  RebuildPoolStacks(session());
  const TUnitStack& pool = *stacks().PoolStack(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  ASSERT_EQ(pool.Count(), oneByOne.Count());
  for (std::int32_t i = 0; i < pool.Count(); ++i) EXPECT_EQ(pool.GetItem(i), oneByOne.GetItem(i)) << i;
}

TEST_F(UnitPlacementTest, ForeignTroopsCountWhereTheirUnitsStand) {
  // Spain, Italy's, in Austria, Germany's: neither cooperates with the other.
  UseScenario(TScenarioType::scGlobalWar);
  session().setup.legalMajorCountries = 0x1FF;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    major(static_cast<TMajorCountries>(mc))->SetAllRelations(TRelations::crNeutral);
  }
  const TSmallPoint vienna{57, 21};
  session().map->SetTerrain(vienna.x, vienna.y, TTerrainTypes::teClear);
  session().map->SetHexCountryID(vienna.x, vienna.y, fixture::Austria);
  minor(fixture::Austria)->SetControllingMajorPower(major(TMajorCountries::mcGermany));
  minor(fixture::Spain)->SetControllingMajorPower(major(TMajorCountries::mcItaly));
  TMinorCountry& spain = *minor(fixture::Spain);
  TUnit* u = Infantry(fixture::Spain);
  ASSERT_TRUE(u->FTCNeeded(fixture::Austria));
  u->MoveToLoc(At(vienna), false);
  EXPECT_EQ(spain.GetCommitmentTotal(fixture::Austria), 1);
  // Picked up, it counts no more; set down again, it counts again.
  u->MoveToLoc(Pool(TUnitPlacement::upMoving), false);
  EXPECT_EQ(spain.GetCommitmentTotal(fixture::Austria), 0);
  u->MoveToLoc(At(vienna), false);
  EXPECT_EQ(spain.GetCommitmentTotal(fixture::Austria), 1);
  u->MoveToLoc(Pool(TUnitPlacement::upForcePool), false);
  EXPECT_EQ(spain.GetCommitmentTotal(fixture::Austria), 0);
}

TEST_F(UnitPlacementTest, AStackMoveCarriesThePlacingFlagAndAsksAboutVichyLand) {
  std::vector<std::string>& lines = Lines();
  TUnit* u = Infantry();
  Place(*u, kLand);
  TUnitLocationFull there = OnMapFull(kOtherLand);
  session().view.placingUnit = true;
  u->MoveAUnitTo(there);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(",-1,|1," + std::to_string(u->ID) + ",0,0|"), std::string::npos)
      << lines[0];
  // Into metropolitan Vichy France held by Vichy France, the record says
  // whether the unit can make it fall or turn hostile.
  session().Game()->MetropolitanVichyFrance.set(fixture::Corsica);
  session().map->SetHexCountryID(kLand.x, kLand.y, fixture::Corsica);
  session().map->SetHexControlID(kLand.x, kLand.y, fixture::VichyFrance);
  there.Column = kLand.x;
  u->MoveAUnitTo(there);
  EXPECT_EQ(u->Hex(), kLand);
}

// A German carrier lost in Guadalcanal scores for the Allied leader and,
// when that is the United States or the Commonwealth, for the other of the
// two as well; elsewhere, or a carrier not destroyed, scores nothing.
TEST_F(UnitPlacementTest, AGuadalcanalCarrierLossScoresForTheOtherSidesLeaders) {
  using MC = TMajorCountries;
  struct Case {
    const char* name;
    TScenarioType scenario;
    MC leader;
    bool destroyed;
    int us, commonwealth, france;
  };
  const Case cases[] = {
      {"the United States leads", TScenarioType::scGuadalcanal, MC::mcUnitedStates, true, 4, 4, 0},
      {"the Commonwealth leads", TScenarioType::scGuadalcanal, MC::mcCommonwealth, true, 4, 4, 0},
      {"France leads", TScenarioType::scGuadalcanal, MC::mcFrance, true, 0, 0, 4},
      {"another scenario", TScenarioType::scGlobalWar, MC::mcUnitedStates, true, 0, 0, 0},
      {"a carrier in the force pool", TScenarioType::scGuadalcanal, MC::mcUnitedStates, false, 0,
       0, 0},
  };
  EveryPowerInPlayAtPeace();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (MC mc : {MC::mcUnitedStates, MC::mcCommonwealth, MC::mcFrance}) {
      countries().Major(mc)->VictoryPoints = 0;
    }
    countries().AlliedLeader = countries().Major(c.leader);
    session().setup.scenario = c.scenario;
    TNavalUnit* carrier = Ship(TUnitType::utCarrier);
    if (c.destroyed) carrier->MoveToDestroyedPool();
    ApplyScrapUnit(*carrier);
    EXPECT_EQ(countries().Major(MC::mcUnitedStates)->VictoryPoints, c.us);
    EXPECT_EQ(countries().Major(MC::mcCommonwealth)->VictoryPoints, c.commonwealth);
    EXPECT_EQ(countries().Major(MC::mcFrance)->VictoryPoints, c.france);
  }
}

}  // namespace
}  // namespace veltrana
