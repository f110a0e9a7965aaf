// The screen layout file: written and read back the same, the limits a
// file's positions and sizes are read with, the older line order, a file
// without a detailed map, and a damaged file that reads nothing.

#include "mapview/sly_file.h"

#include <gtest/gtest.h>

#include "mapview/default_screen_layout.h"

namespace veltrana {
namespace {

// The reading limits tested below follow from this screen: a position may come no nearer than 300
// to the right or bottom edge, so Left stops at 1920 - 300 = 1620 and Top at 1080 - 300 = 780.
const TLayoutScreen kScreen{0, 0, 1920, 1080, 130};
// A desktop wide and tall enough that no position of the layouts built for
// 1920 x 1040 is pulled back on reading.
const TLayoutScreen kWide{0, 0, 4000, 3000, 130};

// A layout with every kind of line filled.
TScreenLayout FullLayout() {
  // The build result is dereferenced without a check, so these inputs must be ones
  // BuildNewGameScreenLayout accepts. The base gets its detailed map and matching count before the
  // build.
  TDefaultLayoutInputs in;
  in.MainHeight = 130;
  in.Margin = 10;
  in.MonitorArea = {0, 0, 1920, 1040};
  in.Scenario = TScenarioType::scBarbarossa;
  in.LegalPowers = 0x1FF;
  TScreenLayout base = NewScreenLayout("New Game", kScreen);
  base.SLDetailedMaps.push_back(DefaultDetailedMap(kScreen, {40, 30}));
  base.SLDetailedMapCount = 1;
  TScreenLayout L = *BuildNewGameScreenLayout(base, in).Layout;
  // The numbers are chosen to differ, so that a swapped or dropped column shows in the written
  // line that the first test looks for.
  L.NRSFor[2].ForPos = {true, true, 10, 20};
  L.NRSFor[2].ForSize = {600, 800};
  L.NRSFor[2].CheckBoxes = {true, false, true, false};
  L.NRSFor[2].PortCols = {1, 2, 3, 4, 5, 6, 7, 8};
  L.NRSFor[2].SACols = {8, 7, 6, 5, 4, 3, 2, 1};
  L.NRSFor[2].NRSDisplayCount = 2;
  L.NRSFor[2].NRSDisplays = {"Pacific", "Home"};
  L.ScreenLayoutsFor.CurrentSLLCount = 2;
  L.ScreenLayoutsFor.CurrentSLL = {"New Game", "First"};
  L.SLDetailedMapCount = 2;
  // The vector and SLDetailedMapCount are separate and must be changed together. Pushing back a
  // copy of the vector's own first element is allowed by the standard, even when the vector has to
  // grow.
  L.SLDetailedMaps.push_back(L.SLDetailedMaps.front());
  L.SLDetailedMaps[1].DMMapSettings.MSCenterHex = {357, 40};
  L.SLDetailedMaps[1].DMMapSettings.MSWeatherZones = true;
  L.SLDetailedMaps[1].ForPos.Visible = true;
  return L;
}

TScreenLayout Read(const std::string& Text, TSLYReadResult* Result = nullptr,
                   const TLayoutScreen& Screen = kScreen) {
  // The starting name "x" differs from the names in the files, so a name that was never read would
  // show.
  TScreenLayout L = NewScreenLayout("x", Screen);
  const TSLYReadResult r = ReadSLY(Text, L, Screen, {40, 30});
  if (Result != nullptr) *Result = r;
  return L;
}

// Comparing the second writing with the first covers whatever the writer puts out, without naming
// each field. The wide desktop matters here: a position pulled back on reading would change the
// text.
TEST(SLYFile, ReadsBackWhatItWroteByteForByte) {
  const TScreenLayout L = FullLayout();
  const std::string text = WriteSLY(L, "4.1.0");
  TSLYReadResult result;
  const TScreenLayout back = Read(text, &result, kWide);
  ASSERT_TRUE(result.Ok) << result.FailedLine;
  EXPECT_EQ(WriteSLY(back, "4.1.0"), text);
  EXPECT_EQ(back.SLDetailedMaps, L.SLDetailedMaps);
  EXPECT_EQ(back.MapViewsFor[8].CurrentMVL, L.MapViewsFor[8].CurrentMVL);
  // The lines of the file as the format gives them.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "New Game,4.1.0");
  // True is written as -1 and false as 0, so the check boxes {true, false, true, false} become
  // -1,0,-1,0. The count 2 precedes the names, and this line ends in a comma after the last name,
  // unlike the layout list below.
  EXPECT_NE(text.find("\r\n-1,-1,10,20,600,800,-1,0,-1,0,1,2,3,4,5,6,7,8,8,7,6,5,4,3,2,1,2,"
                      "Pacific,Home,\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n2,New Game,First\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n357,40,4,2,0,-1,-1,0,-1,0,-1\r\n"), std::string::npos);
}

TEST(SLYFile, PositionsAndSizesAreReadWithinTheirLimits) {
  TScreenLayout L = FullLayout();
  L.MainFor.ForPos.Left = 5000;
  L.GlobalMapFor.ForPos.Left = -3000;
  L.GlobalMapFor.ForPos.Top = 4000;
  // Sizes are corrected in both directions: 600 x 400 comes back as 740 x 215, while the 400 x 500
  // below is raised to 555 x 768.
  L.SetupFor.ForSize = {600, 400};
  L.NRDFor.ForSize = {400, 500};
  L.SLDetailedMaps[0].ForPos.Left = 2000;
  const TScreenLayout back = Read(WriteSLY(L, "4.1.0"));
  EXPECT_EQ(back.MainFor.ForPos.Left, 1620);
  // A position far to the left is kept, while the same form's Top of 4000 is pulled back to 780.
  EXPECT_EQ(back.GlobalMapFor.ForPos.Left, -3000);
  EXPECT_EQ(back.GlobalMapFor.ForPos.Top, 780);
  EXPECT_EQ(back.SetupFor.ForSize, (TFormSize{740, 215}));
  EXPECT_EQ(back.NRDFor.ForSize, (TFormSize{555, 768}));
  EXPECT_EQ(back.SLDetailedMaps[0].ForPos.Left, 1620);
}

TEST(SLYFile, TheSelectableUnitsLineMayHoldItsFlagOnly) {
  const std::string text = WriteSLY(FullLayout(), "4.1.0");
  // The selectable units' line comes before the count of detailed maps.
  const std::size_t count = text.rfind("\r\n2\r\n");
  // The found position is the line break that ends the units' line. Searching back from just
  // before it gives the previous break, and adding 2 steps over "\r\n" to the first character of
  // the line to replace.
  const std::size_t start = text.rfind("\r\n", count - 1) + 2;
  for (const auto& [line, left, top] :
       {std::tuple<std::string, int, int>{"-1", 11, 12}, {"-1,0,120,80", 120, 80}}) {
    const std::string edited = text.substr(0, start) + line + text.substr(count);
    TScreenLayout L = NewScreenLayout("x", kScreen);
    // The preset 11 and 12 must survive a line holding the flag alone, whereas the longer line
    // replaces them with 120 and 80. Both flags end up true in either case, although the second
    // value of the longer line is 0.
    L.SelectableUnitsFor.ForPos = {false, true, 11, 12};
    ASSERT_TRUE(ReadSLY(edited, L, kScreen, {}).Ok) << line;
    EXPECT_TRUE(L.SelectableUnitsFor.ForPos.Exists);
    EXPECT_TRUE(L.SelectableUnitsFor.ForPos.Visible);
    EXPECT_EQ(L.SelectableUnitsFor.ForPos.Left, left);
    EXPECT_EQ(L.SelectableUnitsFor.ForPos.Top, top);
  }
}

TEST(SLYFile, AnOlderFileSkipsItsExtraLinesAndHasNoSummaries) {
  // The lettered lines, the "skipped" lines and the old summary must each be stepped over. One
  // step too few or too many shifts what follows, which the later values 5, Moscow and 100,40
  // would reveal.
  const std::string text =
      "Old,\r\n"
      "100,0\r\n"
      "a\r\nb\r\nc\r\nd\r\ne\r\n"
      "-1,-1,50,60,700,500\r\nskipped\r\n"
      "-1,0,1,2,456,330\r\nskipped\r\nskipped\r\n"
      "-1,0,0,865,1920,215\r\nskipped\r\n"
      "0\r\n"
      "the old summary\r\n"
      "0\r\n0\r\n0\r\n0\r\n0\r\n-1,-1,5,6\r\n0\r\n0\r\n"
      "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n-1,-1,10,70\r\n1,Moscow\r\n"
      "0\r\n"
      "1\r\n"
      "-1,0,130,1920,910\r\n100,40,4,2,0,-1,-1,0,-1,0,0\r\n";
  TScreenLayout L = NewScreenLayout("x", kScreen);
  // The flags are set beforehand so that finding them false afterwards proves the reader cleared
  // them.
  for (TNRS& n : L.NRSFor) n.ForPos.Exists = true;
  TSLYReadResult r;
  L = [&] {
    TScreenLayout l = L;
    r = ReadSLY(text, l, kScreen, {});
    return l;
  }();
  ASSERT_TRUE(r.Ok) << r.FailedLine;
  EXPECT_EQ(L.SLName, "Old");
  EXPECT_EQ(L.GlobalMapFor.ForSize, (TFormSize{700, 500}));
  EXPECT_FALSE(L.GlobalMapFor.DoubleSize);
  for (const TNRS& n : L.NRSFor) EXPECT_FALSE(n.ForPos.Exists);
  EXPECT_EQ(L.InterActiveTutFor.ForPos.Left, 5);
  EXPECT_EQ(L.MapViewsFor[8].CurrentMVL, std::vector<std::string>{"Moscow"});
  EXPECT_EQ(L.SLDetailedMaps.at(0).DMMapSettings.MSCenterHex, (TSmallPoint{100, 40}));
}

TEST(SLYFile, NoDetailedMapGivesTheDefaultOneAndDamageIsNamedByLine) {
  std::string text = WriteSLY(FullLayout(), "4.1.0");
  const std::size_t count = text.rfind("\r\n2\r\n");
  TSLYReadResult r;
  // The text is cut at the break before the count line, so the new "0" takes the place of the
  // count and of the maps after it.
  const TScreenLayout L = Read(text.substr(0, count) + "\r\n0\r\n", &r);
  ASSERT_TRUE(r.Ok);
  EXPECT_TRUE(r.NoDetailedMap);
  EXPECT_EQ(L.SLDetailedMapCount, 1);
  EXPECT_EQ(L.SLDetailedMaps.at(0), DefaultDetailedMap(kScreen, {40, 30}));

  // A line of 0 means the failing line number is not compared. In the third case the text is cut
  // after its second line, so the first missing line is 3. The last two replace the count with 31
  // and -1, which are both refused.
  struct Case {
    std::string text;
    int line;
  } cases[] = {
      {"", 1},
      {"Name,1\r\nx,0\r\n", 2},                                        // no number
      {text.substr(0, text.find("\r\n", text.find("\r\n") + 2)), 3},  // lines missing
      {text.substr(0, count) + "\r\n31\r\n", 0},                      // too many maps
      {text.substr(0, count) + "\r\n-1\r\n", 0},
  };
  for (const Case& c : cases) {
    Read(c.text, &r);
    EXPECT_FALSE(r.Ok);
    if (c.line != 0) {
      EXPECT_EQ(r.FailedLine, c.line);
    }
  }
}

}  // namespace
}  // namespace veltrana
