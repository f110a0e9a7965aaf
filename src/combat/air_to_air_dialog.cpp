/*
 * Turns the state of an air combat into the texts, rows and flags its dialog shows, and passes the
 * dialog's clicks on to the combat code. The model keeps no copy of the combat: each query reads
 * session.airToAir afresh and has a fallback for when there is none. ShowAirToAirValues is the
 * part that writes, filling the results grid kept in the step, which the model later hands out.
 * The handlers call the matching combat function and then Notify. The chart and its notes at the
 * end do not depend on a running combat.
 */
#include "combat/air_to_air_dialog.h"

#include <cstdio>

#include "combat/air_to_air_decisions.h"
#include "combat/air_to_air_rolls.h"
#include "combat/air_to_air_step.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/digressions.h"
#include "units/unit.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

using enum TA2ASubSubPhase;

// Gives the index in SequenceLabels for each value of SubSubPhase. Three steps in a row share
// label 3 and the next three label 4, because choosing and moving a unit belong to the same stage
// as the roll. A new step value needs its entry here, or HighlightedLabel reads past the end.
constexpr std::array<std::uint8_t, 11> kStepLabel{0, 1, 3, 3, 3, 4, 4, 4, 5, 6, 6};

bool DecisionStep(const TAirToAirStep& step) {
  return step.SubSubPhase == sspAttAbortStay || step.SubSubPhase == sspDefAbortStay;
}

// While a side decides to abort or stay, the dialog already looks at the round to come: a counter
// of 1 shows 2, the number the next round's record would carry. A counter of 0 outside that step
// shows as round 1.
std::int32_t RoundShown(const TAirToAirStep& step) {
  const int round = step.A2ACombatRound + (DecisionStep(step) ? 1 : 0);
  return round < 1 ? 1 : round;
}

std::string Printed(const char* Format, int A, int B) {
  char text[64];
  std::snprintf(text, sizeof text, Format, A, B);
  return text;
}

// The "Surprise" cell of a side's row in a port attack or a naval combat.
std::string SurpriseCell(const Session& session, const TAirToAirStep& step, TSides Side,
                         const TAirCombatData& combat, int AxBonus, int AlBonus) {
  const TSurpriseHex* hex = session.surpriseHexes ? session.surpriseHexes->SearchHex(combat.Hex) : nullptr;
  if (hex == nullptr || !session.countries) return "None";
  // Only the side that won the surprise gets points in its row. Without a winner the side is
  // sdNone, which matches neither row, so both say None.
  const TMajorCountry* winner = session.countries->Major(hex->WinningMajorPower);
  const TSides winning = winner ? winner->Side() : TSides::sdNone;
  if (winning != Side) return "None";
  const int own = Side == TSides::sdAxis ? AxBonus : AlBonus;
  const int other = Side == TSides::sdAxis ? AlBonus : AxBonus;
  // During the abort or stay decision the next round is on show, so the points left at the end of
  // this one count.
  const int points = DecisionStep(step) ? step.SurprisePtsAtEndOfRound : step.SurprisePtsAtStartOfRound;
  // One point or fewer with no bonus on either side has no effect to show.
  if (own == 0 && other == 0 && points <= 1) return "None";
  // The points come first, then the side's own bonus and the other side's. Points 4, own 2 and
  // other -1 give "4: +2, -1". Fewer than 2 points are written as 0, so 1 point with a bonus of 1
  // against 0 reads "0: +1, 0".
  std::string text = Printed(own > 0 ? "%d: +%d" : "%d: %d", points < 2 ? 0 : points, own);
  text += other > 0 ? ", +" + std::to_string(other) : ", " + std::to_string(other);
  return text;
}

}  // namespace

// One heading row and two rows for each of three rounds, the Axis above the Allies.
// ShowAirToAirValues adds rows when a combat lasts longer.
void InitializeCombatResultsGrid(TAirToAirStep& Step) {
  Step.ResultsGrid.assign(7, {});
  Step.ResultsGrid[0] = {"Round", "Roller", "Surprise", "Odds", "Die", "Result"};
}

