// The zones of control reaching a hex: a division only in its own hex, a
// corps also in its neighbours; and the sides they belong to.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "units/land_unit.h"
#include "world/hex_control_fixture.h"

namespace veltrana {
namespace map_zoc_test {

using namespace testing::fixture;
using MC = TMajorCountries;

constexpr TSmallPoint kHex{30, 30};

class MapZOCTest : public testing::HexControlTest {
 protected:
  // Moves the unit onto the map at the given hex, so the zone queries find it there. With division
  // true it makes a division, with false a corps, which is the difference the first test turns on.
  TLandUnit& Unit(TCountryID country, bool division, TSmallPoint hex) {
    auto* unit = new TLandUnit("Inf", division, country, TUnitType::utInfantry, 1941);
    unit->SetCombat(3);
    unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    return *unit;
  }
};

TEST_F(MapZOCTest, ACorpsReachesItsNeighboursADivisionOnlyItsOwnHex) {
  // Each power gets its side first, because GetHexZOCSides answers in sides and not in countries.
  major(MC::mcGermany)->SetSide(TSides::sdAxis);
  major(MC::mcUSSR)->SetSide(TSides::sdAllied);
  for (THexsideRange i = 0; i < 6; ++i) {
    const TSmallPoint n = TMap::AdjacentHex(kHex.x, kHex.y, i);
    Land(n.x, n.y, Germany);
  }
  Land(kHex.x, kHex.y, Germany);
  const TSmallPoint east = TMap::AdjacentHex(kHex.x, kHex.y, 2);
  const TSmallPoint west = TMap::AdjacentHex(kHex.x, kHex.y, 5);
  Unit(Germany, true, east);  // a division: its own hex only
  // The division stands one hexside away, so kHex still reads 0, while the hex it stands in
  // reports Germany.
  EXPECT_EQ(map().GetHexZOCCountries(kHex.x, kHex.y), 0);
  EXPECT_EQ(map().GetHexZOCCountries(east.x, east.y), MajorSetOf(MC::mcGermany));

  // The equality below also proves that the German division in the east still adds nothing once a
  // corps reaches kHex from the west.
  Unit(USSR, false, west);
  EXPECT_EQ(map().GetHexZOCCountries(kHex.x, kHex.y), MajorSetOf(MC::mcUSSR));
  // The answer is a bit mask with one bit for each side, numbered by the enum's value.
  EXPECT_EQ(map().GetHexZOCSides(kHex.x, kHex.y), 1u << static_cast<unsigned>(TSides::sdAllied));
}

TEST_F(MapZOCTest, NoZoneCrossesACoastStraitsAlpineOrLakeHexside) {
  using enum THexsideTerrainTypes;
  major(MC::mcUSSR)->SetSide(TSides::sdAllied);
  const TSmallPoint west = TMap::AdjacentHex(kHex.x, kHex.y, 5);
  for (TSmallPoint h : {kHex, west}) Land(h.x, h.y, Germany);
  Unit(USSR, false, west);
  // Without this check the zeros below could also come from a corps that never reached kHex at
  // all.
  ASSERT_EQ(map().GetHexZOCCountries(kHex.x, kHex.y), MajorSetOf(MC::mcUSSR));
  // A straits hexside is stored with its coast or lake.
  const THexsideTerrainSet straitsCoast = HexsideBit(hsStraits) | HexsideBit(hsCoast);
  const THexsideTerrainSet straitsLake = HexsideBit(hsStraits) | HexsideBit(hsLake);
  for (THexsideTerrainSet side : {HexsideBit(hsCoast), straitsCoast, straitsLake,
                                  HexsideBit(hsAlpine), HexsideBit(hsLake)}) {
    // Hexside 5 is the one kHex shares with the corps's hex. The whole set is replaced on each
    // pass and read back first, so a zero below belongs to exactly this terrain.
    map().SetHexsideTerrainSet(kHex.x, kHex.y, 5, side);
    ASSERT_EQ(map().GetHexsideTerrainSet(kHex.x, kHex.y, 5), side);
    EXPECT_EQ(map().GetHexZOCCountries(kHex.x, kHex.y), 0) << side;
    EXPECT_EQ(map().GetHexZOCSides(kHex.x, kHex.y), 0) << side;
  }
  // The set is emptied first, because the lake from the last pass would still stop the zone and
  // hide that a river alone lets it through.
  map().SetHexsideTerrainSet(kHex.x, kHex.y, 5, 0);
  map().SetHexsideTerrain(kHex.x, kHex.y, 5, hsRiver, true);
  EXPECT_EQ(map().GetHexZOCCountries(kHex.x, kHex.y), MajorSetOf(MC::mcUSSR));
}

}  // namespace map_zoc_test
}  // namespace veltrana
