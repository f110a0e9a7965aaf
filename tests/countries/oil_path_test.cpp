// Tracing oil for Germany along a corridor of land hexes in row 21 of the
// stack world: what opens and what cuts the path.

#include <gtest/gtest.h>

#include <functional>

#include "../units/relations_fixture.h"
#include "countries/oil_path.h"
#include "world/map.h"

namespace veltrana {
namespace oil_path_test {

using namespace testing;

class OilPathTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    // As a new game's political set-up gives it: the hexes of its side.
    major(MC::mcGermany)->AllowHexUse = MajorSetOf(MC::mcGermany);
  }
  static constexpr std::int16_t kRow = 21, kFirst = 54;
  TSmallPoint At(int i) const { return {static_cast<std::int16_t>(kFirst + i), kRow}; }
  // Length land hexes from column 54 on, German and German-held; Sides the
  // hexside terrain between each two.
  void Corridor(int Length, THexsideTerrainSet Sides) {
    TMap& map = *session().map;
    for (int i = 0; i < Length; ++i) {
      const TSmallPoint hex = At(i);
      map.SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
      map.SetHexCountryID(hex.x, hex.y, fixture::Germany);
      map.SetHexControlID(hex.x, hex.y, fixture::Germany);
      if (i == 0) continue;
      for (THexsideRange side = 0; side < 6; ++side) {
        const TSmallPoint before = At(i - 1);
        if (TMap::AdjacentHex(before.x, before.y, side) == hex) {
          map.SetHexsideTerrainSet(before.x, before.y, side, Sides);
        }
      }
    }
  }
  bool Trace(int To, const TMinorCountry* resource = nullptr) {
    return CanTraceOilPath(session(), *major(MC::mcGermany), At(0), At(To), resource);
  }
};

TEST_F(OilPathTest, APathFollowsUsableHexsidesAndStopsAtWhatCutsIt) {
  using enum THexsideTerrainTypes;
  struct Case {
    const char* name;
    int length;
    THexsideTerrainSet sides;
    std::function<void()> set;
    int to;
    bool traced;
  };
  const Case cases[] = {
      {"source and destination the same", 1, 0, nullptr, 0, true},
      {"along a railway", 6, HexsideBit(hsRail), nullptr, 5, true},
      {"over clear hexsides, in the second pass", 6, 0, nullptr, 5, true},
      {"not over the Alps", 6, HexsideBit(hsAlpine), nullptr, 5, false},
      {"not through a hex held by a power that refuses its hexes", 6, HexsideBit(hsRail),
       [this] { session().map->SetHexControlID(At(3).x, At(3).y, fixture::Italy); },
       5, false},
      {"a European detour past 150 hexes is cut", 153, HexsideBit(hsRail),
       [this] { country(fixture::Germany)->Europe = true; }, 152, false},
      {"the same distance in Asia is not", 153, HexsideBit(hsRail),
       [this] { country(fixture::Germany)->Asia = true; }, 152, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    country(fixture::Germany)->Europe = false;
    Corridor(c.length, c.sides);
    if (c.set) c.set();
    EXPECT_EQ(Trace(c.to), c.traced);
  }
}

// Italy's hexes are open to a German trace of Italian oil.
TEST_F(OilPathTest, TheResourcesOwnCountryLetsThePathThrough) {
  Corridor(6, HexsideBit(THexsideTerrainTypes::hsRail));
  session().map->SetHexControlID(At(3).x, At(3).y, fixture::Italy);
  EXPECT_FALSE(Trace(5));
  EXPECT_TRUE(Trace(5, major(MC::mcItaly)));
}

}  // namespace oil_path_test
}  // namespace veltrana
