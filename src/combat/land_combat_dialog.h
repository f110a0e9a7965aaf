#pragma once
// The land combat dialog's model: the list of combats with their odds, the
// prompt and step, the buttons the local player may press, the two unit
// viewers with each unit's mark, and the sentences of what each side still
// owes. Its buttons build the records of the phase; what it shows of a
// combat is rebuilt from the game by the records' effects. The selection,
// the viewers' order before a retreat and the prompt are this computer's.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "combat/land_combat_chart.h"
#include "countries/country_types.h"
#include "game/game_subphases.h"
#include "game/major_power_colours.h"
#include "game/dialog_model.h"
#include "tables/small_point.h"
#include "ui/form_placement.h"
#include "units/unit_stack.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TUnit;

class LandCombatDialogModel : public TDialogModel {
 public:
  // The dialog manager's number of the land combat window: made when
  // missing, shown without blocking when hidden, kept through the phase.
  static constexpr int kDialogNumber = 32;

  explicit LandCombatDialogModel(Session& session);

  // The view shows the model again (the records' effects change it between
  // the control steps).
  void ShowChanges() const { Notify(); }

  // --- What it shows ------------------------------------------------------
  struct Row {
    std::string Hex;
    std::string Odds;
  };
  std::vector<Row> Rows() const;
  std::int32_t SelectedCombatIndex = -1;
  std::string Prompt;
  // The step box "Land Combat Subphase Sequence": eight step labels, the
  // one at StepIndex marked (shown inverted and bold). The phase sets it as
  // it enters each of its subphases; during the attacker's winterized-units
  // step the second label reads "Att Snow Units =>".
  static constexpr std::int32_t kStepCount = 8;
  std::int32_t StepIndex = 0;
  bool AttackerSnowStep = false;
  static const std::vector<std::string>& StepLabels();
  // The eight labels as they read now.
  std::vector<std::string> StepTexts() const;
  // The marked label's text.
  std::string StepLabel() const;
  // The step a subphase marks (the advance after combat keeps the step of
  // the retreats).
  static std::int32_t StepOfSubPhase(TLandCombatResSubPhase Sub);
  void FollowSubPhase(TLandCombatResSubPhase Sub);
  // The step box's colours: the local major power's dialog colour and text
  // colour; the marked label swaps them.
  TMajorPowerColours StepColours() const;
  std::string LAxis, LAllied;
  bool SideLabelsShown = true;
  std::string CombatType;  // "Assault" or "Blitzkrieg", or empty
  bool Visible = true;

  bool CombatChosenShown = false;
  bool BlitzShown = false;
  bool AssaultShown = false;
  bool ResolveShown = false;
  bool ConvertShown = false;
  bool NoEffectShown = false, NoEffectEnabled = false;
  bool DisruptShown = false, DisruptEnabled = false;
  bool ShatterShown = false, ShatterEnabled = false;
  bool DestroyShown = false, DestroyEnabled = false;
  bool OKDoneShown = false;
  bool ChartsEnabled = true;

  TUnitStack AttackingUnits;
  TUnitStack DefendingUnits;
  TUnit* SelectedUnit = nullptr;
  // The retreating unit this computer's player drops on one of its hexes.
  TUnit* RetreatingUnit = nullptr;
  // The drop: record 338 when Hex is one of the unit's retreat hexes.
  bool RetreatDrop(TSmallPoint Hex);
  // The text under a unit: its mark.
  static std::string DesText(TDestroyUnitType Type);

  // What the charts mark: the phase's step, the type chosen here and the
  // odds of each table, the resolved ones once the combat is resolved.
  TLandCombatChartState ChartState() const;

  // --- Where the window stands (this computer's view) ---------------------
  // The window's place, its frame included, as the view last showed or
  // moved it; none before it is first shown. A screen layout acquires it.
  std::optional<TFormRect> WindowPlace;
  // A place an applied screen layout gives the window: the view moves there
  // and clears it.
  std::optional<TFormRect> PlaceGiven;

