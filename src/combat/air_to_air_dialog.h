#pragma once
// The air-to-air combat window's model: what it shows of the game's
// air-to-air step (the sequence labels, the results grid, the values of both
// sides, the stack labels, the prompt and buttons of the step) and the
// player's clicks and keys, which go to the step's rules. The results grid
// is kept by the step, which fills it as the records' effects come; the rest
// is read from the step when asked. The chart of the air-to-air table and
// the results message have their texts here too.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TAirToAirStep;
class TUnit;
enum class TA2AViewer : std::uint8_t;

// The round's values and the "Round", "Roller", "Odds" and "Surprise"
// cells of its rows (ShowAirToAirValues); the grid grows from round 4.
void ShowAirToAirValues(Session& session);
// The results grid emptied for a new combat: headers and three rounds.
void InitializeCombatResultsGrid(TAirToAirStep& Step);

class AirToAirDialogModel : public TDialogModel {
 public:
  // The air-to-air combat window is not one of the numbered game dialogs
  // (33 is the new-owner dialog's); the shell knows it by a key above them.
  static constexpr int kDialogNumber = 1006;

  explicit AirToAirDialogModel(Session& session) : FSession(session) {}
  void ShowChanges() const { Notify(); }
  bool Shown() const;

  // --- What it shows ------------------------------------------------------
  static const std::array<std::string, 7>& SequenceLabels();
  // The label highlighted for the step (an index into SequenceLabels), -1
  // with no step.
  std::int32_t HighlightedLabel() const;
  // "Choose 1st Unit" / "Att. Roll" and the like for A2ACSS4 and A2ACSS5.
  std::pair<std::string, std::string> RollStepCaptions() const;
  // The rows of the results grid, headers first.
  std::vector<std::array<std::string, 6>> ResultsGrid() const;
  std::int32_t SelectedResultsRow() const;
  // "Air-to-air = %2.1f" or "No Units".
  std::string AttackerValueLabel() const;
  std::string DefenderValueLabel() const;
  // LAttackingFighters, LAttackingBombers, LDefendingFighters, LDefendingBombers.
  std::array<std::string, 4> StackLabels() const;
  std::vector<std::string> Locations() const;
  std::string Prompt() const;
  std::string DecisionButtonCaption() const;
  bool DecisionButtonVisible() const;
  bool AbortStayVisible() const;
  bool ChoosingUnit() const;
  // The units of a viewer in the order shown, and the affected units.
  std::vector<const TUnit*> ViewerUnits(TA2AViewer Viewer) const;
  std::vector<std::string> AffectedUnitLines() const;
  std::int32_t SelectedIndex(TA2AViewer Viewer) const;
  std::vector<std::string> ResultLines() const;

  // --- The player's actions -------------------------------------------------
  void ViewerClicked(TA2AViewer Viewer, std::int32_t Index);
  // Up and Down arrows; true when the key moved a unit.
  bool KeyDown(bool Up);
  void FrontPictureClicked(TA2AViewer Viewer);
  void BombersClicked(TA2AViewer Viewer);
  void LocationClicked(std::int32_t Row);
  void DecisionButtonClicked();
  void AbortClicked();
  void StayClicked();

  // "Air-to-air = %2.1f" or "No Units" for a value.
  static std::string ValueText(double Value);

 private:
  const TAirToAirStep* Step() const;
  Session& FSession;
};

// --- The chart of the air-to-air table -------------------------------------------------
// The 20 rows of 14 cells: the header row, then dice totals 2..20 with their
// table cells and probability; with "Pilots" AX and DX carry their pilot code.
std::vector<std::array<std::string, 14>> AirToAirChartRows(bool Pilots);
const std::vector<std::string>& AirToAirChartNotes();

}  // namespace veltrana
