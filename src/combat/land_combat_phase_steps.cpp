// The steps of the land combat resolution that follow the result: the
// choice of a combat, the Vichy defection test, the loss assignment's
// setting up, the hex's control, the retreats and the advance.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/land_combat.h"
#include "combat/land_combat_dialog.h"
#include "game/land_combat_phase.h"
#include "combat/land_combat_result.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "countries/sub_country.h"
#include "countries/unit_hex_controller.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/move_control.h"
#include "movement/move_execution.h"
#include "units/moving_stack.h"
#include "game/supply_recompute.h"
#include "units/unit_locations.h"
#include "movement/vichy_defection.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_land_combat.h"
#include "standins/savegame.h"
#include "game/questions.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/change_control_table.h"
#include "units/unit_type.h"
#include "movement/land_move_overruns.h"
#include "game/digressions.h"
#include "countries/country_state.h"
#include "world/map.h"
#include "ui/save_commands.h"

namespace veltrana {

namespace {

using enum TLandCombatResSubPhase;
using enum TLandCombatRetreat;
using enum TDestroyUnitType;

TMapStack* StepsMapStack(const Session& session, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

std::string StepsFormat(const char* Pattern, const std::string& A, const std::string& B = {},
                        const std::string& C = {}) {
  char text[256];
  std::snprintf(text, sizeof text, Pattern, A.c_str(), B.c_str(), C.c_str());
  return text;
}

std::string StepsPowerName(const TMajorCountry* Power) {
  return Power == nullptr ? std::string() : MajorPowerName(Power->Value);
}

bool IsVichyFrench(const TUnit& U) {
  const TMajorCountry* power = U.ControllingMajorPower();
  return power != nullptr && power->Value == TMajorCountries::mcVichyFrance;
}

bool LandCombatUnit(const TUnit& U) {
  return U.IsLandUnit() && U.UnitType() <= TUnitType::utMotorizedHeavyAntiAir;
}

// The land units of the side that count in the loss assignment.
std::vector<TUnit*> SideLandUnits(const TUnitStack& Stack, TSides Side) {
  std::vector<TUnit*> units;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    TUnit* U = Stack.GetItem(i);
    if (U != nullptr && U->IsLandUnit() && U->Side() == Side &&
        U->UnitType() != TUnitType::utSupply) {
      units.push_back(U);
    }
  }
  return units;
}

// The queued change of control of the hex, if any, is applied: the largest
// claim takes the hex, and the hex leaves the queue. A factory changing
// sides with the hex takes every move's claims back, this hex's with them,
// so the hex is sought again before it goes.
void ApplyQueuedHexControl(Session& session, TSmallPoint Hex) {
  TChangeControlTable* queue = session.hexControlChanges.get();
  std::int32_t index = -1;
  if (queue == nullptr || !queue->Find(Hex.x, Hex.y, index)) return;
  if (TSubCountry* largest = queue->GetItem(index)->CCountryData.FindLargest()) {
    session.map->SetHexControl(Hex.x, Hex.y, largest);
  }
  if (queue->Find(Hex.x, Hex.y, index)) queue->Delete(index);
  session.Views().RedrawHex(Hex.x, Hex.y);
}

// The unit claims the hex for Claimant through the change-of-control queue,
// by its land combat factors, unless its side holds the hex and nothing is
// queued there. A Nationalist Chinese unit in a hex Communist China holds,
// or a Communist Chinese unit in a hex China holds, claims it only when it
// is a city or objective of China itself, and then claims it in any case.
// Whether the unit claimed.
bool QueueHexClaim(Session& session, const TUnit& U, TSmallPoint Hex, TGovernedArea* Claimant) {
  TMap& map = *session.map;
  TChangeControlTable* queue = session.hexControlChanges.get();
  TSubCountry* claimant = Claimant != nullptr ? Claimant->AsSubCountry() : nullptr;
  if (queue == nullptr || claimant == nullptr || map.SeaHex(Hex.x, Hex.y)) return false;
  const TGovernedArea* now = map.GetHexControl(Hex.x, Hex.y);
  const CountryState& countries = *session.countries;
  const TGovernedArea* home = U.CountryObject();
  const bool communist = countries.Is(home, TNamedCountry::ncCommunistChina);
  const bool nationalist = !communist && countries.Is(home, TMajorCountries::mcChina);
  const bool chineseRival =
      (nationalist && countries.Is(now, TNamedCountry::ncCommunistChina)) ||
      (communist && !countries.Is(now, TNamedCountry::ncCommunistChina) &&
       countries.Is(now, TMajorCountries::mcChina));
  if (chineseRival) {
    if (!countries.Is(map.GetHexHomeCountry(Hex.x, Hex.y), TMajorCountries::mcChina) ||
        countries.Is(map.GetHexHomeCountry(Hex.x, Hex.y), TNamedCountry::ncCommunistChina) ||
        !map.GetCityOrObjective(Hex.x, Hex.y)) {
      return false;
    }
  } else if (now != nullptr && now->Side() == U.Side() && queue->Find(Hex.x, Hex.y) == nullptr) {
    return false;
  }
  queue->Add(static_cast<std::uint16_t>(Hex.x), static_cast<std::uint16_t>(Hex.y), claimant,
             U.LandCombat());
  return true;
}

// The units of the other side than Side in the hex that the control change
// overruns: what is aboard a transport goes with it, what is already in the
// overrun list or destroyed is passed over; taken last first. Every
// computer overruns them alike: an aircraft joins the overrun list on each
// without a record (sent, the other computer would make it twice and the
// record numbers of the two would part).
void OverrunOtherSide(Session& session, TSmallPoint Hex, TSides Side, const TOverrunners& by,
                      bool (*Overrunnable)(const TUnit&)) {
  TMapStack* stack = StepsMapStack(session, Hex);
  if (stack == nullptr) return;
  const TUnitStack& overrun = UnitStacks(session).RebaseStack;
  std::vector<TUnit*> units;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    TUnit* U = stack->GetItem(i);
    if (U != nullptr && U->Side() != Side && !U->AboardTransport() && !U->Destroyed() &&
        !overrun.UnitInStack(U) && Overrunnable(*U)) {
      units.push_back(U);
    }
  }
  for (auto it = units.rbegin(); it != units.rend(); ++it) {
    (*it)->Overrun(by.Countries, by.PartisansOnly, true);
  }
}

// The land combat waits for the overrun digression of the hex's units; the
// master starts it, and its return wakes the combat on every computer.
void StartHexControlOverrun(Session& session) {
  session.control.HexControlDigressionReturned = false;
  if (IsMasterComputer(session)) {
    StartDigression(session, TDigression::digOverrun, TDigressionReturns::drLandCombatHexControl);
  }
}

// The major power an attack on the hex's country strikes: by the country's
// home country or territory China, the USSR (not for Siberia), Germany or
// France; else by the country itself Vichy France, the United Kingdom (for
// the Commonwealth), the United States, Italy or Japan; else none.
TMajorCountry* AttackedMajorPower(Session& session, TSmallPoint Hex) {
  const CountryState& countries = *session.countries;
  const TGovernedArea* country = session.map->GetHexCountry(Hex.x, Hex.y);
  if (country == nullptr) return nullptr;
  using MC = TMajorCountries;
  const TGovernedArea* home = country->HomeCountryOrTerritory();
  if (countries.Is(home, MC::mcChina)) return countries.Major(MC::mcChina);
  if (countries.Is(home, MC::mcUSSR) && !countries.Is(country, TNamedCountry::ncSiberia)) {
    return countries.Major(MC::mcUSSR);
  }
  if (countries.Is(home, MC::mcGermany)) return countries.Major(MC::mcGermany);
  if (countries.Is(home, MC::mcFrance)) return countries.Major(MC::mcFrance);
  if (countries.Is(country, MC::mcVichyFrance)) return countries.Major(MC::mcVichyFrance);
  if (countries.Is(country, TNamedCountry::ncUnitedKingdom)) {
    return countries.Major(MC::mcCommonwealth);
  }
  for (const MC mc : {MC::mcUnitedStates, MC::mcItaly, MC::mcJapan}) {
    if (countries.Is(country, mc)) return countries.Major(mc);
  }
  return nullptr;
}

// The attacked major power is marked when an attacking unit is at war with it.
void MarkEnemyAttack(Session& session, const TLandCombatHex& Combat) {
  TMajorCountry* attacked = AttackedMajorPower(session, Combat.Hex);
  if (attacked == nullptr) return;
  if (Combat.CombatHexUnits.HasUnit(
          [attacked](const TUnit& U) { return U.EnemyCountry(attacked->ID); })) {
    attacked->EnemyAttack = true;
  }
}

}  // namespace

