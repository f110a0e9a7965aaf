#pragma once
// The set-up tray ("Setup Tray"): the one window through which a major power
// puts units on the map whenever the rules let it place them freely (the
// opening set-up, partisans, reinforcements, reserves and entering minors,
// the Vichy set-up). BuildSetupTray fills the groups (setup_groups.h); the
// tray shows them, lets the player pick units of the selected group into
// the moving stack (the units in hand) and keeps its lists in step when the
// units are dropped on the map.
//
// The tray is this computer's only: it lives on the computer of the power
// setting up, and every change it makes to the game is a record. What it
// shows (the lines, the buttons, the units' set-up statuses) is its own
// state, never saved as game state and never hashed. The model is plain
// C++; the window (forms/setup_tray_view.h) draws it and hands it the
// player's clicks.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "units/unit_stack.h"

namespace veltrana {

class Session;
class TSetupForm;
class TSetupStack;
class TUnit;

// The tray's window, as this computer shows it.
class TSetupTrayView {
 public:
  virtual ~TSetupTrayView() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Draws every control again from the model.
  virtual void Refresh() = 0;
};

// Makes the window of a tray; none in the rules' tests, where the model
// alone is the tray.
class TSetupTrayHost {
 public:
  virtual ~TSetupTrayHost() = default;
  virtual std::unique_ptr<TSetupTrayView> CreateView(TSetupForm& Form) = 0;
};

// The tray's buttons and boxes whose state the model keeps, in the order the
// window lays them out.
enum class TTrayControl : std::uint8_t {
  ButFTR,
  ButLND,
  ButCVP,
  ButATR,
  ButNAV,
  ButReserve,
  ButINF,
  ButARM,
  ButHQ,
  ButART,
  ButSpecial,
  ButCV,
  ButBB,
  ButCA,
  ButCL,
  ButSUB,
  ButTRS,
  ButLandNaval,
  ButSaveSetup,
  ButLoadSetup,
  ButTaskForces,
  ButSpecialRules,
  SetWeatherBut,
  ReserveUnitsBut,
  SetupHelpBut,
  AirSubsetsBox,
  LandSubsetsBox,
  NavalSubsetsBox,
};
inline constexpr int kTrayControlCount = 28;

struct TTrayControlState {
  bool Visible = true;
  bool Enabled = true;
  // The filter buttons toggle: any number of them may be down.
  bool Down = false;
};

// The filter button whose set holds a unit type (ButReserve for none).
TTrayControl FilterButtonOf(std::uint8_t UnitType);
bool IsAirFilterButton(TTrayControl B);
bool IsLandFilterButton(TTrayControl B);
bool IsNavalFilterButton(TTrayControl B);

// One list of the tray (the air list, the land/naval list) with the game
// stack viewer it is attached to: the units listed, one line each, which
// lines are selected and which is current.
struct TTrayList {
  TUnitStack Stack;
  std::vector<std::string> Lines;
  std::vector<bool> Selected;
  std::int32_t ItemIndex = -1;
  bool Updating = false;

  std::int32_t Count() const { return Stack.Count(); }
  TUnit* Unit(std::int32_t Line) const;
  // The line of the unit with U's number, -1 when it is not listed.
  std::int32_t LineOf(const TUnit* U) const;
  // Makes Line the current line, and the only selected one.
  void SelectOnly(std::int32_t Line);
  void DeleteUnit(const TUnit* U);
};

class TSetupForm {
 public:
  explicit TSetupForm(Session& S);
  ~TSetupForm();
  TSetupForm(const TSetupForm&) = delete;
  TSetupForm& operator=(const TSetupForm&) = delete;

  Session& session;

  // --- What the window shows ----------------------------------------------------
  std::string Caption;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 740;
  std::int32_t Height = 215;
  bool Visible = false;
  // One line per group; line i is group i+1.
  std::vector<std::string> Groups;
  std::int32_t GroupsItemIndex = -1;
  bool CCenterChecked = true;
  TTrayList AirViewer;
  TTrayList LandNavalViewer;
  std::array<TTrayControlState, kTrayControlCount> Controls{};
  std::string LandNavalCaption = "Show Land";
  // The caption's colour as a Windows colour value (128 maroon, 32768 green).
  std::uint32_t LandNavalColour = 128;

  // --- Fields ---------------------------------------------------------------------------
  // The units of the selected group by kind; air units in the reserve pool
  // are left out of AirStack.
  TUnitStack AirStack;
  TUnitStack LandStack;
  TUnitStack NavalStack;
  bool ShowNavalUnits = true;
  bool InAirViewer = false;
  bool InLandNavalViewer = false;
  // The tray's units among those in the moving stack.
  TUnitStack TrayUnitsInHand;
  // The moving stack holds units picked from the tray.
  bool SetupStackMoving = false;
  // A saved set-up is being placed: the file chose each air unit, so the
  // last slot of its type is taken without asking.
  bool Restoring = false;
  std::unique_ptr<TSetupTrayView> View;

