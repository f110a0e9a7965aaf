// The assignment of a land combat's losses: which units may take which
// mark, what each side still owes, "OK - Done" carrying the marks out, and
// record 339 ending the assignment once both sides are done.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/land_combat.h"
#include "combat/land_combat_dialog.h"
#include "game/land_combat_phase.h"
#include "combat/land_combat_result.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_land_combat.h"
#include "tables/sides.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"

namespace veltrana {

namespace {

using enum TDestroyUnitType;
using enum TUnitType;
using enum TLandCombatResSubPhase;

// Null outside the land combat resolution phase, so callers have to handle a missing state.
TLandCombatPhaseState* LossState(const Session& session) {
  TPhaseLandCombatResolution* phase = LandCombatPhase(session);
  return phase != nullptr ? &phase->State : nullptr;
}

// Rule is the first-loss code: 1 asks for an engineer, 2 for a motorized, mechanized or armored
// type, 3 for a winterized unit. Other values, 0 included, accept any unit. The codes also index
// kKinds, so a new rule needs an entry there too.
bool KindOf(const TUnit& U, std::uint8_t Rule) {
  const TUnitType t = U.UnitType();
  switch (Rule) {
    case 1:
      return t == utEngineer || t == utMotorizedEngineer || t == utMarineEngineer;
    case 2:
      return t == utArmorHQ || t == utMotorized || t == utMechanized || t == utArmor ||
             t == utArmoredMarine || t == utArmoredParatroop;
    case 3: {
      // SnowUnit belongs to land units, so a unit that is not one fails the cast and does not
      // match.
      const auto* L = dynamic_cast<const TLandUnit*>(&U);
      return L != nullptr && L->SnowUnit();
    }
    default:
      return true;
  }
}

// Indexed by the first-loss rule. OwedSentence treats rule 0 separately, so the empty entry is not
// printed; a rule above 3 would read past the end.
const char* const kKinds[] = {"", "an ENG", "a motor./mech./armor", "a winterized"};

// With Side "Axis", Verb "destroy", Count 2 and Rule 1 the text is "Axis must destroy 2 more units
// (with an ENG unit 1st)." A count of 1 gives "unit". Text beyond 159 characters is cut off.
std::string OwedSentence(const std::string& Side, const char* Verb, std::int32_t Count,
                         std::uint8_t Rule) {
  char text[160];
  const char* units = Count == 1 ? "unit" : "units";
  if (Rule == 0) {
    std::snprintf(text, sizeof text, "%s must %s %d more %s.", Side.c_str(), Verb, Count, units);
  } else {
    std::snprintf(text, sizeof text, "%s must %s %d more %s (with %s unit 1st).", Side.c_str(),
                  Verb, Count, units, kKinds[Rule]);
  }
  return text;
}

// Pattern may hold at most two %s and no other conversion, since exactly two strings are passed. A
// pattern with one %s simply leaves B unused, as the prompt in OKDoneButClick does. The result is
// cut at 255 characters.
std::string LossFormat(const char* Pattern, const std::string& A, const std::string& B) {
  char text[256];
  std::snprintf(text, sizeof text, Pattern, A.c_str(), B.c_str());
  return text;
}

// A unit without a controlling major power gives an empty name, so the loss messages can still be
// built.
std::string ControllerPowerName(const TUnit& U) {
  const TMajorCountry* power = U.ControllingMajorPower();
  return power != nullptr ? MajorPowerName(power->Value) : std::string();
}

// Needs a game to exist. With no local major power the answer is false for both sides.
bool LocalOnSide(const Session& session, TSides Side) {
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  return local != nullptr && local->Side() == Side;
}

}  // namespace

// --- The unit tests ---------------------------------------------------------------------

bool LandCombatDialogModel::IsFirstLossKind(const TUnit& U) const {
  const TLandCombatPhaseState* st = LossState(session_);
  // With no phase state there is no rule to apply, so the unit qualifies, as it does when its
  // side's rule is 0.
  if (st == nullptr) return true;
  if (U.Side() == session_.Game()->FPhasingSide) {
    return st->AttackerFirstLoss == 0 || KindOf(U, st->AttackerFirstLoss);
  }
  return st->DefenderFirstLoss == 0 || KindOf(U, 3);
}

std::int32_t LandCombatDialogModel::DisorganizedAttackerCount() const {
  std::int32_t n = 0;
  const TSides phasing = session_.Game()->FPhasingSide;
  for (std::int32_t i = 0; i < AttackingUnits.Count(); ++i) {
    const TUnit* U = AttackingUnits.GetItem(i);
    if (U == nullptr || U->Side() != phasing) continue;
    // Counts units already disrupted before the assignment as well as those marked here. A
    // disrupted unit marked for destruction drops out of the count, so another may have to be
    // disorganized in its place. With 2 needed, one already disrupted and one marked, the need is
    // met.
    if ((U->Disrupted() && MarkOf(*U) == duNone) || MarkOf(*U) == duDisrupt) ++n;
  }
  return n;
}

bool LandCombatDialogModel::CanDisorganizeUnit(const TUnit& U) const {
  // Only an unmarked attacker qualifies. A unit marked for destruction must first be put back with
  // No effect before it can be disorganized.
  return U.Side() == session_.Game()->FPhasingSide &&
         DisorganizedAttackerCount() < session_.Game()->DisruptNeeded &&
         MarkOf(U) == duNone && !U.Disrupted();
}

bool LandCombatDialogModel::CanShatterUnit(const TUnit& U) const {
  // The present mark is not looked at, so a unit marked for destruction can be switched to
  // shattered directly; BShatterClick then gives the destruction back.
  return U.Side() == session_.Game()->FNonPhasingSide && ShatterOwed() > 0 && U.CanShatter();
}

// Applies the first-loss rule: the side's first destruction must be a unit of the required kind,
// and after that its other units may follow. With rule 1 and two destructions owed, an infantry
// unit is refused until an engineer carries the destroy mark.
bool LandCombatDialogModel::CanDestroyUnit(const TUnit& U) const {
  const TKROVGame& game = *session_.Game();
  if (DestroyOwed(U.Side()) < 1) return false;
  const TLandCombatPhaseState* st = LossState(session_);
  const bool attacker = U.Side() == game.FPhasingSide;
  const std::uint8_t rule = st == nullptr ? 0
                            : attacker    ? st->AttackerFirstLoss
                                          : st->DefenderFirstLoss;
  if (rule == 0) return true;
  const TUnitStack& viewer = attacker ? AttackingUnits : DefendingUnits;
  for (std::int32_t i = 0; i < viewer.Count(); ++i) {
    // One destroy mark in the viewer is enough to open the rest, because HoldsFirstLoss prevents
    // the required unit's mark from being withdrawn while others depend on it.
    if (MarkOf(*viewer.GetItem(i)) == duDestroy) return true;
  }
  return KindOf(U, rule);
}

// A destroyed unit of the required kind holds up the others' destructions:
// its mark cannot be taken back while no other unit of the kind is marked.
static bool HoldsFirstLoss(const LandCombatDialogModel& Model, const TUnitStack& Viewer,
                           const TUnit& U, std::uint8_t Rule) {
  // With an engineer and an infantry unit marked under rule 1, the engineer's mark is held. With
  // two engineers marked either may be withdrawn, and so may an engineer that is the only unit
  // marked.
  if (Rule == 0 || !KindOf(U, Rule)) return false;
  bool others = false;
  for (std::int32_t i = 0; i < Viewer.Count(); ++i) {
    const TUnit* V = Viewer.GetItem(i);
    if (V == &U || Model.MarkOf(*V) != duDestroy) continue;
    others = true;
    if (KindOf(*V, Rule)) return false;
  }
  return others;
}

// Sets which buttons the selected attacker's present mark allows. It changes only the enabled
// flags; whether a button is visible is decided by AttackUnitsClick.
void LandCombatDialogModel::UpdateAttackerLossButtons() {
  const TUnit* U = SelectedUnit;
  if (U == nullptr) return;
  const TLandCombatPhaseState* st = LossState(session_);
  switch (MarkOf(*U)) {
    case duNone:
      NoEffectEnabled = false;
      DisruptEnabled = CanDisorganizeUnit(*U);
      DestroyEnabled = CanDestroyUnit(*U);
      break;
    case duDestroy:
      DestroyEnabled = false;
      DisruptEnabled = CanDisorganizeUnit(*U);
      // Two things pin a destroy mark: an invading unit when the result destroys invaders, and a
      // required first loss that other destructions rest on.
      NoEffectEnabled =
          !(U->Invading() && session_.Game()->CombatResult.LInvadingDestroyed) &&
          !HoldsFirstLoss(*this, AttackingUnits, *U, st != nullptr ? st->AttackerFirstLoss : 0);
      break;
    case duDisrupt:
      NoEffectEnabled = true;
      DisruptEnabled = false;
      DestroyEnabled = CanDestroyUnit(*U);
      break;
    default:
      break;
  }
}

// The defender's counterpart, with shattering in place of disorganizing. Without a selected unit
// the flags stay as they were.
void LandCombatDialogModel::UpdateDefenderLossButtons() {
  const TUnit* U = SelectedUnit;
  if (U == nullptr) return;
  const TLandCombatPhaseState* st = LossState(session_);
  switch (MarkOf(*U)) {
    case duNone:
      NoEffectEnabled = false;
      ShatterEnabled = CanShatterUnit(*U);
      DestroyEnabled = CanDestroyUnit(*U);
      break;
    case duDestroy:
      NoEffectEnabled =
          !HoldsFirstLoss(*this, DefendingUnits, *U, st != nullptr ? st->DefenderFirstLoss : 0);
      ShatterEnabled = CanShatterUnit(*U);
      DestroyEnabled = false;
      break;
    case duShatter:
      NoEffectEnabled = true;
      ShatterEnabled = false;
      DestroyEnabled = CanDestroyUnit(*U);
      break;
    case duRetreat:
      // A unit due to retreat has no lighter choice: it can be neither excused nor shattered, only
      // destroyed if its side still owes a destruction.
      NoEffectEnabled = false;
      ShatterEnabled = false;
      DestroyEnabled = CanDestroyUnit(*U);
      break;
    default:
      break;
  }
}

bool LandCombatDialogModel::LocalSideMayMark() const {
  const TKROVGame& game = *session_.Game();
  const TMajorCountry* local = game.LocalMajorPower();
  if (local == nullptr) return false;
  const bool attacker = local->Side() == game.FPhasingSide;
  const TUnitStack& viewer = attacker ? AttackingUnits : DefendingUnits;
  for (std::int32_t i = 0; i < viewer.Count(); ++i) {
    const TUnit* U = viewer.GetItem(i);
    if (U == nullptr || U->Side() != local->Side()) continue;
    // Destruction is open to both sides; beyond it an attacker can be disorganized and a defender
    // shattered. One unit that can take a mark is enough.
    if (CanDestroyUnit(*U) || (attacker ? CanDisorganizeUnit(*U) : CanShatterUnit(*U))) return true;
  }
  return false;
}

// --- Picking a unit and marking it ------------------------------------------------------

void LandCombatDialogModel::AttackUnitsClick(TUnit* U) {
  const TKROVGame& game = *session_.Game();
  const TLandCombatPhaseState* st = LossState(session_);
  // Only the computer whose local major power leads the attack may pick attackers.
  if (U == nullptr || st == nullptr || game.LocalMajorPower() != st->AttackerLeader ||
      !AttackingUnits.UnitInStack(U)) {
    return;
  }
  SelectedUnit = U;
  // The phasing side's own flag. It is tested after the selection, so a unit can still be selected
  // once the side has finished, but no loss buttons are offered.
  const bool done = game.FPhasingSide == TSides::sdAxis ? st->AxisLossesDone : st->AlliedLossesDone;
  if (done) return;
  ShatterShown = false;
  // Outside the assignment a click only selects: what is owed, and the
  // side's done flag that every computer holds, are the assignment's.
  if (LandCombatSubPhaseNow(session_) != LCRspAssignLosses) return;
  NoEffectShown = true;
  DisruptShown = CanDisorganizeUnit(*U);
  DestroyShown = CanDestroyUnit(*U);
  UpdateAttackerLossButtons();
  // Comes last because it refreshes the sentences and may enable buttons after
  // UpdateAttackerLossButtons has set them. False keeps a mere click from marking units
  // automatically.
  UpdateAssignedLosses(false);
}

void LandCombatDialogModel::DefendUnitsClick(TUnit* U) {
  const TKROVGame& game = *session_.Game();
  const TLandCombatPhaseState* st = LossState(session_);
  if (U == nullptr || st == nullptr || game.LocalMajorPower() != st->DefenderLeader ||
      !DefendingUnits.UnitInStack(U)) {
    return;
  }
  // The defender is the side that is not phasing, so the flags are the reverse of those in
  // AttackUnitsClick. Here a finished side cannot even select.
  const bool done = game.FPhasingSide == TSides::sdAxis ? st->AlliedLossesDone : st->AxisLossesDone;
  if (done) return;
  // The retreat order is arranged by the attacker.
  if (LandCombatSubPhaseNow(session_) == LCRspRetreats) {
    // During retreats the selection alone matters: FormKeyDown moves the selected unit in the
    // order, and no loss buttons appear.
    SelectedUnit = U;
    return;
  }
  DisruptShown = false;
  // Supply units take no losses here, so they cannot be picked for a mark.
  if (LandCombatSubPhaseNow(session_) != LCRspAssignLosses || !game.LocalDeciding ||
      U->UnitType() == utSupply) {
    return;
  }
  NoEffectShown = true;
  SelectedUnit = U;
  ShatterShown = CanShatterUnit(*U);
  DestroyShown = CanDestroyUnit(*U);
  UpdateDefenderLossButtons();
  UpdateAssignedLosses(false);
}

void LandCombatDialogModel::BDestroyClick() {
  TUnit* U = SelectedUnit;
  if (U == nullptr || !DestroyEnabled || !LocalOnSide(session_, U->Side())) return;
  const TKROVGame& game = *session_.Game();
  // Replacing a shatter mark gives that shatter back: a side that had owed 1 and marked this unit
  // owes 1 again. A disorganize mark needs no such step, because that count is taken from the
  // marks themselves.
  if (MarkOf(*U) == duShatter) ++shatterOwedChange_;
  SetMark(*U, duDestroy);
  ChangeDestroyOwed(U->Side(), -1);
  DestroyEnabled = false;
  if (U->Side() == game.FPhasingSide) {
    UpdateAttackerLossButtons();
  } else {
    UpdateDefenderLossButtons();
  }
  // True lets the remaining defenders be marked automatically once no choice is left.
  UpdateAssignedLosses(true);
}

void LandCombatDialogModel::BShatterClick() {
  TUnit* U = SelectedUnit;
  // Asks CanShatterUnit again instead of trusting ShatterEnabled, because UpdateAssignedLosses
  // turns that flag on whenever shatters are owed, whichever unit is selected.
  if (U == nullptr || !CanShatterUnit(*U) || !LocalOnSide(session_, U->Side())) return;
  // Swapping destruction for shattering puts the destruction back on the side's debt; its mark had
  // counted it down.
  if (MarkOf(*U) == duDestroy) ChangeDestroyOwed(U->Side(), 1);
  SetMark(*U, duShatter);
  --shatterOwedChange_;
  ShatterEnabled = false;
  UpdateDefenderLossButtons();
  UpdateAssignedLosses(true);
}

void LandCombatDialogModel::BDisruptClick() {
  TUnit* U = SelectedUnit;
  // DisruptEnabled is not enough here either, since it is switched on while the attacker still
  // owes disorganized units, so the unit's own state is checked.
  if (U == nullptr || MarkOf(*U) != duNone || !U->CanDisrupt() ||
      !LocalOnSide(session_, U->Side())) {
    return;
  }
  SetMark(*U, duDisrupt);
  DisruptEnabled = false;
  UpdateAttackerLossButtons();
  UpdateAssignedLosses(false);
}

void LandCombatDialogModel::BNoEffectClick() {
  TUnit* U = SelectedUnit;
  if (U == nullptr || !NoEffectEnabled || !LocalOnSide(session_, U->Side())) return;
  TKROVGame& game = *session_.Game();
  TLandCombatPhaseState* st = LossState(session_);
  const bool attacker = U->Side() == game.FPhasingSide;
  switch (MarkOf(*U)) {
    case duDestroy:
      // A defender goes back to its retreat mark when the combat result is a retreat, so
      // withdrawing a destruction does not also excuse it from retreating.
      SetMark(*U, !attacker && game.CombatResult.LRetreat == TLandCombatRetreat::lcrRetreat ? duRetreat
                                                                                           : duNone);
      // Each counter moves back by the one that the withdrawn mark had taken off.
      ChangeDestroyOwed(U->Side(), 1);
      break;
    case duShatter:
      SetMark(*U, duNone);
      ++shatterOwedChange_;
      break;
    case duDisrupt:
      SetMark(*U, duNone);
      break;
    default:
      return;
  }
  NoEffectEnabled = false;
  if (attacker) {
    UpdateAttackerLossButtons();
  } else {
    UpdateDefenderLossButtons();
  }
  UpdateAssignedLosses(false);
  // Taking a mark back reopens the side's assignment. This follows UpdateAssignedLosses, which may
  // set the same flag, so the reopening stands.
  if (st != nullptr) {
    (U->Side() == TSides::sdAxis ? st->AxisLossesDone : st->AlliedLossesDone) = false;
  }
}

// --- What is still owed -----------------------------------------------------------------

void LandCombatDialogModel::UpdateAssignedLosses(bool DecideLastUnit) {
  // Rebuilds the sentence of what the local side owes and shows OK - Done when nothing is left.
  // With DecideLastUnit it first marks the defenders that have no choice left. The handlers call
  // it after a mark changes, so the text and button follow the marks.
  TKROVGame& game = *session_.Game();
  TLandCombatPhaseState* st = LossState(session_);
  if (st == nullptr) return;
  const TSides phasing = game.FPhasingSide;
  const TSides defending = game.FNonPhasingSide;
  // Online a side's assignment is done on every computer alike by its
  // record (LCDn), never by what this computer's window shows it owes.
  const std::uint8_t mode = session_.GRL().GameMode;
  // Modes 2, 3 and 4 are those in which OKDoneButClick sends a TRL_LCDn record; elsewhere the flag
  // may be set directly here.
  const bool doneHere = mode != 2 && mode != 3 && mode != 4;
  if (DecideLastUnit) {
    std::int32_t shatterable = 0;
    std::int32_t unmarked = 0;
    for (std::int32_t i = 0; i < DefendingUnits.Count(); ++i) {
      const TUnit* U = DefendingUnits.GetItem(i);
      // Units already marked, retreating ones included, are not part of the remaining choice.
      if (MarkOf(*U) != duNone) continue;
      ++unmarked;
      if (CanShatterUnit(*U)) ++shatterable;
    }
    const std::int32_t destroy = DestroyOwed(defending);
    // If 2 shatters are owed and exactly 2 unmarked defenders can shatter, both must, so they are
    // marked without asking. Shatters are settled first; destructions are considered only when
    // this does not apply.
    if (ShatterOwed() > 0 && ShatterOwed() == shatterable) {
      for (std::int32_t i = 0; i < DefendingUnits.Count(); ++i) {
        TUnit* U = DefendingUnits.GetItem(i);
        if (MarkOf(*U) == duNone && CanShatterUnit(*U)) {
          SetMark(*U, duShatter);
          // The count falls with each mark, and CanShatterUnit reads it again for the next unit,
          // so no more are marked than are owed.
          --shatterOwedChange_;
        }
      }
      ShatterEnabled = false;
    } else if (destroy > 0 && destroy == unmarked) {
      // The debt equals the number of unmarked defenders, so there is nothing left for the player
      // to choose between.
      for (std::int32_t i = 0; i < DefendingUnits.Count(); ++i) {
        TUnit* U = DefendingUnits.GetItem(i);
        if (MarkOf(*U) == duNone && CanDestroyUnit(*U)) {
          SetMark(*U, duDestroy);
          ChangeDestroyOwed(defending, -1);
        }
      }
      DestroyEnabled = false;
    }
  }
  if (LocalOnSide(session_, phasing)) {
    std::string& mine = AttackerLabel();
    mine.clear();
    DefenderLabel().clear();
    const std::int32_t D = DestroyOwed(phasing);
    if (D > 0)
      mine = OwedSentence(std::string(SideName(phasing)), "destroy", D, st->AttackerFirstLoss);
    // May be negative when more attackers are already disrupted than the result asks for: 1 needed
    // and 2 disrupted gives -1. That owes nothing, so no sentence is added.
    const std::int32_t R = game.DisruptNeeded - DisorganizedAttackerCount();
    if (R > 0) {
      if (!mine.empty()) mine += " ";
      mine += OwedSentence(std::string(SideName(phasing)), "disorganize", R, 0);
      DisruptEnabled = true;
    }
    if (D <= 0 && R <= 0) OKDoneShown = true;
    if (D == 0 && R == 0 && doneHere) {
      (phasing == TSides::sdAxis ? st->AxisLossesDone : st->AlliedLossesDone) = true;
    }
  } else {
    // Also taken when there is no local major power, since LocalOnSide is then false.
    AttackerLabel().clear();
    std::string& mine = DefenderLabel();
    const std::int32_t D = DestroyOwed(defending);
    const std::int32_t S = ShatterOwed();
    mine.clear();
    // Destructions are named before shatters, so the shatter sentence appears only once no
    // destruction is owed.
    if (D > 0) {
      DestroyEnabled = true;
      mine = OwedSentence(std::string(SideName(defending)), "destroy", D, st->DefenderFirstLoss);
    } else if (S > 0) {
      ShatterEnabled = true;
      mine = OwedSentence(std::string(SideName(defending)), "shatter", S, st->DefenderFirstLoss);
    }
    if (D == 0 && S == 0) OKDoneShown = true;
    // When ShatterNeededOrig is not zero the side is not finished here, even with nothing owed;
    // its flag then waits for OK - Done.
    if (game.ShatterNeededOrig == 0 && D == 0 && doneHere) {
      (defending == TSides::sdAxis ? st->AxisLossesDone : st->AlliedLossesDone) = true;
    }
  }
}

// --- This computer's marks ---------------------------------------------------------------

TDestroyUnitType LandCombatDialogModel::MarkOf(const TUnit& U) const {
  // A stored duNone is a mark like the others: it hides the unit's own DestroyType. Withdrawing a
  // mark therefore stores a value and does not erase the entry.
  const auto given = marks_.find(U.ID);
  return given != marks_.end() ? given->second : U.DestroyType();
}

// Marks are kept by unit ID and not on the unit, so the shared unit is unchanged. A second mark
// for the same unit overwrites the first.
void LandCombatDialogModel::SetMark(const TUnit& U, TDestroyUnitType Mark) { marks_[U.ID] = Mark; }

std::int32_t LandCombatDialogModel::DestroyOwed(TSides Side) const {
  if (Side == TSides::sdNone) return 0;
  // The game's figure plus this computer's change: 2 needed with one unit marked here is 2 + (-1)
  // = 1. Side none has no entry in either array, hence the guard above.
  return session_.Game()->DestroyNeeded[SideIndex(Side)] + destroyOwedChange_[SideIndex(Side)];
}

void LandCombatDialogModel::ChangeDestroyOwed(TSides Side, std::int32_t By) {
  if (Side != TSides::sdNone) destroyOwedChange_[SideIndex(Side)] += By;
}

// The same sum for shatters, which need no side because only defenders shatter.
std::int32_t LandCombatDialogModel::ShatterOwed() const { return session_.Game()->ShatterNeeded + shatterOwedChange_; }

// The marks and both counters must be reset together; clearing only one would leave the owed
// figures out of step with the marks shown.
void LandCombatDialogModel::ForgetPlayersMarks() {
  marks_.clear();
  destroyOwedChange_ = {0, 0};
  shatterOwedChange_ = 0;
}

// --- Carrying the marks out -------------------------------------------------------------

namespace {

// A mark is the assigning computer's own working state (online the marks
// travel in no record): once read to be carried out it is taken off, else
// the unit would keep it on this computer alone.
void ForgetMark(TUnit& U) {
  // Writes only when a mark is present, so an unmarked unit's working bits are left alone.
  if (U.DestroyType() != duNone) U.SetWorking8Bits(0);
}

}  // namespace

void ForgetLossMarks(Session& session, LandCombatDialogModel& Dialog, const TUnitStack& CombatHexUnits,
                     TSmallPoint Hex) {
  Dialog.ForgetPlayersMarks();
  // A unit may stand in more than one list; the second visit finds no mark and does nothing.
  const TUnitStack* const lists[] = {&Dialog.AttackingUnits, &Dialog.DefendingUnits, &CombatHexUnits};
  for (const TUnitStack* units : lists) {
    for (std::int32_t i = 0; i < units->Count(); ++i) {
      if (TUnit* U = units->GetItem(i)) ForgetMark(*U);
    }
  }
  if (session.unitStacks == nullptr || session.unitStacks->UnitStackTable == nullptr) return;
  // The hex is walked as well, to reach units there that neither viewer nor the combat's list
  // holds.
  if (TMapStack* stack = session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y)) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      if (TUnit* U = stack->GetItem(i)) ForgetMark(*U);
    }
  }
}