// Fills the current round's two rows with round, side, surprise and odds. The die and result
// columns are not touched here.
void ShowAirToAirValues(Session& session) {
  TAirToAirStep* step = session.airToAir.get();
  if (step == nullptr) return;
  TAirCombatData* combat = step->CurrAirCombat();
  if (combat == nullptr) return;
  if (step->ResultsGrid.empty()) InitializeCombatResultsGrid(*step);
  const std::int32_t round = RoundShown(*step);
  // Seven rows are enough up to round 3. Round 4 needs 2 * 4 + 1 = 9, and rows already written
  // keep their text as the grid grows.
  if (round >= 4 && static_cast<std::int32_t>(step->ResultsGrid.size()) < 2 * round + 1) {
    step->ResultsGrid.resize(static_cast<std::size_t>(2 * round + 1));
  }
  // The step holds its bonuses by attacker and defender, while the grid is laid out by Axis and
  // Allies.
  const bool axisAttacks = step->AttackingSide == TSides::sdAxis;
  const int axBonus = axisAttacks ? step->ABonus : step->DBonus;
  const int alBonus = axisAttacks ? step->DBonus : step->ABonus;
  // Past the defender's roll the odds are left as they stood, except in the attacker's abort step,
  // which opens the next round's rows. The grid has already grown by now, so the row named by
  // SelectedResultsRow exists either way.
  if (step->SubSubPhase > sspRollDef && step->SubSubPhase != sspAttAbortStay) return;
  const TA2AValues values = combat->GetA2AValues(session, step->AttackingSide);
  // Round 2 uses rows 3 and 4, row 0 being the heading.
  auto& axisRow = step->ResultsGrid[static_cast<std::size_t>(2 * round - 1)];
  auto& alliedRow = step->ResultsGrid[static_cast<std::size_t>(2 * round)];
  // Each side's odds set its own value against the other's, so the two values change places in the
  // second call.
  axisRow[3] = AirToAirOddsText(axBonus, values.Axis_No_Att, values.Axis_Value, values.Allied_Value);
  alliedRow[3] = AirToAirOddsText(alBonus, values.Allied_No_Att, values.Allied_Value, values.Axis_Value);
  axisRow[0] = alliedRow[0] = std::to_string(round);
  axisRow[1] = "Axis";
  alliedRow[1] = "Allied";
  const TPhase phase = session.Game()->Phase();
  if (phase != TPhase::pPortAttack && phase != TPhase::pNavalCombatA && phase != TPhase::pNavalCombatD) {
    axisRow[2] = alliedRow[2] = "N/A";
  } else {
    axisRow[2] = SurpriseCell(session, *step, TSides::sdAxis, *combat, axBonus, alBonus);
    alliedRow[2] = SurpriseCell(session, *step, TSides::sdAllied, *combat, axBonus, alBonus);
  }
}

// --- The model ---------------------------------------------------------------------------

const TAirToAirStep* AirToAirDialogModel::Step() const { return FSession.airToAir.get(); }

bool AirToAirDialogModel::Shown() const { return Step() != nullptr && Step()->Visible && !Closed(); }

// The order is fixed by kStepLabel and by the numbers 1 and 2 in HighlightedLabel. Moving a label
// means changing those as well.
const std::array<std::string, 7>& AirToAirDialogModel::SequenceLabels() {
  static const std::array<std::string, 7> kLabels{
      "Select Combat =>",     "Arr. Axis Units =>",   "Arr. Allied Units =>", "Choose 1st Unit =>",
      "Choose 2nd Unit =>",   "Att. Aborts/Stays =>", "Def. Aborts/Stays =>"};
  return kLabels;
}

// Arranging has one label for each side, so the step value alone cannot tell which to light and
// ArrangeUnitsSeqIndex decides. The result -1 means none is lit.
std::int32_t AirToAirDialogModel::HighlightedLabel() const {
  const TAirToAirStep* step = Step();
  if (step == nullptr) return -1;
  if (step->SubSubPhase == sspArrange) {
    if (step->ArrangeUnitsSeqIndex == 1) return 1;
    if (step->ArrangeUnitsSeqIndex == 2) return 2;
    return -1;
  }
  return kStepLabel[static_cast<std::size_t>(step->SubSubPhase)];
}

// Only one caption of the pair changes at a time: the first for the 1st unit, the second for the
// 2nd. The other keeps its roll text.
std::pair<std::string, std::string> AirToAirDialogModel::RollStepCaptions() const {
  const TAirToAirStep* step = Step();
  if (step == nullptr) return {"Def. Roll", "Att. Roll"};
  switch (step->SubSubPhase) {
    case ssp1stUnit:
      return {"Choose 1st Unit", "Att. Roll"};
    case ssp1stDisposition:
      return {"Move 1st Unit", "Att. Roll"};
    case ssp2ndUnit:
      return {"Def. Roll", "Choose 2nd Unit"};
    case ssp2ndDisposition:
      return {"Def. Roll", "Move 2nd Unit"};
    default:
      return {"Def. Roll", "Att. Roll"};
  }
}

std::vector<std::array<std::string, 6>> AirToAirDialogModel::ResultsGrid() const {
  const TAirToAirStep* step = Step();
  // Before any values are reckoned the grid is still empty. A temporary step then supplies the
  // headings and blank rows, without changing the real one.
  if (step == nullptr || step->ResultsGrid.empty()) {
    TAirToAirStep empty;
    InitializeCombatResultsGrid(empty);
    return empty.ResultsGrid;
  }
  return step->ResultsGrid;
}

