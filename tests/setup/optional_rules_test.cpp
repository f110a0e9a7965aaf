// The optional rules' table and the rule files in the user's folder.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "setup/optional_rules.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"

namespace veltrana::testing {
namespace {

// Checks the optional rules' table and the text form of a rule file, which has one "name,On" or
// "name,Off" line per rule, in the rules' order. The fixture makes a temporary folder the
// program's user folder, so rule files are written and read there. Some tests write through
// WriteRuleFile and inspect the raw bytes, others hand made-up text or files to the readers and
// check the rules and messages that come back.
class OptionalRulesTest : public SessionTest {
 protected:
  void SetUp() override { program().userFolder = folder.Str(); }
  // Binary mode keeps each "\r" in the result on every platform. A file that cannot be opened
  // gives an empty string.
  std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TempFolder folder;
};

TEST(OptionalRuleTable, NamesPagesPresetsAndTheAlwaysOffBoxes) {
  int alwaysOff = 0;
  for (int i = 0; i < kOptionalRuleCount; ++i) alwaysOff += OptionalRuleInfo(i).AlwaysOff;
  EXPECT_EQ(alwaysOff, 22);
  using enum TOptionalRule;
  EXPECT_STREQ(OptionalRuleInfo(OptionalCVSearching).FileName, "Variable carrier plane searching");
  // The name for files and the caption are separate strings; this one is pinned with its own
  // spelling, so matching it to the caption fails here.
  EXPECT_STREQ(OptionalRuleInfo(CityBasedVolunteers).FileName, "City based volunteeres");
  EXPECT_STREQ(OptionalRuleInfo(CityBasedVolunteers).Caption, "City based volunteers");
  EXPECT_EQ(ShownCaption(FactoryConstruction), "Factory construction & destruction");
  EXPECT_EQ(OptionalRuleInfo(FlyingBoats).Page, TRulesPage::AirRules);
  const TOptions novice = PresetRules(TRulePreset::Novice);
  const TOptions standard = PresetRules(TRulePreset::Standard);
  // The presets are not nested: Novice turns on a rule that Standard leaves off.
  EXPECT_TRUE(novice[static_cast<std::size_t>(BlitzBonus)]);
  EXPECT_FALSE(standard[static_cast<std::size_t>(BlitzBonus)]);
  EXPECT_TRUE(standard[static_cast<std::size_t>(TwoD10LandCRT)]);
  EXPECT_FALSE(standard[static_cast<std::size_t>(Territorials)]);
  EXPECT_TRUE(PresetRules(TRulePreset::Advanced)[static_cast<std::size_t>(Territorials)]);
}

TEST_F(OptionalRulesTest, AFileWrittenAndReadBackKeepsEveryRuleInItsLine) {
  TOptions rules{};
  // The first, a middle and the last of the 81 rules, so a shifted line or a lost end shows.
  rules[0] = rules[25] = rules[80] = true;
  const std::string file = PersonalDefaultsFileName(session());
  ASSERT_TRUE(WriteRuleFile(session(), file, rules));  // makes "Optional Rules"
  const std::string text = Read(folder.Str() + "/Optional Rules/Personal Defaults.OPR");
  std::istringstream lines(text);
  std::vector<std::string> read;
  // getline splits at "\n" alone, so the "\r" stays on each line and proves the CR LF ending.
  for (std::string line; std::getline(lines, line);) read.push_back(line);
  ASSERT_EQ(read.size(), 81U);
  EXPECT_EQ(read[0], "Divisions,On\r");
  EXPECT_EQ(read[1], "Artillery,Off\r");
  EXPECT_EQ(read[46], "Morvath's war,Off\r");
  TOptions back{};
  ASSERT_TRUE(ReadRuleFile(session(), file, back));
  EXPECT_EQ(back, rules);
  EXPECT_TRUE(messages().Shown().empty());
}

TEST_F(OptionalRulesTest, OnlyAnExactOnAfterTheFirstCommaTurnsARuleOn) {
  struct Case {
    const char* line;
    bool on;
  } cases[] = {{"Divisions,On", true},  {"Divisions,on", false},  {"Divisions,ON", false},
               {"Divisions On", false}, {"Divisions,On,", false}, {"Divisions,On\r", true},
               {",On", true},           {"Divisions,Off", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    int lines = 0;
    // The text is a single line, so it sets rule 0 whatever name stands before the comma; ",On"
    // works too.
    EXPECT_EQ(ReadRuleText(c.line, lines)[0], c.on);
  }
  TOptions pilots{};
  pilots[static_cast<std::size_t>(TOptionalRule::Pilots)] = true;
  std::string text = RuleFileText(pilots);
  const std::size_t at = text.find("Pilots,On");
  ASSERT_NE(at, std::string::npos);
  // Both strings are 9 characters long, so the other lines stay put. The spoiled line still counts
  // among the 81.
  text.replace(at, 9, "Pilots,on");
  int lines = 0;
  EXPECT_FALSE(ReadRuleText(text, lines)[static_cast<std::size_t>(TOptionalRule::Pilots)]);
  EXPECT_EQ(lines, 81);
}

TEST_F(OptionalRulesTest, AShortFileReadsTheMissingRulesAsOffWithOneWarning) {
  folder.AddFile("Optional Rules/Short.OPR", "Divisions,On\r\nArtillery,On\r\n");
  TOptions rules;
  // Starting with every rule on shows that the 79 missing ones are really turned off, not just
  // left alone.
  rules.fill(true);
  ASSERT_TRUE(ReadRuleFile(session(), folder.Str() + "/Optional Rules/Short.OPR", rules));
  EXPECT_TRUE(rules[0] && rules[1]);
  EXPECT_EQ(std::count(rules.begin(), rules.end(), true), 2);
  ASSERT_EQ(messages().Shown().size(), 1U);
  EXPECT_EQ(messages().Shown()[0].kind, platform::MessageKind::Warning);
  EXPECT_NE(messages().Shown()[0].text.find("holds 2 of the 81"), std::string::npos);
}

TEST_F(OptionalRulesTest, AMissingFileOrARefusedNameLeavesTheRulesAsTheyWere) {
  TOptions rules{};
  rules[3] = true;
  const TOptions before = rules;
  EXPECT_FALSE(ReadRuleFile(session(), folder.Str() + "/Optional Rules/None.OPR", rules));
  EXPECT_EQ(rules, before);
  // "|" is not allowed in a Windows file name. The two failed calls leave two messages in all.
  EXPECT_FALSE(WriteRuleFile(session(), folder.Str() + "/Bad|Name.OPR", rules));
  EXPECT_EQ(messages().Shown().size(), 2U);
}

}  // namespace
}  // namespace veltrana::testing