// --- Choosing a combat ------------------------------------------------------------------

void CombatChosen(Session& session, std::int32_t Index) {
  TKROVGame& game = *session.Game();
  TPhaseLandCombatResolution* phase = LandCombatPhase(session);
  TLandCombatHexList* combats = session.landCombats.get();
  if (phase == nullptr || combats == nullptr || Index < 0 || Index >= combats->Count()) {
    session.Trace().Line("[UseGRL]: LCHx names no land combat; refused");
    return;
  }
  TLandCombatPhaseState& st = phase->State;
  st.AxisLossesDone = st.AlliedLossesDone = false;
  game.CurrCombatID = Index;
  st.ChosenCombatIndex = Index;
  phase->MayProcess = false;
  game.LandCombat.NewCombat();
  TLandCombatHex& combat = *combats->GetItem(Index);
  st.AttackerLeader = TLandCombatHex::MPLeader(session, combat.CombatHexUnits, game.FPhasingSide);
  const TMapStack* stack = StepsMapStack(session, combat.Hex);
  st.DefenderLeader = nullptr;
  if (stack != nullptr && stack->HasLandCombatUnitSide(game.FNonPhasingSide)) {
    st.DefenderLeader = TLandCombatHex::MPLeader(session, *stack, game.FNonPhasingSide);
  }
  if (st.DefenderLeader == nullptr) {
    st.DefenderLeader = session.map->GetHexControlMajorCountry(combat.Hex.x, combat.Hex.y);
  }
  TUnitStacks& stacks = UnitStacks(session);
  stacks.RetreatStack.Clear();
  stacks.AdvanceStack.Clear();
  MarkEnemyAttack(session, combat);
  if (LandCombatDialogModel* dialog = phase->Dialog()) {
    dialog->HideAllButtons();
    dialog->CombatType.clear();
    dialog->SelectedCombatIndex = Index;
    dialog->DisplayCombatUnits();
  }
  CalculateCurrentOdds(session);
}