// Gives the Allied row, the lower of the round's two: round 3 gives 6.
std::int32_t AirToAirDialogModel::SelectedResultsRow() const {
  const TAirToAirStep* step = Step();
  return step == nullptr ? 1 : 2 * RoundShown(*step);
}

// A value at or above kNoUnitA2AValue stands for an empty line, not for a strength. Others get one
// decimal, so 5 reads "Air-to-air = 5.0".
std::string AirToAirDialogModel::ValueText(double Value) {
  if (Value >= kNoUnitA2AValue) return "No Units";
  char text[48];
  std::snprintf(text, sizeof text, "Air-to-air = %2.1f", Value);
  return text;
}

// The value comes from the viewers' order, so the label changes as soon as a unit is moved, before
// any order is sent.
std::string AirToAirDialogModel::AttackerValueLabel() const {
  const TAirToAirStep* step = Step();
  return step == nullptr ? ValueText(kNoUnitA2AValue) : ValueText(ViewerA2AValue(FSession, step->AttackingSide));
}

std::string AirToAirDialogModel::DefenderValueLabel() const {
  const TAirToAirStep* step = Step();
  return step == nullptr ? ValueText(kNoUnitA2AValue)
                         : ValueText(ViewerA2AValue(FSession, OppositeSide(step->AttackingSide)));
}

// The texts follow the viewers in the order attacking fighters, attacking bombers, defending
// fighters, defending bombers. Without a combat the Axis is named as the attacker.
std::array<std::string, 4> AirToAirDialogModel::StackLabels() const {
  const TAirToAirStep* step = Step();
  const bool allies = step != nullptr && step->AttackingSide == TSides::sdAllied;
  const std::string attacker = allies ? "Allied" : "Axis";
  const std::string defender = allies ? "Axis" : "Allied";
  return {attacker + " Fighters (attacking)", attacker + " Bombers (attacking)",
          defender + " Fighters (defending)", defender + " Bombers (defending)"};
}

std::vector<std::string> AirToAirDialogModel::Locations() const {
  std::vector<std::string> rows{"Locations"};
  const TAirToAirStep* step = Step();
  if (step == nullptr) return rows;
  // Combats are counted from 1 and the heading takes row 0, so a row's number is also its combat's
  // number.
  for (std::size_t i = 1; i <= step->AirCombatData.size(); ++i) {
    rows.push_back(LocationsGridText(*step, static_cast<std::int32_t>(i)));
  }
  return rows;
}

std::string AirToAirDialogModel::Prompt() const { return Step() ? Step()->LPrompt : std::string(); }
std::string AirToAirDialogModel::DecisionButtonCaption() const {
  return Step() ? Step()->DecisionButtonCaption : std::string();
}
bool AirToAirDialogModel::DecisionButtonVisible() const {
  return Step() != nullptr && Step()->DecisionButtonVisible;
}
bool AirToAirDialogModel::AbortStayVisible() const { return Step() != nullptr && Step()->AbortStayButtons; }
bool AirToAirDialogModel::ChoosingUnit() const { return Step() != nullptr && Step()->ChoosingUnit; }

// Hands out a copy of the list with read-only units, so the dialog cannot reorder a line except
// through ViewerClicked and KeyDown.
std::vector<const TUnit*> AirToAirDialogModel::ViewerUnits(TA2AViewer Viewer) const {
  const TAirToAirStep* step = Step();
  if (step == nullptr || Viewer == TA2AViewer::vrNone) return {};
  const auto& units = step->Viewers[static_cast<std::size_t>(Viewer)];
  return {units.begin(), units.end()};
}

std::vector<std::string> AirToAirDialogModel::AffectedUnitLines() const {
  std::vector<std::string> lines;
  if (const TAirToAirStep* step = Step()) {
    for (const TAffectedUnit& A : step->AffectedUnits) lines.push_back(A.Unit->Name() + " " + A.Text);
  }
  return lines;
}

std::int32_t AirToAirDialogModel::SelectedIndex(TA2AViewer Viewer) const {
  const TAirToAirStep* step = Step();
  if (step == nullptr || Viewer == TA2AViewer::vrNone) return -1;
  return step->Selected[static_cast<std::size_t>(Viewer)];
}

std::vector<std::string> AirToAirDialogModel::ResultLines() const {
  return Step() ? Step()->ResultLines : std::vector<std::string>{};
}

void AirToAirDialogModel::ViewerClicked(TA2AViewer Viewer, std::int32_t Index) {
  ViewerClick(FSession, Viewer, Index);
  Notify();
}

// Tells the view only if a unit really moved. The result lets the caller see whether the key was
// used.
bool AirToAirDialogModel::KeyDown(bool Up) {
  const bool moved = MoveSelectedUnit(FSession, Up);
  if (moved) Notify();
  return moved;
}

