/*
 * Takes the player through the start of a new game as a chain of steps, one OK opening the next:
 * mode, scenario, optional rules, player names, major powers. Choices go into the Session as they
 * are confirmed; the rule boxes are the form's own copy of the optional rules, carried to and fro
 * by OptionsToBoxes and BoxesToOptions. NamesOK builds the player table and then either finishes,
 * for a single player, or opens the group assignment that MajorPowersOK ends. Both ways close
 * through ApplyGroupAssignments, which asks for the new game or, for an Internet game, sets the
 * opening state.
 */
#include "setup/start_form_model.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>

#include "ai/decision_maker.h"
#include "game/player.h"
#include "game/player_record_effects.h"
#include "game/session.h"
#include "game/setup_record_effects.h"
#include "platform/files.h"
#include "platform/timers.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "setup/new_game.h"
#include "standins/help.h"
#include "game/file_name_checks.h"
#include "ui/form_placement.h"
#include "game/questions.h"

namespace veltrana {

namespace {

using enum TOptionalRule;

// Rule A requires rule B, in the order the form applies them.
constexpr TOptionalRule kRequires[][2] = {
    {Artillery, Divisions},
    {CombatEngineers, Divisions},
    {ConstructionEngineers, Divisions},
    {SkiTroops, Divisions},
    {UnlimitedBreakdown, Divisions},
    {SupplyUnits, Divisions},
    {PartisanHQs, Partisans},
    {RoughSeas, Keelrun},
    {OilTankers, Seawrack},
    {Seawrack, CarrierPlanes},
    {OptionalCVSearching, CarrierPlanes},
    {NavalOffensiveChit, Offensive},
    {Internment, Pilots},
};

struct TScenarioText {
  const char* Label;
  const char* Name;
  const char* Span;
};

// Indexed by the scenario's enumeration value, so the rows must stand in the order of
// TScenarioType, as must those of kScenarioAbout.
constexpr TScenarioText kScenarioTexts[kScenarioCount] = {
    {"Barbarossa Selected", "Barbarossa", "May/June 1941 to January/February 1942; 5 turns."},
    {"Guadalcanal Selected", "Guadalcanal", "May/June 1942 to January/February 1943; 5 turns."},
    {"Fascist Tide Selected", "Fascist Tide", "September/October 1939 to May/June 1945; 35 turns."},
    {"Day of Infamy Selected", "Day of Infamy",
     "November/December 1941 to July/August 1945; 23 turns."},
    {"Missed the Bus Selected", "Missed the Bus",
     "July/August 1940 to July/August 1945; 31 turns."},
    {"Lebensraum Selected", "Lebensraum", "May/June 1941 to July/August 1945; 26 turns."},
    {"Waking Giant Selected", "Waking Giant",
     "November/December 1941 to July/August 1945; 23 turns."},
    {"Brute Force Selected", "Brute Force", "May/June 1942 to July/August 1945; 20 turns."},
    {"Darkness before the Dawn Selected", "Darkness Before the Dawn",
     "July/August 1943 to July/August 1945; 13 turns."},
    {"Decline and Fall Selected", "Decline and Fall",
     "May/June 1944 to July/August 1945; 8 turns."},
    {"Global War Selected", "Global War", "September/October 1939 to July/August 1945; 36 turns."},
};

constexpr const char* kScenarioAbout[kScenarioCount] = {
    "Germany and its allies invade the Soviet Union. The Axis must take Leningrad, Moscow and "
    "the Ukraine before the winter; the Soviet Union must trade space for time.",
    "The struggle for the Solomon Islands. Japan and the Western Allies fight for the sea lanes, "
    "the airfields and the carriers of the South Pacific.",
    "The war in Europe and Africa from the invasion of Poland to the fall of Berlin, on the "
    "western half of the map.",
    "The war in Asia and the Pacific from the attack on Pearl Harbor to the surrender of Japan, "
    "on the eastern half of the map.",
    "France has fallen and Britain stands alone. The whole world from the summer of 1940, with "
    "the Soviet Union and the United States not yet at war.",
    "The whole world on the eve of the German invasion of the Soviet Union.",
    "The whole world from the Japanese attack on the United States and the Western colonies in "
    "Asia.",
    "The whole world in the summer of 1942, with the Axis near the height of its conquests in "
    "Russia, North Africa and the Pacific.",
    "The whole world in the summer of 1943: after Stalingrad, Tunisia and Guadalcanal the Allies "
    "attack, and the Axis must hold what it can.",
    "The whole world in the summer of 1944, on the eve of the landings in Normandy and the great "
    "Soviet summer offensive.",
    "The whole war on the whole map, from the invasion of Poland to the end of the war.",
};

std::int32_t MachineGameNumber() {
  std::random_device source;
  return std::uniform_int_distribution<std::int32_t>(0, 1'999'999'999)(source);
}

// With both ends given, std::equal finds ranges of different length unequal, so a name that only
// begins with the other does not match. The casts are needed because std::tolower is undefined for
// most negative values, which a plain char may have.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

TStartFormModel::TStartFormModel(Session& session)
    : GameNumberSource(MachineGameNumber), FSession(session) {
  session.control.StartFormOpen = true;
  ChooseMode(0);
  ShowScenario(1);
  ShowRulesPage(1);
  // Rules that are always off lose their boxes before OptionsToBoxes runs, because it is the
  // Enabled mark that keeps such a rule unchecked there when a preset, a file or SelectAll asks
  // for it.
  for (int i = 0; i < kOptionalRuleCount; ++i) {
    if (OptionalRuleInfo(i).AlwaysOff) DisableRuleBox(static_cast<TOptionalRule>(i));
  }
  session.setup.optionalRules.fill(false);
  OptionsToBoxes();
  ApplyRuleDependencies();
  session.control.OpeningState = 0;
  FreePlayerTable(session);
  CreatePlayerTable(session);
}

namespace {

// Multiplies before dividing, so that the fraction is lost only at the end: 1024 at 120 pixels per
// inch gives 122880 / 96 = 1280, where 120 / 96 taken first would give 1.
int Scaled(Session& session, int Pixels) {
  return Pixels * session.Monitors().PixelsPerInch() / 96;
}

}  // namespace

// On a primary monitor of 1920 x 1080 at 144 pixels per inch with a frame of 16 x 40, the wished
// 1536 x 1152 becomes 1536 x 1040: the width fits in 1904, the height is cut to 1080 - 40. With no
// monitor reported the scaled size stands.
TStartFormModel::TFormBounds TStartFormModel::FormBounds(int FrameWidth, int FrameHeight) const {
  TFormBounds bounds{0, 0, Scaled(FSession, 1024), Scaled(FSession, 768)};
  const std::vector<platform::MonitorRect> monitors = FSession.Monitors().Rects();
  if (!monitors.empty()) {
    const platform::MonitorRect& primary = monitors.front();
    bounds.Width = std::min(bounds.Width, primary.Right - primary.Left - FrameWidth);
    bounds.Height = std::min(bounds.Height, primary.Bottom - primary.Top - FrameHeight);
  }
  bounds.Left = FormLeft(monitors, bounds.Width + FrameWidth);
  bounds.Top = FormTop(monitors, bounds.Height + FrameHeight);
  return bounds;
}

int TStartFormModel::GridRowHeight() const {
  return Scaled(FSession, 20);
}

TStartFormModel::~TStartFormModel() {
  FSession.control.StartFormOpen = false;
}

std::uint8_t TStartFormModel::GameMode() const {
  return FSession.GRL().GameMode;
}

// The mode is kept in the session's log state, not in the form. A number out of range is drawn to
// the nearest end: -1 gives 0 and 9 gives 4.
void TStartFormModel::ChooseMode(int Index) {
  // The list offers solitaire, hot seat, Internet and play by e-mail (4);
  // the game against the computer opponent (3) is chosen only by the
  // model's callers.
  FSession.GRL().GameMode = static_cast<std::uint8_t>(std::clamp(Index, 0, 4));
  ScenarioOKEnabled = true;
}

// Tabs count from 1 and the enumeration from 0, so tab 3 gives value 2, Fascist Tide. Tab 0 is
// taken as the first and tab 12 as the last.
void TStartFormModel::ShowScenario(int n) {
  FScenarioSelected = static_cast<TScenarioType>(std::clamp(n, 1, kScenarioCount) - 1);
}

std::string TStartFormModel::ScenarioLabel() const {
  return kScenarioTexts[static_cast<std::size_t>(FScenarioSelected)].Label;
}

std::string TStartFormModel::ScenarioSpan(TScenarioType Scenario) {
  const TScenarioText& text = kScenarioTexts[static_cast<std::size_t>(Scenario)];
  return std::string(text.Name) + "\n" + text.Span;
}

std::string TStartFormModel::ScenarioMemo(TScenarioType Scenario) {
  return ScenarioSpan(Scenario) + "\n\n" + kScenarioAbout[static_cast<std::size_t>(Scenario)];
}

void TStartFormModel::ScenarioOK() {
  if (FScenarioSelected == TScenarioType::scFascistTide ||
      FScenarioSelected == TScenarioType::scDayOfInfamy) {
    ShowInformativeMessage(FSession, start_form_ids::kHalfMap,
                           "The two half map scenarios, Fascist Tide and Day of Infamy are not "
                           "presently available.");
    return;
  }
  FSession.setup.scenario = FScenarioSelected;
  SetScenarioDirectories(FSession);
  if (FScenarioSelected == TScenarioType::scGuadalcanal) {
    DisableRuleBox(OilRules);
    DisableRuleBox(SavingResources);
  }
  RulesOKEnabled = true;
  RulesPanelsShown = true;
}

void TStartFormModel::ClickBox(TOptionalRule Rule, bool Checked) {
  TRuleBox& box = FBoxes[Index(Rule)];
  if (box.Enabled) box.Checked = Checked;
}

void TStartFormModel::DisableRuleBox(TOptionalRule Rule) {
  // Unchecks as well as disables: BoxesToOptions copies Checked without asking about Enabled, so a
  // check left behind would turn the rule on.
  FBoxes[Index(Rule)] = {false, false};
}

void TStartFormModel::OptionsToBoxes() {
  for (std::size_t i = 0; i < FBoxes.size(); ++i) {
    FBoxes[i].Checked = FBoxes[i].Enabled && FSession.setup.optionalRules[i];
  }
}

void TStartFormModel::BoxesToOptions() {
  for (std::size_t i = 0; i < FBoxes.size(); ++i) {
    FSession.setup.optionalRules[i] = FBoxes[i].Checked;
  }
}

void TStartFormModel::ApplyRuleDependencies() {
  // One pass is enough because a rule's own needs come later in the table than the rows that turn
  // it on. With only OilTankers checked, its row checks Seawrack, and the next row finds Seawrack
  // checked and checks CarrierPlanes; in the other order CarrierPlanes would stay off.
  for (const auto& [a, b] : kRequires) {
    if (!FBoxes[Index(a)].Checked || FBoxes[Index(b)].Checked) continue;
    FBoxes[Index(b)].Checked = true;
    ShowInformativeMessage(FSession, start_form_ids::kRequires,
                           "Optional rule " + ShownCaption(a) + " requires optional rule " +
                               ShownCaption(b) + ".  Therefore the latter has been turned ON.");
  }
  // Of the two, BlitzBonus is the one that gives way. SelectAll brings this about whenever both
  // boxes are enabled, so the message is held back then.
  if (FBoxes[Index(TwoD10LandCRT)].Checked && FBoxes[Index(BlitzBonus)].Checked) {
    FBoxes[Index(BlitzBonus)].Checked = false;
    if (!FAllOptionsPressed) {
      ShowInformativeMessage(FSession, start_form_ids::kExcludes,
                             "Optional rule " + ShownCaption(TwoD10LandCRT) +
                                 " is mutually exlusive with optional rule " +
                                 ShownCaption(BlitzBonus) +
                                 ".  Therefore the latter has been turned OFF.");
    }
  }
}

void TStartFormModel::SelectNone() {
  FSession.setup.optionalRules.fill(false);
  OptionsToBoxes();
  ApplyRuleDependencies();
}

void TStartFormModel::SelectAll() {
  FAllOptionsPressed = true;
  FSession.setup.optionalRules.fill(true);
  OptionsToBoxes();
  ApplyRuleDependencies();
  FAllOptionsPressed = false;
}

void TStartFormModel::ChoosePreset(TRulePreset Preset) {
  FSession.setup.optionalRules = PresetRules(Preset);
  OptionsToBoxes();
  // The dependencies alter the boxes alone. The session's optionalRules still hold the bare preset
  // until the boxes are copied back.
  ApplyRuleDependencies();
}

void TStartFormModel::PersonalSet() {
  Restore(PersonalDefaultsFileName(FSession));
}

void TStartFormModel::Restore(const std::string& FileName) {
  // A file that cannot be read has said why and changes nothing.
  if (!ReadRuleFile(FSession, FileName, FSession.setup.optionalRules)) return;
  OptionsToBoxes();
  ApplyRuleDependencies();
}

// With only OilTankers checked, the file gets OilTankers alone, while the form then shows Seawrack
// and CarrierPlanes checked too; Restore adds them again after reading. A refused file name leaves
// boxes and options as they were.
void TStartFormModel::SaveAs(const std::string& FileName) {
  if (!ValidFileNameToCreate(FileName)) return;
  // The file keeps the boxes as they stood before the dependencies.
  FSession.setup.optionalRules.fill(false);
  BoxesToOptions();
  ApplyRuleDependencies();
  WriteRuleFile(FSession, FileName, FSession.setup.optionalRules);
}

void TStartFormModel::SaveAsPersonalSet() {
  SaveAs(PersonalDefaultsFileName(FSession));
}

void TStartFormModel::OptionalRulesOK() {
  FSession.setup.optionalRules.fill(false);
  // The reverse of the order in SaveAs: the dependencies come first, so the rules they turn on or
  // off reach the game's options.
  ApplyRuleDependencies();
  BoxesToOptions();
  NamesOKEnabled = true;
  PlayersPanelShown = true;
}

// Gives an empty text when the names fit, the refusal to show when they do not, and "-" when
// NamesOK is to refuse without a message of its own. Registered is filled only for an Internet
// game. The count is held against the scenario's maximum before the mode's own number, so that
// refusal wins when both apply.
std::string TStartFormModel::RefuseNames(const std::vector<std::string>& Names,
                                         std::string& Registered) {
  if (Names.empty()) return "You need to enter at least one player name.";
  const int count = static_cast<int>(Names.size());
  const int most = FSession.setup.currentScenario.MaxPlayers;
  if (count > most) {
    return "This scenario has a maximum of " + std::to_string(most) + " players.";
  }
  for (const std::string& name : Names) {
    if (name.find(',') != std::string::npos) return "Player names cannot contain commas.";
  }
  const std::uint8_t mode = GameMode();
  if (mode == 0 && count != 1) return "Enter only 1 player name for Solitaire play.";
  if (mode == 1 && count != 2) return "Enter 2 player names for Head-to-head play.";
  if (mode == 4 && count != 2) return "Enter 2 player names for Play by Email.";
  if (mode == 3 && count != 1)
    return "Enter only 1 player name when playing against the AI Opponent";
  if (mode != 2) return {};
  if (count < 2) return "There must be at least 2 player names for Internet play.";
  const std::string file = FSession.Program().ProgramFolder() + "/NetPlayReg.txt";
  if (!ValidFileNameToOpen(file)) {
    Registered.clear();
    return "-";  // the check has said why
  }
  std::ifstream in(platform::NativePath(file), std::ios::binary);
  std::getline(in, Registered);
  // The file is opened in binary mode, so a line ended by CR and LF keeps its CR, which would
  // spoil the comparison with the names.
  if (!Registered.empty() && Registered.back() == '\r') Registered.pop_back();
  // Only the first two names take part in an Internet game.
  for (int i = 0; i < 2; ++i) {
    if (SameIgnoringCase(Registered, Names[static_cast<std::size_t>(i)])) return {};
  }
  return Registered + ", (from NetPlayRegistration.txt), not found in list of player names.";
}

bool TStartFormModel::NamesOK(const std::vector<std::string>& Lines) {
  std::vector<std::string> names;
  for (const std::string& line : Lines) {
    if (line.empty()) continue;
    if (std::find(names.begin(), names.end(), line) != names.end()) {
      ShowErrorMessage(FSession, start_form_ids::kNames, "Player names must be unique.");
      return false;
    }
    names.push_back(line);
  }
  std::string registered;
  const std::string refusal = RefuseNames(names, registered);
  if (!refusal.empty()) {
    if (refusal != "-") ShowErrorMessage(FSession, start_form_ids::kNames, refusal);
    return false;
  }
  // A game against the computer opponent gets its decision maker, which
  // replaces (and frees) one an earlier game left.
  if (GameMode() == 3) FSession.decisionMaker = std::make_shared<TDecisionMaker>();
  TGRLState& grl = FSession.GRL();
  FreePlayerTable(FSession);
  CreatePlayerTable(FSession);
  TPlayerTable& players = *FSession.players;
  const bool internet = GameMode() == 2;
  if (internet) {
    // The registered name becomes the local player and comes first in the table. If the file holds
    // names[1], firstRegistered is false, so names[1] becomes player 0 and names[0] the remote
    // player 1. Had it matched neither, RefuseNames would have refused.
    const bool firstRegistered = SameIgnoringCase(registered, names[0]);
    auto* local = new TPlayer(names[firstRegistered ? 0 : 1], false, false);
    auto* remote = new TPlayer(names[firstRegistered ? 1 : 0], false, false);
    local->FGameOriginator = local->FMyself = true;
    local->FID = 0;
    remote->FID = 1;
    players.Add(local);
    players.Add(remote);
  } else {
    for (std::size_t i = 0; i < names.size(); ++i) {
      auto* player = new TPlayer(names[i], false, false);
      player->FID = static_cast<std::int32_t>(i);
      player->FGameOriginator = player->FMyself = i == 0;
      players.Add(player);
    }
  }
  grl.RandomNum = GameNumberSource();
  FormRecordLogFileName(FSession);
  FGroups = CreateMajorPowerGroups(FSession);
  MajorPowersOKEnabled = false;
  if (internet) {
    grl.GRLEntryNum = 1;
    MajorPowersPanelShown = true;
    FillGroupAssignment();
    return true;
  }
  grl.SendGRLOn = false;
  // A single name, as in solitaire or against the computer opponent, leaves nothing to divide: the
  // player is given the legal powers, the opening is recorded and the form closes without the
  // assignment panel.
  if (names.size() == 1) {
    TPlayer& player = *players.GetItem(0);
    player.FCountrySet = FSession.setup.legalMajorCountries;
    player.FWatch = false;
    grl.GRLEntryNum = 1;
    RecordNewGameStart(FSession);
    ApplyGroupAssignments();
    return true;
  }
  MajorPowersPanelShown = true;
  FillGroupAssignment();
  return true;
}

void TStartFormModel::HelpClick(THelpButton Button) const {
  ShowHelpMessage(FSession, "DialogHelpTexts", static_cast<int>(Button));
}

void TStartFormModel::RuleBoxHelp(TOptionalRule Rule) const {
  // Only the extended game's text offers to change the end of the game.
  ShowHelpMessage(FSession, "OptionalRulesHelp", static_cast<int>(Rule), Rule == ExtendedGame);
}

void TStartFormModel::FillGroupAssignment() {
  // While the flag is up ChooseGroup does nothing, so a choice reported as the list is being
  // filled cannot swap groups. Player i starts with group i, and the caption is stored next to the
  // index for ChooseGroup to search.
  FInitializingPlayerAssignment = true;
  FGroupCaptions.clear();
  FAssignedGroup.clear();
  FAssignedCaption.clear();
  for (std::size_t i = 0; i < FGroups.size(); ++i) {
    FGroupCaptions.push_back(FGroups[i].Caption(FSession));
    FAssignedGroup.push_back(static_cast<int>(i));
    FAssignedCaption.push_back(FGroupCaptions.back());
  }
  SelectedPlayerIndex = 1;
  MajorPowersOKEnabled = true;
  FInitializingPlayerAssignment = false;
}

void TStartFormModel::SelectGridRow(int Row) {
  if (Row >= 1 && Row <= GroupCount() && Row != SelectedPlayerIndex) SelectedPlayerIndex = Row;
}

// Groups are exchanged, not handed out twice, so each stays with exactly one row. With groups 0,
// 1, 2 in rows 1 to 3, row 1 choosing item 2 leaves 2, 1, 0.
void TStartFormModel::ChooseGroup(int Item) {
  if (FInitializingPlayerAssignment || Item < 0 || Item >= GroupCount()) return;
  if (SelectedPlayerIndex < 1 || SelectedPlayerIndex > GroupCount()) return;
  const std::string& caption = FGroupCaptions[static_cast<std::size_t>(Item)];
  const auto selected = static_cast<std::size_t>(SelectedPlayerIndex - 1);
  if (caption == FAssignedCaption[selected]) return;
  // The holder is found by caption, so two groups must not share one. Index and caption are
  // swapped together to keep the two lists in step.
  const auto holder = static_cast<std::size_t>(
      std::find(FAssignedCaption.begin(), FAssignedCaption.end(), caption) -
      FAssignedCaption.begin());
  if (holder >= FAssignedCaption.size()) return;
  std::swap(FAssignedGroup[selected], FAssignedGroup[holder]);
  std::swap(FAssignedCaption[selected], FAssignedCaption[holder]);
}

void TStartFormModel::AssignGroupsToPlayers() {
  if (!FSession.players) return;
  for (std::int32_t i = 0; i < FSession.players->Count(); ++i) {
    TPlayer& player = *FSession.players->GetItem(i);
    // A player beyond the assigned groups keeps the set held before. The others take theirs in two
    // steps: the player's place gives a group index, and the index gives the group's Countries.
    TMajorCountrySet set = player.FCountrySet;
    if (static_cast<std::size_t>(i) < FAssignedGroup.size()) {
      set =
          FGroups[static_cast<std::size_t>(FAssignedGroup[static_cast<std::size_t>(i)])].Countries;
    }
    SetPlayerCountrySet(FSession, player, set);
  }
}

void TStartFormModel::MajorPowersOK() {
  if (GameMode() == 2) {
    ApplyGroupAssignments();
    return;
  }
  // The groups are assigned before RecordNewGameStart, so the opening records are made with the
  // countries already shared out. ApplyGroupAssignments assigns the same sets once more and closes
  // the form.
  AssignGroupsToPlayers();
  TGRLState& grl = FSession.GRL();
  grl.GRLEntryNum = 1;
  if (GameMode() == 4) {
    // A game by e-mail: this computer plays the first player and makes the
    // game; what it records from now on is gathered for the turn files,
    // the opening records first.
    grl.LocalPlayerIsOriginator = true;
    grl.NetPlayActive = true;
    grl.SendGRLOn = true;
    grl.ProcessingGRLsOK = true;
    FSession.view.localPlayerIndex = 0;
  }
  RecordNewGameStart(FSession);
  ApplyGroupAssignments();
}

void TStartFormModel::ApplyGroupAssignments() {
  AssignGroupsToPlayers();
  // Cleared only after the assignment, which reads FGroups. Once it is empty, the indices in
  // FAssignedGroup point at nothing, so AssignGroupsToPlayers must not be called again before the
  // groups are rebuilt.
  FGroups.clear();
  FSession.Timers().SetEnabled(platform::TimerId::GameDataControlTimer, false);
  // An Internet game does not ask for its start here but leaves OpeningState at 4; the other modes
  // raise NewGameRequested.
  if (GameMode() == 2) {
    FSession.control.OpeningState = 4;
  } else {
    NewGameRequested = true;
  }
  Closed = true;
}

}  // namespace veltrana
