/*
 * Parses the special set-up texts into a table held by the session and serves single texts from
 * it. LoadScenarioSetupRules empties the table, reads the whole file into one string and hands it
 * to ReadScenarioSetupRules, which walks the lines and files a text when the next header or the
 * end is reached. ScenarioSetupRulesText reads that same table, so a load must come first.
 */
#include "savegame/setup_rules_file.h"

#include <cstddef>
#include <fstream>
#include <sstream>

#include "game/session.h"
#include "platform/files.h"
#include "game/file_name_checks.h"

namespace veltrana {

TScenarioSetupRules ReadScenarioSetupRules(std::string_view Text, int& SectionsIgnored) {
  TScenarioSetupRules rules;
  SectionsIgnored = 0;
  int row = 0;
  int column = 0;
  bool started = false;
  std::string collected;
  const auto store = [&] {
    if (collected.empty()) return;
    // Row 11 and beyond lie outside the table, so their text is dropped here.
    if (row < kSetupRuleScenarios) {
      rules[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = collected;
    }
  };
  std::size_t at = 0;
  while (at < Text.size()) {
    std::size_t end = Text.find('\n', at);
    if (end == std::string_view::npos) end = Text.size();
    std::string_view line = Text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('[') != std::string_view::npos) {
      store();
      collected.clear();
      // The first header keeps slot 0, 0; later ones step the power and then the scenario, so the
      // tenth header gives row 1, column 0.
      if (started) {
        if (column == kSetupRulePowers - 1) {
          column = 0;
          ++row;
        } else {
          ++column;
        }
      }
      started = true;
      if (row >= kSetupRuleScenarios) ++SectionsIgnored;
      continue;
    }
    collected += ' ';
    collected += line;
  }
  store();
  return rules;
}

std::string ScenarioSetupRulesFileName(Session& session) {
  return session.Program().ProgramFolder() + "\\Scenarios\\Scenario Setup Rules.txt";
}

void LoadScenarioSetupRules(Session& session) {
  TScenarioSetupRules& rules = session.view.scenarioSetupRules;
  rules = {};
  const std::string fileName = ScenarioSetupRulesFileName(session);
  if (!ValidFileNameToOpen(fileName)) return;
  std::ifstream in(platform::NativePath(fileName), std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  int ignored = 0;
  rules = ReadScenarioSetupRules(text.str(), ignored);
  if (ignored > 0) {
    session.Trace().Line("[LoadScenarioSetupRules]: " + fileName +
                         ": sections past the 99th ignored: " + std::to_string(ignored));
  }
}

const std::string& ScenarioSetupRulesText(const Session& session, int Scenario, int MajorPower) {
  static const std::string kNone;
  // An index outside the table gets the shared empty string, which is static so that the returned
  // reference stays valid.
  if (Scenario < 0 || Scenario >= kSetupRuleScenarios || MajorPower < 0 ||
      MajorPower >= kSetupRulePowers) {
    return kNone;
  }
  return session.view
      .scenarioSetupRules[static_cast<std::size_t>(Scenario)][static_cast<std::size_t>(MajorPower)];
}

}  // namespace veltrana
