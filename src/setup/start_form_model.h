#pragma once
// The start form ("Start a New Game") without its windows: the mode of
// play, the scenario, the optional-rule boxes with their presets and
// dependencies, the player names and the assignment of the major-power
// groups. The view shows its state and passes the player's clicks; a
// completed form has written the game's opening records and asks for the
// game to start (NewGameRequested).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "countries/major_power_groups.h"
#include "setup/optional_rules.h"
#include "game/scenario_data.h"

namespace veltrana {

class Session;

inline constexpr int kMaxPlayerNames = 8;

class TStartFormModel {
 public:
  // The form opens: mode solitaire, scenario 1 and rules page 1 shown, every
  // rule off, a fresh player table.
  explicit TStartFormModel(Session& session);
  ~TStartFormModel();
  TStartFormModel(const TStartFormModel&) = delete;
  TStartFormModel& operator=(const TStartFormModel&) = delete;

  Session& GameSession() const { return FSession; }

  // Where the form goes: 1024 x 768 pixels at 96 pixels per inch, scaled
  // by the screen's pixels per inch, never wider or taller than the primary
  // monitor less the frame the window system draws around the form
  // (FrameWidth and FrameHeight, both sides together), and centred on the
  // monitor frame and all. The assignment grid's rows are 20 pixels at the
  // same scale.
  struct TFormBounds {
    int Left = 0;  // of the frame
    int Top = 0;
    int Width = 0;  // of the form inside it
    int Height = 0;
    friend bool operator==(const TFormBounds&, const TFormBounds&) = default;
  };
  TFormBounds FormBounds(int FrameWidth, int FrameHeight) const;
  int GridRowHeight() const;

  // Where the game number comes from: not the game's dice. Defaults to the
  // machine's random source; tests give their own.
  std::function<std::int32_t()> GameNumberSource;

  // Panels and buttons.
  bool ScenarioPanelShown = false;
  bool RulesPanelsShown = false;
  bool PlayersPanelShown = false;
  bool MajorPowersPanelShown = false;
  bool ScenarioOKEnabled = true;
  bool RulesOKEnabled = false;
  bool NamesOKEnabled = false;
  bool MajorPowersOKEnabled = false;
  bool Closed = false;
  // The form closed with a complete choice for a game that is not played
  // over the Internet.
  bool NewGameRequested = false;

  // Mode of play: 0 solitaire, 1 hot seat, 2 Internet.
  std::uint8_t GameMode() const;
  void ChooseMode(int Index);
  void ModeOK() { ScenarioPanelShown = true; }

  // Scenario tabs: n from 1 to 11.
  void ShowScenario(int n);
  TScenarioType ScenarioSelected() const { return FScenarioSelected; }
  // "Barbarossa Selected" and so on.
  std::string ScenarioLabel() const;
  // The first lines of the scenario's description: its name and span.
  static std::string ScenarioSpan(TScenarioType Scenario);
  // The scenario's description memo: its name and span, then what it is about.
  static std::string ScenarioMemo(TScenarioType Scenario);
  void ScenarioOK();

  // Rules pages 1 to 7 (TRulesPage).
  int RulesPage = 1;
  void ShowRulesPage(int n) { RulesPage = n; }
  struct TRuleBox {
    bool Checked = false;
    bool Enabled = true;
  };
  const TRuleBox& Box(TOptionalRule Rule) const { return FBoxes[Index(Rule)]; }
  // A click on a box: checks or unchecks it, nothing more.
  void ClickBox(TOptionalRule Rule, bool Checked);
  void SelectNone();
  void SelectAll();
  void ChoosePreset(TRulePreset Preset);
  void PersonalSet();
  // "Restore" and "Save As" with the file the player chose.
  void Restore(const std::string& FileName);
  void SaveAs(const std::string& FileName);
  void SaveAsPersonalSet();
  void OptionalRulesOK();

  // Player names, one per line, empty lines skipped. False, with the
  // refusal shown and nothing changed, when the names do not fit.
  bool NamesOK(const std::vector<std::string>& Lines);

  // The assignment grid: row i + 1 is player i with its group.
  int GroupCount() const { return static_cast<int>(FGroups.size()); }
  const std::vector<TMajorPowerGroup>& Groups() const { return FGroups; }
  // The captions of the group list, "%s (%d)".
  const std::vector<std::string>& GroupCaptions() const { return FGroupCaptions; }
  int AssignedGroup(int Player) const { return FAssignedGroup[static_cast<std::size_t>(Player)]; }
  const std::string& AssignedCaption(int Player) const {
    return FAssignedCaption[static_cast<std::size_t>(Player)];
  }
  int SelectedPlayerIndex = 0;
  // A press on grid row Row (1 = first player).
  void SelectGridRow(int Row);
  // A click on item Item of the group list: the selected player and the
  // player holding that group exchange their groups.
  void ChooseGroup(int Item);
  void MajorPowersOK();

  void Cancel() { Closed = true; }

  // The help buttons of the panels, in the order of the form's help texts.
  enum class THelpButton : std::uint8_t { Mode, Scenario, OptionalRules, Names, MajorPowers };
  void HelpClick(THelpButton Button) const;
  // A right mouse press on a rule box: the rule's own help text.
  void RuleBoxHelp(TOptionalRule Rule) const;

 private:
  static std::size_t Index(TOptionalRule Rule) { return static_cast<std::size_t>(Rule); }
  void OptionsToBoxes();
  void ApplyRuleDependencies();
  void BoxesToOptions();
  void DisableRuleBox(TOptionalRule Rule);
  void FillGroupAssignment();
  void AssignGroupsToPlayers();
  void ApplyGroupAssignments();
  std::string RefuseNames(const std::vector<std::string>& Names, std::string& Registered);

  Session& FSession;
  TScenarioType FScenarioSelected = TScenarioType::scBarbarossa;
  std::array<TRuleBox, kOptionalRuleCount> FBoxes{};
  bool FAllOptionsPressed = false;
  bool FInitializingPlayerAssignment = false;
  std::vector<TMajorPowerGroup> FGroups;
  std::vector<std::string> FGroupCaptions;
  std::vector<int> FAssignedGroup;
  std::vector<std::string> FAssignedCaption;
};

namespace start_form_ids {
inline constexpr std::string_view kHalfMap = "startform.half_map";
inline constexpr std::string_view kRequires = "startform.requires";
inline constexpr std::string_view kExcludes = "startform.excludes";
inline constexpr std::string_view kNames = "startform.names";
}  // namespace start_form_ids

}  // namespace veltrana