// --- The Vichy defection test -----------------------------------------------------------

void VichyDefectionTest(Session& session) {
  TKROVGame& game = *session.Game();
  TLandCombatHex* combat = CurrLandCombat(session);
  if (combat == nullptr) return;
  game.LandCombat.AllDefected = false;
  const TMapStack* stack = StepsMapStack(session, combat->Hex);
  static const TUnitStack kNoUnits;
  const TUnitStack& defending = stack != nullptr ? *stack : kNoUnits;
  const bool allied = game.FPhasingSide == TSides::sdAllied;
  const TUnitStack& vichyGroup = allied ? defending : combat->AllAttUnits;
  const TUnitStack& otherGroup = allied ? combat->AllAttUnits : defending;
  std::vector<TUnit*> V;
  for (std::int32_t i = 0; i < vichyGroup.Count(); ++i) {
    TUnit* U = vichyGroup.GetItem(i);
    if (U != nullptr && U->IsLandUnit() && IsVichyFrench(*U)) V.push_back(U);
  }
  const TMajorCountry* controller =
      session.map->GetHexControlMajorCountry(combat->Hex.x, combat->Hex.y);
  const bool notionalAtStake = combat->Invasion && combat->Include_Notional() &&
                               controller != nullptr &&
                               controller->Value == TMajorCountries::mcVichyFrance;
  if (V.empty() && !notionalAtStake) return;
  std::int32_t F = 0;
  for (std::int32_t i = 0; i < otherGroup.Count(); ++i) {
    const TUnit* U = otherGroup.GetItem(i);
    const TMajorCountry* power = U != nullptr ? U->ControllingMajorPower() : nullptr;
    if (power == nullptr) continue;
    if (U->Side() == TSides::sdAllied && power->HostileToVichyFrance()) return;
    if (power->Value == TMajorCountries::mcFrance ||
        power->Value == TMajorCountries::mcUnitedStates) {
      ++F;
    }
  }
  bool notionalDefected = false;
  if (notionalAtStake) {
    notionalDefected = RollD10(session, "Vichy France notional land unit defected") <= F + 4;
  }
  std::vector<TUnit*> defected;
  for (TUnit* U : V) {
    if (RollD10(session, "Vichy France land unit defects") <= F + 4) defected.push_back(U);
  }
  const bool all = defected.size() == V.size() && (notionalDefected || !notionalAtStake);
  if (!defected.empty()) RecordUnitRelocation(session, defected, false);
  if (!defected.empty() || all) {
    TRL_LCDF record;
    record.Value = all;
    MakeGRLRecord(session, record, TGRLTransaction::New, false);
  }
}

