#include "world/map_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"

namespace veltrana {
namespace {

std::vector<std::string> LinesOf(TMapCSVFile& File) {
  std::vector<std::string> lines;
  std::string_view text;
  while (File.NextLine(text)) {
    lines.emplace_back(text);
    // The character after the line ends it: never a digit or a comma.
    const char after = text.data()[text.size()];
    EXPECT_TRUE(after == '\r' || after == '\n' || after == '\0') << lines.back();
  }
  return lines;
}

// Files read one after another, and two at once, each hold their own bytes
// only: a short file read after a long one ends where it ends, and one
// left open keeps its lines while another is read.
TEST(MapCSVFiles, EachReadHoldsItsOwnFileOnly) {
  testing::TempFolder folder;
  std::string longText;
  for (int i = 0; i < 20000; ++i) longText += "1234,5678,9012\r\n";
  folder.AddFile("LONG.CSV", longText);
  folder.AddFile("SHORT.CSV", "7,8\n9");
  folder.AddFile("EMPTY.CSV", "");
  const std::string base = folder.Str() + "/";
  {
    TMapCSVFile long1(base + "LONG.CSV");
    EXPECT_EQ(LinesOf(long1).size(), 20000u);
  }
  const std::vector<std::string> shortLines{"7,8", "9"};
  for (int round = 0; round < 2; ++round) {
    TMapCSVFile shortFile(base + "SHORT.CSV");
    std::string_view first;
    ASSERT_TRUE(shortFile.NextLine(first));
    EXPECT_EQ(first, "7,8");
    {
      // Read while the short one stands half read.
      TMapCSVFile long2(base + "LONG.CSV");
      EXPECT_EQ(LinesOf(long2).size(), 20000u);
      TMapCSVFile empty(base + "EMPTY.CSV");
      EXPECT_TRUE(LinesOf(empty).empty());
    }
    EXPECT_EQ(LinesOf(shortFile), std::vector<std::string>{"9"});
    TMapCSVFile again(base + "SHORT.CSV");
    EXPECT_EQ(LinesOf(again), shortLines);
  }
  EXPECT_THROW(TMapCSVFile(base + "MISSING.CSV"), EMapDataError);
}

}  // namespace
}  // namespace veltrana
