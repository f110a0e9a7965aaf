/*
 * Checks the tables specialised by item type: their item sizes, their sort order and how they
 * grow. Some tables are sorted from construction, so Add places each item; others are filled first
 * and then put in order by SetSorted(true). Most tests read the whole table back through Values
 * and compare it with the expected sequence, which checks count, order and content together.
 */
#include "tables/typed_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrana {
namespace {

// The element type is whatever GetItem returns, so the expected vector must name exactly that
// type, such as std::uint8_t for bytes. GetItem has to return by value, since a vector cannot hold
// references.
template <class Table>
auto Values(const Table& table) {
  std::vector<decltype(table.GetItem(0))> values;
  for (std::int32_t i = 0; i < table.Count(); ++i) values.push_back(table.GetItem(i));
  return values;
}

TEST(TypedTables, ItemAndBlockSizes) {
  struct Case {
    const TBaseTable& table;
    int itemSize;
    int blockSize;
  };
  TBooleanTable booleans;
  TByteTable bytes;
  TSortedByteTable sortedBytes;
  TWordTable words;
  TLongintTable longints;
  TSmallPointTable points;
  TSortedSmallPointTable sortedPoints;
  // In each row item size times block size is 16: 1 x 16, 2 x 8 or 4 x 4.
  const std::vector<Case> cases = {{booleans, 1, 16},   {bytes, 1, 16},   {sortedBytes, 1, 16},
                                   {words, 2, 8},       {longints, 4, 4}, {points, 4, 4},
                                   {sortedPoints, 4, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.table.ItemSize(), c.itemSize);
    EXPECT_EQ(c.table.BlockSize(), c.blockSize);
  }
  EXPECT_TRUE(sortedBytes.Sorted());
  EXPECT_TRUE(sortedPoints.Sorted());
  EXPECT_FALSE(bytes.Sorted() || points.Sorted());
}

TEST(TypedTables, BytesCompareUnsigned) {
  TSortedByteTable table;
  // 200 and 255 would be negative as signed bytes and sort before 7. The repeated 7 shows that
  // this sorted table keeps duplicates.
  for (int v : {200, 7, 7, 255}) table.Add(static_cast<std::uint8_t>(v));
  EXPECT_EQ(Values(table), (std::vector<std::uint8_t>{7, 7, 200, 255}));
  table.Delete(0);
  EXPECT_EQ(table.IndexOf(7), 0);
  EXPECT_EQ(table.IndexOf(8), -1);
}

TEST(TypedTables, WordsCompareUnsigned) {
  TWordTable table;
  table.Add(65535);
  table.Add(1);
  table.Add(32768);
  table.SetSorted(true);
  EXPECT_EQ(Values(table), (std::vector<std::uint16_t>{1, 32768, 65535}));
}

TEST(TypedTables, LongintsCompareSigned) {
  TLongintTable table;
  table.SetSorted(true);
  // The lowest value is written as a difference because 2147483648 does not fit an int. With both
  // extremes present, a comparison by subtraction would overflow.
  for (std::int32_t v : {-5, 3, 0, 2147483647, -2147483647 - 1}) table.Add(v);
  EXPECT_EQ(Values(table), (std::vector<std::int32_t>{-2147483647 - 1, -5, 0, 3, 2147483647}));
}

TEST(TypedTables, BooleansOrderFalseFirst) {
  TBooleanTable table;
  table.Add(true);
  table.Add(false);
  // The table holds two items, so setting index 3 also creates index 2, which reads as false.
  table.SetItem(3, true);
  EXPECT_EQ(Values(table), (std::vector<bool>{true, false, false, true}));
  table.SetSorted(true);
  EXPECT_EQ(Values(table), (std::vector<bool>{false, false, true, true}));
}

TEST(TypedTables, SmallPointsOrderByRowThenColumn) {
  TSortedSmallPointTable table;
  table.Add(10, 2);
  table.Add(3, 5);
  table.Add(40, 2);
  table.Add(TSmallPoint{359, 194});
  EXPECT_EQ(Values(table), (std::vector<TSmallPoint>{{10, 2}, {40, 2}, {3, 5}, {359, 194}}));
  std::int32_t index;
  EXPECT_TRUE(table.Search(TSmallPoint{3, 5}, index));
  EXPECT_EQ(index, 2);
  // A failed search still sets the index, to where the point would be inserted: {3, 3} belongs
  // after both points of row 2 and before {3, 5}, at 2.
  EXPECT_FALSE(table.Search(TSmallPoint{3, 3}, index));
  EXPECT_EQ(index, 2);
}

TEST(TypedTables, SmallPointAddPacksTheLowHalves) {
  TSmallPointTable table;
  // Only the low 16 bits of each argument remain: 0x12345 becomes 0x2345 and -1 becomes 0xFFFF.
  // The row fills the high half of the packed value.
  table.Add(0x12345, -1);
  EXPECT_EQ(table.GetItem(0), (TSmallPoint{0x2345, -1}));
  EXPECT_EQ(table.GetItem(0).Packed(), 0xFFFF2345u);
}

TEST(TypedTables, SetItemPastTheEndAddsZeroSlots) {
  TByteTable table;
  table.SetItem(5, 9);
  EXPECT_EQ(Values(table), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 9}));
  TSortedByteTable sorted;
  // The refusal must come before any slot is added, as the table is still empty afterwards.
  EXPECT_THROW(sorted.SetItem(5, 9), ETableSortedNoReplace);
  EXPECT_TRUE(sorted.Empty());
}

}  // namespace
}  // namespace veltrana