// The mark is passed by value, so it survives the other overload clearing it from the unit.
void ProcessByDestroyType(Session& session, TUnit& U) { ProcessByDestroyType(session, U, U.DestroyType()); }

// Carries out one mark. The mark is cleared from the unit first, then the bookkeeping is done, and
// only then is the unit moved or recorded. duNone still clears the unit but moves nothing.
void ProcessByDestroyType(Session& session, TUnit& U, TDestroyUnitType mark) {
  TKROVGame& game = *session.Game();
  TPhaseLandCombatResolution* phase = LandCombatPhase(session);
  ForgetMark(U);
  if (U.IsLandUnit() && mark != duNone && phase != nullptr) phase->State.LandUnitChanged = true;
  // A destroyed attacker leaves the combat's list before the side check below, so this happens
  // even where the unit itself is not moved.
  if (mark == duDestroy && U.Side() == game.FPhasingSide) {
    if (TLandCombatHex* combat = CurrLandCombat(session)) combat->CombatHexUnits.DeleteUnit(&U);
  }
  const bool internet = session.GRL().GameMode == 2;
  // In mode 2 each side's computer moves only its own units, so the same loss is not carried out
  // twice.
  if (internet && !LocalOnSide(session, U.Side())) return;
  switch (mark) {
    case duDestroy:
      // A unit already off the map is skipped, so it is not sent to the destroyed stack again.
      if (U.OnMap) {
        U.MoveToDestroyStack(LossFormat("  %s, belonging to %s, was destroyed in land combat.",
                                        U.ViewName(), ControllerPowerName(U)),
                             true, true);
      }
      break;
    case duShatter:
    case duRetreat: {
      if (!U.OnMap) break;
      auto* L = dynamic_cast<TLandUnit*>(&U);
      // Both results need somewhere to go: without a retreat hex, or if it is not a land unit, the
      // unit is destroyed instead. With one, a shattered unit goes to next turn and a retreating
      // one to the retreat stack.
      if (L != nullptr && L->FindRetreatHexes()) {
        if (mark == duShatter) {
          U.MoveToNextTurn();
        } else {
          U.MoveToRetreatStack(false);
        }
      } else {
        U.MoveToDestroyStack(LossFormat("  %s, belonging to %s, was destroyed because no valid "
                                        "retreat hex was available.",
                                        U.ViewName(), ControllerPowerName(U)),
                             true, true);
      }
      break;
    }
    case duDisrupt: {
      // Disorganizing goes through a record naming the unit by country and number and does not
      // change the unit directly here. The ID is narrowed to 16 bits, so it must fit in them.
      TRL_LCDi record;
      record.CNum = U.Country();
      record.UNum = static_cast<std::uint16_t>(U.ID);
      MakeGRLRecord(session, record, TGRLTransaction::Same, false);
      break;
    }
    default:
      break;
  }
}

