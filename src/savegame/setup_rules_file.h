#pragma once
// The scenarios' special set-up rules: one text per scenario and major power,
// read once when the main window is made from "Scenario Setup Rules.txt" in
// the program's "Scenarios" folder. The set-up tray's "Setup Rules" shows the
// text of the game's scenario and of the power setting up.
//
// The file: a line holding "[" starts a section (its words are not kept);
// section k is the text of scenario k / 9 and major power k % 9. A section's
// text is its lines, each after one blank, with no line breaks. A section
// without lines leaves its slot as it was; lines before the first header
// are the first slot's until the first section replaces them.

#include <array>
#include <string>
#include <string_view>

namespace veltrana {

class Session;

inline constexpr int kSetupRuleScenarios = 11;
inline constexpr int kSetupRulePowers = 9;
using TScenarioSetupRules =
    std::array<std::array<std::string, kSetupRulePowers>, kSetupRuleScenarios>;

// The texts of a rules file's content. Sections past the table's 99 are not
// kept: SectionsIgnored counts them.
TScenarioSetupRules ReadScenarioSetupRules(std::string_view Text, int& SectionsIgnored);

// "Scenario Setup Rules.txt" in the program's "Scenarios" folder.
std::string ScenarioSetupRulesFileName(Session& session);
// The table emptied, then read from the file. A file that cannot be opened
// has shown its message and leaves every text empty; sections past the 99th
// are named in one trace line.
void LoadScenarioSetupRules(Session& session);
// The text of the game's scenario for the major power setting up.
const std::string& ScenarioSetupRulesText(const Session& session, int Scenario, int MajorPower);

}  // namespace veltrana
