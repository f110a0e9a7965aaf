// The lines of a saved set-up file: written and read back alike, and the
// lines a set-up file cannot hold refused.

#include "savegame/saved_setup_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrana {
namespace saved_setup_file_test {

TEST(SavedSetupFile, TheHeaderCarriesThePowerAndTheSixRules) {
  const TSetupFileHeader header{"ABC", {false, false, true, false, false, true}};
  EXPECT_EQ(FormatSetupHeader(header), "ABC,F,F,T,F,F,T");
  EXPECT_EQ(ParseSetupHeader("ABC,F,F,T,F,F,T"), header);
  // Only "T" is on; missing flags are off; the abbreviation is kept as written.
  EXPECT_EQ(ParseSetupHeader("abc,t,X,T"),
            (TSetupFileHeader{"abc", {false, false, true, false, false, false}}));
  EXPECT_EQ(ParseSetupHeader(""), TSetupFileHeader{});
}

TEST(SavedSetupFile, UnitLinesRoundTrip) {
  for (const char* line : {"12,345,120,64", "64,3,0,118,60,2,3,-1", "51,5,2,2,0,0", "63,4,2,0,0",
                           "69,1,0,7,9", "64,1,2,0,0,-1", "44,12,3,4"}) {
    const std::optional<TSetupLine> parsed = ParseSetupLine(line);
    ASSERT_TRUE(parsed.has_value()) << line;
    EXPECT_EQ(FormatSetupLine(*parsed), line);
  }
  EXPECT_EQ(ParseSetupLine("64,3,0,118,60,0,5,-1"),
            (TSetupLine{TSetupSiteLine{64, 3, 0, 118, 60, {0, 5}}}));
  // The type is read modulo 256; a kind the file does not know is passed over.
  EXPECT_EQ(ParseSetupLine("268,345,120,64"), (TSetupLine{TSetupNamedLine{12, 345, 120, 64}}));
  EXPECT_EQ(ParseSetupLine("1,2"), (TSetupLine{TSetupOtherLine{1}}));
}

TEST(SavedSetupFile, ALineItsKindCannotHoldIsRefused) {
  for (const char* line : {"12,345,120", "12,345,120,64,1", "12,x,120,64", "51,5,2,2,0",
                           "63,4,2,0", "64,3,0,118,60,2,3", "64,3,0,118,60", "12,-1,120,64",
                           "51,5,2,2,0,0,", "", " 12,345,120,64"}) {
    EXPECT_FALSE(ParseSetupLine(line).has_value()) << '"' << line << '"';
  }
}

TEST(SavedSetupFile, LinesEndWithOrWithoutCarriageReturns) {
  EXPECT_EQ(SetupFileLines("A,T\r\n12,1,2,3\r\n"), (std::vector<std::string>{"A,T", "12,1,2,3"}));
  EXPECT_EQ(SetupFileLines("A\n\nB"), (std::vector<std::string>{"A", "", "B"}));
  EXPECT_TRUE(SetupFileLines("").empty());
}

}  // namespace saved_setup_file_test
}  // namespace veltrana
