// The whole recompute on a small world: a unit beyond the basic range of
// every primary source is in supply through an HQ a railway joins to Berlin,
// or through an HQ linked over land to that one, or across the sea from a
// port of Berlin's; and a restore keeps the rail paths its file kept, as an
// ordinary recompute keeps those that still hold.

#include <gtest/gtest.h>

#include <functional>

#include "countries/major_country.h"
#include "game/supply_recompute.h"
#include "supply_fixture.h"
#include "world/coast.h"
#include "world/sea_area.h"
#include "world/site.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

class SupplyNetworkTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    major(MC::mcGermany)->SetRelations(major(MC::mcUSSR)->ID, TRelations::crWar);
    major(MC::mcUSSR)->SetRelations(major(MC::mcGermany)->ID, TRelations::crWar);
    for (std::int32_t c = 20; c <= 60; ++c) Own(c, kRow, Germany);
    // Berlin at the west end, a railway from it to column 40.
    Own(20, kRow, Germany);
    City(20, kRow, "Berlin");
    map().FCityList.Add(TSiteClass::City, 20, kRow, nullptr);
    CreateCitySupplySources(session());
    for (std::int16_t c = 20; c < 40; ++c)
      map().SetHexsideTerrain(c, kRow, 3, THexsideTerrainTypes::hsRail, true);
  }
  // The connections whose first link starts at the hex.
  std::int32_t ConnectionsFrom(std::int32_t Column, std::int32_t From) {
    std::int32_t n = 0;
    for (std::int32_t i = From; i < tables().Connections.Count(); ++i) {
      const TSupplyLink* first = tables().Connections.GetItem(i)->Links.GetItem(0);
      n += first != nullptr && first->StartNode.Column == Column &&
                   first->StartNode.NodeType != TNodeTypes::nodUnit
               ? 1
               : 0;
    }
    return n;
  }
  static constexpr std::int16_t kRow = 30;
};

TEST_F(SupplyNetworkTest, UnitsBeyondTheBasicRangeTraceToRailAndTertiarySources) {
  // An HQ a hex past the railway's end, a second one four hexes on (five
  // off the railway), and infantry near each: none within four hexes of
  // Berlin.
  TLandUnit* railHQ = Unit(TUnitType::utInfantryHQ, 41, kRow, Germany);
  TLandUnit* landHQ = Unit(TUnitType::utInfantryHQ, 45, kRow, Germany);
  TLandUnit* nearRail = Unit(TUnitType::utInfantry, 37, kRow, Germany);
  TLandUnit* beyond = Unit(TUnitType::utInfantry, 48, kRow, Germany);
  TLandUnit* far = Unit(TUnitType::utInfantry, 55, kRow, Germany);
  DetermineSupplyAfterLoad(session());

  const TMajorCountry& germany = *major(MC::mcGermany);
  EXPECT_TRUE(germany.SecSupHQs.Holds(railHQ->HQSupplySource));
  EXPECT_TRUE(germany.TerSupHQs.Holds(landHQ->HQSupplySource));
  for (const TLandUnit* unit : {railHQ, landHQ, nearRail, beyond})
    EXPECT_EQ(unit->SupplyStatus(), TSupplyStatus::ussInSupply) << unit->Column();
  EXPECT_NE(far->SupplyStatus(), TSupplyStatus::ussInSupply);
  const TSupplyConnection& toTertiary = *tables().Connections.GetItem(PathOf(*beyond).Connection);
  EXPECT_EQ(toTertiary.EndSupplySource, landHQ->HQSupplySource);
}

// A restore keeps the rail paths its file kept, as play keeps them; a file
// that kept none has them searched again.
TEST_F(SupplyNetworkTest, ARestoreSearchesOnlyTheRailPathsItsFileDidNotKeep) {
  TLandUnit* railHQ = Unit(TUnitType::utInfantryHQ, 41, kRow, Germany);
  DetermineSupplyAfterLoad(session());
  ASSERT_TRUE(major(MC::mcGermany)->SecSupHQs.Holds(railHQ->HQSupplySource));
  // The connections from the HQ that a recompute's searches append, seen
  // after its last step (its end drops the connections no path names).
  const auto searchedFrom = [&](bool Restoring) {
    struct TSeen : TSupplyStepRecorder {
      std::function<void()> Seen;
      void StepRan(int) override { Seen(); }
    } seen;
    const std::int32_t from = tables().Connections.Count();
    std::int32_t appended = 0;
    seen.Seen = [&] { appended = ConnectionsFrom(railHQ->Column(), from); };
    tables().StepRecorder = &seen;
    session().control.RestoringGame = Restoring;
    DetermineSupplyAfterLoad(session());
    session().control.RestoringGame = false;
    tables().StepRecorder = nullptr;
    return appended;
  };

  EXPECT_EQ(searchedFrom(false), 0);
  EXPECT_EQ(searchedFrom(true), 0);
  EXPECT_TRUE(major(MC::mcGermany)->SecSupHQs.Holds(railHQ->HQSupplySource));

  // The HQ source's paths as a file without them leaves them.
  for (const std::int32_t index : tables().Sources.GetItem(railHQ->HQSupplySource)->AllPaths())
    tables().Paths.GetItem(index)->Reset();
  EXPECT_EQ(searchedFrom(true), 1);
  EXPECT_TRUE(major(MC::mcGermany)->SecSupHQs.Holds(railHQ->HQSupplySource));
}

TEST_F(SupplyNetworkTest, AUnitOnAnIslandTracesAcrossTheSea) {
  // Berlin's port on sea area 0, and an island of one hex on it far away.
  session().seaAreas->GetItem(0)->LegalSeaArea = true;
  testing::CoastalPort(session(), {20, kRow}, 0);
  Own(80, 60, Germany);
  TCoastalData coast;
  coast.Column = 80;
  coast.Row = 60;
  coast.AdjacentTotal = 1;
  coast.Adjacent[0] = 0;
  map().SetAdjacentSeaAreaData(80, 60, coast);
  TLandUnit* islander = Unit(TUnitType::utInfantry, 80, 60, Germany);
  DetermineSupplyAfterLoad(session());
  ASSERT_EQ(islander->SupplyStatus(), TSupplyStatus::ussInSupply);
  const TSupplyConnection& conn = *tables().Connections.GetItem(PathOf(*islander).Connection);
  EXPECT_TRUE(conn.Goes_Overseas);
  EXPECT_EQ(conn.EndSupplySource, dynamic_cast<TCity*>(map().FCityList.Search(20, kRow))->SSIndex);
}

}  // namespace
}  // namespace veltrana
