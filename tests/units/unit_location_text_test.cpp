// How a location reads: pools by their names, a hex by its place and country
// (or its sea area) with the row before the column, and a place off the grid
// as "None".

#include "units/unit_location_text.h"

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "support/small_world.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

// Builds a few hexes by hand, asks the text functions about them and compares the whole string.
// Coordinates go in as column and row, so {30, 40} comes out as [40, 30]; swapping them in a test
// would still compile. The text is worked out from the map and session at the moment of the call,
// which lets a test change the setup and ask again about the same hex. Other tests look at the
// expanded location behind the text, where -1 marks a missing coordinate.
class LocationTextTest : public testing::SmallWorldTest {};

TEST_F(LocationTextTest, PoolsReadByTheirNames) {
  struct Case {
    TUnitPlacement place;
    const char* text;
  };
  const Case cases[] = {
      {TUnitPlacement::upMoving, "Moving"},
      {TUnitPlacement::upReserve, "Reserve Pool"},
      {TUnitPlacement::upProduction, "Production"},
      {TUnitPlacement::upFutureForcePool, "Future Force Pool Addition"},
      {TUnitPlacement::upLendLeasePool, "Lend Lease Pool"},
      {TUnitPlacement::upDestroyed, "Destroyed"},
  };
  for (const Case& c : cases) {
    // The column, row and turn are passed in but must not show: a unit in a pool has no hex,
    // whatever its old coordinates say.
    EXPECT_EQ(UnitLocationText({c.place, 10, 20, TTurn::tMayJun}), c.text);
    const TUnitLocationFull full = ExpandUnitLocation({c.place, 10, 20, TTurn::tMayJun});
    EXPECT_EQ(full.Column, -1);
    EXPECT_EQ(full.RefRow, -1);
    EXPECT_FALSE(full.OnMap);
  }
}

TEST_F(LocationTextTest, HexesReadByPlaceAndCountryWithTheRowFirst) {
  Land(30, 40, Germany);
  City(30, 40, "BERLIN", TCityTypes::cyMajorCapital);
  Land(31, 40, Germany);
  // The city is stored in capitals and reads in mixed case.
  EXPECT_EQ(HexLocationText({30, 40}), "Berlin, Germany [40, 30]");
  EXPECT_EQ(HexLocationText({31, 40}), "Germany [40, 31]");
  // A sea hex reads as its sea area.
  map().SetHexSeaArea(5, 6, 1);
  EXPECT_EQ(HexLocationText({5, 6}), "Baltic Sea [6, 5]");
  EXPECT_EQ(HexLocationText(kNoHex), "None");
  // Column 360 lies outside the grid and is treated like kNoHex.
  EXPECT_EQ(HexLocationText({360, 6}), "None");

  const TUnitLocationFull none = MapLocationFull(kNoHex);
  // OnMap holds even for kNoHex, so it does not prove that there is a real hex; land, sea and
  // coordinates must be checked too.
  EXPECT_TRUE(none.OnMap);
  EXPECT_FALSE(none.OnLand);
  EXPECT_FALSE(none.AtSea);
  EXPECT_EQ(none.RefCol, -1);
}

TEST_F(LocationTextTest, ASeaHexKnowsItsSeaAreaAndBox) {
  map().SetHexSeaArea(7, 8, 2);
  // The section is found by looking for the hex among the sea area's boxes, so without this box
  // there would be no section 3 to report.
  session().seaAreas->GetItem(2)->SeaBoxes().SetBox(TSides::sdAxis, 3, {7, 8});
  const TUnitLocationFull full = MapLocationFullXY(7, 8);
  EXPECT_TRUE(full.AtSea);
  EXPECT_FALSE(full.OnLand);
  EXPECT_EQ(full.SeaAreaID, 2);
  EXPECT_EQ(full.Section, 3);
  EXPECT_EQ(full.RefCol, 7);
  Land(9, 8, Spain);
  EXPECT_TRUE(MapLocationFullXY(9, 8).OnLand);
  // On land the sea area is 0.
  EXPECT_EQ(MapLocationFullXY(9, 8).SeaAreaID, 0);
}