// --- Assigning the losses ---------------------------------------------------------------

void TPhaseLandCombatResolution::EnterAssignLosses(Session& session) {
  TKROVGame& game = *session.Game();
  TLandCombatHex* combat = CurrLandCombat(session);
  if (combat == nullptr) return;
  TLandCombatResult& cr = game.CombatResult;
  LandCombatDialogModel& dialog = EnsureDialog(session);
  dialog.SelectedUnit = nullptr;
  dialog.ForgetPlayersMarks();
  EnableSave(session, true);
  combat->Resolved = true;
  const TSides phasing = game.FPhasingSide;
  const TSides defending = game.FNonPhasingSide;
  TMapStack* stack = StepsMapStack(session, combat->Hex);
  static TUnitStack noUnits;
  TUnitStack& defenders = stack != nullptr ? *stack : noUnits;

  // 1. to 3. The counts owed and the first-loss rules.
  if (cr.LExtraLoss) cr.LUnitsA = static_cast<std::uint8_t>(cr.LUnitsA + 1);
  game.DisruptNeeded = cr.LDisruptCount;
  const bool shatters = cr.LRetreat == lcrShatter || cr.LRetreat == lcrBreakthrough;
  const std::int32_t defendingCombatUnits = defenders.LandCombatUnitsSide(defending);
  game.ShatterNeededOrig =
      shatters && cr.LUnitsD > 0 ? std::max(defendingCombatUnits - cr.LUnitsD, 0) : 0;
  game.ShatterNeeded = game.ShatterNeededOrig;
  const std::int32_t canShatter = defenders.LandCombatUnitsCanShatter();
  if (game.ShatterNeeded > canShatter) {
    const std::int32_t excess = game.ShatterNeeded - canShatter;
    game.ShatterNeeded -= excess;
    cr.LUnitsD = static_cast<std::uint8_t>(cr.LUnitsD + excess);
  }
  State.AttackerFirstLoss = cr.LUnitsA == 0       ? 0
                            : cr.LCombatEngineers ? 1
                            : cr.LArmor           ? 2
                            : cr.LSnowA           ? 3
                                                  : 0;
  State.DefenderFirstLoss = cr.LUnitsD > 0 && cr.LSnowD ? 3 : 0;

  // 4. and 5. Who is processed.
  const bool E = AllOppositionEliminated(session);
  cr.LInvadingDestroyed = cr.LRetreat == lcrNone && !(E && cr.LNotionalDestroyed);
  std::vector<TUnit*> attackers;
  for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
    TUnit* U = combat->CombatHexUnits.GetItem(i);
    if (U == nullptr) continue;
    const bool invading = U->Invading();
    if (cr.LInvadingDestroyed && invading) {
      attackers.push_back(U);
    } else if ((cr.LUnitsA > 0 || cr.LHalfStayUp) && U->IsLandUnit() && U->Side() == phasing &&
               U->UnitType() != TUnitType::utSupply) {
      attackers.push_back(U);
    }
  }
  const bool allAttackersLost = cr.LUnitsA >= static_cast<std::int32_t>(attackers.size());
  std::vector<TUnit*> defenderList;
  if (cr.LRetreat != lcrNone || cr.LUnitsD > 0) defenderList = SideLandUnits(defenders, defending);

  // 6. to 11. Marks and disorganizations, alike on every computer.
  if (OptionOn(session, TOptionalRule::CombatEngineers)) {
    for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
      if (TUnit* U = combat->CombatHexUnits.GetItem(i)) U->SetCombatEngineer(false);
    }
  }
  for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
    TUnit* U = combat->CombatHexUnits.GetItem(i);
    if (U == nullptr || !U->IsLandUnit()) continue;
    if (!cr.LInvadingDestroyed && U->Invading() && U->OnMap &&
        U->Move() - U->MPUsed() < U->GetTerrainMP(U->Column(), U->Row())) {
      U->ChangeDisOrgStatus(true, true);
    }
    if (!cr.LStayUp && !cr.LHalfStayUp && U->Side() == phasing &&
        U->UnitType() != TUnitType::utSupply) {
      U->ChangeDisOrgStatus(true, true);
    }
  }
  for (TUnit* U : attackers) {
    U->SetDestroyType(allAttackersLost || (U->Invading() && cr.LInvadingDestroyed) ? duDestroy
                                                                                   : duNone);
  }
  if (!game.LandCombat.DefendersStayOrganized) {
    for (TUnit* U : SideLandUnits(defenders, defending)) U->ChangeDisOrgStatus(true, true);
  }
  for (TUnit* U : defenderList) {
    if (!LandCombatUnit(*U)) continue;
    if (cr.LRetreat == lcrRetreat) {
      U->SetDestroyType(duRetreat);
    } else if (shatters && cr.LUnitsD == 0) {
      U->SetDestroyType(U->UnitType() == TUnitType::utPartisan ? duDestroy : duShatter);
    } else {
      U->SetDestroyType(duNone);
    }
  }
  dialog.DisplayCombatUnits();

  // 12. and 13. What no one chooses is carried out at once.
  {
    const TSendGRLScope quiet(session, false);
    if (allAttackersLost) {
      for (TUnit* U : attackers) U->SetDestroyType(duDestroy);
    }
    if (E) {
      for (TUnit* U : defenderList) U->SetDestroyType(duDestroy);
    }
  }
  const bool attackerChooses = !allAttackersLost && (cr.LUnitsA > 0 || cr.LHalfStayUp);
  const bool defenderChooses = !E && cr.LUnitsD > 0;
  if (!attackerChooses) {
    for (auto it = attackers.rbegin(); it != attackers.rend(); ++it)
      ProcessByDestroyType(session, **it);
    // An attacker destroyed at once has left the combat: the window no
    // longer lists it (it would read "No effect", its mark gone).
    for (TUnit* U : attackers) {
      if (!combat->CombatHexUnits.UnitInStack(U)) dialog.AttackingUnits.DeleteUnit(U);
    }
  }
  if (!defenderChooses) {
    for (auto it = defenderList.rbegin(); it != defenderList.rend(); ++it) {
      ProcessByDestroyType(session, **it);
    }
  }

  // 14. The destructions owed by side.
  game.DestroyNeeded = {0, 0};
  std::int32_t& attackerOwes = game.DestroyNeeded[static_cast<std::size_t>(phasing)];
  if (cr.LRetreat != lcrNone || (cr.LNotionalDestroyed && E)) {
    attackerOwes = cr.LUnitsA;
  } else if (cr.LUnitsInvading >= cr.LUnitsA) {
    cr.LUnitsA = cr.LUnitsInvading;
    attackerOwes = 0;
  } else {
    cr.LUnitsA = static_cast<std::uint8_t>(cr.LUnitsA - cr.LUnitsInvading);
    attackerOwes = cr.LUnitsA;
  }
  // The hex's stack goes with its last unit.
  const TMapStack* left = StepsMapStack(session, combat->Hex);
  if (left != nullptr && left->LandCombatUnitsSide(defending) > cr.LUnitsD) {
    game.DestroyNeeded[static_cast<std::size_t>(defending)] = cr.LUnitsD;
  }

  // 15. Who assigns first.
  const bool network = OnlinePlay(session.GRL());
  const TMajorCountry* local = game.LocalMajorPower();
  const auto showsSide = [&](TSides Side, const TMajorCountry* Leader) {
    return !network || (local != nullptr && local->Side() == Side && Leader != nullptr &&
                        local->Player == Leader->Player);
  };
  dialog.SideLabelsShown = true;
  // Online each side assigns on its own computer at the same time: every
  // computer names the same deciders, the leaders of the sides that choose
  // (naming only the side it shows would leave the computers' deciders
  // apart).
  if (network) {
    TMajorCountrySet choosing = 0;
    if (attackerChooses && State.AttackerLeader != nullptr) choosing |= MajorSetOf(State.AttackerLeader->Value);
    if (defenderChooses && State.DefenderLeader != nullptr) choosing |= MajorSetOf(State.DefenderLeader->Value);
    if (choosing != 0) SetDeciderGroup(session, choosing);
  }
  if (attackerChooses && showsSide(phasing, State.AttackerLeader)) {
    dialog.Prompt =
        StepsFormat("%s is assigning losses to units.", StepsPowerName(State.AttackerLeader));
    if (State.AttackerLeader != nullptr && !network) SetDeciderMajorPower(session, State.AttackerLeader);
    dialog.UpdateAssignedLosses(true);
  } else if (defenderChooses && showsSide(defending, State.DefenderLeader)) {
    dialog.Prompt =
        StepsFormat("%s is assigning losses to units.", StepsPowerName(State.DefenderLeader));
    if (State.DefenderLeader != nullptr && !network) SetDeciderMajorPower(session, State.DefenderLeader);
    dialog.UpdateAssignedLosses(true);
  } else {
    dialog.Prompt = "All losses for this land combat hex have been assigned.";
    dialog.AttackerLabel() = dialog.Prompt;
    dialog.OKDoneShown = true;
  }
}

