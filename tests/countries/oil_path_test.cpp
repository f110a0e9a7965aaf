// Tracing oil for Germany along a corridor of land hexes in row 21 of the
// stack world, and between small shores by sea: what opens and what cuts
// the path.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "../units/relations_fixture.h"
#include "countries/oil_path.h"
#include "countries/trace_passages.h"
#include "world/coast.h"
#include "world/map.h"
#include "world/sea_area.h"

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
  // A German land hex, held by Germany.
  void LandHex(TSmallPoint hex) {
    TMap& map = *session().map;
    map.SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    map.SetHexCountryID(hex.x, hex.y, fixture::Germany);
    map.SetHexControlID(hex.x, hex.y, fixture::Germany);
  }
  // The hexside terrain between two neighbours.
  void Link(TSmallPoint A, TSmallPoint B, THexsideTerrainSet Sides) {
    for (THexsideRange side = 0; side < 6; ++side) {
      if (TMap::AdjacentHex(A.x, A.y, side) == B) {
        session().map->SetHexsideTerrainSet(A.x, A.y, side, Sides);
        return;
      }
    }
    ADD_FAILURE() << "not neighbours";
  }
  // Length land hexes from column 54 on; Sides the hexside terrain between
  // each two.
  void Corridor(int Length, THexsideTerrainSet Sides) {
    for (int i = 0; i < Length; ++i) {
      LandHex(At(i));
      if (i > 0) Link(At(i - 1), At(i), Sides);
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
       [this] { session().map->SetHexControlID(At(3).x, At(3).y, fixture::Italy); }, 5, false},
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

// Beside the straight line At(0), At(1), At(2) over clear hexsides runs a
// railway through the two hexes above it. The first walk keeps to the
// railway; only when the railway is broken does the second walk, which
// starts afresh, take the straight line. The walk's visits tell which.
TEST_F(OilPathTest, TheFirstWalkKeepsToRailAndRoadTheSecondTakesAnyHexside) {
  using enum THexsideTerrainTypes;
  const TSmallPoint S = At(0), M = At(1), D = At(2);
  // The neighbour of both A and B in the row above.
  const auto above = [](TSmallPoint A, TSmallPoint B) {
    for (THexsideRange a = 0; a < 6; ++a) {
      const TSmallPoint n = TMap::AdjacentHex(A.x, A.y, a);
      if (n.y != A.y - 1) continue;
      for (THexsideRange b = 0; b < 6; ++b) {
        if (TMap::AdjacentHex(B.x, B.y, b) == n) return n;
      }
    }
    ADD_FAILURE() << "no common neighbour above";
    return A;
  };
  const TSmallPoint B = above(S, M), C = above(M, D);
  struct Case {
    const char* name;
    THexsideTerrainSet lastRail;
    bool railWalked, straightWalked;
  };
  const Case cases[] = {
      {"the railway whole: found by the first walk", HexsideBit(hsRail), true, false},
      {"the railway on a road at its end: still the first", HexsideBit(hsRoad), true, false},
      {"the railway broken: found by the second, along the line", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Corridor(3, 0);
    for (TSmallPoint hex : {B, C}) LandHex(hex);
    Link(S, B, HexsideBit(hsRail));
    Link(B, C, HexsideBit(hsRail));
    Link(C, D, c.lastRail);
    TOilPathVisits visits;
    EXPECT_TRUE(CanTraceOilPath(session(), *major(MC::mcGermany), S, D, nullptr, visits));
    EXPECT_EQ(visits.Visited(B), c.railWalked);
    EXPECT_EQ(visits.Visited(M), c.straightWalked);
  }
}

// Three shores: S alone, P and Q joined by rail, D alone, and E alone. Sea
// area 3 touches S, P and E; sea area 1 touches Q and D. The two areas do
// not meet.
class OilPathSeaTest : public OilPathTest {
 protected:
  static constexpr TSmallPoint S{60, 30}, P{70, 30}, Q{71, 30}, D{80, 30}, E{90, 30};
  static constexpr std::uint8_t kOtherSea = 1;
  void SetUp() override {
    OilPathTest::SetUp();
    TakeSides();
    TMap& map = *session().map;
    TSeaAreaTable& seas = *session().seaAreas;
    TSeaArea& other = *seas.GetItem(kOtherSea);
    for (int box = 0; box < 5; ++box) {
      other.SeaBoxes().SetBox(TSides::sdAllied, box, {static_cast<std::int16_t>(38 + box), 100});
      other.SeaBoxes().SetBox(TSides::sdAxis, box, {static_cast<std::int16_t>(38 + box), 101});
    }
    for (int column = 0; column < 360; ++column) {
      for (int row = 100; row < 102; ++row) map.SetHexSeaArea(column, row, kOtherSea);
    }
    for (TSmallPoint hex : {S, P, Q, D, E}) {
      LandHex(hex);
      map.SetPort(hex.x, hex.y, TPortTypes::ptMinor);
    }
    Link(P, Q, HexsideBit(THexsideTerrainTypes::hsRail));
    Shore(S, kSeaArea);
    Shore(P, kSeaArea);
    Shore(E, kSeaArea);
    Shore(Q, kOtherSea);
    Shore(D, kOtherSea);
  }
  // Hex is coastal on the sea area, and a port of it.
  void Shore(TSmallPoint Hex, std::uint8_t SeaArea) {
    TCoastalData coast;
    coast.Column = Hex.x;
    coast.Row = Hex.y;
    coast.AdjacentTotal = 1;
    coast.Adjacent[0] = SeaArea;
    session().map->SetAdjacentSeaAreaData(Hex.x, Hex.y, coast);
    TAdjacentPortTable& ports = session().seaAreas->GetItem(SeaArea)->AdjacentPorts();
    ports.SetMap(session().map.get());
    ports.Add(Hex);
  }
  bool Trace(TSmallPoint From, TSmallPoint To) {
    return CanTraceOilPath(session(), *major(MC::mcGermany), From, To, nullptr);
  }
};

TEST_F(OilPathSeaTest, APathThatHasLandedPutsToSeaAgainOnlyAtSourceOrDest) {
  struct Case {
    const char* name;
    TSmallPoint from, to;
    bool sourcePort;
    bool traced;
  };
  const Case cases[] = {
      {"one stretch by sea from a port", S, E, true, true},
      {"overland to a port, then by sea", P, D, true, true},
      {"landed at a port, not to sea again from another", S, D, true, false},
      {"a source on the coast puts to sea without a port", S, E, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session().map->SetPort(c.from.x, c.from.y,
                           c.sourcePort ? TPortTypes::ptMinor : TPortTypes::ptNone);
    EXPECT_EQ(Trace(c.from, c.to), c.traced);
  }
}

// Sweden in the middle of the railway; Finland and Norway away from it.
TEST_F(OilPathTest, SwedenOpensToGermanyWithItsUnitsInFinlandAndNorway) {
  TMinorCountry* sweden = AddCountry<TMinorCountry>("Sweden");
  TMinorCountry* finland = AddCountry<TMinorCountry>("Finland");
  TMinorCountry* norway = AddCountry<TMinorCountry>("Norway");
  session().setup.legalCountries.set();
  Corridor(6, HexsideBit(THexsideTerrainTypes::hsRail));
  TMap& map = *session().map;
  map.SetHexCountryID(At(3).x, At(3).y, sweden->ID);
  map.SetHexControlID(At(3).x, At(3).y, sweden->ID);
  const TSmallPoint inFinland{100, 40}, inNorway{110, 40};
  for (const auto& [hex, id] :
       {std::pair{inFinland, finland->ID}, std::pair{inNorway, norway->ID}}) {
    map.SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    map.SetHexCountryID(hex.x, hex.y, id);
    map.SetHexControlID(hex.x, hex.y, id);
  }
  TMajorCountry& germany = *major(MC::mcGermany);
  struct Step {
    const char* name;
    std::function<void()> set;
    bool traced;
  };
  const Step steps[] = {
      {"neutral Sweden is closed", nullptr, false},
      {"a German unit in Finland", [&] { Place(*Infantry(), inFinland); }, false},
      {"and one in neutral Norway", [&] { Place(*Infantry(), inNorway); }, false},
      {"Norway at war", [&] { germany.SetRelations(norway->ID, TRelations::crWar); }, true},
      {"Norway neutral again, Sweden at war",
       [&] {
         germany.SetRelations(norway->ID, TRelations::crNeutral);
         major(MC::mcCommonwealth)->SetRelations(sweden->ID, TRelations::crWar);
       },
       true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.set) s.set();
    EXPECT_EQ(Trace(5), s.traced);
  }
}

// The German stacks the Swedish passage looks for: a German unit in each of
// the two countries, wherever it stands in its stack; anyone else's units
// there count for nothing.
TEST_F(OilPathTest, GermanUnitsInFinlandAndNorwayAreFoundInTheirStacks) {
  TMinorCountry* finland = AddCountry<TMinorCountry>("Finland");
  TMinorCountry* norway = AddCountry<TMinorCountry>("Norway");
  TMap& map = *session().map;
  const TSmallPoint inFinland{100, 40}, inNorway{300, 150}, elsewhere{200, 100};
  for (const auto& [hex, id] : {std::pair{inFinland, finland->ID},
                                std::pair{inNorway, norway->ID}, std::pair{elsewhere, fixture::Germany}}) {
    map.SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    map.SetHexCountryID(hex.x, hex.y, id);
  }
  struct Step {
    const char* name;
    std::function<void()> set;
    bool seen;
  };
  TLandUnit* german = nullptr;
  const Step steps[] = {
      {"no units", nullptr, false},
      {"Italians in both", [&] {
         Place(*Infantry(fixture::Italy), inFinland);
         Place(*Infantry(fixture::Italy), inNorway);
       }, false},
      {"Germans at home", [&] { Place(*Infantry(), elsewhere); }, false},
      {"a German behind the Italians in Finland", [&] { Place(*Infantry(), inFinland); }, false},
      {"and one in Norway", [&] { german = Infantry(); Place(*german, inNorway); }, true},
      {"the one in Norway gone home", [&] { Place(*german, elsewhere); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.set) s.set();
    EXPECT_EQ(GermanUnitsInFinlandAndNorway(session()), s.seen);
  }
}

}  // namespace oil_path_test
}  // namespace veltrana
