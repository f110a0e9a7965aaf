/*
 * Checks the coast records kept by map row: several may share one hex, the one added last is met
 * first, and lookups go by row and column alone. The first two tests fill a container through Add
 * and read it back with Search, and the first also walks it with ForEach and removes records one
 * at a time. The last sorts the sea areas of a single record, which needs the sea area table that
 * its entries index.
 */
#include "world/coast.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/sea_area.h"

namespace veltrana {
namespace {

TCoastalData Coastal(int column, int row, std::uint8_t total, TCoastalAdjacentArray adjacent) {
  TCoastalData data;
  data.Column = static_cast<std::int16_t>(column);
  data.Row = static_cast<std::int16_t>(row);
  data.AdjacentTotal = total;
  data.Adjacent = adjacent;
  return data;
}

TEST(CoastalHexRows, KeepsRecordsByRowAndColumn) {
  TArrayOfCHexRows coast;
  coast.Add(Coastal(30, 5, 1, {1, 0, 0}));
  coast.Add(Coastal(10, 5, 1, {2, 0, 0}));
  coast.Add(Coastal(30, 5, 1, {3, 0, 0}));  // before the first of its column
  coast.Add(Coastal(0, 194, 1, {4, 0, 0}));
  coast.Add(Coastal(359, 0, 1, {5, 0, 0}));

  ASSERT_NE(coast.Search({30, 5}), nullptr);
  EXPECT_EQ(coast.Search({30, 5})->Adjacent[0], 3);
  EXPECT_EQ(coast.Search({31, 5}), nullptr);
  // The key carries no sea areas, yet it finds the stored record: only row and column are
  // compared.
  EXPECT_EQ(coast.Find(Coastal(0, 194, 0, {})), coast.Search({0, 194}));

  std::vector<int> order;
  coast.ForEach([&](PCoastalData data) {
    order.push_back(data->Adjacent[0]);
    data->AdjacentTotal = 0;
  });
  // Rows ascend, then columns: row 0 gives 5, row 5 gives 2 at column 10 and then 3 before 1 at
  // column 30, and row 194 gives 4.
  EXPECT_EQ(order, (std::vector<int>{5, 2, 3, 1, 4}));
  EXPECT_EQ(coast.Search({10, 5})->AdjacentTotal, 0);

  // One call removes one record, the first match, so the older record 1 shows again.
  coast.Delete(Coastal(30, 5, 0, {}));
  EXPECT_EQ(coast.Search({30, 5})->Adjacent[0], 1);
  coast.Delete(Coastal(30, 5, 0, {}));
  EXPECT_EQ(coast.Search({30, 5}), nullptr);
  coast.Delete(Coastal(30, 5, 0, {}));
  coast.Clear();
  EXPECT_EQ(coast.Search({0, 194}), nullptr);
}

// A long row, added out of order with repeated columns: every column finds
// the record added last for it, and a column between records finds none.
TEST(CoastalHexRows, SearchFindsTheFirstRecordOfEveryColumnInALongRow) {
  TArrayOfCHexRows coast;
  std::vector<int> latest(360, -1);
  int tag = 1;
  for (int pass = 0; pass < 3; ++pass) {
    for (int column = (pass * 7) % 5; column < 360; column += 3 + pass) {
      // 37 shares no factor with 360, so one pass never repeats a column. Repeats come from
      // different passes: column 6 occurs in passes 0 and 1 and gives 222 both times.
      const int c = (column * 37) % 360;
      coast.Add(Coastal(c, 77, 1, {static_cast<std::uint8_t>(tag % 250 + 1), 0, 0}));
      latest[static_cast<std::size_t>(c)] = tag % 250 + 1;
      ++tag;
    }
  }
  for (int c = 0; c < 360; ++c) {
    const PCoastalData found = coast.Search({static_cast<std::int16_t>(c), 77});
    if (latest[static_cast<std::size_t>(c)] < 0) {
      EXPECT_EQ(found, nullptr) << c;
    } else {
      ASSERT_NE(found, nullptr) << c;
      EXPECT_EQ(found->Column, c);
      EXPECT_EQ(found->Adjacent[0], latest[static_cast<std::size_t>(c)]) << c;
    }
  }
  EXPECT_EQ(coast.Search({0, 76}), nullptr);
}

TEST(CoastalHexRows, SortAdjacentOrdersSeaAreasByNameWithoutCase) {
  TSeaAreaTable seaAreas;
  for (const char* name : {"North Sea", "baltic Sea", "Bay of Biscay", "Arctic"}) {
    seaAreas.Add(new TSeaArea(name));
  }
  TCoastalData three = Coastal(1, 1, 3, {0, 1, 2});
  TArrayOfCHexRows::SortAdjacent(three, seaAreas);
  // Ignoring case, baltic (1) precedes Bay (2) and North (0); by byte value the lower-case name
  // would come last, as {2, 0, 1}.
  EXPECT_EQ(three.Adjacent, (TCoastalAdjacentArray{1, 2, 0}));
  TCoastalData two = Coastal(1, 1, 2, {0, 3, 1});  // the third entry is not sorted in
  TArrayOfCHexRows::SortAdjacent(two, seaAreas);
  EXPECT_EQ(two.Adjacent, (TCoastalAdjacentArray{3, 0, 1}));
  TCoastalData one = Coastal(1, 1, 1, {2, 0, 0});
  TArrayOfCHexRows::SortAdjacent(one, seaAreas);
  EXPECT_EQ(one.Adjacent, (TCoastalAdjacentArray{2, 0, 0}));
}

}  // namespace
}  // namespace veltrana
