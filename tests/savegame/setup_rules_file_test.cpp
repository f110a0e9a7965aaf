// The scenarios' set-up rules file: sections in order fill the table by
// scenario and major power.

#include "savegame/setup_rules_file.h"

#include <gtest/gtest.h>

#include <string>

#include "game/session.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "game/file_name_checks.h"

namespace veltrana {
namespace setup_rules_file_test {

std::string Sections(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += "[Scenario] [Power]\nS" + std::to_string(k) + "\n";
  return text;
}

TEST(ScenarioSetupRules, SectionsFillTheTableScenarioByScenario) {
  int ignored = -1;
  const TScenarioSetupRules full = ReadScenarioSetupRules(Sections(99), ignored);
  EXPECT_EQ(ignored, 0);
  for (int k = 0; k < 99; ++k) {
    EXPECT_EQ(full[static_cast<std::size_t>(k / 9)][static_cast<std::size_t>(k % 9)],
              " S" + std::to_string(k));
  }
  // The tenth header starts the second scenario with its first major power.
  EXPECT_EQ(full[1][0], " S9");

  // Sections past the table's room are not kept.
  const TScenarioSetupRules over = ReadScenarioSetupRules(Sections(101), ignored);
  EXPECT_EQ(ignored, 2);
  EXPECT_EQ(over[10][8], " S98");
}

TEST(ScenarioSetupRules, LinesJoinAfterABlankAndHeadersAddNothing) {
  int ignored = 0;
  const TScenarioSetupRules rules = ReadScenarioSetupRules(
      "before\r\n"
      "[Barbarossa] [Germany] words after\r\n"
      "A\r\n"
      "B\r\n"
      "[Barbarossa] [Italy]\r\n"
      "[Barbarossa] [Japan]\n"
      "\n"
      "C",
      ignored);
  EXPECT_EQ(rules[0][0], " A B");
  EXPECT_EQ(rules[0][1], "");  // an empty section keeps its slot
  EXPECT_EQ(rules[0][2], "  C");

  // Lines before the first header are the first slot's while the first
  // section is empty.
  EXPECT_EQ(ReadScenarioSetupRules("intro\n[x]\n[y]\nY\n", ignored)[0][0], " intro");
  EXPECT_EQ(ReadScenarioSetupRules("", ignored)[0][0], "");
}

class ScenarioSetupRulesFile : public testing::SessionTest {
 protected:
  ScenarioSetupRulesFile() { program().programFolder = folder.Str(); }
  testing::TempFolder folder;
};

TEST_F(ScenarioSetupRulesFile, IsReadFromTheScenariosFolderOrLeavesEveryTextEmpty) {
  session().view.scenarioSetupRules[3][3] = "stale";
  LoadScenarioSetupRules(session());
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, file_check_ids::kFolderNotFound);
  EXPECT_EQ(ScenarioSetupRulesText(session(), 3, 3), "");

  folder.AddFile("Scenarios/Scenario Setup Rules.txt", Sections(100));
  LoadScenarioSetupRules(session());
  EXPECT_EQ(ScenarioSetupRulesText(session(), 10, 8), " S98");
  EXPECT_EQ(ScenarioSetupRulesText(session(), 11, 0), "");
  EXPECT_EQ(ScenarioSetupRulesText(session(), 0, -1), "");
  EXPECT_TRUE(trace().Has("sections past the 99th ignored: 1"));
}

// The text speaks of the power: what it sets up, or that it has nothing to.
bool Tells(const std::string& text, const std::string& power) {
  for (const char* says : {" sets up", " takes no part", " does not exist"}) {
    if (text.find(power + says) != std::string::npos) return true;
  }
  return false;
}

// The file the program ships: found where a new player's program looks, read
// without a message, and every scenario's section for every power in its
// place (a section missing or moved shifts every later one into the wrong
// scenario or power).
TEST(ShippedScenarioSetupRules, HoldEveryScenarioAndPowerInOrder) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  computer.scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
  LoadScenarioSetupRules(computer.session);
  EXPECT_TRUE(computer.messages().Shown().empty());
  EXPECT_FALSE(computer.trace().Has("ignored"));

  static constexpr const char* kScenarios[kSetupRuleScenarios] = {
      "Barbarossa",   "Guadalcanal", "Fascist Tide", "Day of Infamy",
      "Missed The Bus", "Lebensraum", "Waking Giant", "Brute Force",
      "Darkness Before the Dawn", "Decline and Fall", "Global War"};
  static constexpr const char* kPowers[kSetupRulePowers] = {
      "Germany", "Italy", "Japan", "Vichy France", "China",
      "Commonwealth", "France", "United States", "USSR"};
  for (int s = 0; s < kSetupRuleScenarios; ++s) {
    for (int p = 0; p < kSetupRulePowers; ++p) {
      const std::string& text = ScenarioSetupRulesText(computer.session, s, p);
      SCOPED_TRACE(std::string(kScenarios[s]) + " / " + kPowers[p]);
      EXPECT_NE(text.find(kScenarios[s]), std::string::npos) << text;
      EXPECT_TRUE(Tells(text, kPowers[p])) << text;
      if (p == 6) {
        EXPECT_FALSE(Tells(text, "Vichy France")) << text;
      }
    }
  }
}

}  // namespace setup_rules_file_test
}  // namespace veltrana
