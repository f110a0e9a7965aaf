// The line form of records: the worked lines, each field type's text, and the
// strict reader refusing damaged lines whole.

#include "recordlog/grl_line.h"

#include <gtest/gtest.h>

#include "recordlog/grl_kind.h"

namespace veltrana {
namespace grl_line_test {

// Two kinds of the unit family, declared here in a table of the test's own.
struct TRL_UDes : TGRLRecord {
  static constexpr TGRLKindId Kind = 56;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  std::string Reason;
  bool ShowMess = false;
};

// Holds two locations, each of which takes four numbers in the line.
struct TRL_UPlc : TGRLRecord {
  static constexpr TGRLKindId Kind = 38;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation From;
  TUnitLocation To;
  bool Flag = false;
};

// A kind with every type, lists included.
struct TRL_Test : TGRLRecord {
  static constexpr TGRLKindId Kind = 500;
  TSmallPoint Hex;
  std::uint8_t UnitCount = 0;
  std::vector<TGRLUnitItem> Units;
  std::int32_t SideCount = 0;
  std::vector<TGRLHexsideItem> Sides;
  std::string Text;
  std::uint8_t Strict = 0;
};

// Serves only the refused declaration in the last test; the fixture leaves it out of its table.
struct TRL_Bad : TGRLRecord {
  static constexpr TGRLKindId Kind = 501;
  std::vector<TGRLUnitItem> Units;
  std::uint8_t Count = 0;
};

// Declares three kinds in a table of its own, built anew for each test, so a declaration tried in
// one test cannot reach another or the program's table. Read and Write look the kind up by
// R::Kind, which ties a record type to its declaration.
class GRLLine : public ::testing::Test {
 protected:
  GRLLine() {
    {
      using R = TRL_UDes;
      // The order of these calls is the order of the fields in the line; Header stands for the
      // first four numbers, the kind, EntryNum and TransNum among them.
      table.Declare<R>("UDes", "Destroy unit.")
          .Header()
          .b("CNum", &R::CNum)
          .W("UNum", &R::UNum)
          .S("Reason", &R::Reason)
          .B("ShowMess", &R::ShowMess);
    }
    {
      using R = TRL_UPlc;
      table.Declare<R>("UPlc", "Place unit; can be into an off map pool, etc.")
          .Header()
          .b("CNum", &R::CNum)
          .W("UNum", &R::UNum)
          .L("From", &R::From)
          .L("To", &R::To)
          .B("Flag", &R::Flag);
    }
    {
      using R = TRL_Test;
      // Each count is declared before its list, because the reader needs the number when it
      // reaches the list.
      table.Declare<R>("Test", "All types.")
          .Header()
          .H("Hex", &R::Hex)
          .b("UnitCount", &R::UnitCount)
          .Lt("Units", &R::Units, &R::UnitCount)
          .I("SideCount", &R::SideCount)
          .Lh("Sides", &R::Sides, &R::SideCount)
          .S("Text", &R::Text)
          .u("Strict", &R::Strict);
    }
  }

  template <class R>
  std::unique_ptr<R> Read(std::string_view line) {
    std::string error;
    auto record = table.Find(R::Kind)->Read(line, error);
    lastError = error;
    // The cast holds because the kind found by R::Kind makes records of type R; a refused line
    // gives null, which stays null.
    return std::unique_ptr<R>(static_cast<R*>(record.release()));
  }
  template <class R>
  std::string Write(const R& record) {
    return table.Find(R::Kind)->Write(record);
  }

