// The rail movement search: the nodes a stack may reach by rail, the path
// back, used straits, enemy zones of control, the marks of an earlier
// search, and CheckOnly.

#include <gtest/gtest.h>

#include "game/krov_game.h"
#include "move_search_fixture.h"
#include "movement/rail_move_search.h"
#include "world/map_load_steps.h"
#include "world/rail_hex_table.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using enum TUnitType;

// Each test draws rail hexsides on the map, turns their hexes into linked nodes, picks up a stack
// and runs the search, then mostly reads the outcome from the nodes themselves. Railway has to
// come before Link, because Link hands out control only to nodes already in FRailHexes. Nodes
// outlive a single search, so tests that search repeatedly clear the moving stack, pick up a fresh
// one and read the same nodes again.
class RailMoveSearchTest : public testing::MoveSearchTest {
 protected:
  void SetUp() override {
    MoveSearchTest::SetUp();
    session().Game()->BypassPhase(TPhase::pRailMovement);
  }
  // A railway along the hexes, each hexside to the next one.
  void Railway(const std::vector<TSmallPoint>& Hexes) {
    // Writing the bound as i + 1 keeps an empty list from wrapping the unsigned size; n hexes get
    // n - 1 rail hexsides.
    for (std::size_t i = 0; i + 1 < Hexes.size(); ++i) {
      const THexsideRange side = ConnectingHexsideRange(Hexes[i], Hexes[i + 1]);
      map().SetHexsideTerrain(Hexes[i].x, Hexes[i].y, side, THexsideTerrainTypes::hsRail, true);
    }
    for (TSmallPoint h : Hexes) {
      // Railways may share hexes, as the two paths to one target do, so a hex that already has a
      // node gets no second one.
      if (Node(h) == nullptr) map().FRailHexes.Add(new TRailHexData(h.x, h.y));
    }
  }
  void Link() {
    LinkRailHexes(map());
    // Every node goes to the Axis whoever owns its hex, so the Vichy French hex below still
    // carries an Axis railway.
    for (std::int32_t i = 0; i < map().FRailHexes.Count(); ++i) {
      map().FRailHexes.GetItem(i)->RControl = TSides::sdAxis;
    }
  }
  TRailHexData* Node(TSmallPoint Hex) { return map().GetRailHexData(Hex.x, Hex.y); }
};

TEST_F(RailMoveSearchTest, ALineIsReachedWithItsPathBack) {
  const auto line = Line(kStart, 0, 4);
  Railway(line);
  Link();
  PickUp({Mover(utInfantry, 4)});
  // Without CheckOnly the return value is false even though nodes were reached; the result is in
  // the nodes.
  EXPECT_FALSE(moving().SetStackValues(false, false));
  for (std::size_t i = 1; i < line.size(); ++i) {
    const TRailHexData& n = *Node(line[i]);
    EXPECT_TRUE(n.RInclude);
    EXPECT_EQ(static_cast<std::size_t>(n.RHexCount), i);
    EXPECT_EQ(n.RPrevious, Node(line[i - 1]));
    // The line runs in direction 0, so the way back is the opposite hexside, 0 + 3.
    EXPECT_EQ(n.RPreviousHexside, 3);
    EXPECT_FALSE(n.RHostile);
  }
  EXPECT_EQ(session().view.waitCursorCount, 0);
}

TEST_F(RailMoveSearchTest, AStraitsHexsideItsSideHasCrossedBlocks) {
  const auto line = Line(kStart, 0, 3);
  Railway(line);
  Link();
  // Bit 0 is hexside 0, from line[1] to line[2]: line[1] stays reachable, while everything beyond
  // it depends on the crossing.
  Node(line[1])->RStraits |= 1u;  // the railway crosses straits there
  for (bool used : {false, true}) {
    SCOPED_TRACE(used ? "crossed this turn" : "not crossed");
    Node(line[1])->RStraitsUsed[0] = used ? 1 : 0;
    moving().Clear();
    PickUp({Mover(utInfantry, 4)});
    SetRailMoveValues(moving(), false);
    EXPECT_TRUE(Node(line[1])->RInclude);
    EXPECT_EQ(Node(line[2])->RInclude, !used);
    EXPECT_EQ(Node(line[3])->RInclude, !used);
  }
}

