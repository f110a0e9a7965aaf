// Whether two locations are the same: pools by their kind (production by the
// turn of arrival as well), map hexes by their hex, and locations at sea by
// the side's reference hex and the section, which does not count while
// units return to base. And the middle hex of a sea area's boxes.

#include "units/unit_locations.h"

#include <gtest/gtest.h>

#include "game/krov_game.h"
#include "support/small_world.h"

namespace veltrana {
namespace {

using testing::fixture::Germany;

class SameLocation : public testing::SmallWorldTest {
 protected:
  static TUnitLocation At(TUnitPlacement Place, TTurn Turn = TTurn::tJanFeb) {
    return {Place, 10, 20, Turn};
  }
};

TEST_F(SameLocation, ProductionPlacesDifferByTheirTurnOtherPoolsNever) {
  using P = TUnitPlacement;
  const TUnitLocation mayJun = At(P::upProduction, TTurn::tMayJun);
  EXPECT_TRUE(SameUnitLocation(mayJun, ExpandUnitLocation(At(P::upProduction, TTurn::tMayJun))));
  EXPECT_FALSE(SameUnitLocation(mayJun, ExpandUnitLocation(At(P::upProduction, TTurn::tJulAug))));
  // The turn of a unit in any other pool means nothing.
  for (P pool : {P::upReserve, P::upForcePool, P::upRepair, P::upDestroyed}) {
    EXPECT_TRUE(
        SameUnitLocation(At(pool, TTurn::tMayJun), ExpandUnitLocation(At(pool, TTurn::tJulAug))));
    EXPECT_TRUE(SameUnitLocationFull(ExpandUnitLocation(At(pool, TTurn::tMayJun)),
                                     ExpandUnitLocation(At(pool, TTurn::tJulAug))));
  }
  EXPECT_FALSE(SameUnitLocation(At(P::upReserve), ExpandUnitLocation(At(P::upForcePool))));
  EXPECT_FALSE(SameUnitLocationFull(ExpandUnitLocation(At(P::upProduction, TTurn::tMayJun)),
                                    ExpandUnitLocation(At(P::upProduction, TTurn::tJulAug))));
  Land(10, 20, Germany);
  Land(11, 20, Germany);
  EXPECT_TRUE(HexMatchesLocation(MapLocationFullXY(10, 20), {10, 20}));
  EXPECT_FALSE(HexMatchesLocation(MapLocationFullXY(10, 20), {11, 20}));
}

TEST_F(SameLocation, AtSeaTheSectionCountsExceptWhileReturningToBase) {
  map().SetHexSeaArea(7, 8, 2);
  map().SetHexSeaArea(7, 9, 2);
  TSeaBoxSet& boxes = session().seaAreas->GetItem(2)->SeaBoxes();
  boxes.SetBox(TSides::sdAxis, 0, {6, 8});
  boxes.SetBox(TSides::sdAxis, 1, {7, 8});
  boxes.SetBox(TSides::sdAxis, 3, {7, 9});
  const TUnitLocationFull one = MapLocationFullForSideXY(TSides::sdAxis, 7, 8);
  const TUnitLocationFull three = MapLocationFullForSideXY(TSides::sdAxis, 7, 9);
  ASSERT_EQ(one.RefCol, 6);
  ASSERT_EQ(three.RefCol, 6);
  EXPECT_EQ(one.Section, 1);
  EXPECT_EQ(three.Section, 3);
  // Seen from no side a sea hex is its own reference.
  EXPECT_EQ(MapLocationFullForSide(TSides::sdNone, {7, 9}).RefRow, 9);

  TKROVGame& game = session().CreateGame();
  struct Case {
    TPhase phase;
    bool same;
  };
  for (const Case c : {Case{TPhase::pNavalMovement, false}, Case{TPhase::pReturnToBaseA, true},
                       Case{TPhase::pReturnToBaseD, true}, Case{TPhase::pStayAtSeaA, false}}) {
    game.BypassPhase(c.phase);
    EXPECT_EQ(SameUnitLocationFull(one, three), c.same) << static_cast<int>(c.phase);
  }
  EXPECT_TRUE(SameUnitLocationFull(one, MapLocationFullForSideXY(TSides::sdAxis, 7, 8)));
}

TEST_F(SameLocation, TheMiddleBoxHexLiesBetweenTheBoxesTwo) {
  TSeaBoxSet& boxes = session().seaAreas->GetItem(1)->SeaBoxes();
  boxes.SetBox(TSides::sdAllied, 2, {40, 11});
  boxes.SetBox(TSides::sdAxis, 2, {42, 10});
  // One row apart: the Axis box stands for the middle.
  EXPECT_EQ(SeaAreaMiddleBoxHex(1), (TSmallPoint{42, 10}));
  boxes.SetBox(TSides::sdAxis, 2, {42, 4});
  EXPECT_EQ(SeaAreaMiddleBoxHex(1), (TSmallPoint{40, 7}));
  map().SetHexSeaArea(41, 5, 1);
  EXPECT_EQ(SeaBoxMiddleOfLocation({41, 5}), (TSmallPoint{40, 7}));
  Land(43, 5, Germany);
  EXPECT_EQ(SeaBoxMiddleOfLocation({43, 5}), (TSmallPoint{43, 5}));
}

}  // namespace
}  // namespace veltrana
