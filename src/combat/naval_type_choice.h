#pragma once
// The naval combat's questions in one window (game dialog 28, "Select Naval
// Combat Type"): which sections of the losing side take part, the kind of
// combat (free choice, or the naval air and submarine questions at the
// decision points), stay or abort, and the units included. The window opens
// only on the deciding power's computer; when it closes its answer becomes
// one record (189, 193, 194 or 213), so every computer learns it alike.
// The window edits its own copy of the sections: only record 189 changes the
// combat. This computer's view only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/naval_combat_hex.h"
#include "countries/country_types.h"
#include "game/dialog_model.h"
#include "tables/sides.h"

namespace veltrana {

class Session;
class TUnit;
struct TRL_NCAA;

enum class TNavalCombatChoice : std::uint8_t {
  nccInclude,
  nccChooseType,
  nccAir,
  nccSub,
  nccAbort,
  nccShowIncluded,
};

class TNavalCombatIncludeTypeForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 28;
  static constexpr int kOK = 1;
  static constexpr int kYes = 6;
  static constexpr int kNo = 7;

  TNavalCombatIncludeTypeForm(Session& session, TNavalCombatChoice Choice);

  TNavalCombatChoice NavalCombatChoice() const { return FChoice; }
  // 1 after OK, 6 after Yes, 7 after No or the title bar.
  int ModResult = kNo;

  std::string Caption;
  std::string PromptLab;
  std::string SubphaseLab;
  std::string LType;
  std::string LWUnits;
  std::string LLUnits;
  std::string LWRollLab, LWRoll, LLRollLab, LLRoll;
  std::string LWeather;
  std::string LSurpriseLab, LSurprise;
  std::string SecIncludeCaption = "Include Units From";
  std::string YesCaption = "&Yes";
  std::string NoCaption = "&No";
  bool SecIncludeVisible = false;
  bool NavCombatTypeVisible = false;
  bool SearchRollsVisible = true;
  bool OKVisible = false;
  bool YesNoVisible = false;
  bool ASWChartVisible = false;

  struct TBox {
    bool Checked = true;
    bool Enabled = true;
  };
  std::array<TBox, 5> Sections{};
  // The losing side's sections as this window holds them.
  std::uint8_t LosingSideSections() const { return FSections; }
  void SetLosingSideSections(std::uint8_t Value);

  bool RNavalAirEnabled = false, RSubmarineEnabled = false, RSurfaceEnabled = true;
  bool RNavalAir = false, RSubmarine = false, RSurface = false;

  // The two viewers: the winning and the losing side's listed units.
  std::vector<TUnit*> WinningUnits;
  std::vector<TUnit*> LosingUnits;

  void CSectionClick(int Section, bool Checked);
  void CombatTypeClick(TNavalCombatType Type);
  void YesButClick();
  void NoButClick();
  void OKButClick();
  // The title bar: allowed while OK or Yes shows; the answer stays No.
  void CloseBox();

  void FillViewers();
  void UpdateButtons();

 private:
  Session& session_;
  TNavalCombatChoice FChoice;
  std::uint8_t FSections = 0;

  bool Passes(const TUnit& U, TSides Side) const;
};

// The sequence asks: the window opens on the computer where the decider is
// local, and its closing records the answer.
void AskNavalCombatChoice(Session& session, TNavalCombatChoice Choice);
// Dialog 28 closed: its answer as the record of its use.
void NavalCombatChoiceClosed(Session& session);
// Record 213's effect.
void ApplyNavalCombatAbortDecision(Session& session, const TRL_NCAA& record);

}  // namespace veltrana
