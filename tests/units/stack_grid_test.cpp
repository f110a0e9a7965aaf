// The stack grid: every hex answers its map stack or the shared empty one,
// stacks come and go with their units, and the walk over non-empty hexes
// runs row by row.

#include "units/stack_grid.h"

#include <gtest/gtest.h>

#include "stack_fixture.h"
#include "units/special_unit.h"

namespace veltrana {
namespace {

using namespace testing;

class StackGridTest : public StackTest {};

TEST_F(StackGridTest, AnEmptyHexAnswersTheEmptyMapStackDescribingIt) {
  TMapStack& empty = stacks().EmptyMapStack;
  EXPECT_EQ(grid().GetItem(12, 40), &empty);
  EXPECT_EQ(empty.Location(), (TSmallPoint{12, 40}));
  // Off the map it is answered as it stands.
  EXPECT_EQ(grid().GetItem(400, 10), &empty);
  EXPECT_EQ(empty.Location(), (TSmallPoint{12, 40}));
  // No unit ever enters it.
  EXPECT_THROW(empty.Add(Infantry()), std::logic_error);
  EXPECT_EQ(empty.Count(), 0);
}

TEST_F(StackGridTest, TheLastUnitLeavingAHexLeavesTheEmptyMapStack) {
  TUnit* a = Infantry();
  TUnit* b = Infantry();
  a->MoveToLoc(At(kLand), false);
  b->MoveToLoc(At(kLand), true);
  TMapStack* stack = grid().GetItem(kLand.x, kLand.y);
  ASSERT_NE(stack, &stacks().EmptyMapStack);
  EXPECT_EQ(stack->Location(), kLand);
  // On top goes first.
  EXPECT_EQ(stack->GetItem(0), b);
  EXPECT_EQ(stack->GetItem(1), a);
  a->MoveToLoc(At(kOtherLand), false);
  b->MoveToLoc(Pool(TUnitPlacement::upForcePool), false);
  EXPECT_EQ(grid().GetItem(kLand.x, kLand.y), &stacks().EmptyMapStack);
  EXPECT_EQ(stacks().EmptyMapStack.Count(), 0);
  EXPECT_EQ(grid().GetItem(kOtherLand.x, kOtherLand.y)->GetItem(0), a);
  // Off the map a unit has no hex.
  EXPECT_EQ(b->Column(), 0);
  EXPECT_FALSE(b->OnMap);
}

TEST_F(StackGridTest, FetchWalksTheHexesRowByRowAcrossTheEdge) {
  for (TSmallPoint hex : {TSmallPoint{0, 6}, TSmallPoint{359, 5}, TSmallPoint{358, 5}}) {
    Place(*Infantry(), hex);
  }
  std::vector<TSmallPoint> found;
  for (TMapStack* s = grid().FetchFirst(); s != nullptr; s = grid().FetchNext()) {
    found.push_back(s->Location());
  }
  EXPECT_EQ(found, (std::vector<TSmallPoint>{{358, 5}, {359, 5}, {0, 6}}));
}

TEST_F(StackGridTest, WholeMapPassesGoColumnByColumn) {
  TUnit* east = Infantry();
  TUnit* west = Infantry();
  Place(*east, {200, 3});
  Place(*west, {100, 90});
  std::vector<TUnit*> seen;
  grid().ProcessEachUnit([&](TUnit& u) { seen.push_back(&u); });
  EXPECT_EQ(seen, (std::vector<TUnit*>{west, east}));
  EXPECT_EQ(grid().UnitCount([](const TUnit&) { return true; }), 2);
  // A pass may take units off the map as it goes.
  grid().ProcessEachUnit([](TUnit& u) { u.MoveToRemovedPool(); });
  EXPECT_FALSE(grid().HasAnyUnit([](const TUnit&) { return true; }));
}

// A pass finds what a look at each hex in turn would find, though a visit
// gives hexes stacks or takes them away: a unit moved ahead of the pass is met
// again there, one moved behind it is not met, and a hex emptied is passed.
TEST_F(StackGridTest, APassMeetsTheHexesAsTheVisitsLeaveThem) {
  TUnit* first = Infantry();
  TUnit* later = Infantry();
  TUnit* last = Infantry();
  Place(*first, {10, 5});
  Place(*later, {20, 5});
  Place(*last, {30, 5});
  std::vector<TUnit*> seen;
  grid().ProcessEachUnit([&](TUnit& u) {
    seen.push_back(&u);
    if (seen.size() == 1) {
      u.MoveToLoc(At({25, 7}), false);
      later->MoveToLoc(At({5, 5}), false);
    }
  });
  EXPECT_EQ(seen, (std::vector<TUnit*>{first, first, last}));
  std::vector<TSmallPoint> hexes;
  grid().ForEachStack([&](TMapStack& stack) {
    hexes.push_back(stack.Location());
    // Emptying a hex ahead and filling one behind.
    if (hexes.size() == 1) last->MoveToLoc(At({1, 1}), false);
  });
  EXPECT_EQ(hexes, (std::vector<TSmallPoint>{{5, 5}, {25, 7}}));
  EXPECT_TRUE(grid().DoesAnyStack([](TMapStack& stack) {
    return stack.Location() == TSmallPoint{1, 1};
  }));
}

TEST_F(StackGridTest, DeletingACounterTakesItOutOfTheGame) {
  TUnit* fort = new TSpecialUnit(fixture::Germany, 1940, TUnitType::utFort);
  Place(*fort, kLand);
  grid().Delete(fort);
  EXPECT_TRUE(fort->BeenRemoved);
  EXPECT_EQ(grid().GetItem(kLand.x, kLand.y), &stacks().EmptyMapStack);
}

TEST_F(StackGridTest, StacksStillInTheGridGoWithIt) {
  Place(*Infantry(), kLand);
  Place(*Infantry(), {3, 3});
  // Leaked stacks would fail the sanitiser's leak check.
  FreeUnitStacks(session());
  EXPECT_EQ(stacks().UnitStackTable, nullptr);
}

}  // namespace
}  // namespace veltrana
