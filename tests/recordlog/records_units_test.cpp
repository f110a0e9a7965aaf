// The records of units, pools and placement: every kind is there with its code
// and field types, and lines written by hand read into the right members.

#include "recordlog/records_units.h"

#include <gtest/gtest.h>

#include "recordlog/grl_kind.h"

namespace veltrana {
namespace records_units_test {

template <class R>
std::unique_ptr<R> ReadLine(std::string_view line) {
  std::string error;
  auto record = GRLKinds().Find(R::Kind)->Read(line, error);
  EXPECT_TRUE(record) << line << ": " << error;
  return std::unique_ptr<R>(static_cast<R*>(record.release()));
}

template <class R>
std::string WriteLine(const R& record) {
  return GRLKinds().Find(R::Kind)->Write(record);
}

TEST(UnitRecords, HandWrittenLinesFillTheirMembers) {
  // Straits crossed by a rail move, each hexside from both of its hexes.
  const std::string straits = "80,311,95,2,1,2,|2,41,17,3,42,17,0|";
  auto crossed = ReadLine<TRL_StrX>(straits);
  ASSERT_TRUE(crossed);
  EXPECT_EQ(crossed->By, 2);
  EXPECT_EQ(crossed->Side, 1);
  ASSERT_EQ(crossed->Count, 2);
  EXPECT_EQ(crossed->Crossings[0], (TGRLHexsideItem{41, 17, 3}));
  EXPECT_EQ(crossed->Crossings[1], (TGRLHexsideItem{42, 17, 0}));
  EXPECT_EQ(WriteLine(*crossed), straits);

  // Oil points changed in place: a location between a word and a byte.
  TRL_ChPt points;
  points.EntryNum = 12;
  points.TransNum = 5;
  points.By = 4;
  points.Oil = true;
  points.UNum = 1893;
  points.Loc = {TUnitPlacement::upOnMap, 120, 35, TTurn::tMayJun};
  points.Points = 7;
  EXPECT_EQ(WriteLine(points), "86,12,5,4,-1,0,1893,0,35,120,2,7");

  // Hex control at the start: the row comes before the column.
  auto control = ReadLine<TRL_StHC>("49,3,1,0,35,120,6,9");
  ASSERT_TRUE(control);
  EXPECT_EQ(control->Hex, (TSmallPoint{120, 35}));
  EXPECT_EQ(control->CNum2, 9);

  // A reason with a comma in it stays whole.
  auto destroyed = ReadLine<TRL_UDes>("56,2051,733,0,6,1893,| (sunk, Taranto)|,-1");
  ASSERT_TRUE(destroyed);
  EXPECT_EQ(destroyed->Reason, " (sunk, Taranto)");
  EXPECT_TRUE(destroyed->ShowMess);

  // The marker's kind field is read into its own member.
  auto marker = ReadLine<TRL_MSel>("37,9,9,5,4,2,17");
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->MarkerKind, 4);
  EXPECT_EQ(marker->Marker, 2);
  EXPECT_EQ(marker->MarkerValue, 17);
}

}  // namespace records_units_test
}  // namespace veltrana