// Each viewer's front unit has its own handler in the combat code. Any other viewer value does
// nothing but still notifies.
void AirToAirDialogModel::FrontPictureClicked(TA2AViewer Viewer) {
  switch (Viewer) {
    case TA2AViewer::vrAF:
      LeadPFPictureClick(FSession);
      break;
    case TA2AViewer::vrAB:
      LeadPBPictureClick(FSession);
      break;
    case TA2AViewer::vrDF:
      LeadNFPictureClick(FSession);
      break;
    case TA2AViewer::vrDB:
      LeadNBPictureClick(FSession);
      break;
    default:
      break;
  }
  Notify();
}

// Only the two bomber viewers lead to an action; a fighter viewer just notifies.
void AirToAirDialogModel::BombersClicked(TA2AViewer Viewer) {
  if (Viewer == TA2AViewer::vrAB) ABombersClick(FSession);
  if (Viewer == TA2AViewer::vrDB) DBombersClick(FSession);
  Notify();
}

void AirToAirDialogModel::LocationClicked(std::int32_t Row) {
  LocationsGridMouseDown(FSession, Row);
  Notify();
}

void AirToAirDialogModel::DecisionButtonClicked() {
  // The click is passed on only while a combat exists, since the dialog may still be open after it
  // has ended.
  if (FSession.airToAir) DecisionButtonClick(FSession);
  Notify();
}

void AirToAirDialogModel::AbortClicked() {
  A2AAbortButtonClick(FSession);
  Notify();
}

void AirToAirDialogModel::StayClicked() {
  A2AStayButtonClick(FSession);
  Notify();
}

// --- The chart ----------------------------------------------------------------------------

std::vector<std::array<std::string, 14>> AirToAirChartRows(bool Pilots) {
  static constexpr const char* kHeaders[14] = {"Roll",   "-9",     "-7, -8", "-5, -6", "-3, -4",
                                               "-2",     "-1",     "0",      "+1",     "+2, +3",
                                               "+4, +5", "+6, +7", "+8",     "Prob."};
  static constexpr const char* kPilots[3] = {" PS", " PF", " PX"};
  // Row 0 holds the headings, and rows 1 to 19 the totals 2 to 20 of two ten-sided dice, so a
  // row's total is its number plus 1.
  std::vector<std::array<std::string, 14>> rows(20);
  for (int c = 0; c < 14; ++c) rows[0][static_cast<std::size_t>(c)] = kHeaders[c];
  for (int row = 1; row <= 19; ++row) {
    auto& cells = rows[static_cast<std::size_t>(row)];
    cells[0] = std::to_string(row + 1);
    // Of the 100 equally likely pairs, the number giving a total rises to 10 at total 11 and falls
    // again. Row 10 gives 10%, row 11 gives 20 - 11 = 9%, and the last row 1%.
    cells[13] = std::to_string(row <= 10 ? row : 20 - row) + "%";
    for (int column = 1; column <= 12; ++column) {
      // The table counts its odds columns from 0, while column 0 here holds the roll.
      const TA2AResult cell = AirToAirResultsTable(column - 1, row + 1);
      std::string text = A2AResultCodeText(cell.Result);
      // Only result codes 0 and 1 carry a pilot's fate. A pilot code above 2 is shown as PX, which
      // also keeps the index inside kPilots.
      if (Pilots && cell.Result <= 1) text += kPilots[cell.Pilot > 2 ? 2 : cell.Pilot];
      cells[static_cast<std::size_t>(column)] = text;
    }
  }
  return rows;
}

// The list is built once and shared by reference. PS, PF and PX must stay spelled as in kPilots,
// or the notes no longer explain the chart's cells.
const std::vector<std::string>& AirToAirChartNotes() {
  static const std::vector<std::string> kNotes{
      "1. Each player rolls 2 dice, with the defender rolling first.",
      "2. Attacks greater than +8 are +8.",
      "3. Attacks less than -9 are -9.",
      "4. DX - Player not rolling dice destroys own front fighter or bomber.",
      "    AX - Player rolling dice destroys opponent's front fighter or bomber.",
      "    DA - Player not rolling dice aborts own front fighter or bomber.",
      "    AA - Player rolling dice aborts opponent's front fighter or bomber.",
      "    DC - Player not rolling dice clears through one of his bombers.",
      "    AC - Player rolling dice clears through an opponent's bomber.",
      "    \"-\"    No effect.",
      "",
      "    PS - Pilot survives except at sea with no friendly naval unit or friendly port present.",
      "    PF - Pilot survives if over friendly territory.",
      "    PX - Pilot dies."};
  return kNotes;
}

}  // namespace veltrana
