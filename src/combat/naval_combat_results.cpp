/*
 * Resolves the hits of one naval combat step or port attack: which unit takes each result, the
 * loss die, the combined damage and the final fate of each ship. OpenNavalCombatResults prepares a
 * model held by the session, and NavalCombatResultsControlStep runs TimerStep whenever TimerOn is
 * set. TimerStep settles who decides and waits for a choice; ChooseUnit turns it into log records,
 * and UnitChosen, RollMade and UpdateCumulative bring the result lines and ship states up to date.
 * FChooseTargetNumber counts results from 1 and FCombatGridLineNumber counts display lines, which
 * can run ahead when a second convoy is hit. OKClick records the final states and closes the
 * model.
 */
#include "combat/naval_combat_results.h"

#include <algorithm>
#include <array>

#include "airmissions/port_attack.h"
#include "combat/air_combat_data.h"
#include "units/map_stack.h"
#include "world/map.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "combat/surprise_step.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/air_unit_actions.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_naval_combat.h"
#include "savegame/phase_texts.h"
#include "tables/base_table.h"
#include "game/dialog_manager.h"
#include "game/unit_dialog.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "units/unit_type.h"
#include "world/surprise_hexes.h"

namespace veltrana {

using enum TNavalUnitDamage;
using enum TNavalCombatSubPhase;

// --- The rules of one hit ----------------------------------------------------------------

TNavalUnitDamage EffectedNavalDamage(TNavalUnitDamage Attempted, TNavalUnitDamage Present) {
  // Combines a new result with the state the unit already has. Two half aborts make an abort, a
  // half abort on a damaged ship gives damaged plus half abort, and damage on any damaged state
  // destroys. The default branches can return something milder than Present, such as a half abort
  // against an aborted ship; UpdateCumulative compares the two before it stores anything.
  switch (Attempted) {
    case nudHalfAbort:
      switch (Present) {
        case nudHalfAbort: return nudAbort;
        case nudDamage: return nudDamageHalfAbort;
        case nudDamageHalfAbort: return nudDamageAbort;
        default: return nudHalfAbort;
      }
    case nudAbort:
      switch (Present) {
        case nudDamage:
        case nudDamageHalfAbort: return nudDamageAbort;
        default: return nudAbort;
      }
    case nudDamage:
      switch (Present) {
        case nudHalfAbort: return nudDamageHalfAbort;
        case nudAbort: return nudDamageAbort;
        case nudDamage:
        case nudDamageHalfAbort:
        case nudDamageAbort: return nudDestroy;
        default: return nudDamage;
      }
    case nudDestroy: return nudDestroy;
    default: return Attempted;
  }
}

// A die above the defence softens the result by one step, so low dice are the bad ones for the
// target. With defence 5, a destroy result destroys on a 4 but only damages on a 7. ChainPending
// is read and cleared here: while it is set, a destroy result that beats a convoy counts as
// damage, because one convoy point of an earlier destroy result has already been paid.
TNavalUnitDamage AttemptedNavalDamage(TNavalResultKind Kind, std::int32_t Die,
                                      std::int32_t Defence, bool Convoy, bool& ChainPending) {
  switch (Kind) {
    case TNavalResultKind::nrDestroy:
      if (Die > Defence) return nudDamage;
      if (ChainPending && Convoy) {
        ChainPending = false;
        return nudDamage;
      }
      return nudDestroy;
    case TNavalResultKind::nrDamage:
      // Any damage result ends the chain, including the one ChooseUnit applies to the second
      // convoy.
      ChainPending = false;
      return Die > Defence ? nudAbort : nudDamage;
    case TNavalResultKind::nrAbort:
      return Die > Defence ? nudHalfAbort : nudAbort;
  }
  return nudNone;
}

// Gives the die when the roll could not change the outcome. Defence 0 or less returns 1, which is
// still above the defence, so the softer result applies; defence 10 or more returns 10, which
// never exceeds it, so the full result applies. RollsAtTen forces a real roll at high defence,
// since the size of the die then also separates bottomed from destroyed.
std::optional<std::int32_t> NavalLossDieWithoutRoll(std::int32_t Defence, bool RollsAtTen) {
  if (Defence <= 0) return 1;
  if (Defence >= 10 && !RollsAtTen) return 10;
  return std::nullopt;
}

const char* NavalDamageText(TNavalUnitDamage D, bool PortAttack) {
  // Rows are indexed by the numeric value of TNavalUnitDamage, so they must stay in enumerator
  // order. The second column holds the port attack wording, where an abort reads as disorganized.
  static constexpr std::array<std::array<const char*, 2>, 8> kTexts{{
      {"No effect", "No effect"},
      {"1/2 Abort", "1/2 Dsorg"},
      {"Aborted", "Disorganized"},
      {"Damaged", "Damaged"},
      {"1/2 Ab Dm", "1/2 Ds Dm"},
      {"Abrt Dmgd", "Dsorg Dmgd"},
      {"Bottomed", "Bottomed"},
      {"Destroyed", "Destroyed"},
  }};
  const auto i = static_cast<std::size_t>(D);
  return i < kTexts.size() ? kTexts[i][PortAttack ? 1 : 0] : "";
}

// Tells how many convoy points stay in the unit that was hit; UpdateCumulative splits off the rest
// unharmed. A destroy result takes two points, an abort or damage takes one, and 0 means that
// nothing is split.
std::uint8_t ConvoyPointsKeptByHit(TNavalUnitDamage Effected) {
  if (Effected == nudDestroy) return 2;
  if (Effected >= nudAbort && Effected <= nudDamageAbort) return 1;
  return 0;
}

// --- The model -------------------------------------------------------------------------------

namespace {

bool NRIsConvoy(const TUnit& U) { return U.UnitType() == TUnitType::utConvoy; }
bool NRIsSubmarine(const TUnit& U) { return U.UnitType() == TUnitType::utSubmarine; }

TNavalUnitDamage NRStateOf(const TUnit& U) {
  const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
  return ship != nullptr ? ship->NavalCombatResult() : nudNone;
}

std::int32_t NRDefenceOf(const TUnit& U) {
  const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
  return ship != nullptr ? ship->CurrDefense() : 0;
}

// Outside port attacks, a unit that is already aborted, bottomed or destroyed takes no further
// results. Eligible widens this for ships in port.
bool NRHittable(TNavalUnitDamage S) {
  return S == nudNone || S == nudHalfAbort || S == nudDamage || S == nudDamageHalfAbort;
}

std::string NRTargetName(const TUnit& U) {
  const TSubCountry* sub = UnitSubCountry(U);
  const std::string abbrev = sub != nullptr ? sub->Abbrev : std::string();
  // Convoys are always shown by country abbreviation and view name, even if they have a name of
  // their own.
  if (!NRIsConvoy(U)) {
    const std::string name = U.GetName();
    if (!name.empty()) return name;
  }
  return abbrev + " " + U.ViewName();
}

}  // namespace

NavalCombatResultsModel::NavalCombatResultsModel(Session& session, bool PortAttack,
                                                 TSmallPoint Location)
    : session_(session), FPortAttack(PortAttack), FNCLocation(Location) {
  FillStacks();
}

std::uint8_t NavalCombatResultsModel::SubPhase() const {
  const TKROVGame* game = session_.Game();
  return game != nullptr ? game->FNCSubPhase : 0;
}

bool NavalCombatResultsModel::SubmarineAttackStep() const {
  if (FPortAttack) return false;
  const auto sub = static_cast<TNavalCombatSubPhase>(SubPhase());
  return sub == NCspSubA || sub == NCspSubD;
}

bool NavalCombatResultsModel::NavalAirStep() const {
  if (FPortAttack) return false;
  const TNavalCombatHex* combat = CurrNavalCombat(session_);
  return combat != nullptr && combat->CombatType == TNavalCombatType::ncAir;
}

bool NavalCombatResultsModel::SelectTargetBought() const {
  const TSurpriseHex* hex = session_.Game() != nullptr ? session_.Game()->CurrSurpriseHex : nullptr;
  return hex != nullptr && hex->SelectTarget;
}

void NavalCombatResultsModel::FillStacks() {
  FTargetStack.clear();
  // In a port attack every unit in the hex goes into the stack, whatever its type or side;
  // PassesViewer narrows it down later.
  if (FPortAttack) {
    const TUnitStacks& stacks = UnitStacks(session_);
    if (stacks.UnitStackTable) {
      if (const TUnitStack* hex = stacks.UnitStackTable->GetItem(FNCLocation.x, FNCLocation.y)) {
        for (std::int32_t i = 0; i < hex->Count(); ++i) {
          TUnit* u = hex->GetItem(i);
          if (u == nullptr) continue;
          FTargetStack.push_back(u);
          // A ship that is already disrupted enters the port attack as aborted, so Eligible still
          // offers it for destroy and damage results but not for another abort.
          if (auto* ship = dynamic_cast<TNavalUnit*>(u); ship != nullptr && u->Disrupted()) {
            ship->SetNavalCombatResult(nudAbort);
          }
        }
      }
    }
  } else if (const TNavalCombatHex* combat = CurrNavalCombat(session_)) {
    if (const TUnitStack* stack = combat->NCHStack()) {
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        if (TUnit* u = stack->GetItem(i)) FTargetStack.push_back(u);
      }
    }
  }
  SortByDamage(FTargetStack);
  // The side is unknown until SetTargetSide is called, which also builds the viewer from this
  // stack.
  FTargetSide = TSides::sdNone;
}