// --- Hex control ------------------------------------------------------------------------

void TPhaseLandCombatResolution::EnterHexControl(Session& session) {
  TKROVGame& game = *session.Game();
  TLandCombatHex* combat = CurrLandCombat(session);
  if (combat == nullptr) return;
  LandCombatDialogModel& dialog = EnsureDialog(session);
  dialog.Prompt = "The non-land combat units in the hex have been overrun.";
  ForgetLossMarks(session, dialog, combat->CombatHexUnits, combat->Hex);
  // The losses were carried out on each side's own computer: every computer
  // works supply out again from the units as the records left them.
  DetermineSupply(session);
  // The losses are assigned: the attackers lose their bombardment, activity
  // and doubling, and the hex's units their activity, on every computer.
  combat->CombatHexUnits.ClearBombardment();
  for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
    TUnit* U = combat->CombatHexUnits.GetItem(i);
    U->SetActiveUnit(false);
    U->SetDoubled(false);
    U->CheckSelectable();
  }
  if (TMapStack* hexUnits = StepsMapStack(session, combat->Hex)) {
    for (std::int32_t i = 0; i < hexUnits->Count(); ++i) hexUnits->GetItem(i)->SetActiveUnit(false);
  }
  combat->ComputeValues(session);
  const TLandCombatResult& cr = game.CombatResult;
  TMapStack* stack = StepsMapStack(session, combat->Hex);
  const bool defendersLeft = stack != nullptr && stack->HasLandCombatUnitSide(game.FNonPhasingSide);
  if (cr.LNotionalDestroyed && (cr.LRetreat != lcrNone || !defendersLeft)) {
    TUnitStacks& stacks = UnitStacks(session);
    for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
      TUnit* U = combat->CombatHexUnits.GetItem(i);
      if (U == nullptr) continue;
      if (U->IsLandUnit() && U->Invading() && U->OnMap) {
        U->SetInvading(false);
        const TSmallPoint at{static_cast<std::int16_t>(U->Column()),
                             static_cast<std::int16_t>(U->Row())};
        QueueHexClaim(session, *U, at, HexControllerForUnit(*U, at));
        if (U->Move() - U->MPUsed() < U->GetTerrainMP(U->Column(), U->Row())) {
          U->ChangeDisOrgStatus(true, true);
        }
      } else if (!stacks.AdvanceStack.UnitInStack(U)) {
        stacks.AdvanceStack.Add(U);
        U->SetMPUsed(0);
      }
    }
    ApplyQueuedHexControl(session, combat->Hex);
    stack = StepsMapStack(session, combat->Hex);
    if (stack != nullptr && stack->HasLandCombatUnitSide(game.FPhasingSide)) {
      // The hex is taken: what the defender has there besides land units is
      // overrun, its special units first, then its ships and aircraft.
      const TSides phasing = game.FPhasingSide;
      const TOverrunners by = OverrunnersOf(combat->CombatHexUnits);
      OverrunOtherSide(session, combat->Hex, phasing, by,
                       [](const TUnit& U) { return IsSpecialType(U.UnitType()); });
      stack->SplitAllConvoys();
      OverrunOtherSide(session, combat->Hex, phasing, by,
                       [](const TUnit& U) { return U.IsNavalUnit() || U.IsAirUnit(); });
      if (stacks.RebaseStack.Count() > 0) {
        StartHexControlOverrun(session);
        return;
      }
    }
  }
  State.RetreatOrderArranged = false;
  MasterSetsLCRSubPhase(session, LCRspRetreats);
}