  // --- What the phase does with it ----------------------------------------
  void HideAllButtons();
  void HideLossButtons();
  // Refills both viewers from the current combat, every mark "No effect".
  void DisplayCombatUnits();
  void ClearViewers();
  // The phase's side that has the sentence of the attacker.
  std::string& AttackerLabel();
  std::string& DefenderLabel();

  // --- The player's clicks ------------------------------------------------
  void SelectCombat(std::int32_t Index);
  void CombatChosenButClick();
  void CombatTypeClick(bool Assault);
  void ResolveButClick();
  void ConvertClick(bool Convert);
  void AttackUnitsClick(TUnit* U);
  void DefendUnitsClick(TUnit* U);
  void BNoEffectClick();
  void BDisruptClick();
  void BShatterClick();
  void BDestroyClick();
  void OKDoneButClick();
  // Up: the selected defender one place to the right; else one to the left.
  void FormKeyDown(bool Up);

  // --- Loss assignment ----------------------------------------------------
  void UpdateAssignedLosses(bool DecideLastUnit);
  bool IsFirstLossKind(const TUnit& U) const;
  std::int32_t DisorganizedAttackerCount() const;
  bool CanDisorganizeUnit(const TUnit& U) const;
  bool CanShatterUnit(const TUnit& U) const;
  bool CanDestroyUnit(const TUnit& U) const;
  void UpdateAttackerLossButtons();
  void UpdateDefenderLossButtons();
  // Whether a unit of this computer's side in its viewer may still take a
  // mark the side owes.
  bool LocalSideMayMark() const;

  // --- This computer's marks ----------------------------------------------
  // A unit's mark as the window shows it: the one this computer's player
  // gave it, else the mark the assignment's start set alike on every
  // computer. The player's marks, and what they leave owed, are this
  // computer's view until OK - Done carries them out: nothing the computers
  // share changes with a click (online the marks travel in no record).
  TDestroyUnitType MarkOf(const TUnit& U) const;
  // What the side still owes of destructions, and the defender of
  // shatters, as this computer's marks leave it.
  std::int32_t DestroyOwed(TSides Side) const;
  std::int32_t ShatterOwed() const;
  // The player's marks and what they counted down forgotten (the
  // assignment starts, is resumed after a restore, or was carried out).
  void ForgetPlayersMarks();

 private:
  void SetMark(const TUnit& U, TDestroyUnitType Mark);
  void ChangeDestroyOwed(TSides Side, std::int32_t By);

  Session& session_;
  std::map<std::int32_t, TDestroyUnitType> marks_;
  std::array<std::int32_t, 2> destroyOwedChange_{};
  std::int32_t shatterOwedChange_ = 0;
};

// The deciding computer's player takes the retreating unit in hand: the
// moving stack holds it, picked up at its hex, and shows it moving, so that
// the map's cursors tell its retreat hexes. This computer's own hand: nothing
// the computers share changes before the drop's record.
void HoldRetreatingUnit(Session& session, TUnit& U);
// The moving stack lets go of the retreating unit (dropped, or the phase
// moved on); nothing when it does not hold it.
void ReleaseRetreatingUnit(Session& session, TUnit& U);
// A press on the map while the retreating unit is in hand drops it on the
// hex: record 338 when the hex is one of its retreat hexes, nothing on any
// other. False when no retreating unit is in hand here (the press is an
// ordinary one).
bool DropRetreatingUnit(Session& session, TSmallPoint Hex);

// The mark of a unit carried out (OK - Done, or at once for a side that
// has no choice): the unit's own, or the one given.
void ProcessByDestroyType(Session& session, TUnit& U);
void ProcessByDestroyType(Session& session, TUnit& U, TDestroyUnitType Mark);
// The marks of the combat's units (both viewers, the attackers and the
// units in the combat's hex) taken off on this computer once the losses are
// carried out: each side marked its own units on its own computer, and no
// computer keeps a mark past the assignment.
void ForgetLossMarks(Session& session, LandCombatDialogModel& Dialog, const TUnitStack& CombatHexUnits,
                     TSmallPoint Hex);
// Record 339's effect: the side has assigned its losses.
void LandCombatDone(Session& session, std::uint8_t Side);

}  // namespace veltrana