void NavalCombatResultsModel::SortByDamage(std::vector<TUnit*>& Units) const {
  // This empty stack only lends its comparison for the naval damage order. The stable sort leaves
  // units that compare equal in their original order.
  TUnitStack order;
  order.SetSortType(TUnitSortTypes::usNavalCombatDamage);
  std::stable_sort(Units.begin(), Units.end(), [&order](TUnit* A, TUnit* B) {
    return order.Compare(ItemBytes(A), ItemBytes(B)) < 0;
  });
}

bool NavalCombatResultsModel::PassesViewer(const TUnit& U) const {
  // Only ships of the target side that are not themselves carried can be hit. Cargo shares the
  // fate of its carrier in RecordFinalStates.
  if (!U.IsNavalUnit() || U.AboardTransport() || U.Side() != FTargetSide) return false;
  if (FPortAttack) {
    // Submarines in port are hit only by a port attack that includes
    // them, which no port attack records yet.
    return !NRIsSubmarine(U);
  }
  const auto sub = static_cast<TNavalCombatSubPhase>(SubPhase());
  const bool inCombat = U.InCurrentNavalCombat();
  // Antisubmarine steps show only submarines, and submarine attack steps show everything except
  // submarines.
  if (sub == NCspASWD || sub == NCspASWA) return inCombat && NRIsSubmarine(U);
  if (sub == NCspSubA || sub == NCspSubD) return inCombat && !NRIsSubmarine(U);
  return inCombat;
}

