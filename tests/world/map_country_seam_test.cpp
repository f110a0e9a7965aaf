// The world map answering the country rules: an area changing hands gives its
// hexes to the new parent's controller and has them redrawn, the global map
// hears of it, and the Burma Road and coasts tell the views what to redraw.

#include <gtest/gtest.h>

#include "countries/country_fixture.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;
using Hex = testing::ScriptedViews::Hex;

class MapCountrySeamTest : public testing::CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    map.Bind(&countries(), nullptr);
    countries().MapSeam = &map;
  }
  void Land(std::int32_t column, std::int32_t row, TCountryID id) {
    map.SetTerrain(column, row, TTerrainTypes::teClear);
    map.SetHexCountryID(column, row, id);
  }

  TMap map;
};

TEST_F(MapCountrySeamTest, AnAreaGivenAwayTakesTheNewControllerAndIsRedrawnRowByRow) {
  Land(175, 37, EasternPoland);
  Land(176, 36, EasternPoland);
  Land(170, 35, Poland);
  map.SetHexControlID(170, 35, Poland);
  views().Clear();

  country(EasternPoland)->SetParent(major(MC::mcUSSR));
  EXPECT_EQ(map.HexControlID(176, 36), USSR);
  EXPECT_EQ(map.HexControlID(175, 37), USSR);
  EXPECT_EQ(map.HexControlID(170, 35), Poland);
  EXPECT_EQ(views().redrawnHexes, (std::vector<Hex>{{176, 36}, {175, 37}}));
  EXPECT_EQ(views().displayedCountries, std::vector<int>{EasternPoland});
}

TEST_F(MapCountrySeamTest, APartOfAHomeCountryCountsItsUnitsThroughTheMap) {
  // Poland's own hexes are asked of the real map now.
  Land(170, 35, Poland);
  EXPECT_EQ(map.GetHexHomeCountry(TSmallPoint{170, 35}), country(Poland));
  const TCountryMapSeam& seam = map;
  EXPECT_EQ(seam.GetHexHomeCountry(TSmallPoint{170, 35}), country(Poland));
  EXPECT_EQ(seam.GetHexHomeCountry(TSmallPoint{0, 0}), nullptr);  // sea
}

TEST_F(MapCountrySeamTest, LandAndAirUnitsAtHomeCountTowardsTheirMinorCountry) {
  session().gameUnits = std::make_unique<TUnitTable>();
  Land(170, 35, Poland);
  const auto place = [](TUnit* unit) {
    unit->MoveIntoPool(TUnitPlacement::upOnMap, TTurn::tJanFeb);
    unit->SetColumn(170);
    unit->SetRow(35);
  };
  place(new TLandUnit("Warszawa", false, Poland, TUnitType::utInfantry, 1939));
  place(new TAirUnit("PZL", 1939, TUnitType::utFighter, Poland));
  place(new TNavalUnit("Blyskawica", Poland, TUnitType::utCruiser, 1939));
  country(EasternPoland)->SetParent(major(MC::mcUSSR));
  EXPECT_EQ(minor(Poland)->UnitsInCountry, 2);
}

TEST_F(MapCountrySeamTest, AParentWithoutAControllerLeavesTheControlButRedraws) {
  Land(175, 37, EasternPoland);
  map.SetHexControlID(175, 37, Germany);
  // Back from the USSR to neutral Poland, which no major power controls.
  country(EasternPoland)->SetParent(major(MC::mcUSSR));
  views().Clear();
  ASSERT_EQ(country(Poland)->ControllingMajorPower(), nullptr);
  country(EasternPoland)->SetParent(country(Poland));
  EXPECT_EQ(map.HexControlID(175, 37), USSR);
  EXPECT_EQ(views().redrawnHexes, (std::vector<Hex>{{175, 37}}));
}

TEST_F(MapCountrySeamTest, AGoneMapIsNoLongerAsked) {
  {
    TMap other;
    other.Bind(&countries(), nullptr);
    countries().MapSeam = &other;
  }
  EXPECT_EQ(countries().MapSeam, nullptr);
  // The area still changes hands; only the map's part is left out.
  country(EasternPoland)->SetParent(major(MC::mcUSSR));
  EXPECT_EQ(country(EasternPoland)->Parent(), major(MC::mcUSSR));
}

class MapViewsTest : public testing::SessionTest {
 protected:
  TMap map;
};

TEST_F(MapViewsTest, TheBurmaRoadIsRedrawnOnlyWhenItOpensOrCloses) {
  map.SetBurmaRoadOpen(true);
  ASSERT_EQ(views().redrawnHexes.size(), 40u);
  // Each listed hex, then its neighbour across the listed hexside.
  EXPECT_EQ(views().redrawnHexes[0], (Hex{124, 89}));
  EXPECT_EQ(views().redrawnHexes[1], (Hex{125, 88}));  // north-east of an odd row
  EXPECT_EQ(views().redrawnHexes[2], (Hex{126, 88}));
  EXPECT_EQ(views().redrawnHexes[3], (Hex{125, 88}));
  EXPECT_EQ(views().redrawnHexes[39], (Hex{141, 85}));
  EXPECT_EQ(views().recomputeEnabled, 1);

  views().Clear();
  map.SetBurmaRoadOpen(true);
  EXPECT_TRUE(views().redrawnHexes.empty());
  EXPECT_EQ(views().recomputeEnabled, 0);
  map.SetBurmaRoadOpen(false);
  EXPECT_FALSE(map.BurmaRoadOpen());
  EXPECT_EQ(views().redrawnHexes.size(), 40u);
  EXPECT_EQ(views().recomputeEnabled, 1);
}

TEST_F(MapViewsTest, TheBurmaRoadListRunsFromBurmaIntoChina) {
  const auto& sides = TMap::BurmaRoadHexsides();
  EXPECT_EQ(sides.front().Hex, (TSmallPoint{124, 89}));
  EXPECT_EQ(sides.front().Hexside, 2);
  EXPECT_EQ(sides[9].Hex, (TSmallPoint{133, 88}));
  EXPECT_EQ(sides[9].Hexside, 2);
  EXPECT_EQ(sides[15].Hex, (TSmallPoint{138, 86}));
  EXPECT_EQ(sides[15].Hexside, 2);
  EXPECT_EQ(sides.back().Hex, (TSmallPoint{142, 85}));
  EXPECT_EQ(sides.back().Hexside, 0);
}

TEST_F(MapViewsTest, ANewCoastRedrawsTheNeighboursOnTheMap) {
  TCoastalData data;
  data.AdjacentTotal = 1;
  data.Adjacent[0] = 4;
  map.SetAdjacentSeaAreaData(10, 0, data);
  // Row 0 has no neighbours to the north.
  EXPECT_EQ(views().redrawnHexes, (std::vector<Hex>{{9, 0}, {11, 0}, {10, 1}, {9, 1}}));
  views().Clear();
  data.AdjacentTotal = 0;
  map.SetAdjacentSeaAreaData(10, 5, data);  // a removal redraws too
  EXPECT_EQ(views().redrawnHexes.size(), 6u);
  EXPECT_EQ(map.AdjacentSeaAreaDataPtr(10, 0)->Adjacent[0], 4);
}

}  // namespace
}  // namespace veltrana
