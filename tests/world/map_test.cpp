// The world map without its files: the hex record, hexsides, control, the
// weather and coast queries, names, and the rail graph, on small maps made in
// code.

#include <gtest/gtest.h>

#include "game/session.h"
#include "support/session_fixture.h"
#include "world/map.h"
#include "world/map_load_steps.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

using enum THexsideTerrainTypes;
using testing::SessionTest;

THexsideTerrainSet Set(std::initializer_list<THexsideTerrainTypes> elements) {
  THexsideTerrainSet set = 0;
  for (const auto e : elements) set = static_cast<THexsideTerrainSet>(set | HexsideBit(e));
  return set;
}

TEST(HexsideByteTest, DecodesKindsFlagsAndRoads) {
  struct Case {
    std::uint8_t byte;
    THexsideTerrainSet set;
  };
  const Case cases[] = {
      {0x58, Set({hsRoad})},
      {0x5A, Set({hsRoad, hsCoast})},
      {0x50, Set({hsBurmaRoad})},
      {0x08, Set({hsRail})},
      {0x0E, Set({hsRail, hsCoast, hsStraits})},
      {0x0F, Set({hsRail, hsLake, hsStraits})},
      {0xF8 & ~0x08 & ~0x40, Set({hsFortL, hsTempFortL, hsTempFortR})},
      {0x78, Set({hsRoad, hsTempFortL})},
      {0x01, Set({hsAlpine})},
      {0x04, Set({hsRiver})},
      {0x05, Set({hsCanal})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeHexsideByte(c.byte), c.set) << int{c.byte};
    EXPECT_EQ(EncodeHexsideSet(c.set), c.byte) << int{c.byte};
  }
  // Straits are kept only with a coast or a lake.
  EXPECT_EQ(EncodeHexsideSet(Set({hsStraits})), 0);
}

TEST(HexDataTest, PacksThirteenBytesInFieldOrder) {
  THexData hex;
  hex.Data0 = 0x1234;
  hex.Data1 = 0xA1B2C3D4;
  hex.Data2 = 0x5678;
  hex.Data3 = 0x9ABC;
  hex.HSData = {0x11, 0x22, 0x33};
  const TPackedHexData bytes = PackHexData(hex);
  const TPackedHexData expected{0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0x78,
                                0x56, 0xBC, 0x9A, 0x11, 0x22, 0x33};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(UnpackHexData(bytes), hex);
}

class MapTest : public SessionTest {
 protected:
  TMap map;

  void Land(int c, int r, TTerrainTypes t = TTerrainTypes::teClear) { map.SetTerrain(c, r, t); }
};

TEST_F(MapTest, SeaHexHoldsItsSeaAreaWhereLandHoldsItsCountry) {
  // A fresh grid is all sea.
  map.SetHexSeaArea(5, 5, 42);
  map.SetHexSeaBox(5, 5, true);
  EXPECT_EQ(map.GetHexCountryID(5, 5), 255);
  EXPECT_EQ(map.GetHexSeaArea(5, 5), 42);  // the box bit is not part of it
  EXPECT_TRUE(map.GetHexSeaBox(5, 5));
  Land(5, 5);
  EXPECT_EQ(map.GetHexCountryID(5, 5), 42 | 0x80);

  map.GetHexData(6, 6)->Data2 = 8191;
  EXPECT_EQ(map.GetCityPortLabel(6, 6), -1);
  map.SetCityPortLabel(6, 6, 17);
  EXPECT_EQ(map.GetCityPortLabel(6, 6), 17);
  map.SetCityPortLabel(6, 6, -1);
  EXPECT_EQ(map.GetHexData(6, 6)->Data2, 8191);

  // Off the map nothing is read or written.
  map.SetTerrain(360, 0, TTerrainTypes::teForest);
  EXPECT_EQ(map.GetTerrain(360, 0), TTerrainTypes::teSea);
  EXPECT_EQ(map.GetHexData(-1, 3), nullptr);
}

TEST_F(MapTest, HexsidesThreeToFiveAreStoredByTheNeighbour) {
  map.SetHexsideTerrain(10, 5, 4, hsRiver, true);
  EXPECT_EQ(map.GetHexsideData(11, 6)[1], 4);
  map.SetHexsideTerrain(10, 6, 4, hsRiver, true);
  EXPECT_EQ(map.GetHexsideData(10, 7)[1], 4);
  EXPECT_TRUE(map.GetHexsideTerrain(10, 6, 4, hsRiver));
  EXPECT_TRUE(map.GetHexsideTerrain(10, 7, 1, hsRiver));

  // Across the east-west seam.
  map.SetHexsideTerrain(359, 8, 3, hsRail, true);
  EXPECT_TRUE(map.GetHexsideTerrain(0, 8, 0, hsRail));
  EXPECT_EQ(TMap::AdjacentHex(0, 8, 0), (TSmallPoint{359, 8}));
  TSmallPoint hex;
  EXPECT_FALSE(TMap::AdjacentHexLegal(4, 0, 1, hex));
  EXPECT_FALSE(TMap::AdjacentHexLegal(4, 0, 2, hex));
  // Off the map, hexsides 3 to 5 read as empty.
  EXPECT_EQ(map.GetHexsideTerrainSet(4, 194, 4), 0);

  map.SetHexsideTerrain(20, 20, 0, hsCoast, true);
  map.SetHexsideTerrain(20, 20, 5, hsCoast, true);
  map.ClearAllHexsideTerrain(20, 20);
  for (THexsideRange side = 0; side < 6; ++side)
    EXPECT_EQ(map.GetHexsideTerrainSet(20, 20, side), 0);
}

