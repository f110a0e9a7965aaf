// The records of initiative, weather, war, pacts, minors, actions, conquest
// and saving: every kind is there with its code and field types, and lines
// written by hand read into the right members.

#include "recordlog/records_turn.h"

#include <gtest/gtest.h>

#include "recordlog/grl_kind.h"

namespace veltrana {
namespace {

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

TEST(TurnRecords, HandWrittenLinesFillTheirMembers) {
  // A save asked for by one computer: two strings, one of them empty.
  TRL_SGAM save;
  save.EntryNum = 4410;
  save.TransNum = 1207;
  save.By = 3;
  save.OriginatingMP = "United States";
  save.PhaseChanging = true;
  const std::string saveLine = "119,4410,1207,3,||,|United States|,-1";
  EXPECT_EQ(WriteLine(save), saveLine);
  auto readSave = ReadLine<TRL_SGAM>(saveLine);
  ASSERT_TRUE(readSave);
  EXPECT_EQ(readSave->SaveGameName, "");
  EXPECT_EQ(readSave->OriginatingMP, "United States");
  EXPECT_TRUE(readSave->PhaseChanging);

  // A conquest message with commas is carried whole as the last field.
  auto conquest =
      ReadLine<TRL_CqAk>("117,88,40,0,1,17,0,|Poland surrendered to Germany, and more.|");
  ASSERT_TRUE(conquest);
  EXPECT_EQ(conquest->C_er, 1);
  EXPECT_EQ(conquest->C_ed, 17);
  EXPECT_FALSE(conquest->Comp_Conq);
  EXPECT_EQ(conquest->ConqMessage, "Poland surrendered to Germany, and more.");

  // The weather: the table entry's zone bytes, then the impulse advance.
  auto weather = ReadLine<TRL_Weat>("91,300,71,0,-1,7,9,2,3,1,2,3,4,5,6,2");
  ASSERT_TRUE(weather);
  EXPECT_TRUE(weather->ShowPhaseDialog);
  EXPECT_EQ(weather->DieRoll, 7);
  EXPECT_EQ(weather->Roll, 9);
  EXPECT_EQ(weather->OldModifier, 2);
  EXPECT_EQ(weather->NewModifier, 3);
  EXPECT_EQ(weather->ZoneWeather1, 1);
  EXPECT_EQ(weather->ZoneWeather6, 6);
  EXPECT_EQ(weather->ImpulseAdvance, 2);

  // An action with an offensive chit: no sea area, an HQ by its word.
  auto action = ReadLine<TRL_CAct>("111,52,0,0,4,2,-1,0,255,8191");
  ASSERT_TRUE(action);
  EXPECT_TRUE(action->OffChit_Used);
  EXPECT_FALSE(action->OC_HQRestore);
  EXPECT_EQ(action->OffChit_SeaArea, 255);
  EXPECT_EQ(action->OffChit_HQ, 8191);
}

}  // namespace
}  // namespace veltrana
