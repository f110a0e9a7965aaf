// The ports on a sea area in the order a major power walks them: its own
// country's first (larger cities ahead), then those of countries it
// controls, then of its side, each rank by place names; ports that ship goods
// in fall back with ResourceSort.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "support/small_world.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

class AdjacentPortTest : public testing::SmallWorldTest {
 protected:
  void SetUp() override {
    SmallWorldTest::SetUp();
    ports.SetMap(&map());
    Port(40, 10, USSR);
    Port(30, 10, Poland, "DANZIG");
    Port(20, 10, Italy);
    Port(10, 10, Germany, "KIEL", TCityTypes::cyCity);
  }
  void Port(std::int32_t c, std::int32_t r, TCountryID country, const std::string& name = {},
            TCityTypes city = TCityTypes::cyNone) {
    Land(c, r, country);
    map().SetPort(c, r, TPortTypes::ptMinor);
    if (!name.empty()) Label(c, r, name);
    map().SetCity(c, r, city);
    ports.Add(TSmallPoint{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)});
  }
  std::vector<std::int32_t> Columns() const {
    std::vector<std::int32_t> columns;
    for (std::int32_t i = 0; i < ports.Count(); ++i) columns.push_back(ports.GetItem(i).x);
    return columns;
  }

  TAdjacentPortTable ports;
};

TEST_F(AdjacentPortTest, WithoutAPowerTheLargerCitiesComeFirst) {
  EXPECT_EQ(Columns().front(), 10);
  EXPECT_EQ(ports.Count(), 4);
}

TEST_F(AdjacentPortTest, APowerWalksItsOwnThenItsSideThenTheRestByName) {
  ports.SetSortBy(major(MC::mcGermany));
  // Poland and the USSR rank alike: "Danzig, Poland" before "USSR".
  EXPECT_EQ(Columns(), (std::vector<std::int32_t>{10, 20, 30, 40}));
  ports.SetSortBy(major(MC::mcUSSR));
  EXPECT_EQ(Columns().front(), 40);
  EXPECT_EQ(Columns()[1], 30);
}

TEST_F(AdjacentPortTest, PortsThatShipGoodsInRankLaterWithResourceSort) {
  map().FShippingList.Add(TSiteClass::ShippingHex, 10, 10, nullptr);
  ports.ResourceSort = true;
  ports.SetSortBy(major(MC::mcGermany));
  EXPECT_EQ(Columns(), (std::vector<std::int32_t>{20, 10, 30, 40}));
}

}  // namespace
}  // namespace veltrana