TEST_F(MapTest, VertexSpinesReadTheHexsidesBetweenTwoNeighbours) {
  // Spine 1 of (10, 10) is hexside 1 of its east neighbour.
  map.SetHexsideTerrain(11, 10, 1, hsCoast, true);
  EXPECT_TRUE(map.GetHexSpineTerrain(10, 10, 1, hsCoast));
  // Spine 3 is hexside 0 of the south-east neighbour.
  map.SetHexsideTerrain(10, 11, 0, hsLake, true);
  EXPECT_TRUE(map.GetHexSpineTerrain(10, 10, 3, hsLake));
  // No wrap: the spine of column 359 toward the east reads as empty.
  EXPECT_EQ(map.GetHexSpineTerrainSet(359, 10, 1), 0);
}

TEST_F(MapTest, AHexWithoutControllerHasNoSideAndWhite) {
  EXPECT_EQ(map.HexControlID(7, 7), 255);
  EXPECT_EQ(map.GetHexControl(7, 7), nullptr);
  EXPECT_EQ(map.GetHexControlSide(7, 7), TSides::sdNone);
  EXPECT_EQ(map.HexControlColor(7, 7), 0xFFFFFF);
}

TEST_F(MapTest, WeatherChangesTerrainAndHexsides) {
  Land(10, 10, TTerrainTypes::teDesert);
  map.SetWeatherZone(10, 10, TWeatherZones::wzMediterranean);
  session().weather[2] = TWeatherTypes::wBlizzard;
  EXPECT_EQ(map.GetHexWeather(10, 10), TWeatherTypes::wSnow);
  EXPECT_EQ(map.GetHexWeatherCombatMod(10, 10), 2);
  session().weather[2] = TWeatherTypes::wStorm;
  EXPECT_EQ(map.GetHexWeather(10, 10), TWeatherTypes::wRain);

  // Two frozen lake hexes: clear terrain, a river between them.
  session().weather[0] = TWeatherTypes::wSnow;
  Land(20, 20, TTerrainTypes::teLake);
  Land(21, 20, TTerrainTypes::teLake);
  map.SetHexsideTerrain(20, 20, 3, hsLake, true);
  EXPECT_EQ(map.GetWeatherTerrain(20, 20), TTerrainTypes::teClear);
  EXPECT_TRUE(map.GetWeatherHexsideTerrain(20, 20, 3, hsRiver));
  EXPECT_FALSE(map.GetWeatherHexsideTerrain(20, 20, 3, hsLake));
  EXPECT_EQ(map.AirStackingLimits(20, 20), 1);  // reads as clear
  session().weather[0] = TWeatherTypes::wFine;
  EXPECT_TRUE(map.GetWeatherHexsideTerrain(20, 20, 3, hsLake));
  EXPECT_EQ(map.AirStackingLimits(20, 20), 0);
}

TEST_F(MapTest, CoastsIslandsAndInvasions) {
  Land(30, 30);
  EXPECT_TRUE(map.IslandHex(30, 30));
  EXPECT_TRUE(map.InvasionHex(30, 30));
  EXPECT_TRUE(map.CoastalHex(30, 30));
  Land(31, 30);
  EXPECT_FALSE(map.IslandHex(30, 30));
  Land(5, 0);  // a neighbour is off the map
  EXPECT_FALSE(map.IslandHex(5, 0));

  // Landlocked but for a lake across a hexside.
  for (THexsideRange side = 0; side < 6; ++side) {
    const TSmallPoint n = TMap::AdjacentHex(50, 50, side);
    Land(n.x, n.y);
  }
  Land(50, 50);
  EXPECT_FALSE(map.CoastalHex(50, 50));
  map.SetHexsideTerrain(50, 50, 2, hsLake, true);
  EXPECT_TRUE(map.CoastalHex(50, 50));
  EXPECT_FALSE(map.InvasionHex(50, 50));
  EXPECT_EQ(map.AdjacentSeaAreasToString(50, 50), "");
}