void NavalCombatResultsModel::FillViewer() {
  FViewer.clear();
  for (TUnit* u : FTargetStack) {
    if (u == nullptr || !PassesViewer(*u)) continue;
    auto* ship = dynamic_cast<TNavalUnit*>(u);
    // Damage carried over from before the combat has to count, so that one more damage result
    // destroys the ship. Only an empty result is replaced, which keeps states reached in this
    // combat when the viewer is rebuilt.
    if (ship != nullptr && ship->Damaged() && ship->NavalCombatResult() == nudNone) {
      ship->SetNavalCombatResult(nudDamage);
    }
    FViewer.push_back(u);
  }
  FSelected = FViewer.empty() ? -1 : 0;
}

void NavalCombatResultsModel::SetTargetSide(TSides Side) {
  FTargetSide = Side;
  FAttSide = OppositeSide(Side);
  FillViewer();
  Notify();
}

TUnit* NavalCombatResultsModel::Selected() const {
  return FSelected >= 0 && FSelected < static_cast<std::int32_t>(FViewer.size())
             ? FViewer[static_cast<std::size_t>(FSelected)]
             : nullptr;
}

void NavalCombatResultsModel::Select(std::int32_t Index) {
  // ReadOnly is set once no viable target is left, and the selection is then frozen.
  if (ReadOnly || Index < 0 || Index >= static_cast<std::int32_t>(FViewer.size())) return;
  FSelected = Index;
  Notify();
}

void NavalCombatResultsModel::Show(const TNavalCombatResult& Res) {
  FRes = Res;
  OKEnabled = false;
  ButtonsVisible = false;
  ReadOnly = false;
  // The next TimerStep sees FFirstRun and builds one line for each result before any target is
  // chosen.
  FFirstRun = true;
  if (TKROVGame* game = session_.Game()) {
    game->AxisNavalCombatDone = false;
    game->AlliedNavalCombatDone = false;
  }
  if (FPortAttack) {
    // The attackers' leading power in the port, and the port's owner.
    const TMapStack* stack = TMap::MapStack(FNCLocation.x, FNCLocation.y);
    const TKROVGame* game = session_.Game();
    FALeader = stack != nullptr && game != nullptr
                   ? FindStackMajorPower(session_, *stack, game->FPhasingSide)
                   : nullptr;
    FDLeader = session_.map ? session_.map->GetHexControlMajorCountryHex(FNCLocation) : nullptr;
  } else if (const TNavalCombatHex* combat = CurrNavalCombat(session_)) {
    const auto sub = static_cast<TNavalCombatSubPhase>(SubPhase());
    // In these four steps the initiating side fires; in the others its opponent does. FALeader
    // always leads the firing side and FDLeader the side being hit, and DeciderNow relies on that.
    const bool initiatorFires =
        sub == NCspNavalAirA || sub == NCspSurfaceA || sub == NCspSubA || sub == NCspASWA;
    const TSides firing = initiatorFires ? combat->NCInitiatingSide : combat->NCNonInitiatingSide;
    FALeader = combat->SideLeader(session_, firing, false);
    FDLeader = combat->SideLeader(session_, OppositeSide(firing), false);
  }
  TimerOn = true;
  Notify();
}

// Tells whether the current result may be applied to this unit as the given kind. Results are
// numbered destroy first, then damage, then abort: with NCX 1, NCD 2 and five results in all,
// number 1 destroys, 2 and 3 damage, and 4 and 5 abort. At most one kind is therefore open for a
// given number.
bool NavalCombatResultsModel::Eligible(const TUnit& U, TNavalResultKind Kind) const {
  if (U.AboardTransport()) return false;
  if (!FPortAttack) {
    // In a submarine attack step only convoys can be hit, unless the right to select the target
    // was bought for this result.
    if (!(SelectTargetBought() || NRIsConvoy(U) || !SubmarineAttackStep())) return false;
    const TNavalCombatHex* combat = CurrNavalCombat(session_);
    const TUnitStack* stack = combat != nullptr ? combat->NCHStack() : nullptr;
    if (!(U.InCurrentNavalCombat() || (stack != nullptr && stack->EnemyNavalCombatUnitStack(U)))) {
      return false;
    }
  }
  const std::int32_t n = FChooseTargetNumber;
  const TNavalUnitDamage s = NRStateOf(U);
  // Ships in port that are already aborted can still be destroyed or damaged, but the abort case
  // below tests NRHittable alone and leaves them out.
  const bool hittable =
      NRHittable(s) || (FPortAttack && (s == nudAbort || s == nudDamageAbort));
  const bool x = n <= FRes.NCX && hittable;
  switch (Kind) {
    case TNavalResultKind::nrDestroy: return x;
    case TNavalResultKind::nrDamage: return !x && n <= FRes.NCX + FRes.NCD && hittable;
    case TNavalResultKind::nrAbort:
      return !x && n > FRes.NCX + FRes.NCD && n <= NCResultCount() && NRHittable(s);
  }
  return false;
}

