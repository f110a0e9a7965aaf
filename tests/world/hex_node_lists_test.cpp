// The per-hex node lists of the movement searches.

#include "world/hex_node_lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrana {
namespace {

template <class TList>
void AddNode(TList& list, int column, int row, std::uint8_t mark) {
  typename std::remove_reference_t<decltype(list.GetItem(0))> record;
  record.X = static_cast<std::uint16_t>(column);
  record.Y = static_cast<std::uint16_t>(row);
  record.HexFull.SeaAreaID = mark;
  list.Add(record);
}

template <class TList>
void ExpectNodeListBehaviour() {
  TList list;
  AddNode(list, 5, 2, 1);
  AddNode(list, 300, 1, 2);
  AddNode(list, 4, 2, 3);
  std::vector<int> marks;
  for (std::int32_t i = 0; i < list.Count(); ++i)
    marks.push_back(list.GetItem(i).HexFull.SeaAreaID);
  EXPECT_EQ(marks, (std::vector<int>{2, 3, 1}));  // by row, then column

  std::int32_t index = 9;
  auto record = list.GetItem(0);
  ASSERT_TRUE(list.Search(5, 2, index, record));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(record.HexFull.SeaAreaID, 1);
  EXPECT_FALSE(list.Search(5, 1, index, record));
  EXPECT_EQ(index, -1);
  ASSERT_TRUE(list.SearchHex(TSmallPoint{300, 1}, index, record));
  EXPECT_EQ(index, 0);

  // The searches update a node in place through its address.
  decltype(&record) address = nullptr;
  ASSERT_TRUE(list.SearchForData(4, 2, index, address));
  address->HexFull.Section = 4;
  EXPECT_EQ(list.GetItem(1).HexFull.Section, 4);
  EXPECT_FALSE(list.SearchForData(-1, -1, index, address));
  EXPECT_EQ(address, nullptr);
  EXPECT_EQ(index, -1);
}

TEST(HexNodeLists, SortedByHexAndSearchedFromTheFront) {
  ExpectNodeListBehaviour<TAirHexRecordList>();
  ExpectNodeListBehaviour<TLandHexRecordList>();
  ExpectNodeListBehaviour<TNavalHexRecordList>();
}

// A list copied over one that holds other hexes finds only the copied
// list's hexes, each at its index there, and goes on from them alike.
TEST(HexNodeLists, CopiedOverAnotherListFindOnlyItsHexes) {
  TNavalHexRecordList from;
  AddNode(from, 7, 3, 1);
  AddNode(from, 7, 3, 2);
  AddNode(from, 2, 1, 3);
  TNavalHexRecordList to;
  AddNode(to, 9, 9, 4);
  AddNode(to, 7, 3, 5);
  TNavalHexRecordList empty;
  for (const TNavalHexRecordList* source : {&from, &empty, &from}) {
    to = *source;
    ASSERT_EQ(to.Count(), source->Count());
    std::int32_t index = 0;
    auto record = from.GetItem(0);
    EXPECT_FALSE(to.Search(9, 9, index, record));
    EXPECT_EQ(to.Search(7, 3, index, record), source == &from);
    if (source == &from) {
      EXPECT_EQ(index, 1);
      EXPECT_EQ(record.HexFull.SeaAreaID, 2);  // the later record of a hex goes first
      ASSERT_TRUE(to.Search(2, 1, index, record));
      EXPECT_EQ(index, 0);
    }
  }
  AddNode(to, 9, 9, 6);
  to.Delete(1);
  std::int32_t index = 0;
  auto record = from.GetItem(0);
  ASSERT_TRUE(to.Search(7, 3, index, record));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(record.HexFull.SeaAreaID, 1);
  ASSERT_TRUE(to.Search(9, 9, index, record));
  EXPECT_EQ(index, 2);
}

}  // namespace
}  // namespace veltrana

namespace veltrana {
namespace {

std::vector<int> Marks(const TLandHexRecordList& list) {
  std::vector<int> marks;
  for (std::int32_t i = 0; i < list.Count(); ++i) marks.push_back(list.GetItem(i).MP);
  return marks;
}

void AddLand(TLandHexRecordList& list, int column, int row, std::uint8_t mark) {
  TLandHexRecord record;
  record.X = static_cast<std::uint16_t>(column);
  record.Y = static_cast<std::uint16_t>(row);
  record.MP = mark;
  list.Add(record);
}

// The index over the map answers what a scan from the front would, through
// insertions in the middle, equal hexes, deletions, hexes off the map, an
// unsorted list, emptying and copying.
TEST(HexNodeLists, TheHexIndexAnswersAsAScanFromTheFront) {
  TLandHexRecordList list;
  auto first = [&](int column, int row) {
    std::int32_t index = 7;
    TLandHexRecord record;
    const bool found = list.Search(column, row, index, record);
    return found ? std::pair{index, static_cast<int>(record.MP)} : std::pair{index, -1};
  };
  AddLand(list, 10, 5, 1);
  AddLand(list, 30, 5, 2);
  AddLand(list, 20, 5, 3);  // between the two: the second moves up
  AddLand(list, 20, 5, 4);  // an equal hex goes before its equal
  AddLand(list, -1, -1, 5);  // off the map, row 65535 read as -1: first
  EXPECT_EQ(Marks(list), (std::vector<int>{5, 1, 4, 3, 2}));
  EXPECT_EQ(first(30, 5), (std::pair{4, 2}));
  EXPECT_EQ(first(20, 5), (std::pair{2, 4}));
  EXPECT_EQ(first(-1, -1), (std::pair{0, 5}));
  EXPECT_EQ(first(21, 5), (std::pair{-1, -1}));
  list.Delete(2);  // the first of the equal hexes: the other one answers
  EXPECT_EQ(first(20, 5), (std::pair{2, 3}));
  EXPECT_EQ(first(30, 5), (std::pair{3, 2}));
  list.Delete(1);
  EXPECT_EQ(first(10, 5), (std::pair{-1, -1}));
  EXPECT_EQ(first(30, 5), (std::pair{2, 2}));

  const TLandHexRecordList copy = list;
  list.Clear();
  EXPECT_EQ(first(30, 5), (std::pair{-1, -1}));
  std::int32_t index = 0;
  TLandHexRecord record;
  ASSERT_TRUE(copy.Search(30, 5, index, record));
  EXPECT_EQ(index, 2);

  // Unsorted, records stay in the order added.
  list.SetSorted(false);
  AddLand(list, 30, 5, 1);
  AddLand(list, 10, 5, 2);
  AddLand(list, 30, 5, 3);
  EXPECT_EQ(Marks(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(first(30, 5), (std::pair{0, 1}));
  list.SetSorted(true);
  EXPECT_EQ(Marks(list), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(first(30, 5), (std::pair{1, 1}));
}

}  // namespace
}  // namespace veltrana