// Ends the local side's part of the current step. In the retreats it lets the phase go on; in the
// loss assignment it carries out the marks, then either sends a record or, on one computer, passes
// the turn to the defender or to hex control.
void LandCombatDialogModel::OKDoneButClick() {
  if (!OKDoneShown) return;
  TKROVGame& game = *session_.Game();
  TPhaseLandCombatResolution* phase = LandCombatPhase(session_);
  if (phase == nullptr) return;
  const TLandCombatResSubPhase now = LandCombatSubPhaseNow(session_);
  if (now != LCRspAssignLosses && now != LCRspRetreats) {
    // A button left shown from a step the phase has gone past (the losses
    // settled without this side's press): nothing is carried out or sent.
    OKDoneShown = false;
    return;
  }
  HideLossButtons();
  OKDoneShown = false;
  // Points the selection back at the combat being resolved, in case another index had been set.
  game.CurrCombatID = phase->State.ChosenCombatIndex;
  SelectedCombatIndex = game.CurrCombatID;
  // The attackers' bombardment, activity and doubling end when the hex's
  // control is decided, alike on every computer (EnterHexControl).
  const TSides phasing = game.FPhasingSide;
  if (LandCombatSubPhaseNow(session_) == LCRspRetreats) {
    // Only the phasing side closes the retreat step; it hides the window and lets the phase
    // process again.
    if (LocalOnSide(session_, phasing)) {
      Visible = false;
      ClearViewers();
      phase->MayProcess = true;
      SetIdleCheckOn(session_);
    }
    return;
  }
  // On the attacker's turn its viewer is carried out, otherwise the defender's.
  const bool attackerHere = LocalOnSide(session_, phasing);
  TUnitStack& viewer = attackerHere ? AttackingUnits : DefendingUnits;
  phase->State.LandUnitChanged = false;
  // The marks are read before any is carried out: a unit carried out may
  // leave the viewer.
  std::vector<std::pair<TUnit*, TDestroyUnitType>> marked;
  for (std::int32_t i = viewer.Count() - 1; i >= 0; --i) {
    if (TUnit* U = viewer.GetItem(i)) marked.emplace_back(U, MarkOf(*U));
  }
  const TSides side = attackerHere ? phasing : game.FNonPhasingSide;
  // Both debts are read before ForgetPlayersMarks resets the changes. With 1 destruction needed
  // and one unit marked, this reads 0; after the reset it would read 1 again.
  const std::int32_t destroyOwed = DestroyOwed(side);
  const std::int32_t shatterOwed = ShatterOwed();
  ForgetPlayersMarks();
  for (const auto& [U, mark] : marked) ProcessByDestroyType(session_, *U, mark);
  const std::uint8_t mode = session_.GRL().GameMode;
  // Online the shared counts are not touched here: LandCombatDone settles them when the record
  // takes effect.
  if (mode == 2 || mode == 3 || mode == 4) {
    const TMajorCountry* local = game.LocalMajorPower();
    TRL_LCDn record;
    record.By = local != nullptr ? static_cast<std::uint8_t>(local->Value) : 0;
    record.Side = static_cast<std::uint8_t>(local != nullptr ? local->Side() : phasing);
    MakeGRLRecord(session_, record, TGRLTransaction::New, false);
    return;
  }
  // On one computer its OK - Done ends the side's assignment, and what
  // the marks left owed is the game's.
  game.DestroyNeeded[SideIndex(side)] = destroyOwed;
  // Only the defender owes shatters, so the attacker's OK leaves that count unchanged.
  if (side == game.FNonPhasingSide) game.ShatterNeeded = shatterOwed;
  if (TLandCombatPhaseState* st = LossState(session_)) {
    (side == TSides::sdAxis ? st->AxisLossesDone : st->AlliedLossesDone) = true;
  }
  // The attacker assigns first. The defender's turn is skipped when it has just been taken, when
  // the opposition is eliminated or when the result has no defending units to lose, and the phase
  // goes straight to hex control.
  if (!attackerHere || AllOppositionEliminated(session_) || game.CombatResult.LUnitsD == 0) {
    MasterSetsLCRSubPhase(session_, LCRspHexControl);
    return;
  }
  TMajorCountry* defender = phase->State.DefenderLeader;
  // The decision passes to the defender before UpdateAssignedLosses(true), which may mark forced
  // losses at once and builds its sentence for the side that is then local.
  if (defender != nullptr) SetDeciderMajorPower(session_, defender);
  Prompt = LossFormat("%s is assigning losses to units.",
                      defender != nullptr ? MajorPowerName(defender->Value) : std::string(), "");
  UpdateAssignedLosses(true);
}

