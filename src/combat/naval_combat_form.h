#pragma once
// The naval combat selection dialog (game dialog 29, "Naval Combat Selection
// & Initiation"): the sea areas of the naval combat phase where a combat may
// be initiated, each with the major power that decides for it, and the
// units of the sea area shown. The deciding player initiates a combat,
// choosing the unit that initiates it, or declines it ("No Combat",
// record 590). The window opens only on the deciding computer and holds only
// this computer's view: the combats are reset on every computer alike (when
// the choice of sea area starts and in 590's effect), and the combats
// without a leader and the powers left without a combat are dropped by one
// computer, the selecting side's team leader's, through records 590 and 14.
// When it closes after an initiation, record 8 makes the combat current.

#include <cstdint>
#include <string>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TSeaArea;
class TUnit;

class TNavalCombatForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 29;
  static constexpr const char* kDesignedCaption = "Naval Combat Selection & Initiation";
  static constexpr const char* kOnlyOne =
      "There is only one unit capable of initiating the naval combat.  Use this one unit to "
      "initiate the combat?";

  explicit TNavalCombatForm(Session& session);

  struct TRow {
    std::string SeaArea;
    std::string Decider;
  };
  // The grid below its header ("Sea Area", "Decider"): one row per combat.
  std::vector<TRow> Rows;
  // The row selected, 1 for the list's first combat, 0 for none.
  std::int32_t SelectedCombatIndex = 0;
  std::uint8_t SAID() const { return FSAID; }

  std::string Caption = kDesignedCaption;
  std::string PromptLab;
  std::string SubphaseLab;
  std::string LWeather;
  // "Sea Section": 0 "All", 1 "4", 2 "3", 3 "2", 4 "1", 5 "0".
  int SeaSection = 0;
  bool ShowDamage = false;
  // "Center linked map on sea area".
  bool Center = false;
  bool YesVisible = false;
  bool NoVisible = false;
  bool NextMPVisible = false;
  bool ASWChartVisible = false;
  // The two viewers: the units of the shown sea area that pass the section
  // filter.
  std::vector<TUnit*> AxisUnits;
  std::vector<TUnit*> AlliedUnits;

  // The window closed after a unit was chosen to initiate the combat.
  bool Initiated = false;
  TUnit* Initiator = nullptr;

  // False when there is nothing to choose: the window closes at once.
  bool FormShow();
  // The grid, the deciders' buttons and the shown sea area; the window
  // closes when no combat is left. This computer's view only.
  void UpdateNavalCombatGrid();
  void SetSAID(std::uint8_t Id);
  void RefreshUnitViewers();
  void GridClick(std::int32_t Row);
  void GSeaSectionClick(int Item);
  void ShowDamageRadClick(bool Damage);
  void CenterClick(bool Checked);
  // "Initiate Combat": the initiating unit is chosen; the window closes.
  void YesButClick();
  // "No Combat": record 590 for the selected combat.
  void NoButClick();
  // "Switch Major Power": record 15, the player's next power decides.
  void NextMPButClick();

 private:
  Session& session_;
  std::uint8_t FSAID = 0;

  bool Passes(const TUnit& U) const;
  // The selected combat's leader on the local power's side is another
  // power: the local one may neither initiate nor decline it.
  bool LedByOther() const;
  void SetTexts();
};

// The unit that initiates a naval combat (or an interception) in Area, for
// the local major power: the area's interception unit of the side, else the
// player's choice (confirmed when there is a single candidate). Null when
// none was chosen.
TUnit* ChooseNavalCombatInitiator(Session& session, TSeaArea& Area, bool Interception);

// The choice of sea area on this computer: the team leader's drops, then
// the dialog where a local power decides.
void NavalCombatChooseSeaArea(Session& session);
// The combats are reset for a new choice; every computer alike.
void ResetNavalCombatsForSelection(Session& session);
// Dialog 29 closed: the initiation's record 8, or the local power's Done.
void NavalCombatSelectionClosed(Session& session);

}  // namespace veltrana
