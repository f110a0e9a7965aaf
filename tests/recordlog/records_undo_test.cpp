// The records of the undo of moves: their codes and field types, and lines
// written by hand read into the right members.

#include "recordlog/records_undo.h"

#include <gtest/gtest.h>

#include "recordlog/grl_kind.h"
#include "tables/small_point.h"

namespace veltrana {
namespace {

TEST(UndoRecords, HandWrittenLinesFillTheirMembers) {
  std::string error;
  // A save by the moving-stack code: no straits list.
  const std::string saveLine = "584,9120,3301,0,1893,-1,0,0,0";
  auto read = GRLKinds().Find(584)->Read(saveLine, error);
  ASSERT_TRUE(read) << error;
  const auto& save = static_cast<const TRL_UnDoSv&>(*read);
  EXPECT_EQ(save.UNum, 1893);
  EXPECT_EQ(save.StraitsID, -1);
  EXPECT_FALSE(save.NoChange);
  EXPECT_EQ(GRLKinds().Find(584)->Write(save), saveLine);

  // A shore-bombardment save carries the packed target hex.
  TRL_UnDoSv bombard;
  bombard.EntryNum = 9121;
  bombard.TransNum = 3302;
  bombard.UNum = 2040;
  bombard.StraitsID = static_cast<std::int32_t>(TSmallPoint{120, 35}.Packed());
  bombard.MP = 3;
  bombard.NoChange = true;
  EXPECT_EQ(GRLKinds().Find(584)->Write(bombard), "584,9121,3302,0,2040,2293880,3,0,-1");

  auto undo = GRLKinds().Find(582)->Read("582,9200,3400,0,1893,-1", error);
  ASSERT_TRUE(undo) << error;
  EXPECT_EQ(static_cast<const TRL_UnDo&>(*undo).UNum, 1893);
  EXPECT_TRUE(static_cast<const TRL_UnDo&>(*undo).UndoingAll);
}

}  // namespace
}  // namespace veltrana