TEST_F(MapTest, NamesAndPlaces) {
  Land(12, 40);
  EXPECT_EQ(map.GetSimpleHexName(12, 40), " [40, 12]");
  const std::int32_t label =
      map.AddLabel(new TMapLabel("KÖNIGSBERG-OST", 12, 40, 0, 0, 0, 0, 0, 0, 8, 0));
  map.SetCityPortLabel(12, 40, label);
  EXPECT_EQ(map.GetCityPortName(12, 40), "KÖNIGSBERG-OST");
  EXPECT_EQ(map.GetCityPortNameProper(12, 40), "Königsberg-Ost");
  EXPECT_EQ(map.GetSimpleHexName(12, 40), "Königsberg-Ost  [40, 12]");
  EXPECT_EQ(map.PortNameShort(12, 40), "Königsberg-Ost");

  map.SetPort(12, 40, TPortTypes::ptMajor);
  EXPECT_EQ(map.AirStackingLimits(12, 40), 3);
  map.SetCaptured(12, 40, true);
  EXPECT_EQ(map.AirStackingLimits(12, 40), 2);
  EXPECT_EQ(map.NavalStackingLimits(12, 40), 4);
  Land(13, 40, TTerrainTypes::teMountain);
  EXPECT_EQ(map.AirStackingLimits(13, 40), 0);

  map.SetCity(12, 40, TCityTypes::cyMajorCapital);
  EXPECT_EQ(map.PossiblePointsInHex(12, 40), 16);
}

TEST_F(MapTest, RailLinksAcrossTheSeamAndOverStraits) {
  map.SetHexsideTerrain(359, 4, 3, hsRail, true);
  // A strait between two rail hexes, and one to a hex without rail.
  map.SetHexsideTerrain(100, 4, 3, hsRail, true);
  map.SetHexsideTerrain(102, 4, 3, hsRail, true);
  map.SetHexsideTerrain(101, 4, 3, hsCoast, true);
  map.SetHexsideTerrain(101, 4, 3, hsStraits, true);
  map.SetHexsideTerrain(100, 4, 0, hsCoast, true);
  map.SetHexsideTerrain(100, 4, 0, hsStraits, true);
  for (const int c : {359, 0, 100, 101, 102, 103}) {
    map.FRailHexes.Add(new TRailHexData(static_cast<std::int16_t>(c), 4));
  }
  LinkRailHexes(map);
  EXPECT_EQ(map.GetRailHexData(359, 4)->RAdjacent[3], map.GetRailHexData(0, 4));
  EXPECT_EQ(map.GetRailHexData(0, 4)->RAdjacent[0], map.GetRailHexData(359, 4));
  TRailHexData& straits = *map.GetRailHexData(101, 4);
  EXPECT_EQ(straits.RAdjacent[3], map.GetRailHexData(102, 4));
  EXPECT_EQ(straits.RStraits, 1 << 3);
  EXPECT_EQ(map.GetRailHexData(100, 4)->RAdjacent[0], nullptr);  // (99, 4) has no rail
  EXPECT_EQ(map.GetRailHexData(50, 50), nullptr);
  // Rail comes first in the directions toward a hex.
  const THexsideArray sides = map.HexDirectionRail({101, 4}, {101, 10});
  EXPECT_EQ(sides[0], 0);
  EXPECT_EQ(sides[1], HexDirection({101, 4}, {101, 10})[0]);
}

// Three sea areas: 0 and 1 adjacent, 2 apart. Every hex is sea of area 0
// until made land or given to another area.
TEST(GameHexDistance, CountsASeaAreaAsOnePlaceReachedThroughItsEdge) {
  TSeaAreaTable seas;
  for (int i = 0; i < 3; ++i) {
    auto* sea = new TSeaArea("Sea " + std::to_string(i));
    sea->ID = static_cast<std::uint8_t>(i);
    seas.Add(sea);
  }
  seas.GetItem(0)->SetAdjacent(1, true, seas);
  TMap map;
  map.Bind(nullptr, &seas);
  for (int c = 50; c <= 60; ++c) map.SetHexSeaArea(c, 10, 1);
  for (int c = 100; c <= 110; ++c) map.SetHexSeaArea(c, 10, 2);
  map.SetTerrain(20, 40, TTerrainTypes::teClear);
  map.SetTerrain(25, 40, TTerrainTypes::teClear);
  seas.GetItem(0)->EdgeHexes().AddHex({10, 10});
  seas.GetItem(0)->EdgeHexes().AddHex({20, 35});
  seas.GetItem(2)->EdgeHexes().AddHex({100, 10});
  seas.GetItem(2)->EdgeHexes().AddHex({22, 38});

  struct Case {
    TSmallPoint a, b;
    std::uint16_t distance;
  };
  const Case cases[] = {
      {{-1, 0}, {20, 40}, 10000},  {{20, 40}, {-1, 0}, 10000},
      {{20, 40}, {20, 40}, 0},     {{20, 40}, {25, 40}, 5},  // land to land: plain hexes
      {{0, 0}, {200, 150}, 0},                               // one sea area, however far apart
      {{0, 0}, {55, 10}, 1},                                 // adjacent sea areas
      {{55, 10}, {0, 0}, 1},                                 //
      {{20, 40}, {0, 0}, 5},                                 // land to sea: to the nearest edge hex
      {{0, 0}, {20, 40}, 5},                                 //
      {{55, 10}, {20, 40}, 10000},                           // a sea area without edge hexes
      {{0, 0}, {105, 10}, 3},  // apart: between the nearest edge hexes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map.HexDistance(c.a, c.b), c.distance)
        << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
  }
}

}  // namespace
}  // namespace veltrana
