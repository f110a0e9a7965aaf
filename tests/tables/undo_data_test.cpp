/*
 * Checks the records that let a move be taken back: the units a move affected, the undo data of
 * one unit, and the session's table of straits lists. Affected units are kept once each in id
 * order, and the undo data creates that table only when there is something to put in it. The
 * straits table instead keeps every list at a fixed index, so deleting one leaves the others where
 * they were. The last test ties that table's creation and release to the session.
 */
#include "tables/undo_data.h"

#include <gtest/gtest.h>

#include "game/session.h"
#include "movement/straits_undo_table.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace {

TEST(AffectedTable, KeepsOneEntryPerUnitInIdOrder) {
  TAffectedTable table;
  EXPECT_EQ(table.Add(7, 3), 0);
  // A second Add for the same unit returns the index of the existing entry and leaves its 3 in
  // place; the 5 is dropped.
  EXPECT_EQ(table.Add(7, 5), 0);
  ASSERT_EQ(table.Count(), 1);
  EXPECT_EQ(table.GetItem(0).AMPUsed, 3);
  table.Add(65535, 1);  // ids compare unsigned
  table.Add(2, 1);
  EXPECT_EQ(table.GetItem(0).AID, 2);
  EXPECT_EQ(table.GetItem(2).AID, 65535);

  TAffectedUnitRecord record{0, 99};
  EXPECT_TRUE(table.Find(7, record));
  EXPECT_EQ(record.AID, 7);
  EXPECT_EQ(record.AMPUsed, 3);
  // The 99 shows what a miss leaves alone: Find writes the id it looked for into the record either
  // way, but sets AMPUsed only on a hit.
  record = {0, 99};
  EXPECT_FALSE(table.Find(8, record));
  EXPECT_EQ(record.AID, 8);
  EXPECT_EQ(record.AMPUsed, 99);

  // A std::uint16_t argument is taken as a unit id, not an index: 7 is removed although the table
  // has just three entries. The absent id 8 changes nothing.
  table.Delete(std::uint16_t{7});
  table.Delete(std::uint16_t{8});
  EXPECT_EQ(table.Count(), 2);
  EXPECT_FALSE(table.Find(7, record));
}

TEST(UndoData, IsCreatedEmptyForItsUnit) {
  TUndoData undo(12);
  EXPECT_EQ(undo.UID, 12);
  EXPECT_EQ(undo.UUL, TUnitLocation{});
  EXPECT_EQ(undo.URole, TAirRole::rUndecided);
  EXPECT_EQ(undo.UStraitsUsed, 0);
  EXPECT_FALSE(undo.UNoChange);
  EXPECT_EQ(undo.UAffected, nullptr);
  EXPECT_EQ(undo.UPath, nullptr);
}

TEST(UndoData, AffectedUnitsSkipTheRecordsOwnUnit) {
  TUndoData undo(4);
  undo.DeleteAffectedItem(4);  // nothing to delete from yet
  EXPECT_EQ(undo.UAffected, nullptr);

  TAffectedTable moved;
  moved.Add(9, 2);
  moved.Add(4, 1);
  moved.Add(3, 6);
  undo.AddAffectedItem(9, 5);
  // Of the three units in moved, 4 is the record's own and is skipped, and 9 is already present
  // with 5, so only 3 is new. The result is 3 with 6, then 9 with 5.
  undo.AddAffected(moved);
  ASSERT_NE(undo.UAffected, nullptr);
  ASSERT_EQ(undo.UAffected->Count(), 2);
  EXPECT_EQ(undo.UAffected->GetItem(0).AID, 3);
  EXPECT_EQ(undo.UAffected->GetItem(1).AMPUsed, 5);  // unit 9 kept its first entry
  undo.DeleteAffectedItem(3);
  EXPECT_EQ(undo.UAffected->Count(), 1);
}

TEST(UndoData, LocationPacksColumnAndRow) {
  TUndoData undo(1);
  undo.UUL = {TUnitPlacement::upOnMap, 200, 50, TTurn::tMayJun};
  EXPECT_EQ(undo.ULocation(), (TSmallPoint{200, 50}));
  EXPECT_EQ(undo.ULocation().Packed(), (50u << 16) | 200u);
}

// Pins the numeric values, so inserting or reordering enumerators ahead of these fails here.
TEST(UnitLocation, PlacementsKeepTheirOrdinals) {
  EXPECT_EQ(static_cast<int>(TUnitPlacement::upOnMap), 0);
  EXPECT_EQ(static_cast<int>(TUnitPlacement::upFutureForcePool), 9);
  EXPECT_EQ(static_cast<int>(TUnitPlacement::upDestroyed), 16);
  EXPECT_EQ(static_cast<int>(TAirRole::rFighter), 2);
}

TEST(StraitsUndoTable, ListsKeepTheirIndices) {
  TStraitsUndoTable table;
  EXPECT_TRUE(table.Static());
  for (int i = 0; i < 3; ++i) {
    auto* list = new TStraitsUndo;
    list->Add(TStraitsUndoRecord{TSmallPoint{static_cast<std::int16_t>(i), 7}, 3});
    // NextAllocated foretells the index the following Add will use, without taking the slot.
    EXPECT_EQ(table.NextAllocated(), i);
    EXPECT_EQ(table.Add(list), i);
    EXPECT_EQ(table.LastAllocated, i);
  }
  TStraitsUndo* second = table.GetItem(1);
  table.Delete(0);
  // The freed slot 0 is offered again before the table grows, while lists 1 and 2 keep their
  // indices and contents.
  EXPECT_EQ(table.NextAllocated(), 0);
  EXPECT_EQ(table.Add(new TStraitsUndo), 0);
  EXPECT_EQ(table.LastAllocated, 0);
  EXPECT_EQ(table.GetItem(1), second);
  EXPECT_EQ(table.GetItem(2)->GetItem(0).SHex, (TSmallPoint{2, 7}));
  EXPECT_EQ(table.GetItem(2)->GetItemData(0).SHexside, 3);
  // A null list takes a slot as well; with 0 to 2 occupied it goes to 3.
  EXPECT_EQ(table.Add(nullptr), 3);
  EXPECT_EQ(table.LastAllocated, 3);
}

class StraitsUndoOfTheSession : public testing::SessionTest {};

TEST_F(StraitsUndoOfTheSession, IsCreatedAndFreedWithTheGame) {
  FreeStraitsUndoTable(session());  // none yet: nothing happens
  EXPECT_EQ(session().straitsUndo, nullptr);
  CreateStraitsUndoTable(session());
  ASSERT_NE(session().straitsUndo, nullptr);
  // Puts a list in the table so that freeing is tried on one that is not empty.
  session().straitsUndo->Add(new TStraitsUndo);
  FreeStraitsUndoTable(session());
  EXPECT_EQ(session().straitsUndo, nullptr);
}

}  // namespace
}  // namespace veltrana
