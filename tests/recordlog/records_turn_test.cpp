// The records of initiative, weather, war, pacts, minors, actions, conquest
// and saving: every kind is there with its code and field types, and lines
// written by hand read into the right members.

#include "recordlog/records_turn.h"

#include <gtest/gtest.h>

#include "recordlog/grl_kind.h"

namespace veltrana {
namespace {

std::string Letters(const TGRLKind& kind) {
  std::string letters;
  for (const TGRLFieldInfo& f : kind.Fields()) letters += GRLFieldTypeLetters(f.Type);
  return letters;
}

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

TEST(TurnRecords, EveryKindHasItsCodeAndFieldTypes) {
  // The fields after the header (MsgID, EntryNum, TransNum, By).
  const struct {
    TGRLKindId id;
    const char* code;
    const char* fields;
  } kinds[] = {
      {88, "InRo", "bbBbbb"}, {89, "IRRR", "B"},
      {90, "Frst", "b"},      {91, "Weat", "Bbbbbbbbbbbb"},
      {92, "WeUX", "bWLL"},   {93, "DOWP", "bbBB"},
      {94, "DOWC", "bbB"},    {95, "DOWA", "bb"},
      {96, "DOWR", "Ibb"},    {97, "DOWY", ""},
      {98, "DOWN", "b"},      {99, "DWNG", ""},
      {100, "DWNJ", ""},      {101, "NPCr", "IbbWb"},
      {102, "NPMv", "bWLL"},  {103, "NPBk", "IbbWb"},
      {104, "CRes", "b"},     {105, "URes", "bWLL"},
      {106, "UAQS", "BI"},    {107, "CMin", "bb"},
      {108, "UMin", "bWLL"},  {109, "AMin", "bbbB"},
      {110, "RejA", "bb"},    {111, "CAct", "bbBBbW"},
      {112, "ActL", "Bbbbb"}, {113, "OffA", "bW"},
      {114, "OffL", "bW"},    {115, "OffN", "bW"},
      {116, "ViDc", "Bb"},    {117, "CqAk", "bbBS"},
      {118, "CqDo", ""},      {119, "SGAM", "SSB"},
  };
  TGRLKindId expected = 88;
  for (const auto& k : kinds) {
    EXPECT_EQ(k.id, expected++) << "the table skips a kind";
    const TGRLKind* kind = GRLKinds().Find(k.id);
    ASSERT_NE(kind, nullptr) << k.id;
    EXPECT_EQ(kind->Code(), k.code) << k.id;
    EXPECT_TRUE(kind->HasLineForm()) << k.id;
    EXPECT_EQ(Letters(*kind), std::string("IIIb") + k.fields) << k.id;
  }
  EXPECT_EQ(expected, 120);
  EXPECT_EQ(GRLKinds().Find(106)->CodeText(), "UAQS: Place units in the AbortQueueStack");
  EXPECT_EQ(GRLKinds().Find(119)->CodeText(), "SGAM: Save a NetPlay game.");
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
