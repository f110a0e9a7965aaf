#include "savegame/saved_game_writer.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <string>
#include <functional>

#include "savegame/saved_game_sections.h"
#include "tables/game_date.h"
#include "units/unit_stack.h"
#include "world/hex_list.h"

namespace veltrana {
namespace {

constexpr std::uint8_t kSomeBytes[] = {0, 9, 10, 99, 100, 255};

// One value (or nested encoding) and the text it ends its line with.
TEST(SavedGameWriter, EncodesEachKindOfValue) {
  const struct {
    const char* what;
    std::function<void(TSavedGameWriter&)> write;
    const char* text;
  } cases[] = {
      {"real", [](TSavedGameWriter& w) { w.Real(2.5); }, "2500000"},
      {"negative real", [](TSavedGameWriter& w) { w.Real(-2.5); }, "-2500000"},
      {"real truncated toward zero", [](TSavedGameWriter& w) { w.Real(-0.0000019); }, "-1"},
      {"real truncated down", [](TSavedGameWriter& w) { w.Real(1.9999999); }, "1999999"},
      {"huge real held at the Integer bound", [](TSavedGameWriter& w) { w.Real(1e12); },
       "2147483647"},
      {"ShortInt stored as 255", [](TSavedGameWriter& w) { w.ShortInt(std::uint8_t{255}); }, "-1"},
      {"true", [](TSavedGameWriter& w) { w.Bool(true); }, "-1"},
      {"false", [](TSavedGameWriter& w) { w.Bool(false); }, "0"},
      {"flags", [](TSavedGameWriter& w) { w.Bools({true, false, false, true}); }, "-1,0,0,-1"},
      {"no flags", [](TSavedGameWriter& w) { w.Bools({}); }, ""},
      {"bytes", [](TSavedGameWriter& w) { w.Bytes(kSomeBytes, 6); }, "0,9,10,99,100,255"},
      {"point", [](TSavedGameWriter& w) { w.Point(TSmallPoint{-1, 194}); }, "-1,194"},
      {"packed pair", [](TSavedGameWriter& w) { w.PackedPair(0xFFFE0003u); }, "65534,3"},
      {"date", [](TSavedGameWriter& w) { w.Date(TDate(TTurn::tMayJun, 1941)); }, "2,1941"},
      {"no country", [](TSavedGameWriter& w) { w.Country(nullptr); }, "-1"},
      {"country id 255", [](TSavedGameWriter& w) { w.CountryID(255); }, "-1"},
      {"production multiple 25", [](TSavedGameWriter& w) { w.PMultiple(25); }, "0"},
      {"production multiple -1", [](TSavedGameWriter& w) { w.PMultiple(-1); }, "0"},
      {"production multiple 1.5", [](TSavedGameWriter& w) { w.PMultiple(1.5); }, "1500000"},
  };
  for (const auto& c : cases) {
    TSavedGameWriter w;
    c.write(w);
    w.End();
    EXPECT_EQ(w.Text(), std::string(c.text) + "\r\n") << c.what;
  }
}

TEST(SavedGameWriter, LinesEndByValueCommaStringOrTag) {
  TSavedGameWriter w;
  w.Int(1);
  w.Int(2);
  w.End();
  w.Bare("Anna");
  w.Bare("Ben");
  w.EndAfterComma();
  w.Int(7);
  w.EndString("a note");
  w.Int(3);
  w.EndTag("Stack");
  w.End();  // an empty line
  EXPECT_EQ(w.Text(), "1,2\r\nAnna,Ben,\r\n7,|a note|\r\n3,Stack\r\n\r\n");
}

// A string in mid-line cannot hold a comma, a barred one no bar; no string
// can break its line.
TEST(SavedGameWriter, StringsNeverBreakTheGrammar) {
  TSavedGameWriter w;
  w.Bare("Smith, Jones|x\r\ny");
  w.EndString("one|two,three\nfour");
  EXPECT_EQ(w.Text(), "Smith  Jones|x  y,|one two,three four|\r\n");
  // Long texts are blanked alike.
  std::string raw;
  std::string bare;
  std::string barred;
  for (int i = 0; i < 30; ++i) {
    raw += "a,b|\r\n";
    bare += "a b|  ";
    barred += "a,b   ";
  }
  TSavedGameWriter longer;
  longer.Bare(raw);
  longer.EndString(raw);
  EXPECT_EQ(longer.Text(), bare + ",|" + barred + "|\r\n");
}

// A sink is handed whole lines, and together they are the text a writer
// without one gathers.
TEST(SavedGameWriter, ASinkTakesTheSameTextInWholeLines) {
  struct Gathered : TSavedGameWriter::TSink {
    void Write(std::string_view text) override {
      EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
      gathered += text;
      ++calls;
    }
    std::string gathered;
    int calls = 0;
  } sink;
  TSavedGameWriter streamed(&sink);
  TSavedGameWriter whole;
  for (int i = 0; i < 20000; ++i) {
    for (TSavedGameWriter* w : {&streamed, &whole}) {
      w->Int(i);
      w->Bare("x");
      w->End();
    }
  }
  streamed.Flush();
  EXPECT_GT(sink.calls, 1);
  EXPECT_TRUE(streamed.Text().empty());
  EXPECT_EQ(sink.gathered, whole.Text());
}

// Every integer near the short forms' bounds keeps its decimal digits, a
// "-" before a negative one.
TEST(SavedGameWriter, IntegersAcrossEachNumberOfDigits) {
  TSavedGameWriter w;
  std::string expected;
  for (std::int64_t v = -1010; v <= 1010; ++v) {
    w.Int(v);
    expected += std::to_string(v) + ",";
  }
  for (const std::int64_t v : {std::int64_t{9999}, std::int64_t{10000}, std::int64_t{65535},
                               std::int64_t{1941}, std::int64_t{-100000}, std::int64_t{99999},
                               std::int64_t{100000}, std::int64_t{100001}}) {
    w.Int(v);
    expected += std::to_string(v) + ",";
  }
  w.EndAfterComma();
  EXPECT_EQ(w.Text(), expected + "\r\n");
}

// A run of flags or bytes is the text their values write one by one,
// every byte value included, and what is written after a run follows it
// directly, whatever the run's last value and the room left at its end.
TEST(SavedGameWriter, RunsWriteAsTheirValuesOneByOne) {
  std::uint8_t all[256];
  for (int v = 0; v < 256; ++v) all[v] = static_cast<std::uint8_t>(v);
  TSavedGameWriter runs;
  TSavedGameWriter single;
  for (int i = 0; i < 2000; ++i) {
    const bool last = i % 3 == 0;
    runs.Bools({i % 2 == 0, last});
    runs.Bytes(all + i % 250, static_cast<std::size_t>(i % 7));
    runs.Raw("x");
    single.Bool(i % 2 == 0);
    single.Bool(last);
    for (int k = 0; k < i % 7; ++k) single.Int(all[i % 250 + k]);
    single.Raw("x");
    if (i % 5 == 0) {
      runs.End();
      single.End();
    }
  }
  runs.Bytes(all, 256);
  for (const std::uint8_t b : all) single.Int(b);
  runs.End();
  single.End();
  EXPECT_EQ(runs.Text(), single.Text());
}

// The text read in mid-writing is the text so far, and the writing goes on
// after it; room made ahead (Reserve) and a text taken leave no trace in
// what is written next, and the widest integers keep every digit.
TEST(SavedGameWriter, TextReadInMidWritingAndTakenStaysWhole) {
  TSavedGameWriter w;
  w.Reserve(4);
  w.Int(INT64_MIN);
  w.Int(INT64_MAX);
  w.End();
  EXPECT_EQ(w.Text(), "-9223372036854775808,9223372036854775807\r\n");
  std::string expected = w.Text();
  for (int i = 0; i < 3000; ++i) {
    w.Int(-i);
    w.Raw("word");
    w.EndTag("Tag");
    expected += std::to_string(-i) + ",word,Tag\r\n";
    if (i % 1000 == 0) {
      EXPECT_EQ(w.Text(), expected);
    }
  }
  EXPECT_EQ(w.Take(), expected);
  EXPECT_EQ(w.Text(), "");
  w.Int(5);
  w.End();
  EXPECT_EQ(w.Take(), "5\r\n");
}

TEST(SavedGameWriter, SetsListTheirMembersThenTheirTag) {
  TSavedGameWriter w;
  w.Set(std::bitset<256>{}, "CSet");
  std::bitset<256> countries;
  countries.set(200).set(3);
  w.Set(countries, "CSet");
  w.SetBits(0b100000101, 9, "MCSet");
  EXPECT_EQ(w.Text(), "-1,CSet\r\n3,200,-1,CSet\r\n0,2,8,-1,MCSet\r\n");
}

TEST(SavedGameWriter, NestedListsAbsentEmptyAndFull) {
  TSavedGameWriter w;
  WriteStack(w, nullptr);
  TUnitStack empty;
  empty.SetViewCount(4);
  WriteStack(w, &empty);  // its count and flags lines, no unit line, no tag
  WriteHexList(w, nullptr);
  THexList hexes;
  WriteHexList(w, &hexes);  // its count line alone
  hexes.AddHex(TSmallPoint{-1, 194});
  WriteHexList(w, &hexes);
  WriteByteTable(w, nullptr, 0, false);
  const std::uint8_t bytes[] = {4, 0, 255};
  WriteByteTable(w, bytes, 3, true);
  EXPECT_EQ(w.Text(),
            "-1,Stack\r\n"
            "0\r\n0,4\r\n"
            "-1,HexList\r\n"
            "0\r\n"
            "1\r\n-1,194,0\r\n"
            "-1\r\n"
            "3,4,0,255,\r\n");
}

TEST(SavedGameWriter, TheSectionTableHoldsTheSeventyFiveInOrder) {
  const auto sections = SavedGameSections();
  ASSERT_EQ(sections.size(), 75u);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    EXPECT_EQ(sections[i].Number, i + 1);
    EXPECT_NE(sections[i].Write, nullptr);
    EXPECT_FALSE(sections[i].Name.empty());
  }
}

}  // namespace
}  // namespace veltrana
