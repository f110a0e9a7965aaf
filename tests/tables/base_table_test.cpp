/*
 * Checks how the tables behave when they are created, grown, sorted, searched, cut and used with
 * static slots, mostly through KeyedTable, whose items pair a key with a tag. The key decides the
 * sorted order. AddKeys tags each item with its place in the given list, so tags tell equal items
 * apart, and the table's freed list gathers the tags of items let go, in the order they went. The
 * modes affect one another: switching on sorting ends static mode, and refusing duplicates brings
 * sorting with it. The StaticTable tests start from a fresh table with five live slots.
 */
#include "tables/base_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "table_test_support.h"

namespace veltrana {
namespace {

using testing::Keyed;
using testing::KeyedTable;

// Gives 0, 1, ... n-1. It serves as a key list whose keys equal their tags, and as the tag order
// of a table that a sort left alone.
std::vector<std::int32_t> Range(std::int32_t n) {
  std::vector<std::int32_t> v(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
  return v;
}

// ---------------------------------------------------------------------------
// Exceptions and creation

TEST(TableExceptions, CarryTheirFixedTexts) {
  struct Case {
    std::function<void()> raise;
    const char* text;
  };
  const std::vector<Case> cases = {
      {[] { throw ETableExpand(); }, "Unable to expand table"},
      {[] { throw ETableMaxSize(7); },
       "The table cannot be expanded because it has the maximum number of items (7)"},
      {[] { throw ETableDuplicate(); }, "You are trying to add a duplicate item to the table"},
      {[] { throw ETableStaticNoExchange(); }, "You cannot use Exchange on a static table"},
      {[] { throw ETableStaticNoInsert(); }, "You cannot use Insert on a static table"},
      {[] { throw ETableStaticNoMove(); }, "You cannot use Move on a static table"},
      {[] { throw ETableSortedNoExchange(); }, "You cannot use Exchange on a sorted table"},
      {[] { throw ETableSortedNoMove(); }, "You cannot use Move on a sorted table"},
      {[] { throw ETableSortedNoReplace(); }, "You cannot use Replace on a sorted table"},
  };
  // Catching by the common base class also proves that each type derives from it. FAIL ends the
  // test when nothing is thrown, so the remaining cases are then not run.
  for (const auto& c : cases) {
    try {
      c.raise();
      FAIL() << "nothing raised";
    } catch (const ETableException& e) {
      EXPECT_EQ(std::string(e.what()), c.text);
    }
  }
}

TEST(BaseTable, IsCreatedEmptyWithEveryModeOff) {
  // An item size of 0 is raised to 1, so the stride can be used as a divisor. A new table also
  // counts as changed before anything is added.
  TDataTable table(0);
  EXPECT_EQ(table.ItemSize(), 1);
  EXPECT_EQ(table.MaxCount(), 2147483647);
  EXPECT_TRUE(table.TableChanged());
  EXPECT_TRUE(table.Empty());
  EXPECT_FALSE(table.Sorted() || table.Static() || table.NoDuplicates() || table.StayExpanded());
}

// The expected sizes are 16 divided by the stride, rounded down and at least 1: a stride of 5
// gives 3, and one of 100 gives 1 instead of 0.
TEST(BaseTable, BlockSizeFollowsTheStride) {
  const std::vector<std::pair<int, int>> cases = {{1, 16}, {2, 8}, {3, 5}, {4, 4},  {5, 3},
                                                  {6, 2},  {8, 2}, {9, 1}, {100, 1}};
  for (auto [itemSize, blockSize] : cases) {
    TDataTable table(static_cast<std::uint16_t>(itemSize));
    EXPECT_EQ(table.BlockSize(), blockSize) << "item size " << itemSize;
  }
  // A static table's slots hold at least the 4-byte free-list link.
  TDataTable table(1);
  // With static mode on, an item size of 2 still takes a 4-byte slot, and the block size follows
  // the slot: 16 / 4 = 4, not 16 / 2 = 8.
  table.SetStatic(true);
  table.SetItemSize(2);
  EXPECT_EQ(table.InternalItemSize(), 4);
  EXPECT_EQ(table.BlockSize(), 4);
}

TEST(BaseTable, CapacityGrowsInBlocksAndStayExpandedKeepsIt) {
  KeyedTable table;  // 8-byte items, block size 2
  // Five items need two blocks of 4, hence a capacity of 8. When StayExpanded goes off, the one
  // item left rounds up to a single block of 4. A block size of 0 becomes 1, which trims the
  // capacity to that one item.
  table.SetBlockSize(4);
  table.AddKeys({1, 2, 3, 4, 5});
  EXPECT_EQ(table.Capacity(), 8);
  table.SetStayExpanded(true);
  table.SetCount(1);
  EXPECT_EQ(table.Capacity(), 5);  // the highest count reached
  table.SetStayExpanded(false);
  EXPECT_EQ(table.Capacity(), 4);
  table.SetBlockSize(0);
  EXPECT_EQ(table.BlockSize(), 1);
  EXPECT_EQ(table.Capacity(), 1);
}

// ---------------------------------------------------------------------------
// Sorted tables

TEST(SortedTable, PlacesANewItemBeforeTheItemsEqualToIt) {
  KeyedTable table;
  table.SetSorted(true);
  table.AddKeys({3, 1, 2, 2});
  EXPECT_EQ(table.Keys(), (std::vector<std::int32_t>{1, 2, 2, 3}));
  EXPECT_EQ(table.GetItem(1).tag, 3);  // the second 2 added
  EXPECT_EQ(table.GetItem(2).tag, 2);
}

// The index is written on a miss too: it is where the key would have to go to keep the order, so
// 25 in {10, 20, 20, 30} gives 3. On a hit within a run, the search must step back to the run's
// first item, wherever it first lands.
TEST(SortedTable, SearchAnswersTheFirstEqualItemOrTheInsertionPoint) {
  struct Case {
    std::vector<std::int32_t> keys;
    std::int32_t key;
    bool found;
    std::int32_t index;
  };
  const std::vector<Case> cases = {
      {{}, 5, false, 0},
      {{10}, 5, false, 0},
      {{10}, 10, true, 0},
      {{10}, 15, false, 1},
      {{10, 20, 20, 30}, 5, false, 0},
      {{10, 20, 20, 30}, 10, true, 0},
      {{10, 20, 20, 30}, 15, false, 1},
      {{10, 20, 20, 30}, 20, true, 1},
      {{10, 20, 20, 30}, 25, false, 3},
      {{10, 20, 20, 30}, 30, true, 3},
      {{10, 20, 20, 30}, 35, false, 4},
      {{2, 2, 2, 2, 2, 2, 2}, 2, true, 0},
      {{1, 2, 2, 2, 2, 2, 2}, 2, true, 1},
      {{1, 3, 5, 7, 9, 11}, 8, false, 4},
      {{1, 3, 5, 7, 9, 11}, 0, false, 0},
      {{1, 3, 5, 7, 9, 11}, 12, false, 6},
  };
  for (const auto& c : cases) {
    KeyedTable table;
    table.SetSorted(true);
    table.AddKeys(c.keys);
    // A value that no search returns, so a search that forgot to write the index would show.
    std::int32_t index = -7;
    EXPECT_EQ(table.Search(Keyed{c.key, 0}, index), c.found) << "key " << c.key;
    EXPECT_EQ(index, c.index) << "key " << c.key << " in " << c.keys.size() << " items";
  }
}

TEST(SortedTable, SearchNextWalksTheEqualItems) {
  KeyedTable table;
  table.SetSorted(true);
  table.AddKeys({1, 2, 2, 3});
  std::int32_t index;
  ASSERT_TRUE(table.SearchFirst(Keyed{2, 0}, index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(table.SearchNext(Keyed{2, 0}, index));
  EXPECT_EQ(index, 2);
  // The failing call still moves the index on to 3, the first item past the run of 2s.
  EXPECT_FALSE(table.SearchNext(Keyed{2, 0}, index));
  EXPECT_EQ(index, 3);
  EXPECT_FALSE(table.SearchNext(Keyed{2, 0}, index));  // at the end: Index unchanged
  EXPECT_EQ(index, 3);
}

TEST(SortedTable, IndexOfFindsTheIdenticalItemAmongEqualOnes) {
  KeyedTable table;
  table.SetSorted(true);
  table.Add(Keyed{2, 10});
  table.Add(Keyed{2, 11});
  table.Add(Keyed{2, 12});
  // Each equal item goes in front of the earlier ones, so the tags stand as 12, 11, 10. The key
  // only leads to the run; the item's bytes then pick the match, and tag 13 is not found although
  // its key is.
  EXPECT_EQ(table.IndexOf(Keyed{2, 10}), 2);
  EXPECT_EQ(table.IndexOf(Keyed{2, 12}), 0);
  EXPECT_EQ(table.IndexOf(Keyed{2, 13}), -1);
  table.DeleteIndexOf(Keyed{2, 11});
  EXPECT_EQ(table.Tags(), (std::vector<std::int32_t>{12, 10}));
  EXPECT_EQ(table.freed, (std::vector<std::int32_t>{11}));
}

// The refusal must come before any item is moved or freed: the keys stay as they were and the
// freed list stays empty.
TEST(SortedTable, RefusesExchangeMoveAndReplaceAndLeavesItUnchanged) {
  KeyedTable table;
  table.SetSorted(true);
  table.AddKeys({1, 2});
  EXPECT_THROW(table.Exchange(0, 1), ETableSortedNoExchange);
  EXPECT_THROW(table.Move(0, 1), ETableSortedNoMove);
  EXPECT_THROW(table.Replace(0, Keyed{5, 5}), ETableSortedNoReplace);
  EXPECT_THROW(table.SetItem(0, Keyed{5, 5}), ETableSortedNoReplace);
  EXPECT_EQ(table.Keys(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_TRUE(table.freed.empty());
}

// An index past the end would normally extend the table first. Checking the sorted mode before
// that keeps the count at 1 instead of leaving empty slots behind.
TEST(SortedTable, SetItemPastTheEndIsRefusedBeforeTheTableGrows) {
  KeyedTable table;
  table.SetSorted(true);
  table.AddKeys({1});
  EXPECT_THROW(table.SetItem(5, Keyed{9, 9}), ETableSortedNoReplace);
  EXPECT_EQ(table.Count(), 1);
}

TEST(NoDuplicatesTable, RefusesAnEqualItem) {
  KeyedTable table;
  table.SetNoDuplicates(true);
  EXPECT_TRUE(table.Sorted());
  table.AddKeys({4, 2});
  EXPECT_THROW(table.Add(Keyed{4, 99}), ETableDuplicate);
  EXPECT_EQ(table.Count(), 2);
  // With no equal items possible, SearchNext answers false at once and leaves the index alone,
  // even a 5 that lies outside this table of two.
  std::int32_t index = 5;
  EXPECT_FALSE(table.SearchNext(Keyed{2, 0}, index));
  EXPECT_EQ(index, 5);
  // IndexOf answers the equal item without comparing its bytes.
  EXPECT_EQ(table.IndexOf(Keyed{4, 99}), 1);
}

// The table is sorted first, which brings equal items together, and then each run is cut to one:
// 5, 5, 3, 5 becomes 3, 5 and two items are freed. Switching the mode off again does not switch
// off sorting.
TEST(NoDuplicatesTable, SwitchingItOnKeepsTheFirstOfEachRun) {
  KeyedTable table;
  table.AddKeys({5, 5, 3, 5});
  table.SetTableChanged(false);
  table.SetNoDuplicates(true);
  EXPECT_EQ(table.Keys(), (std::vector<std::int32_t>{3, 5}));
  EXPECT_EQ(table.freed.size(), 2u);
  EXPECT_TRUE(table.TableChanged());
  table.SetNoDuplicates(false);
  EXPECT_TRUE(table.Sorted());
}

// ---------------------------------------------------------------------------
// Sort

TEST(Sort, IsTheMiddlePivotQuicksortAndNotStable) {
  struct Case {
    std::vector<std::int32_t> keys;
    std::vector<std::int32_t> tags;  // the order of the items afterwards
  };
  const std::vector<Case> cases = {
      {{7, 7}, {1, 0}},       {{7, 7, 7}, {2, 1, 0}}, {{2, 1}, {1, 0}},
      {{1, 2, 3}, {0, 1, 2}}, {{3, 1, 2}, {1, 2, 0}}, {{2, 1, 2, 1}, {3, 1, 0, 2}},
  };
  for (const auto& c : cases) {
    KeyedTable table;
    table.AddKeys(c.keys);
    table.SetTableChanged(false);
    table.Sort();
    EXPECT_EQ(table.Tags(), c.tags);
    // Sorting marks the table as changed only if some item moved. Of these cases only {1, 2, 3}
    // keeps its order.
    EXPECT_EQ(table.TableChanged(), c.tags != Range(static_cast<std::int32_t>(c.tags.size())));
  }
}

TEST(Sort, OrdersAnyInput) {
  std::vector<std::int32_t> keys;
  // The fixed seed makes each run use the same input. Taking 500 keys from 50 values guarantees
  // many duplicates; only keys are compared, since std::sort says nothing about the tags.
  std::uint32_t seed = 12345;
  for (int i = 0; i < 500; ++i) {
    seed = seed * 1103515245u + 12345u;
    keys.push_back(static_cast<std::int32_t>((seed >> 16) % 50));
  }
  KeyedTable table;
  table.AddKeys(keys);
  table.Sort();
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(table.Keys(), keys);
}

// ---------------------------------------------------------------------------
// Unsorted tables

TEST(UnsortedTable, SearchesByBytes) {
  KeyedTable table;
  std::int32_t index = 3;
  EXPECT_FALSE(table.Search(Keyed{1, 0}, index));
  EXPECT_EQ(index, -1);
  table.Add(Keyed{1, 0});
  table.Add(Keyed{2, 0});
  table.Add(Keyed{1, 0});
  table.Add(Keyed{1, 1});
  ASSERT_TRUE(table.SearchFirst(Keyed{1, 0}, index));
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(table.SearchNext(Keyed{1, 0}, index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(table.SearchNext(Keyed{1, 0}, index));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(table.IndexOf(Keyed{1, 1}), 3);
  EXPECT_EQ(table.IndexOf(Keyed{2, 1}), -1);
}

TEST(UnsortedTable, InsertMoveExchangeAndReplace) {
  KeyedTable table;
  table.AddKeys({0, 1, 2, 3, 4});
  table.Insert(1, Keyed{9, 9});
  EXPECT_EQ(table.Keys(), (std::vector<std::int32_t>{0, 9, 1, 2, 3, 4}));
  // The target is the item's index after the move: 9 leaves index 1, the items between close up,
  // and it ends at index 4.
  table.Move(1, 4);
  EXPECT_EQ(table.Keys(), (std::vector<std::int32_t>{0, 1, 2, 3, 9, 4}));
  table.Move(5, 0);
  EXPECT_EQ(table.Keys(), (std::vector<std::int32_t>{4, 0, 1, 2, 3, 9}));
  table.Exchange(0, 5);
  EXPECT_EQ(table.Keys(), (std::vector<std::int32_t>{9, 0, 1, 2, 3, 4}));
  // Clearing the flag here shows that exchanging or moving an item with itself is no change, and
  // that Replace does not set the flag either, although it frees the item it overwrites.
  table.SetTableChanged(false);
  table.Exchange(2, 2);
  table.Move(3, 3);
  table.Replace(1, Keyed{7, 7});
  EXPECT_FALSE(table.TableChanged());
  EXPECT_EQ(table.freed, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(table.Keys(), (std::vector<std::int32_t>{9, 7, 1, 2, 3, 4}));
}

TEST(UnsortedTable, SetItemPastTheEndAddsZeroSlots) {
  TRecordTable<std::int32_t> table;
  table.SetItem(7, 42);
  ASSERT_EQ(table.Count(), 8);
  for (std::int32_t i = 0; i < 7; ++i) EXPECT_EQ(table.GetItem(i), 0);
  EXPECT_EQ(table.GetItem(7), 42);
}

TEST(UnsortedTable, SlotsAddedByACountWriteAreZero) {
  TRecordTable<std::int32_t> table;
  for (std::int32_t v : {5, 6, 7}) table.Add(v);
  // The 6 and 7 cut off here must not come back when the count grows again, so the regained slots
  // have to be cleared.
  table.SetCount(1);
  table.SetCount(3);
  EXPECT_EQ(table.GetItem(1), 0);
  EXPECT_EQ(table.GetItem(2), 0);
  EXPECT_EQ(table.ExistCount(), 3);
}

TEST(UnsortedTable, AnItemTakenFromTheTableCanBeAddedBack) {
  TRecordTable<std::int32_t> table;
  table.SetBlockSize(1);  // every Add moves the storage
  table.Add(11);
  // The argument lies in the table's own storage, which the same call may move, so the value must
  // survive the growth. One item and 20 copies fill indices 0 to 20; the write at 40 then tests
  // the same for SetItem.
  for (int i = 0; i < 20; ++i) table.Add(table.GetItemData(0));
  table.SetItem(40, table.GetItemData(0));
  EXPECT_EQ(table.GetItem(20), 11);
  EXPECT_EQ(table.GetItem(40), 11);
}

// Insert accepts an index up to the count, 2 here, so 3 is refused. DeleteAmt takes a start and an
// amount, and 1 + 2 runs past the end. A refused call leaves the items untouched.
TEST(UnsortedTable, BrokenIndicesAreRefused) {
  KeyedTable table;
  table.AddKeys({1, 2});
  EXPECT_THROW(table.Insert(3, Keyed{}), std::out_of_range);
  EXPECT_THROW(table.DeleteAmt(1, 2), std::out_of_range);
  EXPECT_THROW(table.Move(0, 2), std::out_of_range);
  EXPECT_THROW(table.SetItem(-1, Keyed{}), std::out_of_range);
  EXPECT_EQ(table.Keys(), (std::vector<std::int32_t>{1, 2}));
}

TEST(UnsortedTable, MaxCountCutsTheEndAndLimitsInsertion) {
  KeyedTable table;
  table.AddKeys(Range(10));
  table.SetMaxCount(4);
  EXPECT_EQ(table.Keys(), (std::vector<std::int32_t>{0, 1, 2, 3}));
  // Items are cut from the last one down, so the tags run from 9 to 4.
  EXPECT_EQ(table.freed, (std::vector<std::int32_t>{9, 8, 7, 6, 5, 4}));
  try {
    table.Add(Keyed{});
    FAIL();
  } catch (const ETableMaxSize& e) {
    EXPECT_EQ(std::string(e.what()),
              "The table cannot be expanded because it has the maximum number of items (4)");
  }
  EXPECT_EQ(table.Count(), 4);
  // A negative maximum is taken as 0, which empties the table.
  table.SetMaxCount(-3);
  EXPECT_EQ(table.MaxCount(), 0);
  EXPECT_TRUE(table.Empty());
}

// Each item keeps its leading bytes at the new stride: 3, 4 still begin the second item at size 4,
// and at size 1 only the 1 and the 3 are left. The block size is worked out anew each time.
TEST(UnsortedTable, ItemSizeChangeReLaysTheItems) {
  TDataTable table(2);
  const std::uint8_t a[2] = {1, 2};
  const std::uint8_t b[2] = {3, 4};
  table.Add(ItemBytes(a));
  table.Add(ItemBytes(b));
  table.SetTableChanged(false);
  table.SetItemSize(4);
  EXPECT_TRUE(table.TableChanged());
  EXPECT_EQ(table.BlockSize(), 4);
  EXPECT_EQ(std::to_integer<int>(table.GetItem(1)[0]), 3);
  EXPECT_EQ(std::to_integer<int>(table.GetItem(1)[1]), 4);
  table.SetItemSize(1);
  EXPECT_EQ(table.BlockSize(), 16);
  EXPECT_EQ(std::to_integer<int>(table.GetItem(0)[0]), 1);
  EXPECT_EQ(std::to_integer<int>(table.GetItem(1)[0]), 3);
}

// Clear gives up the storage even with StayExpanded on, and frees the items from last to first.
TEST(UnsortedTable, ClearFreesEveryItemAndTheStorage) {
  KeyedTable table;
  table.SetStayExpanded(true);
  table.AddKeys({1, 2, 3});
  table.Clear();
  EXPECT_EQ(table.freed, (std::vector<std::int32_t>{2, 1, 0}));
  EXPECT_TRUE(table.Empty());
  EXPECT_EQ(table.Capacity(), 0);
}

TEST(UnsortedTable, DestructionFreesEveryItem) {
  std::vector<std::int32_t> freed;
  {
    // The items must be destroyed in this destructor: once a base destructor runs, virtual calls
    // no longer reach the overrides of derived classes. Inside the class, freed is the table's own
    // member, copied out before it dies, while the table(freed) below passes the test's local
    // vector.
    struct Logging : KeyedTable {
      explicit Logging(std::vector<std::int32_t>& out) : log(out) {}
      ~Logging() override {
        DestroyItems();
        log = freed;
      }
      std::vector<std::int32_t>& log;
    } table(freed);
    table.AddKeys({1, 2});
  }
  EXPECT_EQ(freed, (std::vector<std::int32_t>{1, 0}));
}

// ---------------------------------------------------------------------------
// Static tables

class StaticTable : public ::testing::Test {
 protected:
  void SetUp() override {
    table.SetStatic(true);
    table.AddKeys(Range(5));
  }
  KeyedTable table;
};

// The items behind a deleted slot do not shift, so their indices stay valid. Next names the slot
// the following Add will take: the free slot 2, then the end at 5.
TEST_F(StaticTable, ADeletedSlotKeepsItsIndexAndIsReused) {
  table.Delete(2);
  EXPECT_EQ(table.Count(), 5);
  EXPECT_EQ(table.ExistCount(), 4);
  EXPECT_TRUE(table.GetDeleted(2));
  EXPECT_FALSE(table.ValidIndex(2));
  EXPECT_EQ(table.GetItem(3).key, 3);
  EXPECT_EQ(table.Next(), 2);
  EXPECT_EQ(table.Add(Keyed{9, 9}), 2);
  EXPECT_EQ(table.ExistCount(), 5);
  EXPECT_EQ(table.Next(), 5);
}

// Free slots are handed out by index and not by the order of deletion.
TEST_F(StaticTable, TheLowestFreeSlotComesFirst) {
  table.Delete(3);
  table.Delete(1);
  EXPECT_EQ(table.Add(Keyed{}), 1);
  EXPECT_EQ(table.Add(Keyed{}), 3);
  EXPECT_EQ(table.Add(Keyed{}), 5);
}

TEST_F(StaticTable, TrailingDeletedSlotsAreTrimmed) {
  table.Delete(1);
  table.Delete(3);
  // Slot 4 is now free at the end, and so is slot 3 before it; both go, leaving slots 0 to 2 with
  // slot 1 still free.
  table.Delete(4);
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table.ExistCount(), 2);
  EXPECT_EQ(table.Add(Keyed{}), 1);
  EXPECT_EQ(table.Add(Keyed{}), 3);  // slot 3 left the free list with the trim
  table.DeleteAmt(0, 4);
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.Next(), 0);
}

TEST_F(StaticTable, RefusesInsertExchangeAndMove) {
  EXPECT_THROW(table.Insert(0, Keyed{}), ETableStaticNoInsert);
  EXPECT_THROW(table.Exchange(0, 1), ETableStaticNoExchange);
  EXPECT_THROW(table.Move(0, 1), ETableStaticNoMove);
  EXPECT_EQ(table.Add(Keyed{}), 5);
  // Insert is allowed where Add would put the item anyway: no slot is free and the count is 6.
  EXPECT_EQ(table.Insert(6, Keyed{}), 6);
}

TEST_F(StaticTable, SearchSkipsDeletedSlots) {
  table.Delete(1);
  std::int32_t index;
  EXPECT_FALSE(table.Search(Keyed{1, 1}, index));
  EXPECT_EQ(table.IndexOf(Keyed{3, 3}), 3);
}

// Free slots must go before the sort, as they hold no item to compare. Here 7, 2, 3, 4 remain
// after packing and sort to 2, 3, 4, 7.
TEST_F(StaticTable, SwitchingSortedOnPacksThenSorts) {
  table.Delete(1);
  table.Replace(0, Keyed{7, 0});
  table.SetSorted(true);
  EXPECT_FALSE(table.Static());
  EXPECT_EQ(table.Count(), 4);
  EXPECT_EQ(table.Keys(), (std::vector<std::int32_t>{2, 3, 4, 7}));
}

// Packing renumbers the items, unlike deletion: the item at 3 moves to 1 and the one at 4 to 2.
// Any index kept from before is then stale.
TEST_F(StaticTable, CompressPacksTheLiveItems) {
  table.Delete(1);
  table.Delete(2);
  table.Compress();
  EXPECT_TRUE(table.Static());
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table.ExistCount(), 3);
  EXPECT_EQ(table.Keys(), (std::vector<std::int32_t>{0, 3, 4}));
  EXPECT_EQ(table.Add(Keyed{}), 3);
}

TEST_F(StaticTable, ClearKeepsTheTableStatic) {
  table.Delete(2);
  table.Clear();
  // The leading 2 comes from Delete; Clear then passes over that slot and frees the rest from the
  // end.
  EXPECT_EQ(table.freed, (std::vector<std::int32_t>{2, 4, 3, 1, 0}));
  EXPECT_TRUE(table.Static());
  table.AddKeys({1});
  EXPECT_EQ(table.ExistCount(), 1);
}

TEST_F(StaticTable, AFreeSlotIsNeverFreedAgain) {
  table.Delete(2);
  table.Delete(2);
  EXPECT_EQ(table.ExistCount(), 4);
  // The range covers slots 1 to 3, but slot 2 is already free, so only 3 and 1 are freed. Each of
  // the three slots is on the free list once, as the Adds show.
  table.DeleteAmt(1, 3);
  EXPECT_EQ(table.freed, (std::vector<std::int32_t>{2, 3, 1}));
  EXPECT_EQ(table.ExistCount(), 2);
  EXPECT_EQ(table.Add(Keyed{}), 1);
  EXPECT_EQ(table.Add(Keyed{}), 2);
  EXPECT_EQ(table.Add(Keyed{}), 3);
  EXPECT_EQ(table.Add(Keyed{}), 5);
}

TEST_F(StaticTable, WritingAFreeSlotMakesItLive) {
  table.Delete(1);
  table.Delete(3);
  // The write takes slot 1 off the free list and frees nothing, as there was no item in it. The
  // next Add must therefore skip it and take 3.
  table.SetItem(1, Keyed{8, 8});
  EXPECT_EQ(table.freed, (std::vector<std::int32_t>{1, 3}));
  EXPECT_TRUE(table.ValidIndex(1));
  EXPECT_EQ(table.ExistCount(), 4);
  EXPECT_EQ(table.Add(Keyed{}), 3);
}

TEST_F(StaticTable, ShrinkingCountKeepsTheFreeListWhole) {
  table.Delete(1);
  table.Delete(3);
  table.SetCount(4);  // drops slot 4; slot 3 is then a trailing free slot
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table.ExistCount(), 2);
  EXPECT_EQ(table.Add(Keyed{}), 1);
  EXPECT_EQ(table.Add(Keyed{}), 3);
  // Slots gained by raising the count are live, not free: the four items become six.
  table.SetCount(6);
  EXPECT_EQ(table.ExistCount(), 6);
  EXPECT_FALSE(table.GetDeleted(5));
}

TEST_F(StaticTable, MaxCountCutsThroughFreeSlots) {
  table.Delete(3);
  // The cut frees 4 and 2 and passes over the free slot 3, which must also leave the free list, or
  // Next would name a slot beyond the end.
  table.SetMaxCount(2);
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table.ExistCount(), 2);
  EXPECT_EQ(table.freed, (std::vector<std::int32_t>{3, 4, 2}));
  EXPECT_EQ(table.Next(), 2);
}

// A 1-byte item is smaller than the link, so static mode widens the slots; otherwise the links in
// slots 1 and 2 would overwrite the 40 beside them. Leaving static mode packs the items and
// narrows the slots again.
TEST_F(StaticTable, SmallItemsGetRoomForTheLink) {
  TRecordTable<std::uint8_t> bytes;
  for (std::uint8_t v : {10, 20, 30, 40}) bytes.Add(v);
  bytes.SetStatic(true);
  EXPECT_EQ(bytes.InternalItemSize(), 4);
  bytes.Delete(1);
  bytes.Delete(2);
  EXPECT_EQ(bytes.GetItem(0), 10);
  EXPECT_EQ(bytes.GetItem(3), 40);
  bytes.SetStatic(false);
  EXPECT_EQ(bytes.InternalItemSize(), 1);
  EXPECT_EQ(bytes.Count(), 2);
  EXPECT_EQ(bytes.GetItem(1), 40);
}

}  // namespace
}  // namespace veltrana
