// Dice, new-game player, land-attack, interception and resource records:
// lines written by hand read into the right fields and are written back
// byte-exact, and the code table entries that break the usual pattern.

#include <gtest/gtest.h>

#include "recordlog/records_dice_resources.h"
#include "support/record_lines.h"

namespace veltrana {
namespace {

using testing::ReadRecordLineAs;

TEST(DiceResourceRecords, NavalInterceptionCarriesItsUnitsWithMovementAndRange) {
  auto r = ReadRecordLineAs<TRL_NvIc>("564,900,310,0,5,12,1,-1,3,4,2,|2,1021,3,4,1893,2,5|");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->EntryNum, 900);
  EXPECT_EQ(r->TransNum, 310);
  EXPECT_EQ(r->MajPow, 5);
  EXPECT_EQ(r->SA, 12);
  EXPECT_EQ(r->Section, 1);
  EXPECT_TRUE(r->StartedAtSea);
  EXPECT_EQ(r->MPUsed, 3);
  EXPECT_EQ(r->RangeUsed, 4);
  ASSERT_EQ(r->Count, 2);
  EXPECT_EQ(r->Units[0], (TGRLUnitItem{1021, 3, 4}));
  EXPECT_EQ(r->Units[1], (TGRLUnitItem{1893, 2, 5}));
}

TEST(DiceResourceRecords, DiceRollWithNoUnitsAndAResultText) {
  auto r = ReadRecordLineAs<TRL_DcRl>("548,77,40,0,|Land combat, Paris|,8191,8191,0,|Roll = 6. |");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Description, "Land combat, Paris");
  EXPECT_EQ(r->Unit1ID, kGRLNoDiceUnit);
  EXPECT_EQ(r->Unit2ID, kGRLNoDiceUnit);
  EXPECT_FALSE(r->NPChit);
  EXPECT_EQ(r->Value, "Roll = 6. ");
}

TEST(DiceResourceRecords, HexesAreWrittenRowFirst) {
  auto undo = ReadRecordLineAs<TRL_UndoHexControl>("554,3001,902,0,35,120,6,-250,-1,0,-1");
  ASSERT_TRUE(undo);
  EXPECT_EQ(undo->Hex, (TSmallPoint{120, 35}));
  EXPECT_EQ(undo->CNum, 6);
  EXPECT_EQ(undo->AFactors, -250);
  EXPECT_TRUE(undo->UAxisEnteredNEI);
  EXPECT_FALSE(undo->UChangedBessarabia);
  EXPECT_TRUE(undo->UChangedFinnishBorderlands);

  // A resource moved by its unique id: the keys first, then the factory hex.
  auto factory = ReadRecordLineAs<TRL_RsFa>("574,10,11,0,4711,2,120,35,255,0,36,121,255");
  ASSERT_TRUE(factory);
  EXPECT_EQ(factory->UniqueID, 4711);
  EXPECT_EQ(factory->RType, 2);
  EXPECT_EQ(factory->FindCol, 120);
  EXPECT_EQ(factory->FindRow, 35);
  EXPECT_EQ(factory->ROwner, 255);
  EXPECT_EQ(factory->ResIndex, 0);
  EXPECT_EQ(factory->Destination, (TSmallPoint{121, 36}));
  EXPECT_EQ(factory->Which, 255);
}

TEST(DiceResourceRecords, PlayerChangeHasNineMajorPowerFlagsBeforeThePlayer) {
  auto r = ReadRecordLineAs<TRL_PlCh>("550,5,2,0,0,0,0,0,0,-1,0,0,0,3");
  ASSERT_TRUE(r);
  for (std::size_t mp = 0; mp < r->CountrySet.size(); ++mp) {
    EXPECT_EQ(r->CountrySet[mp], mp == 5) << mp;  // the Commonwealth only
  }
  EXPECT_EQ(r->PlayerNum, 3);
}

}  // namespace
}  // namespace veltrana
