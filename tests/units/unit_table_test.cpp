// The game's unit table: numbers, their limit, deleting and the sort types.

#include "unit_fixture.h"
#include "units/land_unit.h"

namespace veltrana::testing {
namespace {

TEST_F(UnitTest, UnitNumbersAreRefusedClearlyWhenAllAreTaken) {
  units().SetCount(TUnitTable::kMaxUnitNumbers - 1);
  auto* last = new TLandUnit("Last", false, fixture::Germany, TUnitType::utInfantry, 1941);
  EXPECT_EQ(last->ID, TUnitTable::kMaxUnitNumbers - 1);
  EXPECT_THROW(new TLandUnit("Over", false, fixture::Germany, TUnitType::utInfantry, 1941),
               EUnitNumbersFull);
  EXPECT_EQ(units().Count(), TUnitTable::kMaxUnitNumbers);
}

TEST_F(UnitTest, RemovedCountersAreReusedOnceTheTableIsLarge) {
  auto* spare = new TLandUnit("Spare", false, fixture::Germany, TUnitType::utInfantry, 1941);
  spare->MoveIntoPool(TUnitPlacement::upRemoved, TTurn::tJanFeb);
  EXPECT_EQ(units().ReusableRemovedUnit(TUnitType::utInfantry), nullptr);
  units().SetCount(TUnitTable::kReuseThreshold + 1);
  EXPECT_EQ(units().ReusableRemovedUnit(TUnitType::utInfantry), spare);
  EXPECT_EQ(units().ReusableRemovedUnit(TUnitType::utArmor), nullptr);
}

TEST_F(UnitTest, DeletingFromTheGameTableKeepsEveryUnit) {
  new TLandUnit("A", false, fixture::Germany, TUnitType::utInfantry, 1941);
  new TLandUnit("B", false, fixture::Germany, TUnitType::utInfantry, 1941);
  units().DeleteAmt(0, 2);
  EXPECT_EQ(units().Count(), 2);
}

class UnitSortTest : public UnitTest {
 protected:
  // A list of the game's units that does not own them.
  TUnitTable list;
  void SetUp() override {
    UnitTest::SetUp();
    list.SetDeleteObjects(false);
  }
  TLandUnit* Add(const char* name, bool selectable, bool disrupted) {
    auto* u = new TLandUnit(name, false, fixture::Germany, TUnitType::utInfantry, 1941);
    u->SetSelectable(selectable);
    PutDisrupted(*u, disrupted);
    list.Add(u);
    return u;
  }
  static void PutDisrupted(TUnit& u, bool v) { u.SetDisrupted(v); }
};

TEST_F(UnitSortTest, SelectableFirstAndDisruptedFirstAmongThem) {
  TLandUnit* plain = Add("plain", false, false);
  TLandUnit* selectable = Add("selectable", true, false);
  TLandUnit* disrupted = Add("disrupted", true, true);
  SetPhase(TPhase::pLandMovement);
  list.SetSortType(TUnitSortTypes::usSelectable);
  EXPECT_EQ(list.GetItem(0), disrupted);
  EXPECT_EQ(list.GetItem(1), selectable);
  EXPECT_EQ(list.GetItem(2), plain);
  EXPECT_EQ(list.Compare(ItemBytes(plain), ItemBytes(plain)), 0);
}

TEST_F(UnitSortTest, ChangingBetweenSortTypesKeepsTheOrderUntilUnsorted) {
  Add("plain", false, false);
  TLandUnit* selectable = Add("selectable", true, false);
  Add("other", false, false);
  list.SetSortType(TUnitSortTypes::usCarrierAir);
  TUnit* head = list.GetItem(0);
  ASSERT_NE(head, selectable);
  list.SetSortType(TUnitSortTypes::usSelectable);
  EXPECT_EQ(list.GetItem(0), head);
  list.SetSortType(TUnitSortTypes::usNone);
  list.SetSortType(TUnitSortTypes::usSelectable);
  EXPECT_EQ(list.GetItem(0), selectable);
}

TEST_F(UnitSortTest, UnitViewOrdersByLocationKey) {
  TLandUnit* pool = Add("pool", false, false);
  TLandUnit* map = Add("map", false, false);
  TLandUnit* production = Add("production", false, false);
  map->MoveIntoPool(TUnitPlacement::upOnMap, TTurn::tJanFeb);
  production->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tMarApr);
  pool->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  list.SetSortType(TUnitSortTypes::usUnitView);
  EXPECT_EQ(list.GetItem(0), map);
  EXPECT_EQ(list.GetItem(1), production);
  EXPECT_EQ(list.GetItem(2), pool);
}

}  // namespace
}  // namespace veltrana::testing
