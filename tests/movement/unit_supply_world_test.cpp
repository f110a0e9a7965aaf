// The unit searches on the whole world (the shipped map with its seeded
// units, as the benchmarks use it): the queue of open hexsides gives the
// same nodes in the same order, the same departure overseas and the same
// links as the plain scan over the whole list.

#include <gtest/gtest.h>

#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "literal_frontier_scan.h"
#include "movement/supply_search.h"
#include "movement/supply_sources.h"
#include "game/supply_tables.h"
#include "units/unit_locations.h"
#include "game/unit_supply_search.h"
#include "support/session_fixture.h"
#include "support/world_position.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

class UnitSupplyWorldTest : public testing::SessionTest {
 protected:
  void SetUp() override {
    program().programFolder = std::string(VELTRANA_DATA) + "/..";
    position = testing::BuildWorldPosition(session());
    ASSERT_TRUE(position.loaded);
    // Each power controls itself, as a new game sets it up; then the
    // sources the units may trace to.
    testing::PowersControlThemselves(session());
    SelectSupplyCountries(session());
    BuildPrimarySupplySources(session());
    BuildMinorCountrySupplySources(session());
  }
  void TearDown() override { SetFrontierScanForTests(nullptr); }

  testing::WorldPosition position;
};

struct SupplyOutcome {
  bool found = false;
  bool overseas = false;
  std::vector<std::uint32_t> order;
  std::vector<std::int32_t> dist;
  std::vector<std::vector<TLinkHex>> links;
};

TEST_F(UnitSupplyWorldTest, TheQueueSearchesAsThePlainScanOverTheWorld) {
  std::vector<TUnit*> units;
  session().unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& U) {
    if (UnitMajorCountry(U) != nullptr) units.push_back(&U);
  });
  ASSERT_GT(units.size(), 1000u);
  TSupplyTables& tables = SupplyTables(session());
  const auto run = [&](TUnit& U, TFrontierScan Scan) {
    SetFrontierScanForTests(Scan);
    SupplyOutcome o;
    o.found = SearchBasicLinkUSS(U, false, nullptr, {-1, -1});
    TSupplySearch& search = tables.Search();
    for (std::int32_t n = 0; n < search.HSL.Count(); ++n) {
      o.order.push_back(search.HSL.GetItem(n)->Hex().Packed());
      o.dist.push_back(search.HSL.GetItem(n)->DistStart);
    }
    // A failed search leaves its nodes to the overseas search.
    if (!o.found) o.overseas = o.found = SearchBasicLinkUSS(U, true, nullptr, {-1, -1});
    if (o.found) {
      const TSupplyConnection& conn = *tables.Connections.GetItem(UnitSupplyPath(U)->Connection);
      for (std::int32_t k = 0; k < conn.Links.Count(); ++k) {
        const TSupplyLink& link = *conn.Links.GetItem(k);
        o.links.push_back(link.LandLink ? *link.LandLink : std::vector<TLinkHex>{});
      }
    }
    return o;
  };
  std::int32_t searched = 0;
  std::int32_t found = 0;
  // Every third unit, over the whole map.
  for (std::size_t i = 0; i < units.size(); i += 3) {
    TUnit& unit = *units[i];
    const SupplyOutcome fast = run(unit, nullptr);
    const SupplyOutcome plain = run(unit, &testing::LiteralScan);
    SCOPED_TRACE(::testing::Message() << "unit " << unit.ID << " at " << unit.Column() << ","
                                    << unit.Row());
    ASSERT_EQ(fast.order, plain.order);
    ASSERT_EQ(fast.dist, plain.dist);
    ASSERT_EQ(fast.found, plain.found);
    ASSERT_EQ(fast.overseas, plain.overseas);
    ASSERT_EQ(fast.links.size(), plain.links.size());
    for (std::size_t l = 0; l < fast.links.size(); ++l) {
      ASSERT_EQ(fast.links[l].size(), plain.links[l].size());
      for (std::size_t k = 0; k < fast.links[l].size(); ++k) {
        EXPECT_EQ(fast.links[l][k].Column, plain.links[l][k].Column);
        EXPECT_EQ(fast.links[l][k].Row, plain.links[l][k].Row);
        EXPECT_EQ(fast.links[l][k].HexSide, plain.links[l][k].HexSide);
        EXPECT_EQ(fast.links[l][k].BasicPathHexCount, plain.links[l][k].BasicPathHexCount);
      }
    }
    ++searched;
    found += fast.found ? 1 : 0;
  }
  EXPECT_GE(searched, 300);
  // Some found a source, most did not: both ways were compared.
  EXPECT_GT(found, 10);
  EXPECT_LT(found, searched);
}

}  // namespace
}  // namespace veltrana