bool NavalCombatResultsModel::ButtonEnabled(TNavalResultKind Kind) const {
  const TUnit* u = Selected();
  return ButtonsVisible && u != nullptr && Eligible(*u, Kind);
}

// Counts the units that could still take a result. TimerStep ends the selection at 0 and uses the
// count to decide whether buying the choice of target is worth offering.
std::int32_t NavalCombatResultsModel::ViableTargets() const {
  const std::int32_t n = FChooseTargetNumber;
  const bool remain = n <= NCResultCount();
  const bool xdRemain = n <= FRes.NCX + FRes.NCD;
  const TSurpriseHex* hex = session_.Game() != nullptr ? session_.Game()->CurrSurpriseHex : nullptr;
  const bool canBuyTarget = hex != nullptr && hex->SurprisePointsAvail >= 3;
  std::int32_t count = 0;
  for (const TUnit* u : FViewer) {
    const bool eligible = Eligible(*u, TNavalResultKind::nrDestroy) ||
                          Eligible(*u, TNavalResultKind::nrDamage) ||
                          Eligible(*u, TNavalResultKind::nrAbort);
    if (!eligible && !(SubmarineAttackStep() && !NRIsConvoy(*u))) continue;
    // Warships in a submarine attack count only while at least 3 surprise points are available,
    // because without the purchase they cannot be chosen.
    if (SubmarineAttackStep() && !NRIsConvoy(*u) && !canBuyTarget) continue;
    const TNavalUnitDamage s = NRStateOf(*u);
    bool viable = false;
    if (s == nudNone || s == nudHalfAbort) {
      viable = remain;
    } else if (s == nudDamage || s == nudDamageHalfAbort) {
      // A damaged ship can take a destroy or damage result anywhere, but a remaining abort counts
      // for it only outside port attacks.
      viable = xdRemain || (!FPortAttack && remain);
    } else if (s == nudAbort || s == nudDamageAbort) {
      viable = xdRemain && (FPortAttack || !u->AbortedThisCombat());
    }
    if (viable) ++count;
  }
  return count;
}

TMajorCountry* NavalCombatResultsModel::DeciderNow() const {
  // In port attacks and naval air steps the leaders take turns: the attacker picks results 1, 3
  // and 5, the defender 2 and 4. In all other steps the leader of the side being hit decides.
  const bool alternate = FPortAttack || NavalAirStep();
  return alternate && (FChooseTargetNumber % 2) == 1 ? FALeader : FDLeader;
}

void NavalCombatResultsModel::SwitchDecider() {
  // Hands the choice to the other leader after a purchase. ForceDeciderMP is set before the new
  // decider is announced, as TimerStep does too.
  FDecider = FDecider == FDLeader ? FALeader : FDLeader;
  if (FDecider != nullptr) {
    session_.Game()->ForceDeciderMP = true;
    SetDeciderMajorPower(session_, FDecider);
  }
}

TNavalResultLine* NavalCombatResultsModel::CurrentLine() {
  // Line numbers start at 1. A number of 0 would wrap to a huge index, so the size check covers
  // both ends.
  const auto i = static_cast<std::size_t>(FCombatGridLineNumber - 1);
  return i < FLines.size() ? &FLines[i] : nullptr;
}

// Ends the selection: the line is marked, the buttons go and only OK remains, so any results still
// open are dropped.
void NavalCombatResultsModel::NoViableTarget() {
  if (TNavalResultLine* line = CurrentLine()) line->Target = kNoViableTarget;
  ReadOnly = true;
  FSelected = -1;
  ButtonsVisible = false;
  OKEnabled = true;
}

bool NavalCombatResultsModel::AutomaticConvoyChoice() const {
  // Convoy losses in a submarine attack need no decision as long as all eligible convoys belong to
  // one country. Two countries make it a real choice, and so does a bought target.
  if (FPortAttack || !SubmarineAttackStep() || SelectTargetBought()) return false;
  TCountryID country = kNoCountryID;
  for (const TUnit* u : FViewer) {
    if (!NRIsConvoy(*u)) continue;
    const bool eligible = Eligible(*u, TNavalResultKind::nrDestroy) ||
                          Eligible(*u, TNavalResultKind::nrDamage) ||
                          Eligible(*u, TNavalResultKind::nrAbort);
    if (!eligible) continue;
    if (country != kNoCountryID && country != u->Country()) return false;
    country = u->Country();
  }
  // This is also reached when no convoy is eligible. TimerStep then finds no unit to pick and
  // reports that there is no viable target.
  return true;
}

