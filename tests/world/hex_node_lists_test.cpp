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

}  // namespace
}  // namespace veltrana
