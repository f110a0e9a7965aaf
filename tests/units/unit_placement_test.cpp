// Unit placement: units enter and leave hexes, sea areas and pools only
// through their placement operations; the recorded forms write their record
// and apply it from its line.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "countries/minor_country.h"
#include "recordlog/grl_state.h"
#include "stack_fixture.h"
#include "units/air_unit.h"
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
  TUnitLocationFull there;
  there.UnitPlace = TUnitPlacement::upOnMap;
  there.Column = kOtherLand.x;
  there.Row = kOtherLand.y;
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
  // A fort has no force pool: it leaves the game, its deletion recorded.
  std::vector<std::string>& lines = Lines();
  TUnit* fort = new TSpecialUnit(fixture::Germany, 1940, TUnitType::utFort);
  Place(*fort, kLand);
  fort->MoveToForcePool();
  EXPECT_EQ(Kinds(lines), (std::vector<int>{87}));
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
}

}  // namespace
}  // namespace veltrana