void NavalCombatResultsModel::TimerStep() {
  // Cleared first, so each request runs a single step; UpdateCumulative or a surprise answer sets
  // it again when there is more to do.
  TimerOn = false;
  TKROVGame* game = session_.Game();
  if (game == nullptr || Closed()) return;
  if (FFirstRun) {
    FFirstRun = false;
    DamageRisks = FormatNavalResult(FRes);
    if (NCResultCount() == 0) {
      OKEnabled = true;
      Notify();
      return;
    }
    FLines.clear();
    for (std::int32_t n = 1; n <= NCResultCount(); ++n) {
      TNavalResultLine line;
      line.Possible = n <= FRes.NCX              ? "Destroy"
                      : n <= FRes.NCX + FRes.NCD ? "Damage"
                                                 : "Abort";
      FLines.push_back(line);
    }
  }
  // The number has moved past the last result, so only the acknowledgement is left.
  if (FChooseTargetNumber > NCResultCount()) {
    ButtonsVisible = false;
    OKEnabled = true;
    Notify();
    return;
  }
  // Worked out afresh on every pass, including the one after a surprise answer. This is why a
  // bought target has to switch the decider again below.
  FDecider = DeciderNow();
  if (FDecider != nullptr) {
    game->ForceDeciderMP = true;
    SetDeciderMajorPower(session_, FDecider);
  }
  const std::string step = FPortAttack ? std::string(PhaseName(game->Phase()))
                                       : std::string(NavalCombatSubPhaseName(SubPhase()));
  FormCaption = "Naval Combat Results - " + step;
  const std::int32_t viable = ViableTargets();
  if (viable == 0) {
    NoViableTarget();
    Notify();
    return;
  }
  const TSurpriseHex* hex = game->CurrSurpriseHex;
  if (WaitingForSurprise) {
    // Record 191 (or the step with nothing to buy) came back.
    WaitingForSurprise = false;
    // On this second pass the purchase question is not asked again; only its outcome is applied.
    if (SelectTargetBought()) SwitchDecider();
  } else if ((viable >= 2 || (viable == 1 && SubmarineAttackStep())) && hex != nullptr &&
      !WaitingForSurprise) {
    const TMajorCountry* winner = session_.countries->Major(hex->WinningMajorPower);
    const bool otherWins = winner != nullptr && FDecider != nullptr &&
                           winner->Side() != FDecider->Side();
    if (otherWins || SubmarineAttackStep()) {
      // Clears a purchase made for an earlier result, so that it cannot carry over to this one.
      game->CurrSurpriseHex->SelectTarget = false;
      // Set before the call because NavalCombatResultsSurpriseAnswered restarts the timer only
      // while this flag is on. If the call reports that nothing is pending, the flag is taken back
      // and the step continues at once.
      WaitingForSurprise = true;
      if (!ProcessSurpriseWinner(session_, true)) return;  // record 191 goes on
      WaitingForSurprise = false;
      if (SelectTargetBought()) SwitchDecider();
    }
  }
  if (TNavalResultLine* line = CurrentLine(); line != nullptr && FDecider != nullptr) {
    line->Choice = std::string(SideName(FDecider->Side()));
  }
  const bool local = FDecider != nullptr && FDecider->Local();
  if (local && session_.GRL().GameMode == 1) ChangeLocalMajorPower(session_, FDecider);
  if (AutomaticConvoyChoice()) {
    ButtonsVisible = false;
    NoteVisible = true;
    TUnit* pick = nullptr;
    for (std::size_t i = 0; i < FViewer.size() && pick == nullptr; ++i) {
      TUnit* u = FViewer[i];
      // The first convoy without any result is taken, in the damage order of the viewer.
      if (NRIsConvoy(*u) && NRStateOf(*u) == nudNone) {
        pick = u;
        FSelected = static_cast<std::int32_t>(i);
      }
    }
    if (pick == nullptr) {
      NoViableTarget();
      Notify();
      return;
    }
    Notify();
    // The automatic hit is made only where the deciding power is local; elsewhere the step just
    // shows the pick and ends.
    if (local) {
      for (const TNavalResultKind kind : {TNavalResultKind::nrDestroy, TNavalResultKind::nrDamage,
                                          TNavalResultKind::nrAbort}) {
        if (Eligible(*pick, kind)) {
          ChooseUnit(kind, *pick, false);
          break;
        }
      }
    }
    return;
  }
  NoteVisible = false;
  ButtonsVisible = local;
  ReadOnly = false;
  FSelected = FViewer.empty() ? -1 : 0;
  // Preselects the first unit that can take the current result, so the buttons match a valid
  // target from the start.
  for (std::size_t i = 0; i < FViewer.size(); ++i) {
    const TUnit* u = FViewer[i];
    if (Eligible(*u, TNavalResultKind::nrDestroy) || Eligible(*u, TNavalResultKind::nrDamage) ||
        Eligible(*u, TNavalResultKind::nrAbort)) {
      FSelected = static_cast<std::int32_t>(i);
      break;
    }
  }
  Notify();
}

void NavalCombatResultsModel::Choose(TNavalResultKind Kind) {
  TUnit* u = Selected();
  // Tested again here, because the unit must be eligible for exactly the kind requested.
  if (!ButtonsVisible || u == nullptr || !Eligible(*u, Kind)) return;
  ChooseUnit(Kind, *u, false);
}