TEST_F(RailMoveSearchTest, AnEnemyZoneOfControlEndsThePathAndNeedsAFriendlyLandUnit) {
  const auto line = Line(kStart, 0, 4);
  Railway(line);
  Link();
  // This hex borders line[2] and line[3] but not line[4], so line[4] can only be missing because
  // the path ended earlier.
  const TSmallPoint enemy = Next(line[2], 1);
  Unit(utInfantry, enemy.x, enemy.y, USSR);
  for (bool friendly : {false, true}) {
    SCOPED_TRACE(friendly ? "a friendly land unit there" : "no friendly unit");
    if (friendly) Unit(utInfantry, line[2].x, line[2].y, Germany);
    moving().Clear();
    PickUp({Mover(utInfantry, 4)});
    SetRailMoveValues(moving(), false);
    EXPECT_TRUE(Node(line[2])->REnemyZOC);
    EXPECT_EQ(Node(line[2])->RInclude, friendly);
    EXPECT_FALSE(Node(line[4])->RInclude);
  }
}

TEST_F(RailMoveSearchTest, ANodeIncludedByAnEarlierSearchIsNotIncludedByTheNext) {
  const auto line = Line(kStart, 0, 2);
  Railway(line);
  const auto apart = Line(Next(kStart, 3), 3, 1);  // a railway of its own
  Railway(apart);
  Link();
  // The mark is set by hand on a railway that no rail hexside joins to the start, so only a reset
  // by the search can remove it.
  Node(apart[1])->RInclude = true;
  PickUp({Mover(utInfantry, 4)});
  SetRailMoveValues(moving(), false);
  EXPECT_TRUE(Node(line[2])->RInclude);
  EXPECT_FALSE(Node(apart[1])->RInclude);
}

// Two paths of two hexes to T: the first found enters hostile Vichy French
// land, the second does not and takes T over.
TEST_F(RailMoveSearchTest, OfEqualPathsTheOneAvoidingHostileVichyLandWins) {
  const TSmallPoint hostile = Next(kStart, 0);
  const TSmallPoint plain = Next(kStart, 1);
  const TSmallPoint target = Next(hostile, 1);
  ASSERT_TRUE(target == Next(plain, 0));
  Railway({kStart, hostile, target});
  Railway({kStart, plain, target});
  Own(hostile.x, hostile.y, VichyFrance);
  Link();
  session().Game()->MetropolitanVichyFrance.set(VichyFrance);
  PickUp({Mover(utInfantry, 4)});
  ASSERT_TRUE(UnitStacks(session()).MovingStack->FirstMovingUnit()->CanCollapseVichy());
  SetRailMoveValues(moving(), false);
  // The hostile hex must really have been entered, or the target would have had just one path to
  // choose from.
  ASSERT_TRUE(Node(hostile)->RInclude);
  EXPECT_TRUE(Node(hostile)->RHostile);
  EXPECT_TRUE(Node(target)->RInclude);
  EXPECT_EQ(Node(target)->RPrevious, Node(plain));
  EXPECT_FALSE(Node(target)->RHostile);
  // Both paths count 2, so length cannot have decided between them.
  EXPECT_EQ(Node(target)->RHexCount, 2);
}

TEST_F(RailMoveSearchTest, CheckOnlyAsksForAStationUnlessTheStackIsAnHQ) {
  const auto line = Line(kStart, 0, 3);
  Railway(line);
  Link();
  struct Case {
    const char* what;
    TUnitType type;
    bool city;
    bool found;
  };
  const Case cases[] = {
      {"infantry, no station", utInfantry, false, false},
      {"infantry, a city on the line", utInfantry, true, true},
      {"an HQ", utInfantryHQ, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.city) City(line[3].x, line[3].y, "Junction");
    moving().Clear();
    PickUp({Mover(c.type, 4)});
    // With CheckOnly the return value itself is the answer.
    EXPECT_EQ(moving().SetStackValues(true, false), c.found);
  }
}

}  // namespace
}  // namespace veltrana
