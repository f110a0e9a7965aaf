/*
 * Backs the land combat window: it works out the combat rows, step labels, unit viewers and chart
 * marks from the session's game, and turns the local player's button presses into records.
 * Selecting a row is a local act that fills the viewers, and the shared game moves on only when a
 * button's record is made. During retreats the moving stack holds the unit in hand until a map
 * press reaches RetreatDrop, which lets go of it and records the move. The shown flags gate the
 * buttons, so a handler whose flag is off does nothing.
 */
#include "combat/land_combat_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/land_combat.h"
#include "combat/land_combat_odds.h"
#include "game/land_combat_phase.h"
#include "combat/land_combat_result.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "units/unit_locations.h"
#include "platform/messages.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_land_combat.h"
#include "tables/numbers.h"
#include "game/questions.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"

namespace veltrana {

namespace {

using enum TLandCombatResSubPhase;

// Gives null while the session has no stack table, so callers test the pointer before walking the
// stack.
TMapStack* DialogMapStack(const Session& session, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

// A total with up to two decimals when it has a fraction.
std::string TotalText(double Value) {
  // Working in whole hundredths makes the test for a fraction exact: 12.0 becomes 1200 and prints
  // "12", while 7.5 becomes 750, prints as "7.50" and is trimmed to "7.5". The trimming loop
  // cannot reach the decimal point, because a nonzero digit is known to follow it.
  const std::int32_t hundredths = RoundHalfUp(Value * 100);
  if (hundredths % 100 == 0) return std::to_string(hundredths / 100);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  return s;
}

// Falls back to 0 when there is no game or no local major power, so the record still gets a value.
std::uint8_t ByOf(const Session& session) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  return local != nullptr ? static_cast<std::uint8_t>(local->Value) : 0;
}

}  // namespace

LandCombatDialogModel::LandCombatDialogModel(Session& session) : session_(session) {}

const std::vector<std::string>& LandCombatDialogModel::StepLabels() {
  // The order is a contract: StepOfSubPhase returns positions in this list, and StepTexts replaces
  // the entry at position 1.
  static const std::vector<std::string> labels{
      "Select Combat =>", "Def Snow Units =>", "Assault or Blitz =>", "Convert =>",
      "Assign Losses =>", "Hex Control =>",    "Retreat Units =>",    "Advance Units"};
  return labels;
}

std::vector<std::string> LandCombatDialogModel::StepTexts() const {
  // Works on a copy, so the shared static labels keep their defender wording for the next combat.
  std::vector<std::string> texts = StepLabels();
  if (AttackerSnowStep) texts[1] = "Att Snow Units =>";
  return texts;
}

std::string LandCombatDialogModel::StepLabel() const {
  // An index outside 0 to 7 gives an empty text instead of reading past the labels.
  if (StepIndex < 0 || StepIndex >= kStepCount) return {};
  return StepTexts()[static_cast<std::size_t>(StepIndex)];
}

// Several subphases share a step: both winterized-unit subphases mark step 1, and choosing the
// combat type and resolving it both mark step 2.
std::int32_t LandCombatDialogModel::StepOfSubPhase(TLandCombatResSubPhase Sub) {
  switch (Sub) {
    case LCRspLandCombatSelection:
      return 0;
    case LCRspDefSnowUnits:
    case LCRspAttSnowUnits:
      return 1;
    case LCRspChooseCombatType:
    case LCRspLandCombatResolution:
      return 2;
    case LCRspConvertShattered:
      return 3;
    case LCRspAssignLosses:
      return 4;
    default:
      return 5;
  }
}

void LandCombatDialogModel::FollowSubPhase(TLandCombatResSubPhase Sub) {
  StepIndex = StepOfSubPhase(Sub);
  // Recomputed on each call, so the second label returns to its defender wording as soon as the
  // attacker's subphase is left.
  AttackerSnowStep = Sub == LCRspAttSnowUnits;
}

TMajorPowerColours LandCombatDialogModel::StepColours() const {
  return MajorPowerColours(ThemeIndex(session_));
}

std::vector<LandCombatDialogModel::Row> LandCombatDialogModel::Rows() const {
  std::vector<Row> rows;
  const TLandCombatHexList* combats = session_.landCombats.get();
  if (combats == nullptr) return rows;
  // Rows keep the order of the combat list, because SelectCombat takes the row's position as the
  // combat's index.
  for (std::int32_t i = 0; i < combats->Count(); ++i) {
    const TLandCombatHex& combat = *combats->GetItem(i);
    const double a = combat.AttackerTotal();
    const double d = combat.DefenderTotal();
    std::string odds = LandCombatOddsText(session_, combat.Hex, true, a, d, &combat);
    // An automatic result is shown without totals. Otherwise totals of 7.5 and 2.5 add "
    // (7.5:2.5)" after the odds.
    if (odds != "Automatic") odds += " (" + TotalText(a) + ":" + TotalText(d) + ")";
    rows.push_back({HexLocationText(combat.Hex), odds});
  }
  return rows;
}

std::string LandCombatDialogModel::DesText(TDestroyUnitType Type) {
  switch (Type) {
    case TDestroyUnitType::duDestroy:
      return "Destroyed";
    case TDestroyUnitType::duShatter:
      return "Shattered";
    case TDestroyUnitType::duRetreat:
      return "Retreat";
    case TDestroyUnitType::duDisrupt:
      return "Disorganized";
    default:
      return "No effect";
  }
}

// Clears the enabled flags along with the shown ones, because BDestroyClick and BNoEffectClick
// test only the enabled flag of their button.
void LandCombatDialogModel::HideLossButtons() {
  NoEffectShown = DisruptShown = ShatterShown = DestroyShown = false;
  NoEffectEnabled = DisruptEnabled = ShatterEnabled = DestroyEnabled = false;
}

void LandCombatDialogModel::HideAllButtons() {
  HideLossButtons();
  CombatChosenShown = BlitzShown = AssaultShown = ResolveShown = ConvertShown = false;
  OKDoneShown = false;
}

// The selection goes with the viewers, so SelectedUnit does not go on naming a unit that is no
// longer displayed.
void LandCombatDialogModel::ClearViewers() {
  AttackingUnits.Clear();
  DefendingUnits.Clear();
  SelectedUnit = nullptr;
}

void LandCombatDialogModel::DisplayCombatUnits() {
  const TLandCombatHex* combat = CurrLandCombat(session_);
  // Clearing comes before the null test, so without a current combat the viewers end up empty and
  // not stale.
  ClearViewers();
  if (combat == nullptr) return;
  for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
    TUnit* U = combat->CombatHexUnits.GetItem(i);
    // A unit listed twice among the combat's units is shown once.
    if (U != nullptr && !AttackingUnits.UnitInStack(U)) AttackingUnits.Add(U);
  }
  const TSides phasing = session_.Game()->FPhasingSide;
  if (const TMapStack* stack = DialogMapStack(session_, combat->Hex)) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      TUnit* U = stack->GetItem(i);
      // Attackers come from the combat's own list, but defenders are read from the map: land units
      // in the hex that are not on the phasing side. Other kinds of unit in the stack are left
      // out.
      if (U != nullptr && dynamic_cast<TLandUnit*>(U) != nullptr && U->Side() != phasing) {
        DefendingUnits.Add(U);
      }
    }
  }
}