  TTrayControlState& Control(TTrayControl C) { return Controls[static_cast<std::size_t>(C)]; }
  const TTrayControlState& Control(TTrayControl C) const {
    return Controls[static_cast<std::size_t>(C)];
  }

  // --- The window's life -------------------------------------------------------------
  // Creates the lists and fills the groups (BuildSetupTray) unless a saved
  // game is being restored.
  void FormCreate();
  // Shows the window when it has groups.
  void FormShow();
  // Shows a tray a restored game brought back, on its first group; the
  // game stays saved.
  void ShowRestored();
  void FormDestroy();
  void RefreshSetupTray();
  // The window was resized to Width x Height by the player.
  void FormResize(std::int32_t NewWidth, std::int32_t NewHeight);

  // --- The groups and the lists ------------------------------------------------------
  void SelectLocationGroup();
  void RefreshAirUnits();
  void RefreshLandNavalUnits();
  void PopButtons();
  void ShowNavalSets();
  void ShowLandSets();
  void UpdateAirStrings();
  void UpdateLandNavalStrings();
  // The selected group of SetupStackTable, null when none.
  TSetupStack* SelectedGroup() const;
  // Deletes group Line (its stack and its Groups line); then selects the
  // next group with units, or, with none left, ends the tray: the
  // selectable units are marked, the tray closed and Done enabled.
  void DeleteGroupLine(std::int32_t Line);
  // The tray is done: selectable units, closed, Done enabled.
  void FinishTray();

  // --- Statuses, units in hand and air slots ----------------------------------------
  void SetUnitSetupStatus(TUnit& U) const;
  // The unit's line: reads its status only (SettleSetupStatus first).
  std::string SetupStatusText(const TUnit& U) const;
  // What drawing a line decides about an undecided air unit: a carrier
  // plane with no slot question becomes "No Carrier", an air unit with
  // enough slots "Ready".
  void SettleSetupStatus(TUnit& U) const;
  std::pair<std::int32_t, std::int32_t> AirSlotCounts(const TUnit& U) const;
  bool ChangeStatus(TUnit& U, bool ControlClick);
  void GatherUnitsInHand(bool Release, bool Pop);
  void ClearMovingStack();
  void MovingStackRemoval(TUnit& U, bool MSUFlag);
  void MapRemovalToSetup(TUnit& U);
  bool TakeAirSlot(TUnit& U);
  bool ConfirmLastAirSlot(TUnit& U);
  void ReleaseAirSlot(TUnit& U, bool BringBack);
  bool BringBackAirUnits(std::uint8_t Kind, std::int32_t Group);
  // The units in hand were dropped on the map; Placed: the units that went
  // there (the others went back to the tray).
  void UnitsDropped(const std::vector<TUnit*>& Placed);
  // The move of the units in hand was cancelled: they are back in set-up.
  void MoveCancelled(const std::vector<TUnit*>& Units);

  // --- The arrival check of reinforcements ----------------------------------------
  void CheckReinforcements();

  // --- The player's commands ----------------------------------------------------------
  void GroupsClick(std::int32_t Line);
  void CCenterClick(bool Checked);
  void FilterButtonClick(TTrayControl Button);
  void ButLandNavalClick();
  void AirViewerClick(std::int32_t Line, bool Ctrl);
  void LandNavalViewerClick(std::int32_t Line, bool Ctrl);
  void LandNavalViewerDblClick(bool Ctrl);
  void ButReserveMouseDown(bool Ctrl);
  void ButReserveMouseUp();
  void ButSaveSetupClick();
  void ButLoadSetupClick();
  void ButSpecialRulesClick();
  void SetWeatherButClick();
  void ReserveUnitsButClick();
  void SetupHelpButClick();
  void ButTaskForcesClick();
  void FormClose();

 private:
  // Picking from the tray is refused while the hand holds units from
  // elsewhere.
  bool HandHoldsOtherUnits() const;
  void RemoveFromSelectedGroup(TUnit& U, bool FromAirStack);
  void FillList(TTrayList& List, const TUnitStack& Source, std::span<const TTrayControl> Buttons,
                bool AllCondition);
  void TellView() const;
  std::string ShownCaption();
  void LandFill();
  void NavalFill();
};

// The session's tray, null when none exists.
TSetupForm* SetupFormOf(Session& session);

// Opens the tray for the current set-up country, freeing an old one; none
// for a power another player decides (hot seat switches the player).
void ShowSetupTray(Session& session);
// Frees the tray when it exists.
void FreeSetupTray(Session& session);
// Rewrites the lines of both lists (a status changed elsewhere).
void RefreshSetupTrayTexts(Session& session);
// The control step's half of ShowSetupTray in Internet play: the tray shows
// once the save that opens each power's set-up is done.
void ShowSetupTrayAfterSave(Session& session);
// Where the tray would put the map: the hex of the group it shows, while
// it shows one with Center checked; no hex otherwise.
TSmallPoint SetupTrayCentre(Session& session);
// This computer's window maker (null: none).
void AttachSetupTrayHost(Session& session, TSetupTrayHost* Host);

}  // namespace veltrana
