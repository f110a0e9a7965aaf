// The supply sources: which cities are primary sources of whom, and which
// candidate secondary sources are withdrawn before any railway search.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "movement/supply_sources.h"
#include "supply_fixture.h"
#include "world/site.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

class SupplySourcesTest : public testing::SupplyWorldTest {
 protected:
  std::int32_t CitySite(std::int32_t c, std::int32_t r, TCountryID Country,
                        TCityTypes Type = TCityTypes::cyCity) {
    Own(c, r, Country);
    City(c, r, "City", Type);
    map().FCityList.Add(TSiteClass::City, c, r, nullptr);
    CreateCitySupplySourcesFor(c, r);
    return dynamic_cast<TCity*>(map().FCityList.Search(c, r))->SSIndex;
  }
  void CreateCitySupplySourcesFor(std::int32_t c, std::int32_t r) {
    auto* city = dynamic_cast<TCity*>(map().FCityList.Search(c, r));
    TSupply_Source& source =
        tables().Sources.Create(tables().Paths, "City", c, r, -1, nullptr, true);
    city->SSIndex = source.MasterIndex;
  }
  std::int32_t Capital(std::int32_t c, std::int32_t r) {
    TSupply_Source& source =
        tables().Sources.Create(tables().Paths, "Capital", c, r, -1, nullptr, false);
    source.SourceNodeType = TNodeTypes::nodCitySecondary;
    return source.MasterIndex;
  }
  static bool Holds(const TSupplySourcesList& List, std::int32_t SS) {
    int at = -1;
    return List.FindSS(SS, at);
  }
};

TEST_F(SupplySourcesTest, HomeCitiesArePrimaryUnlessMarkedNoControl) {
  for (MC mc : {MC::mcGermany, MC::mcUSSR}) tables().SupplyCountries[major(mc)->ID] = true;
  const std::int32_t berlin = CitySite(20, 20, Germany);
  const std::int32_t taken = CitySite(22, 20, Germany);
  dynamic_cast<TCity*>(map().FCityList.Search(22, 20))->NoControl = true;
  BuildPrimarySupplySources(session());
  const TSupplySourcesList& cities = major(MC::mcGermany)->PriSupCities;
  EXPECT_TRUE(Holds(cities, berlin));
  EXPECT_FALSE(Holds(cities, taken));
  EXPECT_FALSE(Holds(major(MC::mcUSSR)->PriSupCities, berlin));
}

TEST_F(SupplySourcesTest, AChineseCityHeldByCommunistChinaIsItsOwn) {
  tables().SupplyCountries[CommunistChina] = true;
  const std::int32_t yenan = CitySite(40, 40, China);
  map().SetHexControlID(40, 40, CommunistChina);
  const std::int32_t chungking = CitySite(42, 40, China);
  BuildMinorCountrySupplySources(session());
  const TSupplySourcesList& cities =
      countries().AllCountries.GetItem(CommunistChina)->AsSubCountry()->PriSupCities;
  EXPECT_TRUE(Holds(cities, yenan));
  EXPECT_FALSE(Holds(cities, chungking));
}

TEST_F(SupplySourcesTest, AConqueredCapitalHoldingAnEnemyIsWithdrawnWithoutASearch) {
  TMajorCountry& germany = *major(MC::mcGermany);
  tables().SupplyCountries[germany.ID] = true;
  germany.SearchMaps = 1;
  flags().SetAllSupplyChanged();
  Own(30, 30, Poland);
  Own(34, 30, Poland);
  minor(Poland)->Conqueror = &germany;
  const std::int32_t held = Capital(30, 30);
  const std::int32_t free = Capital(34, 30);
  for (std::int32_t ss : {held, free}) {
    germany.SecSupCitiesAll.Add(ss);
    germany.SecSupCities.Add(ss);
  }
  Unit(TUnitType::utInfantry, 30, 30, USSR);
  IdentifyValidSecondary(session());
  EXPECT_TRUE(tables().Sources.GetItem(held)->FailedRailLand);
  EXPECT_FALSE(tables().Sources.GetItem(free)->FailedRailLand);
  EXPECT_FALSE(Holds(germany.SecSupCities, held));
  // Only the free capital asked for a railway; finding none, it is withdrawn
  // too until that search is built.
  EXPECT_EQ(standIns().Count("FindRailwaySupplyPath"), 1);
  EXPECT_FALSE(Holds(germany.SecSupCities, free));
}

}  // namespace
}  // namespace veltrana