std::string& LandCombatDialogModel::AttackerLabel() {
  return session_.Game()->FPhasingSide == TSides::sdAxis ? LAxis : LAllied;
}

std::string& LandCombatDialogModel::DefenderLabel() {
  return session_.Game()->FPhasingSide == TSides::sdAxis ? LAllied : LAxis;
}

// Outside the resolution phase the default state is returned, with InResolutionPhase false. Inside
// it, both tables get a column and modifier, even though only one type will be resolved.
TLandCombatChartState LandCombatDialogModel::ChartState() const {
  TLandCombatChartState state;
  const TKROVGame* game = session_.Game();
  if (game == nullptr || game->Phase() != TPhase::pLandCombatResolution) return state;
  state.InResolutionPhase = true;
  state.SubPhase = static_cast<std::uint8_t>(LandCombatSubPhaseNow(session_));
  state.CombatType = CombatType;
  const TLandCombatResolution& r = game->LandCombat;
  state.IsAssault = r.IsAssault;
  state.AutomaticVictory = r.AutomaticVictory;
  state.ModifiedRoll = r.ModifiedRoll;
  if (const TLandCombatHex* combat = CurrLandCombat(session_)) {
    TLandCombatOddsState odds = LandCombatOddsStateNow(session_);
    odds.FracColumn = false;
    const TLandCombatOdds assault = CombatOdds(session_, *combat, true, odds);
    const TLandCombatOdds blitz = CombatOdds(session_, *combat, false, odds);
    state.AssaultColumn = assault.Column;
    state.AssaultDRM = assault.DRM;
    state.BlitzColumn = blitz.Column;
    state.BlitzDRM = blitz.DRM;
  }
  // From the resolution step on, the figures actually used replace the computed ones, but only for
  // the table that was rolled on; the other keeps its computed column. The test relies on later
  // subphases having higher enumerator values.
  if (state.SubPhase >= static_cast<std::uint8_t>(LCRspLandCombatResolution)) {
    (r.IsAssault ? state.AssaultColumn : state.BlitzColumn) = r.ResolvedColumn;
    (r.IsAssault ? state.AssaultDRM : state.BlitzDRM) = r.ResolvedDRM;
  }
  return state;
}

