/*
 * Checks tables that hold pointers, above all who destroys the objects. Tracked objects write
 * their id to a shared list when destroyed, so each test can compare what was freed and in which
 * order. Tables own their objects while DeleteObjects is on; the Ref calls take an object out
 * without destroying it.
 */
#include "tables/pointer_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "table_test_support.h"

namespace veltrana {
namespace {

using testing::Tracked;

struct Named : Tracked {
  using Tracked::Tracked;
  int key = 0;
};

// Sorted by key, as the tables of game objects are.
class KeyedObjects : public TObjectTable<Named> {
 public:
  KeyedObjects() { SetSorted(true); }
  // The arguments are slot bytes holding a pointer, so ObjectOf must fetch the object before the
  // keys can be compared.
  std::int32_t Compare(const std::byte* A, const std::byte* B) const override {
    return ObjectOf(A)->key - ObjectOf(B)->key;
  }
};

TEST(ObjectTable, OwnsItsObjectsWhileDeleteObjectsIsOn) {
  std::vector<int> destroyed;
  {
    TObjectTable<Tracked> table;
    EXPECT_EQ(table.ObjectType(), &typeid(Tracked));
    EXPECT_TRUE(table.DeleteObjects());
    for (int id = 0; id < 4; ++id) table.Add(new Tracked(id, destroyed));
    table.Delete(1);
    EXPECT_EQ(destroyed, (std::vector<int>{1}));
    table.Replace(0, new Tracked(10, destroyed));
    EXPECT_EQ(destroyed, (std::vector<int>{1, 0}));
    table.SetItem(4, new Tracked(11, destroyed));  // grows: slot 3 is an empty reference
    EXPECT_EQ(table.GetItem(3), nullptr);
    EXPECT_EQ(table.GetItem(4)->id, 11);
    // Clearing the list leaves only what the table's destructor does. It goes from the last slot
    // down and passes over the empty slot 3: 11, 3, 2, then 10.
    destroyed.clear();
  }
  EXPECT_EQ(destroyed, (std::vector<int>{11, 3, 2, 10}));
}

TEST(ObjectTable, DeleteRefHandsTheObjectBack) {
  std::vector<int> destroyed;
  // This object is not on the heap, so the table must let go of it before being destroyed, as it
  // would otherwise delete it.
  Tracked kept(7, destroyed);
  {
    TObjectTable<Tracked> table;
    table.Add(new Tracked(1, destroyed));
    table.Add(&kept);
    table.DeleteIndexOfRef(&kept);
    EXPECT_EQ(table.Count(), 1);
    EXPECT_TRUE(table.DeleteObjects());
    Tracked* first = table.GetItem(0);
    table.DeleteRef(0);
    EXPECT_TRUE(destroyed.empty());
    delete first;
  }
  EXPECT_EQ(destroyed, (std::vector<int>{1}));
}

TEST(ObjectTable, WithoutDeleteObjectsNothingIsFreed) {
  std::vector<int> destroyed;
  Tracked a(1, destroyed);
  Tracked b(2, destroyed);
  {
    TMultiObjectTable<Tracked> table;
    EXPECT_EQ(table.ObjectType(), nullptr);
    // The objects belong to the test's stack, so ownership has to be off before any is removed.
    // Delete, Clear and the destructor then only drop references.
    table.SetDeleteObjects(false);
    table.Add(&a);
    table.Add(&b);
    table.Delete(0);
    table.Clear();
    table.Add(&a);
  }
  EXPECT_TRUE(destroyed.empty());
}

TEST(ObjectTable, SearchOnAnUnsortedTableLooksForTheReference) {
  std::vector<int> destroyed;
  TObjectTable<Tracked> table;
  table.SetStatic(true);
  auto* a = new Tracked(1, destroyed);
  auto* b = new Tracked(2, destroyed);
  table.Add(a);
  table.Add(b);
  table.Add(new Tracked(3, destroyed));
  std::int32_t index;
  EXPECT_TRUE(table.Search(b, index));
  EXPECT_EQ(index, 1);
  table.Delete(1);
  EXPECT_FALSE(table.Search(b, index));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(table.IndexOf(a), 0);
  // An unsorted table has no proper place to move an item to, so the answer is -1 and the item
  // stays.
  EXPECT_EQ(table.UpdateItem(0), -1);
  EXPECT_EQ(table.GetItem(0), a);
}

TEST(ObjectTable, UpdateItemMovesAnObjectToItsNewPlace) {
  std::vector<int> destroyed;
  KeyedObjects table;
  for (int key : {10, 20, 30}) {
    auto* object = new Named(key, destroyed);
    object->key = key;
    table.Add(object);
  }
  Named* first = table.GetItem(0);
  // Changing the key in place breaks the order until UpdateItem is called. With 25 the object
  // belongs between 20 and 30, so it moves to index 1 without being destroyed.
  first->key = 25;
  EXPECT_EQ(table.UpdateItem(0), 1);
  EXPECT_EQ(table.GetItem(1), first);
  EXPECT_TRUE(destroyed.empty());
  // In a sorted table the search goes by Compare, so a separate object with the key 30 finds the
  // stored one.
  Named key(0, destroyed);
  key.key = 30;
  std::int32_t index;
  EXPECT_TRUE(table.Search(&key, index));
  EXPECT_EQ(index, 2);
  destroyed.clear();
}

TEST(ObjectTable, AFreeSlotOfAStaticTableIsNotFreedWhenWritten) {
  std::vector<int> destroyed;
  {
    TObjectTable<Tracked> table;
    table.SetStatic(true);
    for (int id = 0; id < 3; ++id) table.Add(new Tracked(id, destroyed));
    table.Delete(1);
    // Delete has already destroyed object 1, so this write must not treat what the slot holds as
    // an object to free. The new object is owned like the others and goes with the table.
    table.SetItem(1, new Tracked(5, destroyed));
    EXPECT_EQ(destroyed, (std::vector<int>{1}));
    EXPECT_EQ(table.ExistCount(), 3);
    destroyed.clear();
  }
  EXPECT_EQ(destroyed, (std::vector<int>{2, 5, 0}));
}

TEST(PointerTable, OrdersByTheReference) {
  int cells[3] = {0, 0, 0};
  TPointerTable table;
  EXPECT_EQ(table.ItemSize(), sizeof(void*));
  table.SetSorted(true);
  // The pointers are added out of order and the integers they point to are all 0, so only the
  // addresses can give the expected order.
  for (int* p : {&cells[2], &cells[0], &cells[1]}) table.Add(ItemBytes(p));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TPointerTable::PointerOf(table.GetItem(i)), &cells[i]);
}

}  // namespace
}  // namespace veltrana