TEST_F(LocationTextTest, FranceUnderVichyAndContestedPartsReadAsTheirCountry) {
  Land(50, 50, France);
  Land(51, 50, VichyFrance);
  // Vichy France out of the game: its hexes are France's.
  EXPECT_EQ(HexLocationText({50, 50}), "France [50, 50]");
  EXPECT_EQ(HexLocationText({51, 50}), "France [50, 51]");
  // Bringing Vichy France into play changes the names of both hexes, although neither hex was
  // touched.
  session().setup.legalCountries.set(VichyFrance);
  session().setup.legalMajorCountries |= MajorSetOf(MC::mcVichyFrance);
  EXPECT_EQ(HexLocationText({50, 50}), "Occupied France [50, 50]");
  EXPECT_EQ(HexLocationText({51, 50}), "Vichy France [50, 51]");

  Land(52, 50, SpanishNationalists);
  EXPECT_EQ(HexLocationText({52, 50}), "Spanish Nationalists [50, 52]");
  country(SpanishNationalists)->AsSubCountry()->Contested = true;
  // While contested, the Nationalists' hex takes the name of Spain.
  EXPECT_EQ(HexLocationText({52, 50}), "Spain [50, 52]");
}

TEST_F(LocationTextTest, TheRowComesFirstAndAHexOfNoCountryReadsAsItsCoordinates) {
  Land(54, 21, Germany);
  EXPECT_EQ(LocationFullText(MapLocationFull({54, 21})), "Germany [21, 54]");
  Land(55, 21, kNoCountryID);
  EXPECT_EQ(HexLocationText({55, 21}), "[21, 55]");
  // This form has no coordinates to fall back on, so a hex with neither city nor country gives an
  // empty string.
  EXPECT_EQ(HexPlaceNameWithCountry({55, 21}), "");
  EXPECT_EQ(HexOrSeaAreaName({55, 21}), "[21, 55]");
  EXPECT_EQ(HexPlaceNameWithCoords({55, 21}), "[21, 55]");
}

TEST_F(LocationTextTest, PlaceNamesWithCountryCoordinatesOrSeaArea) {
  Land(30, 40, Germany);
  City(30, 40, "BERLIN", TCityTypes::cyMajorCapital);
  Land(31, 40, Germany);
  map().SetHexSeaArea(5, 6, 1);
  EXPECT_EQ(HexPlaceNameWithCountry({30, 40}), "Berlin, Germany");
  EXPECT_EQ(HexPlaceNameWithCountry({31, 40}), "Germany");
  EXPECT_EQ(HexCityNameOrLocationText({30, 40}), "Berlin [40, 30]");
  // Without a city, this form falls back to the country and coordinates.
  EXPECT_EQ(HexCityNameOrLocationText({31, 40}), "Germany [40, 31]");
  EXPECT_EQ(HexPlaceNameWithCoords({30, 40}), "Berlin [40, 30]");
  EXPECT_EQ(HexOrSeaAreaName({30, 40}), "Berlin");
  // Here the fallback skips the country: a land hex without a city gives only its coordinates, and
  // a sea hex only its area's name.
  EXPECT_EQ(HexOrSeaAreaName({31, 40}), "[40, 31]");
  EXPECT_EQ(HexOrSeaAreaName({5, 6}), "Baltic Sea");
}

TEST_F(LocationTextTest, AtSeaTheSectionFollows) {
  map().SetHexSeaArea(7, 8, 2);
  // An Allied box gives the section here and an Axis box in the earlier test, so both sides' boxes
  // are searched.
  session().seaAreas->GetItem(2)->SeaBoxes().SetBox(TSides::sdAllied, 3, {7, 8});
  EXPECT_EQ(UnitLocationTextWithSection({TUnitPlacement::upOnMap, 7, 8, TTurn::tJanFeb}),
            "Bay of Biscay [8, 7] [Section 3]");
  Land(9, 8, Spain);
  EXPECT_EQ(UnitLocationTextWithSection({TUnitPlacement::upOnMap, 9, 8, TTurn::tJanFeb}),
            "Spain [8, 9]");
  // The coordinates are those of the sea box above, yet the pool decides and no section is added.
  EXPECT_EQ(UnitLocationTextWithSection({TUnitPlacement::upReserve, 7, 8, TTurn::tJanFeb}),
            "Reserve Pool");
}

}  // namespace
}  // namespace veltrana