// --- Clicks that build the phase's records ----------------------------------------------

void LandCombatDialogModel::SelectCombat(std::int32_t Index) {
  if (LandCombatSubPhaseNow(session_) != LCRspLandCombatSelection) {
    ShowInformativeMessage(session_, "landcombat.busy",
                           "A land combat is being processed.  The details of other combats are "
                           "not available at this time.");
    return;
  }
  const TKROVGame& game = *session_.Game();
  const TMajorCountry* local = game.LocalMajorPower();
  // Without a local major power on the phasing side the click is dropped, with a message only in
  // online play.
  if (local == nullptr || local->Side() != game.FPhasingSide) {
    if (OnlinePlay(session_.GRL())) {
      ShowInformativeMessage(session_, "landcombat.notphasing",
                             "Only a player on the phasing side selects which land combat is "
                             "resolved next.");
    }
    return;
  }
  if (!session_.landCombats || Index < 0 || Index >= session_.landCombats->Count()) return;
  // Selecting makes no record. It shows the combat here and offers the button;
  // CombatChosenButClick then sends the index kept in SelectedCombatIndex.
  SelectedCombatIndex = Index;
  session_.Game()->CurrCombatID = Index;
  DisplayCombatUnits();
  CombatChosenShown = true;
}

// A button's record, by the local major power, applied here and sent.
template <class R>
static void PressedButton(Session& session, R record) {
  record.By = ByOf(session);
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void LandCombatDialogModel::CombatChosenButClick() {
  if (!CombatChosenShown) return;
  // The button is hidden before the record is made, so that a second press does nothing and a
  // button shown by the record's effect is not hidden again afterwards.
  CombatChosenShown = false;
  TRL_LCHx record;
  record.CombatIndex = SelectedCombatIndex;
  PressedButton(session_, record);
}

void LandCombatDialogModel::CombatTypeClick(bool Assault) {
  // Only the pressed button's flag is tested, yet both are hidden, since one choice settles the
  // combat type.
  if (!(Assault ? AssaultShown : BlitzShown)) return;
  BlitzShown = AssaultShown = false;
  TRL_LCAB record;
  record.Value = Assault;
  PressedButton(session_, record);
}

void LandCombatDialogModel::ResolveButClick() {
  if (!ResolveShown) return;
  ResolveShown = false;
  PressedButton(session_, TRL_LCRS{});
}

void LandCombatDialogModel::ConvertClick(bool Convert) {
  if (!ConvertShown) return;
  ConvertShown = false;
  TRL_LCCo record;
  record.Value = Convert;
  PressedButton(session_, record);
}

bool LandCombatDialogModel::RetreatDrop(TSmallPoint Hex) {
  TUnit* U = RetreatingUnit;
  if (U == nullptr) return false;
  const std::vector<TSmallPoint>& hexes = UnitStacks(session_).RetreatHexes;
  // A hex outside the retreat list leaves the unit in hand, so the player can try another one.
  if (std::find(hexes.begin(), hexes.end(), Hex) == hexes.end()) return false;
  // The hand is emptied before the retreat is recorded, so the record's effects do not find the
  // unit still held.
  RetreatingUnit = nullptr;
  ReleaseRetreatingUnit(session_, *U);
  RecordRetreat(session_, *U, Hex);
  return true;
}

// The retreating unit stays in its hex and in the retreat stack while it is
// in hand: the moving stack only names it, so that its retreat hexes show
// under the mouse and the game the computers share is untouched.
void HoldRetreatingUnit(Session& session, TUnit& U) {
  TMovingStack* moving = UnitStacks(session).MovingStack.get();
  if (moving == nullptr) return;
  // Whatever the moving stack was carrying is cancelled first, so that it holds the retreating
  // unit alone. The fields are then filled between SetUpdating(true) and SetUpdating(false), and
  // the stack is shown once it is complete.
  CancelStackMove(session);
  moving->SetUpdating(true);
  moving->PickUpPoint = GetUnitLocationFull(U);
  moving->StartedAtSea = false;
  moving->Column = static_cast<std::int16_t>(U.Column());
  moving->Row = static_cast<std::int16_t>(U.Row());
  moving->Add(&U);
  moving->SetStackValues(false, false);
  moving->SetUpdating(false);
  session.Views().ShowMovingStack(true);
}

void ReleaseRetreatingUnit(Session& session, TUnit& U) {
  TMovingStack* moving = UnitStacks(session).MovingStack.get();
  // Guards a stack that has since been given other units: it is cleared only if this unit is in
  // it.
  if (moving == nullptr || !moving->UnitInStack(&U)) return;
  session.Views().ShowMovingStack(false);
  moving->Clear();
  session.Views().UpdateCursors();
}

bool DropRetreatingUnit(Session& session, TSmallPoint Hex) {
  const TPhaseLandCombatResolution* phase = LandCombatPhase(session);
  LandCombatDialogModel* dialog = phase != nullptr ? phase->Dialog() : nullptr;
  if (dialog == nullptr || dialog->RetreatingUnit == nullptr ||
      LandCombatSubPhaseNow(session) != LCRspRetreats) {
    return false;
  }
  const TMovingStack* moving = UnitStacks(session).MovingStack.get();
  if (moving == nullptr || !moving->UnitInStack(dialog->RetreatingUnit)) return false;
  dialog->RetreatDrop(Hex);
  // True even when RetreatDrop refused the hex: the press belonged to the unit in hand and must
  // not be handled again as an ordinary one.
  return true;
}

// --- The retreat order ------------------------------------------------------------------

void LandCombatDialogModel::FormKeyDown(bool Up) {
  if (LandCombatSubPhaseNow(session_) != LCRspRetreats || SelectedUnit == nullptr ||
      RetreatOrderStaysShared(session_)) {
    return;
  }
  const std::int32_t at = DefendingUnits.IndexOf(SelectedUnit);
  if (at < 0) return;
  // Up moves the unit from position 1 to 2, otherwise from 1 to 0; a move past either end is
  // ignored.
  const std::int32_t to = Up ? at + 1 : at - 1;
  if (to < 0 || to >= DefendingUnits.Count()) return;
  DefendingUnits.MoveItem(at, to);
  TUnitStack& retreat = UnitStacks(session_).RetreatStack;
  // The retreat stack is shifted the same way from the unit's own position there, which may differ
  // from its position in the viewer.
  const std::int32_t r = retreat.IndexOf(SelectedUnit);
  if (r < 0) return;
  const std::int32_t rTo = Up ? r + 1 : r - 1;
  if (rTo >= 0 && rTo < retreat.Count()) retreat.MoveItem(r, rTo);
}

}  // namespace veltrana