void LandCombatDone(Session& session, std::uint8_t Side) {
  TLandCombatPhaseState* st = LossState(session);
  // Side comes from a record, so it is checked before being used as an index. A record that
  // arrives outside the assignment step is traced and changes nothing.
  if (st == nullptr || Side > static_cast<std::uint8_t>(TSides::sdAllied) ||
      LandCombatSubPhaseNow(session) != LCRspAssignLosses) {
    session.Trace().Line("[UseGRL]: LCDn comes outside the assignment of losses; refused");
    return;
  }
  (static_cast<TSides>(Side) == TSides::sdAllied ? st->AlliedLossesDone : st->AxisLossesDone) =
      true;
  // What the side owed is settled: it counted its marks down on its own
  // computer alone, and every computer now holds the counts alike.
  TKROVGame& game = *session.Game();
  // Zeroed and not counted down, because the other computers never saw the marks. Here and in the
  // shatter count this brings each computer to the same figure.
  game.DestroyNeeded[SideIndex(static_cast<TSides>(Side))] = 0;
  if (static_cast<TSides>(Side) == game.FNonPhasingSide) game.ShatterNeeded = 0;
  // The order in which the two sides finish does not matter: whichever record completes the pair
  // moves the phase to hex control.
  if (st->AxisLossesDone && st->AlliedLossesDone) {
    MasterSetsLCRSubPhase(session, LCRspHexControl);
  } else if (!IsMasterComputer(session)) {
    SetIdleCheckOn(session);
  }
}

}  // namespace veltrana
