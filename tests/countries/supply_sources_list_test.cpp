#include "countries/supply_sources_list.h"

#include <gtest/gtest.h>

#include "support/session_fixture.h"

namespace veltrana {
namespace {

using SupplySourcesList = testing::SessionTest;

TEST_F(SupplySourcesList, KeepsOneEntryPerSourceWhenAskedTo) {
  TSupplySourcesList list;
  list.Add(7);
  list.Add(3);
  EXPECT_TRUE(list.AddNonDup(5));
  EXPECT_FALSE(list.AddNonDup(3));
  ASSERT_EQ(list.Count(), 3);
  int index = 99;
  EXPECT_TRUE(list.FindSS(5, index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.FindSS(4, index));
  EXPECT_EQ(index, -1);
  list.Add(3);
  EXPECT_TRUE(list.FindSS(3, index));
  EXPECT_EQ(index, 1);  // the first of two
  EXPECT_EQ(list.GetItem(0)->SS_Index, 7);
  EXPECT_TRUE(messages().Shown().empty());
}

// Membership follows deletions and clearing, duplicates included.
TEST_F(SupplySourcesList, MembershipFollowsDeletionsAndClearing) {
  TSupplySourcesList list;
  list.Add(4);
  list.Add(4);
  list.Add(9);
  list.Delete(0);
  EXPECT_FALSE(list.AddNonDup(4));  // the second 4 is still there
  list.Delete(0);
  EXPECT_TRUE(list.AddNonDup(4));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(0)->SS_Index, 9);
  EXPECT_EQ(list.GetItem(1)->SS_Index, 4);
  list.Clear();
  EXPECT_TRUE(list.AddNonDup(9));
  EXPECT_FALSE(list.Holds(4));
  EXPECT_TRUE(list.Holds(9));
}

// The supply loops read the lists: a bad index is traced, never put to the
// player in the middle of a recompute.
TEST_F(SupplySourcesList, ABadIndexIsTracedAndAnsweredWithNothing) {
  TSupplySourcesList list;
  list.Add(1);
  EXPECT_EQ(list.GetItem(-1), nullptr);
  EXPECT_EQ(list.GetItem(1), nullptr);
  EXPECT_TRUE(messages().Shown().empty());
  EXPECT_TRUE(trace().Has("[TSupplySourcesList.GetItem]: Index out of range = -1"));
  EXPECT_TRUE(trace().Has("[TSupplySourcesList.GetItem]: Index out of range = 1"));
  list.Delete(0);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace veltrana