  TGRLKindTable table;
  // Overwritten by every Read, also by one that succeeds, so it speaks only of the latest line.
  std::string lastError;
};

TEST_F(GRLLine, WorkedLinesAreWrittenAndReadBackByteExact) {
  TRL_UDes destroy;
  destroy.EntryNum = 2051;
  destroy.TransNum = 733;
  destroy.CNum = 6;
  destroy.UNum = 1893;
  EXPECT_EQ(Write(destroy), "56,2051,733,0,6,1893,||,0");

  TRL_UPlc place;
  place.EntryNum = 1500;
  place.TransNum = 412;
  place.CNum = 3;
  place.UNum = 1021;
  place.From.UnitPlace = TUnitPlacement::upForcePool;
  place.To = {TUnitPlacement::upOnMap, 120, 35, TTurn::tJanFeb};
  // After the header come CNum 3 and UNum 1021, then From as 8,0,0,0 and To as 0,35,120,0, then
  // Flag. A location is written with its row before its column, the reverse of the initializer
  // above.
  const std::string placeLine = "38,1500,412,0,3,1021,8,0,0,0,0,35,120,0,0";
  EXPECT_EQ(Write(place), placeLine);

  auto read = Read<TRL_UPlc>(placeLine);
  ASSERT_TRUE(read) << lastError;
  EXPECT_EQ(read->To.Column, 120);
  EXPECT_EQ(read->To.Row, 35);
  EXPECT_EQ(read->From.UnitPlace, TUnitPlacement::upForcePool);
  EXPECT_EQ(Write(*read), placeLine);

  auto readDestroy = Read<TRL_UDes>("56,2051,733,0,6,1893,||,0");
  ASSERT_TRUE(readDestroy) << lastError;
  EXPECT_EQ(readDestroy->UNum, 1893);
  EXPECT_EQ(Write(*readDestroy), "56,2051,733,0,6,1893,||,0");
}

TEST_F(GRLLine, ListsHexesAndStringsKeepTheirValues) {
  TRL_Test record;
  record.EntryNum = -7;
  record.Hex = kNoHex;
  record.Units = {{1893, 1, 0}, {65535, 255, 3}};
  // Set by hand, as the writer does not take the count from the vector but refuses a record where
  // the two differ.
  record.UnitCount = 2;
  record.Text = "Paris, France";
  // The unit count stands twice, as the field 2 and again at the head of the list, followed by
  // three numbers for each unit. The empty list is still written, as |0|, and the comma in the
  // text splits nothing because it is between bars.
  const std::string line = "500,-7,0,0,-1,-1,2,|2,1893,1,0,65535,255,3|,0,|0|,|Paris, France|,0";
  EXPECT_EQ(Write(record), line);
  auto read = Read<TRL_Test>(line);
  ASSERT_TRUE(read) << lastError;
  EXPECT_EQ(read->Hex, kNoHex);
  // -1 in both halves sets all 32 bits.
  EXPECT_EQ(read->Hex.Packed(), 0xFFFFFFFFu);
  EXPECT_EQ(read->Units, record.Units);
  EXPECT_TRUE(read->Sides.empty());
  EXPECT_EQ(read->Text, "Paris, France");
}

TEST_F(GRLLine, StringsNeverCarryBarsOrLineBreaksIntoALine) {
  TRL_UDes record;
  // The length is given because the text holds a zero character, where a plain C string would end.
  // Each of the 8 characters gives one in the line: the bar becomes a slash, and the return, the
  // line feed and the zero a space each.
  record.Reason = std::string("a|b\r\nc\0d", 8);
  const std::string line = Write(record);
  EXPECT_EQ(line, "56,0,0,0,0,0,|a/b  c d|,0");
  auto read = Read<TRL_UDes>(line);
  ASSERT_TRUE(read) << lastError;
  EXPECT_EQ(read->Reason, "a/b  c d");
}

TEST_F(GRLLine, BooleanTextsReadAsTheirValues) {
  const std::pair<const char*, bool> cases[] = {
      {"-1", true}, {"1", true},  {"True", true},   {"tRUE", true},
      {"", false},  {"0", false}, {"False", false},
  };
  // Case does not matter, and an empty text reads as false, whereas an empty number is refused.
  for (auto [text, value] : cases) {
    auto read = Read<TRL_UDes>(std::string("56,1,2,0,6,1893,||,") + text);
    ASSERT_TRUE(read) << text << ": " << lastError;
    EXPECT_EQ(read->ShowMess, value) << text;
  }
}

TEST_F(GRLLine, DamagedLinesAreRefusedWhole) {
  // Each line is the good one of the first test with a single change, so each refusal has one
  // cause.
  const char* cases[] = {
      "56,2051,733,0,6,1893,||",           // a field missing
      "56,2051,733,0,6,1893,||,0,0",       // a field too many
      "56,2051,733,0,256,1893,||,0",       // a byte out of range
      "56,2051,733,0,6,65536,||,0",        // a word out of range
      "56,2051,733,0,6,18x3,||,0",         // not a number
      "56,,733,0,6,1893,||,0",             // an empty number
      "56,2051,733,0,6,1893,|a,0",         // a string without its closing bar
      "56,2051,733,0,6,1893,|a|b|,0",      // text after the closing bar
      "56,2051,733,0,6,1893,x,0",          // a string without bars
      "56,2051,733,0,6,1893,||,yes",       // not a Boolean
      "57,2051,733,0,6,1893,||,0",         // another kind's line
      "56,99999999999,733,0,6,1893,||,0",  // beyond 32 bits
  };
  for (const char* line : cases) {
    auto read = Read<TRL_UDes>(line);
    EXPECT_FALSE(read) << line;
    EXPECT_FALSE(lastError.empty()) << line;
  }
}

TEST_F(GRLLine, ListsAboveTheirLimitOrOffTheirCountAreRefused) {
  // The count field agrees with the list, and 201 fits in a byte, so only the limit on the list's
  // length is left to refuse the line.
  std::string tooMany = "500,1,0,0,0,0,201,|201";
  for (int i = 0; i < 201; ++i) tooMany += ",1,0,0";
  tooMany += "|,0,|0|,||,0";
  EXPECT_FALSE(Read<TRL_Test>(tooMany));
  EXPECT_NE(lastError.find("out of range"), std::string::npos) << lastError;

  const char* cases[] = {
      "500,1,0,0,0,0,1,|2,1,0,0,2,0,0|,0,|0|,||,0",  // count field says 1, the list 2
      "500,1,0,0,0,0,2,|2,1,0,0|,0,|0|,||,0",        // fewer items than the count
      "500,1,0,0,0,0,1,|1,1,0,0,5|,0,|0|,||,0",      // more items than the count
      "500,1,0,0,0,0,0,|0|,0,|0|,||,300",            // a strict byte out of range
  };
  for (const char* line : cases) EXPECT_FALSE(Read<TRL_Test>(line)) << line;

  // The same shape undamaged, with one hexside, is accepted, so the refusals above come from the
  // damage.
  EXPECT_TRUE(Read<TRL_Test>("500,1,0,0,0,0,0,|0|,1,|1,-3,7,5|,||,9")) << lastError;
}

TEST_F(GRLLine, OverlongLinesAreRefused) {
  // The text alone is as long as a whole line may be, so the other fields take the line over the
  // limit. Reading answers with null, writing throws.
  std::string line = "56,1,2,0,6,1893,|" + std::string(kMaxGRLLineLength, 'x') + "|,0";
  EXPECT_FALSE(Read<TRL_UDes>(line));
  TRL_UDes record;
  record.Reason = std::string(kMaxGRLLineLength, 'x');
  EXPECT_THROW(Write(record), EGRLWrite);
}

TEST_F(GRLLine, AListOffItsCountIsNotWritten) {
  TRL_Test record;
  // UnitCount stays 0 while the list holds one item.
  record.Units = {{1, 0, 0}};
  EXPECT_THROW(Write(record), EGRLWrite);
}

TEST_F(GRLLine, DeclarationsThatCannotBeRightAreRefused) {
  // The constructor has already declared this kind, so both its number and its code are taken.
  EXPECT_THROW(table.Declare<TRL_UDes>("UDes", "again"), EGRLDeclaration);
  // Count is a member of the record, but no field declared ahead of Units carries it, so a reader
  // would come to the list without knowing its length.
  EXPECT_THROW(table.Declare<TRL_Bad>("Bad", "count after list")
                   .Header()
                   .Lt("Units", &TRL_Bad::Units, &TRL_Bad::Count),
               EGRLDeclaration);
}

}  // namespace grl_line_test
}  // namespace veltrana