// Finds the convoy that pays the second point of a destroy result. An untouched convoy of the same
// country is taken without asking; otherwise the player chooses among the other convoys of that
// side in the viewer. Returns null if there are none.
TUnit* NavalCombatResultsModel::SecondConvoy(const TUnit& Hit) {
  for (TUnit* u : FTargetStack) {
    if (u != &Hit && NRIsConvoy(*u) && u->Country() == Hit.Country() &&
        static_cast<const TNavalUnit*>(u)->Convoy() > 0 && NRStateOf(*u) == nudNone) {
      return u;
    }
  }
  std::vector<TUnit*> offered;
  for (TUnit* u : FViewer) {
    if (u != &Hit && NRIsConvoy(*u) && u->Side() == Hit.Side() &&
        static_cast<const TNavalUnit*>(u)->Convoy() > 0 && NRStateOf(*u) == nudNone) {
      offered.push_back(u);
    }
  }
  if (offered.empty()) return nullptr;
  // The dialog takes its units from the session view, so the list is set before it runs and
  // cleared once the answer has been read.
  session_.view.DialogUnitStack = offered;
  TUnitDialog dialog(session_);
  dialog.Id = "naval_results.second_convoy";
  dialog.Caption = "Choose Convoy Unit";
  dialog.Prompt = "Additional convoy unit to destroy:";
  dialog.HlpTextIndex = 138;
  dialog.NoCancel = true;
  const bool answered = dialog.Execute();
  TUnit* picked = answered ? dialog.Selected : nullptr;
  session_.view.DialogUnitStack.clear();
  if (picked == nullptr || std::find(offered.begin(), offered.end(), picked) == offered.end()) {
    return nullptr;
  }
  return picked;
}

// Logs one hit as a selection record, a die record and a result record, the last two in the same
// transaction as the first. SecondPass marks the follow-up hit on another convoy and prevents that
// hit from starting a third.
void NavalCombatResultsModel::ChooseUnit(TNavalResultKind Kind, TUnit& U, bool SecondPass) {
  ButtonsVisible = false;
  if (TKROVGame* game = session_.Game(); game != nullptr && game->CurrSurpriseHex != nullptr) {
    // The purchase is good for one result only and is used up here.
    game->CurrSurpriseHex->SelectTarget = false;
  }
  const auto unitNumber = static_cast<std::uint16_t>(U.ID);
  const auto country = static_cast<std::uint8_t>(U.Country());
  switch (Kind) {
    case TNavalResultKind::nrDestroy: {
      TRL_NCXS r;
      r.CNum = country;
      r.UNum = unitNumber;
      MakeGRLRecord(session_, r, TGRLTransaction::New, true);
      break;
    }
    case TNavalResultKind::nrDamage: {
      TRL_NCDS r;
      r.CNum = country;
      r.UNum = unitNumber;
      MakeGRLRecord(session_, r, TGRLTransaction::New, true);
      break;
    }
    case TNavalResultKind::nrAbort: {
      TRL_NCAS r;
      r.CNum = country;
      r.UNum = unitNumber;
      MakeGRLRecord(session_, r, TGRLTransaction::New, true);
      break;
    }
  }
  const std::int32_t defence = NRDefenceOf(U);
  // Bottoming needs the optional rule and applies to destroy and damage results on ships in port,
  // not to convoys or aborts.
  const bool bottomed = FPortAttack && OptionOn(session_, TOptionalRule::BottomedShips) &&
                        !NRIsConvoy(U) && Kind != TNavalResultKind::nrAbort;
  std::int32_t die = 0;
  if (const std::optional<std::int32_t> fixed = NavalLossDieWithoutRoll(defence, bottomed)) {
    die = *fixed;
  } else {
    // Captions are indexed by Kind and must follow its enumerator order.
    static constexpr std::array<const char*, 3> kCaptions{
        "Naval Unit Destroyed", "Naval Unit Damaged", "Naval Unit Aborted"};
    die = RollD10(session_, kCaptions[static_cast<std::size_t>(Kind)]);
  }
  TRL_NCUR roll;
  roll.UNum = unitNumber;
  roll.Roll = static_cast<std::uint8_t>(die);
  MakeGRLRecord(session_, roll, TGRLTransaction::Same, true);
  const TNavalUnitDamage attempted =
      AttemptedNavalDamage(Kind, die, defence, NRIsConvoy(U), FChainPending);
  // Uses the state before this hit, so it has to be worked out before the result record is made.
  TNavalUnitDamage effected = EffectedNavalDamage(attempted, NRStateOf(U));
  TUnit* second = nullptr;
  const auto* convoy = dynamic_cast<const TNavalUnit*>(&U);
  // A destroy result costs two convoy points but this unit has only one, so another convoy is
  // sought for the second point.
  if (effected == nudDestroy && !SecondPass && NRIsConvoy(U) && convoy != nullptr &&
      convoy->Convoy() == 1) {
    FChainPending = true;
    // The search comes before the result record because IncreaseTarget depends on it.
    second = SecondConvoy(U);
  } else if (effected == nudDestroy && bottomed && (defence + 1) / 2 < die) {
    effected = nudBottom;
  }
  TRL_NCAD done;
  done.UNum = unitNumber;
  done.Attempted = static_cast<std::uint8_t>(attempted);
  done.Effected = static_cast<std::uint8_t>(effected);
  done.IncreaseTarget = second == nullptr;
  MakeGRLRecord(session_, done, TGRLTransaction::Same, true);
  if (second != nullptr && std::find(FViewer.begin(), FViewer.end(), second) != FViewer.end()) {
    // The second convoy takes a damage result with its own die. That clears the pending chain, and
    // since a convoy loses one point to damage, the two hits together cost the two points owed.
    ChooseUnit(TNavalResultKind::nrDamage, *second, true);
  }
}

