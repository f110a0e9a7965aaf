// The kamikaze, task force, naval interception and naval combat records: every
// kind with its code and field types, and lines written by hand read and
// written byte-exact.

#include "recordlog/records_naval_combat.h"

#include <gtest/gtest.h>

#include "grl_kind_layouts.h"

namespace veltrana {
namespace {

using testing::ReadGRLLine;
using testing::WriteGRLLine;

TEST(NavalCombatRecords, SurprisePurchasesAreOneFieldEachWithoutBars) {
  auto read = ReadGRLLine<TRL_NCSE>("191,3100,1400,0,1,3,4,4,2,5,2,7");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Side, 1);
  EXPECT_EQ(read->Count, 3);
  EXPECT_EQ(read->Purchases, (std::vector<std::uint8_t>{4, 4, 2}));
  EXPECT_EQ(read->UsedTotal, 5);
  EXPECT_EQ(read->Value2, 2);
  EXPECT_EQ(read->Value3, 7);
  EXPECT_EQ(WriteGRLLine(*read), "191,3100,1400,0,1,3,4,4,2,5,2,7");

  // Nothing bought: the count is followed at once by the totals.
  TRL_NCSE none;
  none.EntryNum = 3101;
  none.TransNum = 1400;
  none.Value2 = 3;
  none.Value3 = 3;
  EXPECT_EQ(WriteGRLLine(none), "191,3101,1400,0,0,0,0,3,3");

  // A count that disagrees with the purchases is a fault of the builder.
  none.Count = 1;
  EXPECT_THROW(WriteGRLLine(none), EGRLWrite);
}

TEST(NavalCombatRecords, InterceptionLineCarriesTheSearchAndTheRoll) {
  TRL_NIAt attempt;
  attempt.EntryNum = 5120;
  attempt.TransNum = 1500;
  attempt.CNum = 2;
  attempt.UNum = 733;
  attempt.CommitSubs = true;
  attempt.SeaArea = 12;
  attempt.SearchNumber = 4;
  attempt.DieMod = -2;
  attempt.Roll = 3;
  attempt.Succeeded = true;
  const std::string line = "174,5120,1500,0,2,733,0,-1,0,12,4,-2,3,-1";
  EXPECT_EQ(WriteGRLLine(attempt), line);

  auto read = ReadGRLLine<TRL_NIAt>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->UNum, 733);
  EXPECT_FALSE(read->Bool1);
  EXPECT_TRUE(read->CommitSubs);
  EXPECT_EQ(read->SeaArea, 12);
  EXPECT_EQ(read->SearchNumber, 4);
  EXPECT_EQ(read->DieMod, -2);
  EXPECT_EQ(read->Roll, 3);
  EXPECT_TRUE(read->Succeeded);
}

TEST(NavalCombatRecords, DamagedShipLineMovesItFromTheMapToRepair) {
  TRL_NCDD damaged;
  damaged.EntryNum = 900;
  damaged.TransNum = 300;
  damaged.CNum = 5;
  damaged.UNum = 1402;
  damaged.OldLoc = {TUnitPlacement::upOnMap, 151, 40, TTurn::tJanFeb};
  damaged.NewLoc = {TUnitPlacement::upRepair, 0, 0, TTurn::tMayJun};
  const std::string line = "211,900,300,0,5,1402,0,40,151,0,7,0,0,2";
  EXPECT_EQ(WriteGRLLine(damaged), line);

  auto read = ReadGRLLine<TRL_NCDD>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->OldLoc, damaged.OldLoc);
  EXPECT_EQ(read->NewLoc, damaged.NewLoc);
}

TEST(NavalCombatRecords, SubmarineDecisionOutsideAPortCarriesNoHex) {
  auto read = ReadGRLLine<TRL_NCSY>("180,61,0,0,7,1,-1,-1,-1");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->MajPow, 7);
  EXPECT_EQ(read->Side, 1);
  EXPECT_EQ(read->Hex, kNoHex);
  EXPECT_TRUE(read->CommitSubs);
}

}  // namespace
}  // namespace veltrana
