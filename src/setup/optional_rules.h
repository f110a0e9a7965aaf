#pragma once
// The optional rules as the player chooses them: each rule's name in rule
// files, its caption and page on the start form and the preset sets that
// turn it on, and the optional-rule files (".OPR") in which a player keeps a
// choice of rules, one line per rule in rule order ("Divisions,On").

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/options.h"

namespace veltrana {

class Session;

using TOptions = std::array<bool, kOptionalRuleCount>;

// The seven pages of rule boxes on the start form, numbered from 1.
enum class TRulesPage : std::uint8_t {
  AdditionalUnits = 1,
  LandRules,
  AirRules,
  NavalRules,
  SupplyRules,
  ProductionRules,
  OtherRules,
};

// The preset buttons, as bits of a rule's preset mask.
enum class TRulePreset : std::uint8_t { Novice = 1, Standard = 2, Advanced = 4 };

struct TOptionalRuleInfo {
  const char* FileName;  // the rule's name in rule files
  const char* Caption;   // the caption of its box ("&&" shows as "&")
  TRulesPage Page;
  std::uint8_t Presets;  // TRulePreset bits
  bool AlwaysOff;        // its box is disabled: the rule is never chosen
};

const TOptionalRuleInfo& OptionalRuleInfo(TOptionalRule rule);
inline const TOptionalRuleInfo& OptionalRuleInfo(int index) {
  return OptionalRuleInfo(static_cast<TOptionalRule>(index));
}
// The caption as the player reads it: "&&" shown as "&".
std::string ShownCaption(TOptionalRule rule);

// The rules a preset button turns on.
TOptions PresetRules(TRulePreset preset);

// The text of a rule file: 81 lines "name,On" or "name,Off".
std::string RuleFileText(const TOptions& rules);
// The rules a rule file's text gives: a rule is on when its line holds a
// comma and the text after the first comma is exactly "On". Lines beyond
// the 81st are ignored; LinesRead tells how many rule lines there were (a
// rule without a line is off).
TOptions ReadRuleText(std::string_view text, int& LinesRead);

// The folder of the rule files in the user's folder, and the personal
// defaults there.
std::string OptionalRulesFolder(Session& session);
std::string PersonalDefaultsFileName(Session& session);

// Reads a rule file into Rules. False, with Rules untouched, when the name
// fails the check of names to open (which says why) or the file cannot be
// read. A file of fewer than 81 rules reads the missing ones as off and
// says so once.
bool ReadRuleFile(Session& session, const std::string& FileName, TOptions& Rules);
// Writes the rules as a rule file, whole or not at all, making its folder
// when needed. False when the name fails the check of names to create
// (which says why) or the file cannot be written (said here).
bool WriteRuleFile(Session& session, const std::string& FileName, const TOptions& Rules);

namespace rule_file_ids {
inline constexpr std::string_view kShort = "rules.file_short";
inline constexpr std::string_view kUnreadable = "rules.file_unreadable";
inline constexpr std::string_view kWriteFailed = "rules.write_failed";
}  // namespace rule_file_ids

}  // namespace veltrana
