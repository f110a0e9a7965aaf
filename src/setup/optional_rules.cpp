/*
 * Holds the fixed table of optional rules and turns sets of rule choices into text files and back.
 * The order of the table is the shared key: a rule's enum value is its row, its place in a
 * TOptions and its line in a rule file. Presets are worked out from the table's masks, while saved
 * choices pass through RuleFileText on the way to disk and ReadRuleText on the way back. Those two
 * work on text alone; ReadRuleFile and WriteRuleFile wrap them with the name checks, the disk
 * access and the messages to the player.
 */
#include "setup/optional_rules.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/session.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "game/file_name_checks.h"
#include "game/questions.h"

namespace veltrana {

namespace {

using P = TRulesPage;
// Masks for the presets column, joined with | in the table: kS | kA puts a rule in Standard and
// Advanced but not in Novice, and 0 puts it in no preset. This needs a separate bit for each
// preset value, because PresetRules tests them with &.
constexpr std::uint8_t kN = static_cast<std::uint8_t>(TRulePreset::Novice);
constexpr std::uint8_t kS = static_cast<std::uint8_t>(TRulePreset::Standard);
constexpr std::uint8_t kA = static_cast<std::uint8_t>(TRulePreset::Advanced);

// In rule order: name in rule files, caption, page, presets, always off.
constexpr TOptionalRuleInfo kRules[kOptionalRuleCount] = {
    {"Divisions", "Divisions", P::AdditionalUnits, kS | kA, false},                          // 0
    {"Artillery", "Artillery", P::AdditionalUnits, kS | kA, false},                          // 1
    {"Fortifications", "Fortifications", P::AdditionalUnits, kS | kA, false},                // 2
    {"Supply units", "Supply units", P::AdditionalUnits, kS | kA, false},                    // 3
    {"Combat engineers", "Combat engineers", P::AdditionalUnits, kS | kA, false},            // 4
    {"Flying boats", "Flying boats", P::AirRules, kN | kS | kA, false},                      // 5
    {"Territorials", "Territorials", P::AdditionalUnits, kA, false},                         // 6
    {"Limited overseas supply", "Limited overseas supply", P::SupplyRules, kS | kA, false},  // 7
    {"Limited supply across straits", "Limited supply across straits", P::SupplyRules, kS | kA,
     false},                                                                                   // 8
    {"HQ support", "HQ support", P::LandRules, kS | kA, false},                                // 9
    {"Emergency HQ supply", "Emergency HQ supply", P::SupplyRules, kS | kA, false},            // 10
    {"Synthetic oil plants", "Synthetic oil plants", P::AdditionalUnits, kS | kA, false},      // 11
    {"Off-city reinforcement", "Off-city reinforcement", P::OtherRules, kN | kS | kA, false},  // 12
    {"Recruitment limits", "Recruitment limits", P::OtherRules, 0, true},                      // 13
    {"HQ movement", "HQ movement", P::LandRules, 0, false},                                    // 14
    {"Bottomed ships", "Bottomed ships", P::NavalRules, kA, false},                            // 15
    {"In the presence of the enemy", "In the presence of the enemy", P::NavalRules, kA,
     false},                                                                  // 16
    {"Surprised ZOCs", "Surprised ZOCs", P::LandRules, 0, true},              // 17
    {"Bounce combat", "Bounce combat", P::AirRules, 0, true},                 // 18
    {"V weapons", "V-weapons", P::AdditionalUnits, 0, true},                  // 19
    {"Atomic bombs", "Atomic bombs", P::AdditionalUnits, 0, true},            // 20
    {"Frogmen", "Frogmen", P::AdditionalUnits, 0, true},                      // 21
    {"SCS transport", "SCS transport", P::NavalRules, kS | kA, false},        // 22
    {"Amphibious rules", "Amphibious rules", P::NavalRules, kS | kA, false},  // 23
    {"Variable carrier plane searching", "Variable carrier plane searching", P::NavalRules, kS | kA,
     false},                                                   // 24
    {"Pilots", "Pilots", P::AdditionalUnits, kS | kA, false},  // 25
    {"Mealtide", "Mealtide", P::ProductionRules, 0, false},    // 26
    {"Factory construction and destruction", "Factory construction && destruction",
     P::ProductionRules, kA, false},  // 27
    {"Saving oil resources and build points", "Saving oil resources && build points",
     P::ProductionRules, kN | kS | kA, false},                          // 28
    {"Carpet bombing", "Carpet bombing", P::AirRules, kS | kA, false},  // 29
    {"Tank busters", "Tank busters", P::AirRules, kS | kA, false},      // 30
    {"Motorized movement rates", "Motorized movement rates", P::LandRules, kN | kS | kA,
     false},  // 31
    {"Bomber and no paradrop ATRs", "Bomber && no paradrop ATRs", P::AirRules, kS | kA,
     false},                                                                                   // 32
    {"Large ATRs", "Large ATRs", P::AirRules, kS | kA, false},                                 // 33
    {"Railway movement bonus", "Railway movement bonus", P::LandRules, 0, false},              // 34
    {"Defensive shore bombardment", "Defensive shore bombardment", P::NavalRules, kA, false},  // 35
    {"Blitz bonus", "Blitz bonus", P::LandRules, kN, false},                                   // 36
    {"Chinese attack weakness", "Chinese attack weakness", P::OtherRules, kS | kA, false},     // 37
    {"Fractional odds", "Fractional odds", P::OtherRules, kS | kA, false},                     // 38
    {"Allied combat friction", "Allied combat friction", P::OtherRules, kS | kA, false},       // 39
    {"2D10 Land CRT", "2D10 land CRT", P::LandRules, kS | kA, false},                          // 40
    {"Extended aircraft rebasing", "Extended aircraft rebasing", P::AirRules, kN | kS | kA,
     false},  // 41
    {"Variable reorganization costs", "Variable reorganization costs", P::SupplyRules, kS | kA,
     false},                                                              // 42
    {"Partisans", "Partisans", P::AdditionalUnits, kN | kS | kA, false},  // 43
    {"Isolated reorganization limits", "Isolated reorganization limits", P::SupplyRules, 0,
     true},                                                                                  // 44
    {"Oil rules", "Oil rules", P::ProductionRules, kS | kA, false},                          // 45
    {"Morvath's war", "Morvath's war", P::ProductionRules, 0, true},                         // 46
    {"USSR-Japan compulsory peace", "USSR-Japan compulsory peace", P::OtherRules, 0, true},  // 47
    {"En-route aircraft interception", "En-route aircraft interception", P::AirRules, 0,
     true},                                                                                    // 48
    {"Night air missions", "Night air missions", P::AirRules, kA, false},                      // 49
    {"Twin-engined fighters", "Twin-engined fighters", P::AirRules, kS | kA, false},           // 50
    {"Fighter-bombers", "Fighter-bombers", P::AirRules, kS | kA, false},                       // 51
    {"Backup fighters", "Backup fighters", P::AirRules, kS | kA, false},                       // 52
    {"Carrier planes", "Carrier planes", P::AdditionalUnits, kS | kA, false},                  // 53
    {"Rough seas", "Rough seas", P::AdditionalUnits, 0, false},                                // 54
    {"Limited aircraft interception", "Limited aircraft interception", P::AirRules, 0, true},  // 55
    {"Internment", "Internment", P::AirRules, kA, false},                                      // 56
    {"Flying bombs", "Flying bombs", P::AirRules, 0, true},                                    // 57
    {"Kamikazes", "Kamikazes", P::AirRules, 0, false},                                         // 58
    {"Offensive chits", "Offensive chits", P::AdditionalUnits, kN | kS | kA, false},           // 59
    {"The Ukraine", "The Ukraine", P::OtherRules, 0, true},                                    // 60
    {"Intelligence", "Intelligence", P::OtherRules, 0, true},                                  // 61
    {"Japanese command conflict", "Japanese command conflict", P::OtherRules, 0, true},        // 62
    {"Ski troops", "Ski troops", P::AdditionalUnits, kS | kA, false},                          // 63
    {"The Queens", "The Queens", P::AdditionalUnits, kS | kA, false},                          // 64
    {"City based volunteeres", "City based volunteers", P::AdditionalUnits, 0, true},          // 65
    {"Siberians", "Siberians", P::AdditionalUnits, kN | kS | kA, false},                       // 66
    {"Naval supply units", "Naval supply units", P::AdditionalUnits, 0, true},                 // 67
    {"Guards banner armies", "Guards banner armies", P::AdditionalUnits, 0, true},             // 68
    {"Chinese warlords", "Chinese warlords", P::AdditionalUnits, kN | kS | kA, false},         // 69
    {"Partisan HQs", "Partisan HQs", P::AdditionalUnits, 0, true},                             // 70
    {"Keelrun", "Keelrun", P::AdditionalUnits, kA, false},                                     // 71
    {"Seawrack", "Seawrack", P::AdditionalUnits, 0, true},                                     // 72
    {"Oil tankers", "Oil tankers", P::AdditionalUnits, 0, true},                               // 73
    {"Construction engineers", "Construction engineers", P::AdditionalUnits, kA, false},       // 74
    {"Scrap units", "Scrap Units", P::OtherRules, kS | kA, false},                             // 75
    {"Additional Chinese cities", "Additional Chinese cities", P::OtherRules, kN | kS | kA,
     false},                                                                    // 76
    {"Unlimited breakdown", "Unlimited breakdown", P::LandRules, kA, false},    // 77
    {"Extended game length", "Extended game length", P::OtherRules, 0, false},  // 78
    {"Breaking the Nazi-Soviet pact", "Breaking the Nazi-Soviet pact", P::OtherRules, 0,
     false},                                                                   // 79
    {"Naval offensive chit", "Naval offensive chit", P::NavalRules, 0, true},  // 80
};

}  // namespace

// The enum value is used directly as the row number, with no range check, so the enum and the
// table must keep the same order. The reference points into the constant table and stays valid for
// the whole run.
const TOptionalRuleInfo& OptionalRuleInfo(TOptionalRule rule) {
  return kRules[static_cast<std::size_t>(rule)];
}

// Gives the caption with each doubled ampersand made single, for places that show the text as it
// stands. The table keeps the doubled form, and the work is done on a copy.
std::string ShownCaption(TOptionalRule rule) {
  std::string caption = OptionalRuleInfo(rule).Caption;
  // The search resumes one past the ampersand that was kept, so that one is never paired with a
  // character after it. Four in a row therefore become two, not one.
  for (std::size_t at = caption.find("&&"); at != std::string::npos;
       at = caption.find("&&", at + 1)) {
    // In "Factory construction && destruction" the pair is found at 21; erasing one character
    // there leaves "Factory construction & destruction".
    caption.erase(at, 1);
  }
  return caption;
}

// Builds a complete set from the table alone, so nothing of an earlier choice survives. The
// always-off column needs no test here, because each row that sets it also has 0 as its presets.
TOptions PresetRules(TRulePreset preset) {
  TOptions rules{};
  for (int i = 0; i < kOptionalRuleCount; ++i) {
    // Blitz bonus has only kN, so the & gives nonzero for Novice and 0 for Standard and Advanced:
    // on in the first, off in the other two.
    rules[static_cast<std::size_t>(i)] =
        (kRules[i].Presets & static_cast<std::uint8_t>(preset)) != 0;
  }
  return rules;
}

// Writes one line for each rule in table order, off rules included. None may be left out, since
// ReadRuleText finds a rule by its line's position.
std::string RuleFileText(const TOptions& rules) {
  std::string text;
  for (int i = 0; i < kOptionalRuleCount; ++i) {
    // The file name of a rule can differ from its caption: row 19 is written as "V weapons" but
    // shown as "V-weapons". A name must not contain a comma, because the reader splits at the
    // first one.
    text += kRules[i].FileName;
    text += rules[static_cast<std::size_t>(i)] ? ",On\r\n" : ",Off\r\n";
  }
  return text;
}

// Line n sets rule n, counting from 0; the name before the comma is not compared with the table.
// Rules without a line stay off, and LinesRead tells the caller how many lines were used. Empty
// text gives 0 lines and every rule off.
TOptions ReadRuleText(std::string_view text, int& LinesRead) {
  TOptions rules{};
  LinesRead = 0;
  std::size_t at = 0;
  // Stops at the rule count, so further lines are ignored and the index below stays in range. A
  // line break at the very end does not add an empty last line, because at has then reached the
  // end of the text.
  while (LinesRead < kOptionalRuleCount && at < text.size()) {
    const std::size_t end = text.find('\n', at);
    // Without a further line break the rest of the text is the line, so a last line that lacks one
    // still counts.
    std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    // Lines end in \r\n when written here, and "On\r" would not match "On" below. Text with plain
    // \n endings reads the same way.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only the exact text "On" after the first comma switches a rule on; "on", "On " or a line
    // without a comma leaves it off.
    const std::size_t comma = line.find(',');
    rules[static_cast<std::size_t>(LinesRead)] =
        comma != std::string_view::npos && line.substr(comma + 1) == "On";
    // A blank or malformed line counts too and uses up its rule's place. A blank line put in
    // before rule 5 would make rule 5 off and move each later setting one rule down.
    ++LinesRead;
  }
  return rules;
}

// Only builds the path. The folder itself is created when WriteRuleFile first writes into it.
std::string OptionalRulesFolder(Session& session) {
  return session.Program().UserFolder() + "/Optional Rules";
}

// The file need not exist: until it has been written, ReadRuleFile returns false for this name.
std::string PersonalDefaultsFileName(Session& session) {
  return OptionalRulesFolder(session) + "/Personal Defaults.OPR";
}

// Rules is assigned only on success, so after false the caller still has its earlier choices. A
// file with too few lines counts as success, with a warning.
bool ReadRuleFile(Session& session, const std::string& FileName, TOptions& Rules) {
  if (!ValidFileNameToOpen(FileName)) return false;
  // Binary mode keeps the line endings as they are on disk; ReadRuleText deals with them.
  std::ifstream in(platform::NativePath(FileName), std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // This catches a file that could not be opened. An empty file gets past it, because copying no
  // characters sets the fail state on text and not on in; it then counts as 0 lines and brings the
  // warning below.
  if (!in) {
    ShowErrorMessage(session, rule_file_ids::kUnreadable,
                     "The optional rule file " + FileName + " could not be read.");
    return false;
  }
  int lines = 0;
  Rules = ReadRuleText(text.str(), lines);
  // With 79 lines, for example, rules 79 and 80 are off and the player is told how many lines were
  // found.
  if (lines < kOptionalRuleCount) {
    ShowWarningMessage(session, rule_file_ids::kShort,
                       "The optional rule file " + FileName + " holds " + std::to_string(lines) +
                           " of the " + std::to_string(kOptionalRuleCount) +
                           " optional rules; the rules missing from it are off.");
  }
  return true;
}

// Returns true only once the file has been written. The name is checked before anything on disk is
// touched, so a refused name creates no folder.
bool WriteRuleFile(Session& session, const std::string& FileName, const TOptions& Rules) {
  if (!ValidFileNameToCreate(FileName)) return false;
  const std::string path = platform::NativePath(FileName);
  // The error code overload keeps create_directories from throwing. Its result can be dropped
  // because a folder that could not be made makes the write below fail, and that failure is
  // reported.
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent path, and there is then no folder to make. A folder that
  // already exists is no error.
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  std::string error;
  if (platform::WriteFileAtomically(path, RuleFileText(Rules), error)) return true;
  // The same error text goes to the trace and to the player's message, so the two can be matched.
  session.Trace().Line("[WriteRuleFile]: " + error);
  ShowErrorMessage(session, rule_file_ids::kWriteFailed,
                   "The optional rule file " + FileName + " could not be written: " + error);
  return false;
}

}  // namespace veltrana