// --- Retreats ---------------------------------------------------------------------------

void TPhaseLandCombatResolution::EnterRetreats(Session& session) {
  TKROVGame& game = *session.Game();
  TUnitStacks& stacks = UnitStacks(session);
  if (stacks.RetreatStack.Count() == 0) {
    MasterSetsLCRSubPhase(session, LCRspAdvanceAfterCombat);
    return;
  }
  if (State.AttackerLeader != nullptr) SetDeciderMajorPower(session, State.AttackerLeader);
  LandCombatDialogModel& dialog = EnsureDialog(session);
  // The order is arranged on the attacker's computer alone, and no record
  // carries it: in network play the units retreat in the order every
  // computer holds, or the computers would take up different units.
  if (stacks.RetreatStack.Count() >= 2 && !State.RetreatOrderArranged &&
      !RetreatOrderStaysShared(session)) {
    State.RetreatOrderArranged = true;
    if (game.LocalDeciding) {
      dialog.Prompt =
          "Unit retreat order is left to right.  Down/up arrows move the selected unit to the "
          "left/right.";
      dialog.OKDoneShown = true;
      EnableDone(session, false);
    } else {
      dialog.Prompt = StepsFormat("%s is arranging the unit retreat order.",
                                  StepsPowerName(State.AttackerLeader));
    }
    return;
  }
  dialog.Visible = false;
  dialog.ClearViewers();
  MayProcess = true;
  EnableDone(session, game.LocalDeciding);
}

