// Try-move, territory, digression, message and naval-decision records: lines
// written by hand read into the right fields and are written back byte-exact.

#include <gtest/gtest.h>

#include "recordlog/records_try_moves.h"
#include "support/record_lines.h"

namespace veltrana {
namespace {

using testing::ReadRecordLineAs;

// Each end of the move is written column before row, and each strait in the bars takes three
// numbers: column, row and hexside. Count stands before the bars and again as their first value,
// here 2 both times, ahead of two items.
TEST(TryMoveRecords, RailMoveAcrossAStraitCarriesBothSidesOfTheHexside) {
  auto r = ReadRecordLineAs<TRL_TRM>("579,1200,450,0,2,1,120,35,123,36,1893,4,0,2,|2,120,35,1,121,35,4|");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Player, 2);
  EXPECT_EQ(r->Side, 1);
  EXPECT_EQ(r->FromColumn, 120);
  EXPECT_EQ(r->FromRow, 35);
  EXPECT_EQ(r->ToColumn, 123);
  EXPECT_EQ(r->ToRow, 36);
  EXPECT_EQ(r->UNum, 1893);
  EXPECT_EQ(r->RailCost, 4);
  EXPECT_FALSE(r->RHostile);
  ASSERT_EQ(r->Count, 2);
  EXPECT_EQ(r->Straits[0], (TGRLHexsideItem{120, 35, 1}));
  EXPECT_EQ(r->Straits[1], (TGRLHexsideItem{121, 35, 4}));
}

TEST(TryMoveRecords, LandMoveCarriesAsManyPathHexesAsItsCount) {
  auto r = ReadRecordLineAs<TRL_TLM>(
      "577,1400,520,0,3,0,122,36,0,0,120,35,0,0,0,-1,2,3,35,121,36,121,36,122,"
      "|2,1893,2,0,1021,255,0|");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Player, 3);
  EXPECT_EQ(r->ToColumn, 122);
  EXPECT_EQ(r->ToRow, 36);
  EXPECT_EQ(r->FromColumn, 120);
  EXPECT_EQ(r->FromRow, 35);
  EXPECT_FALSE(r->Overran);
  EXPECT_FALSE(r->EntersVichy);
  EXPECT_TRUE(r->MovedOffRail);
  ASSERT_EQ(r->PathCount, 3);
  // The two ends are column first (122,36 and 120,35), but path hexes are row first, so 35,121
  // reads as column 121, row 35. The path leaves out the starting hex and ends on the destination.
  EXPECT_EQ(r->Path, (std::vector<TSmallPoint>{{121, 35}, {121, 36}, {122, 36}}));
  ASSERT_EQ(r->UnitCount, 2);
  EXPECT_EQ(r->Units[1], (TGRLUnitItem{1021, 255, 0}));

  // The type letters: the path is a run of hex fields between count and units.
  std::string letters;
  for (const auto& f : GRLKinds().Find(577)->Fields()) letters += GRLFieldTypeLetters(f.Type);
  EXPECT_EQ(letters, "IIIbIbIIbbIIbBBBWbH*Lt");
}

TEST(TryMoveRecords, LandMovePathBeyondTenOrOffItsCountIsRefused) {
  const TGRLKind* kind = GRLKinds().Find(577);
  ASSERT_NE(kind, nullptr);
  std::string error;
  std::string eleven = "577,1,1,0,3,0,122,36,0,0,120,35,0,0,0,0,1,11";
  // The count and the hexes agree at eleven, with columns 110 to 120, so it is the limit of ten
  // that refuses this line and not a mismatch.
  for (int i = 0; i < 11; ++i) eleven += ",35," + std::to_string(110 + i);
  eleven += ",|1,1893,2,0|";
  EXPECT_FALSE(kind->Read(eleven, error));
  // Two hexes where the count says three: the unit list is read as a hex.
  EXPECT_FALSE(
      kind->Read("577,1,1,0,3,0,122,36,0,0,120,35,0,0,0,0,1,3,35,121,36,121,|1,1893,2,0|", error));

  // Reading reports a bad path through its result and the error text, but writing throws. The
  // first record has a count of 2 with one hex; in the second, count and path agree at eleven, so
  // each rule is tried apart from the other.
  TRL_TLM record;
  record.PathCount = 2;
  record.Path = {{121, 35}};
  EXPECT_THROW(kind->Write(record), EGRLWrite);
  record.PathCount = 11;
  record.Path.assign(11, TSmallPoint{1, 1});
  EXPECT_THROW(kind->Write(record), EGRLWrite);
}

TEST(TryMoveRecords, NavalMoveWritesItsLocationsAsSeparateFieldsColumnFirst) {
  auto r = ReadRecordLineAs<TRL_TNM>(
      "578,2051,733,0,1,0,150,40,0,0,148,41,0,2,0,-1,-1,-1,0,3,5,0,2,1,|1,1893,3,5|");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Player, 1);
  // The destination comes before the start. Each takes four fields, with the place first, then
  // column and row: 0,150,40,0 and then 0,148,41,0.
  EXPECT_EQ(r->ToUnitPlace, 0);
  EXPECT_EQ(r->ToColumn, 150);
  EXPECT_EQ(r->ToRow, 40);
  EXPECT_EQ(r->FromColumn, 148);
  EXPECT_EQ(r->FromRow, 41);
  EXPECT_EQ(r->SM, 2);
  EXPECT_FALSE(r->EntersVichy);
  EXPECT_TRUE(r->StartedAtSea);
  EXPECT_TRUE(r->SaveUndo);
  EXPECT_TRUE(r->InterceptionPossible);
  EXPECT_FALSE(r->LoadedInPort);
  EXPECT_EQ(r->MaxMP, 3);
  EXPECT_EQ(r->MaxRange, 5);
  EXPECT_FALSE(r->ClearAffectedUndo);
  EXPECT_EQ(r->NavalMoves, 2);
  ASSERT_EQ(r->UnitCount, 1);
  EXPECT_EQ(r->Units[0], (TGRLUnitItem{1893, 3, 5}));
}

TEST(TryMoveRecords, MessageNamesItsReceiversByPlayerPosition) {
  auto r = ReadRecordLineAs<TRL_Mess>(
      "589,300,120,0,-1,0,-1,0,0,0,|US Entry Action: Embargo, oil  1 US Entry chit added (no die "
      "roll).|");
  ASSERT_TRUE(r);
  // The six flags are -1 for true and 0 for false, so -1,0,-1,0,0,0 picks positions 0 and 2. The
  // bars keep the comma after "Embargo" from ending the text.
  const std::array<bool, kGRLPlayerPositions> receiving{true, false, true, false, false, false};
  EXPECT_EQ(r->PlayersReceiving, receiving);
  EXPECT_EQ(r->MessageString,
            "US Entry Action: Embargo, oil  1 US Entry chit added (no die roll).");
}

}  // namespace
}  // namespace veltrana