void NavalCombatResultsModel::UnitChosen(TNavalResultKind Kind, TUnit& U) {
  (void)Kind;
  if (TNavalResultLine* line = CurrentLine()) {
    const std::string name = NRTargetName(U);
    if (NRIsConvoy(U) && !line->Target.empty()) {
      line->Target += "  AND  " + name;
    } else {
      line->Target = name;
    }
    line->Def = std::to_string(NRDefenceOf(U));
  }
  Notify();
}

void NavalCombatResultsModel::RollMade(TUnit& U, std::uint8_t Die) {
  (void)U;
  if (TNavalResultLine* line = CurrentLine()) line->Die = std::to_string(Die);
  Notify();
}

void NavalCombatResultsModel::UpdateCumulative(TUnit& U, TNavalUnitDamage Attempted,
                                               TNavalUnitDamage Effected, bool Advance) {
  auto* ship = dynamic_cast<TNavalUnit*>(&U);
  const TNavalUnitDamage present = NRStateOf(U);
  const bool aborts = Effected == nudAbort || Effected == nudDamageAbort;
  // Must be read before the abort flags are set below, or the test for a first abort could never
  // succeed. Otherwise only a worse state is stored, so a half abort against a damaged and aborted
  // ship changes nothing.
  const bool changes = Effected > present || (aborts && !U.AbortedThisCombat());
  if (aborts) {
    U.SetAbortedThisCombat(true);
    U.SetAborting(true);
  }
  TNavalUnitDamage result = Effected;
  if (changes && ship != nullptr) {
    if (NRIsConvoy(U)) {
      const std::uint8_t kept = ConvoyPointsKeptByHit(Effected);
      // Only the points lost stay in the hit unit. A convoy of 5 that is aborted keeps 1 and
      // splits off 4; if it is destroyed, it keeps 2 and splits off 3.
      if (kept > 0 && ship->Convoy() > kept) {
        TNavalUnit* rest = nullptr;
        {
          // The braces limit this scope to the split itself.
          TSendGRLScope quiet(session_, false);
          rest = ship->SplitConvoy(static_cast<std::uint8_t>(ship->Convoy() - kept), true);
        }
        if (rest != nullptr) {
          // The new unit starts with a clean state but stays in the combat. It is placed right
          // behind the hit unit in both lists, so later results can choose it.
          rest->SetNavalCombatResult(nudNone);
          rest->SetAborting(false);
          rest->SetAbortedThisCombat(false);
          rest->SetInCurrentNavalCombat(U.InCurrentNavalCombat());
          const auto at = std::find(FTargetStack.begin(), FTargetStack.end(), &U);
          FTargetStack.insert(at == FTargetStack.end() ? at : at + 1, rest);
          const auto seen = std::find(FViewer.begin(), FViewer.end(), &U);
          if (seen != FViewer.end()) FViewer.insert(seen + 1, rest);
        }
      }
      // Convoys have no damaged state: the point left in the unit is lost. A plain abort stays an
      // abort.
      if (Effected >= nudDamage && Effected <= nudDamageAbort) result = nudDestroy;
    }
    ship->SetNavalCombatResult(result);
  }
  if (TNavalResultLine* line = CurrentLine()) {
    line->Effect = NavalDamageText(Attempted, FPortAttack);
    line->Cumulative = NavalDamageText(result, FPortAttack);
  }
  // Looked up again by pointer, because inserting the split-off convoy may have moved the list.
  const auto seen = std::find(FViewer.begin(), FViewer.end(), &U);
  if (seen != FViewer.end()) FSelected = static_cast<std::int32_t>(seen - FViewer.begin());
  const std::size_t line = static_cast<std::size_t>(FCombatGridLineNumber);
  ++FCombatGridLineNumber;
  // Advancing moves to the next result and starts the timer. Without it the same result goes on,
  // and the extra line repeats its kind and chooser for the second convoy.
  if (Advance) {
    ++FChooseTargetNumber;
    TimerOn = true;
  } else if (line <= FLines.size()) {
    TNavalResultLine extra;
    extra.Possible = FLines[line - 1].Possible;
    extra.Choice = FLines[line - 1].Choice;
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(line), extra);
  }
  Notify();
}