void TPhaseLandCombatResolution::TakeUpRetreatingUnit(Session& session) {
  TKROVGame& game = *session.Game();
  MayProcess = false;
  TUnitStacks& stacks = UnitStacks(session);
  if (stacks.RetreatStack.Count() == 0) {
    MasterSetsLCRSubPhase(session, LCRspAdvanceAfterCombat);
    return;
  }
  TUnit* U = stacks.RetreatStack.GetItem(0);
  auto* L = dynamic_cast<TLandUnit*>(U);
  if (L == nullptr || !L->FindRetreatHexes()) {
    // Every computer destroys it alike, keeping its own record.
    const TSendGRLScope quiet(session, false);
    U->MoveToDestroyStack(StepsFormat("  %s, belonging to %s, was destroyed because no valid "
                                      "retreat hex was available.",
                                      U->ViewName(), StepsPowerName(U->ControllingMajorPower())),
                          false, true);
    stacks.RetreatStack.DeleteUnit(U);
    MayProcess = true;
    SetIdleCheckOn(session);
    return;
  }
  const std::vector<TSmallPoint>& hexes = stacks.RetreatHexes;
  const TMajorCountry* local = game.LocalMajorPower();
  const bool attackerHere = local != nullptr && local == State.AttackerLeader;
  if (hexes.size() == 1) {
    if (attackerHere) RecordRetreat(session, *U, hexes.front());
    return;
  }
  game.ForceDeciderMP = true;
  if (State.AttackerLeader != nullptr) SetDeciderMajorPower(session, State.AttackerLeader);
  ShowInformativeMessage(session, "landcombat.retreat.choose",
                         StepsFormat("%s must retreat to 1 of %s hexes.", U->ViewName(),
                                     std::to_string(hexes.size())));
  session.Views().CenterOnHex(U->Column(), U->Row());
  // A restored game has no window yet: the drop needs its model.
  LandCombatDialogModel& dialog = EnsureDialog(session);
  dialog.RetreatingUnit = game.LocalDeciding ? U : nullptr;
  if (game.LocalDeciding) HoldRetreatingUnit(session, *U);
}

