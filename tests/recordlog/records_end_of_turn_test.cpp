// The end of turn, partisan, legal country and game option records: every
// kind declared as documented, and lines written by hand read field by field.

#include "recordlog/records_end_of_turn.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"

namespace veltrana {
namespace {

using testing::ReadAndRewrite;

TEST(EndOfTurnRecords, ChatNamesEachAddressedPlayerInAFieldOfItsOwn) {
  auto r = ReadAndRewrite<TRL_Chat>(
      "361,0,0,0,77,4,2,2,1,3,|Re: Spain|,1940,3,|Hold the line, please.|");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->ReplyID, 77);
  EXPECT_EQ(r->CountryID, 4);
  EXPECT_EQ(r->FromPlayer, 2);
  EXPECT_EQ(r->ToPlayers, (std::vector<std::uint8_t>{1, 3}));
  EXPECT_EQ(r->Subject, "Re: Spain");
  EXPECT_EQ(r->Year, 1940);
  EXPECT_EQ(r->Turn, 3);
  EXPECT_EQ(r->Text, "Hold the line, please.");

  // Addressed to nobody: the subject follows the count.
  auto none = ReadAndRewrite<TRL_Chat>("361,0,0,0,0,0,1,0,||,1939,0,|x|");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->ToPlayers.empty());
}

TEST(EndOfTurnRecords, ChatWithFewerPlayersThanItsCountIsRefused) {
  // The count says three, so the subject is read as a player number.
  std::string error;
  EXPECT_FALSE(GRLKinds().Find(361)->Read("361,0,0,0,77,4,2,3,1,3,|Re|,1940,3,|t|", error));
  EXPECT_FALSE(error.empty());
}

TEST(EndOfTurnRecords, EndOfTurnWithoutARollCarries255) {
  auto r = ReadAndRewrite<TRL_ImRo>("350,1200,600,0,2,255,-1");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->PassKind, 2);
  EXPECT_EQ(r->Roll, 255);
  EXPECT_TRUE(r->TurnEnds);
}

TEST(EndOfTurnRecords, PartisanCountrySetCarriesAll256CountryIds) {
  TRL_PaSt record;
  record.EntryNum = 31;
  record.TransNum = 12;
  record.MinorsToSetup[0] = true;
  record.MinorsToSetup[40] = true;
  record.MinorsToSetup[255] = true;
  record.MajPow = 8;
  std::string expected = "353,31,12,0";
  for (int id = 0; id < 256; ++id) expected += (id == 0 || id == 40 || id == 255) ? ",-1" : ",0";
  expected += ",8";
  EXPECT_EQ(testing::LineOf(record), expected);

  auto back = ReadAndRewrite<TRL_PaSt>(expected);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->MinorsToSetup[40]);
  EXPECT_FALSE(back->MinorsToSetup[41]);
  EXPECT_TRUE(back->MinorsToSetup[255]);
  EXPECT_EQ(back->MajPow, 8);
}

}  // namespace
}  // namespace veltrana