// Turns the state of each ship in the viewer into its lasting effect. Half aborts and empty
// results leave no trace, which is why they fall through to the default.
void NavalCombatResultsModel::RecordFinalStates() {
  for (auto it = FViewer.rbegin(); it != FViewer.rend(); ++it) {
    TUnit& u = **it;
    auto* ship = dynamic_cast<TNavalUnit*>(&u);
    if (ship == nullptr) continue;
    const TNavalUnitDamage s = ship->NavalCombatResult();
    const auto abort = [&](bool Damaged) {
      TRL_NCCA record;
      record.UNum = static_cast<std::uint16_t>(u.ID);
      record.KeepResult = Damaged;
      record.Bool1 = true;
      MakeGRLRecord(session_, record, TGRLTransaction::Same, true);
    };
    switch (s) {
      case nudAbort:
        abort(false);
        break;
      case nudDamage:
      case nudDamageHalfAbort:
      case nudDamageAbort:
        RecordNavalCombatDamage(session_, u);
        // Outside port attacks a ship that is both damaged and aborted needs two records;
        // KeepResult is true on the second and false for a plain abort.
        if (!FPortAttack && s == nudDamageAbort) abort(true);
        break;
      case nudBottom:
      case nudDestroy: {
        // Cargo is collected before anything is moved, so moving one unit cannot disturb the
        // numbering of links still to be read. Links count from 1.
        std::vector<TUnit*> cargo;
        for (int link = 1; link <= u.TransportingTotal(); ++link) {
          if (TUnit* c = u.GetTransLink(link)) cargo.push_back(c);
        }
        for (TUnit* c : cargo) {
          // With the pilots option, each lost air unit also gets a pilot record, made before the
          // unit is moved.
          if (c->IsAirUnit() && OptionOn(session_, TOptionalRule::Pilots)) {
            TRL_PDie lost;
            lost.UNum = static_cast<std::uint16_t>(c->ID);
            MakeGRLRecord(session_, lost, TGRLTransaction::Same, true);
          }
          c->MoveToDestroyStack("", true, false);
        }
        // Cargo is lost in both cases, but a bottomed ship goes to the construction pool instead
        // of the destroyed units.
        if (s == nudDestroy) {
          u.MoveToDestroyStack("", true, false);
        } else {
          u.MoveToConstructionPool();
        }
        break;
      }
      default:
        break;
    }
  }
}

void NavalCombatResultsModel::OKClick() {
  if (!OKEnabled || Closed()) return;
  // Only the master computer writes the final states, so they are not recorded once per player.
  // This must come before the viewer is cleared, as the states are read from it.
  if (IsMasterComputer(session_)) RecordFinalStates();
  FTargetStack.clear();
  FViewer.clear();
  Close();
  if (FPortAttack) {
    PortAttackResultsClosed(session_);
    return;
  }
  // Each computer acknowledges; alone at one computer the next step is set
  // at once.
  const std::uint8_t mode = session_.GRL().GameMode;
  if (mode == 0 || mode == 1) {
    TKROVGame& game = *session_.Game();
    // Both sides are marked done before the acknowledgement, so the single call for one side finds
    // the other already finished.
    game.AxisNavalCombatDone = true;
    game.AlliedNavalCombatDone = true;
    NavalCombatSideAcknowledged(session_, TSides::sdAxis);
  } else {
    RecordNavalCombatSideDone(session_);
  }
}

// --- Opening and the timer -------------------------------------------------------------------

NavalCombatResultsModel* NavalCombatResults(Session& session) {
  return session.view.navalCombatResults.get();
}

void OpenNavalCombatResults(Session& session, const TNavalCombatResult& Res, TSides FiringSide,
                            bool PortAttack, TSmallPoint PortHex) {
  std::shared_ptr<NavalCombatResultsModel>& kept = session.view.navalCombatResults;
  // A port attack needs a model that already exists, since its hex is taken from there; PortHex
  // serves only as a fallback for a naval combat without a current hex.
  if (PortAttack && kept == nullptr) return;
  TSmallPoint at = PortAttack ? kept->NCLocation() : PortHex;
  if (!PortAttack) {
    if (const TNavalCombatHex* combat = CurrNavalCombat(session)) {
      at = TSmallPoint::FromPacked(combat->Location());
    }
  }
  // An open model for the same hex is reused with its ship states. A closed one, or one for
  // another hex, is replaced, and this reference writes the new model straight into the session.
  if (kept == nullptr || kept->Closed() || kept->NCLocation() != at) {
    kept = std::make_shared<NavalCombatResultsModel>(session, PortAttack, at);
  }
  // Fills the viewer before Show starts the timer, because the first step already searches it for
  // targets.
  kept->SetTargetSide(OppositeSide(FiringSide));
  kept->Show(Res);
  OpenGameDialog(session, NavalCombatResultsModel::kDialogNumber);
}

void NavalCombatResultsControlStep(Session& session) {
  // The local shared pointer keeps the model alive during TimerStep, even if the session drops or
  // replaces its own.
  std::shared_ptr<NavalCombatResultsModel> model = session.view.navalCombatResults;
  if (model == nullptr) return;
  if (model->Closed()) {
    session.view.navalCombatResults.reset();
    return;
  }
  if (model->TimerOn) model->TimerStep();
}

// Resumes a step that stopped for a surprise purchase and returns false if none was waiting.
// WaitingForSurprise stays set, since TimerStep uses it to recognise the second pass.
bool NavalCombatResultsSurpriseAnswered(Session& session) {
  NavalCombatResultsModel* model = NavalCombatResults(session);
  if (model == nullptr || !model->WaitingForSurprise || model->Closed()) return false;
  model->TimerOn = true;
  return true;
}

}  // namespace veltrana