bool RetreatOrderStaysShared(const Session& session) {
  const std::uint8_t mode = session.GRL().GameMode;
  return mode == 2 || mode == 3 || mode == 4;
}

void RecordRetreat(Session& session, TUnit& U, TSmallPoint To) {
  TRL_LCRe record;
  record.CNum = U.Country();
  record.UNum = static_cast<std::uint16_t>(U.ID);
  record.OldLoc = U.GetUnitLocation();
  record.NewLoc = record.OldLoc;
  record.NewLoc.Column = To.x;
  record.NewLoc.Row = To.y;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

bool TakeOverRetreatHex(Session& session, const TUnit& U, TSmallPoint Hex) {
  if (!QueueHexClaim(session, U, Hex, U.CountryObject())) return false;
  ApplyQueuedHexControl(session, Hex);
  const TMapStack* stack = StepsMapStack(session, Hex);
  const TSides side = U.Side();
  if (stack == nullptr || !stack->HasUnit([side](const TUnit& In) {
        return In.Side() != side && !In.Flying() && !In.Bombarding();
      })) {
    return false;
  }
  TOverrunners by;
  by.PartisansOnly = U.UnitType() == TUnitType::utPartisan;
  if (const TGovernedArea* home = U.CountryObject()) by.Countries.set(home->ID);
  OverrunOtherSide(session, Hex, side, by, [](const TUnit& In) {
    return !In.Flying() && !In.Bombarding();
  });
  StartHexControlOverrun(session);
  return true;
}

// --- The advance ------------------------------------------------------------------------

// Every invading unit that may advance moves into its own hex through the
// moving stack, on every computer alike, and so leaves the units that may
// advance. True when any did.
static bool AdvanceInvadersWhereTheyStand(Session& session) {
  TUnitStacks& stacks = UnitStacks(session);
  std::vector<TUnit*> invaders;
  for (std::int32_t i = 0; i < stacks.AdvanceStack.Count(); ++i) {
    TUnit* U = stacks.AdvanceStack.GetItem(i);
    if (U != nullptr && U->Invading() && U->OnMap) invaders.push_back(U);
  }
  TMovingStack* moving = stacks.MovingStack.get();
  if (moving == nullptr) return false;
  const TSendGRLScope kept(session, false);
  for (TUnit* U : invaders) {
    CancelStackMove(session);
    const TSmallPoint stands = U->Hex();
    moving->PickUpPoint = GetUnitLocationFull(*U);
    moving->StartedAtSea = false;
    U->MoveToMovingStack(false);
    moving->SetStackValues(false, false);
    MoveTo(session, {stands.x, stands.y, false, false, false, false});
    // A move the rules refused leaves the unit where it stands.
    CancelStackMove(session);
    stacks.AdvanceStack.DeleteUnit(U);
  }
  return !invaders.empty();
}

void TPhaseLandCombatResolution::EnterAdvance(Session& session) {
  TKROVGame& game = *session.Game();
  TUnitStacks& stacks = UnitStacks(session);
  if (stacks.AdvanceStack.Count() > 0) {
    if (FDialog) FDialog->Visible = false;
    if (const TLandCombatHex* combat = CurrLandCombat(session)) {
      session.Views().RedrawHex(combat->Hex.x, combat->Hex.y);
    }
    if (AdvanceInvadersWhereTheyStand(session)) DetermineSupply(session);
  }
  if (stacks.AdvanceStack.Count() == 0) {
    State.CombatFinished = true;
    MasterSetsLCRSubPhase(session, LCRspLandCombatSelection);
    return;
  }
  TMajorCountrySet deciders = 0;
  for (std::int32_t i = 0; i < stacks.AdvanceStack.Count(); ++i) {
    if (const TMajorCountry* power = stacks.AdvanceStack.GetItem(i)->ControllingMajorPower()) {
      deciders |= MajorSetOf(power->Value);
    }
  }
  game.SkippedMajorPowers = 0;
  game.NeedToDecideMajorPowers = deciders;
  SetDeciderGroup(session, deciders);
  RecomputeSelectableUnits(session);
  EnableDone(session, game.LocalDeciding);
}

}  // namespace veltrana
