/*
 * Runs the phase in which the occupiers of invaded hexes decide, hex by hex, whether the notional
 * unit counts in the defence. Initialize collects the invaded hexes and the deciding powers.
 * Process takes one hex per call, asks on the computer that has the decision and records the
 * answer; ExecuteIncludeNotional applies that record and clears NotionalInProgress, which lets
 * Process take the next hex. Once the hexes are used up Process reports the power done, and
 * Terminate deals with defenders left where the combat has gone.
 */
#include "phases/notional_phase.h"

#include <vector>

#include "airmissions/air_phase_cleanup.h"
#include "game/land_combat.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/unit_hex_controller.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "game/supply_tables.h"
#include "game/digressions.h"
#include "phases/include_notional_form.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_land_combat.h"
#include "standins/phases.h"
#include "game/main_form_services.h"
#include "game/questions.h"
#include "units/change_control_table.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_relations.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace notional_ids {
inline constexpr const char* kIgnored = "notional.ignored";
}  // namespace notional_ids

namespace {

// Null without a stack table. Callers look the stack up again after steps that may change what
// stands in the hex, instead of keeping the old pointer.
TMapStack* StackAt(Session& session, TSmallPoint Hex) {
  TUnitStackTable* grid = session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  return grid != nullptr ? grid->GetItem(Hex.x, Hex.y) : nullptr;
}

// The home countries of a stack's units (of Side only, unless sdNone).
TCountrySet HomeCountries(const TMapStack& Stack, TSides Side) {
  TCountrySet homes;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    const TUnit* U = Stack.GetItem(i);
    if (U == nullptr || (Side != TSides::sdNone && U->Side() != Side)) continue;
    const TCountryID home = U->HomeCountry();
    if (home != kNoCountryID) homes.set(home);
  }
  return homes;
}

// A copy of the pointers, so that a loop over it is not disturbed when overruns or control changes
// alter the stack. Null entries are copied too, so each loop tests for them.
std::vector<TUnit*> UnitsOf(const TMapStack& Stack) {
  std::vector<TUnit*> units;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) units.push_back(Stack.GetItem(i));
  return units;
}

// Every computer takes the attackers out of the attack on the hex itself:
// its records are not sent.
void CancelAttackOn(Session& session, TSmallPoint Hex) {
  TLandCombatHex* combat = session.landCombats ? session.landCombats->FindCombat(Hex) : nullptr;
  if (combat == nullptr) return;
  // The unit numbers are gathered before the first record runs, because the records take units out
  // of the very list being read.
  std::vector<std::int32_t> units;
  for (std::int32_t i = combat->CombatHexUnits.Count() - 1; i >= 0; --i) {
    if (const TUnit* U = combat->CombatHexUnits.GetItem(i)) units.push_back(U->ID);
  }
  TSendGRLScope quiet(session, false);
  for (const std::int32_t id : units) {
    TRL_LADl record;
    record.UNum = id;
    record.DeleteInvading = true;
    MakeGRLRecord(session, record, TGRLTransaction::New, false);
  }
}

// The invaders take the hex: the largest land combat factor of a country
// claiming it wins.
void InvadersTakeHex(Session& session, TSmallPoint Hex, TMapStack& Stack) {
  const TKROVGame& game = *session.Game();
  TChangeControlTable claims;
  const std::vector<TUnit*> units = UnitsOf(Stack);
  for (auto it = units.rbegin(); it != units.rend(); ++it) {
    TUnit* U = *it;
    if (U == nullptr || U->Side() == game.FNonPhasingSide) continue;
    // A unit that has fewer movement points left than the hex's terrain costs is disorganised:
    // with 2 left and a cost of 3 it is, with 3 left it is not. This happens whether or not the
    // unit can then claim the hex.
    if (U->Move() < U->GetTerrainMP(Hex.x, Hex.y)) U->ChangeDisOrgStatus(true, true);
    TGovernedArea* controller = HexControllerForUnit(*U, Hex);
    // A unit whose controller is missing or is not a sub-country puts in no claim.
    if (TSubCountry* country = controller != nullptr ? controller->AsSubCountry() : nullptr) {
      claims.Add(static_cast<std::uint16_t>(Hex.x), static_cast<std::uint16_t>(Hex.y), country,
                 U->LandCombat());
    }
  }
  // With no claim at all, the hex keeps the control it had.
  if (const TChangeControlData* claim = claims.Find(Hex.x, Hex.y)) {
    if (TSubCountry* winner = claim->CCountryData.FindLargest()) {
      session.map->SetHexControl(Hex.x, Hex.y, winner);
    }
  }
}

// Whether this computer's player holds a power that decides in the phase.
bool LocalPlayerDecides(Session& session, const TKROVGame& game, const TMajorCountry* local) {
  if (local == nullptr || !session.countries) return false;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto power = static_cast<TMajorCountries>(mc);
    if (!InMajorSet(game.NeedToDecideMajorPowers, power)) continue;
    const TMajorCountry* decider = session.countries->Major(power);
    // A power counts when it is the local one or when the same player holds both, so a player with
    // two powers decides for either. Two powers without a player do not match each other through
    // the null pointer.
    if (decider == local || (decider != nullptr && decider->Player != nullptr && decider->Player == local->Player)) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Empty, because the deciders depend on the invasions found when the phase begins; Initialize
// names them through SetDeciderGroup.
TMajorCountrySet TPhaseNotional::Deciders(Session& /*session*/) {
  return 0;
}

void TPhaseNotional::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  EnableDone(session, false);
  game.BypassSide(game.FNonPhasingSide);
  SetDelayEntryActions(session, false);
  UndoClearAll(session);
  ClearTags(session);
  NotionalHexList.clear();
  if (session.map) session.map->NotionalSupplyFailedHexes.Clear();
  if (session.unitStacks) session.unitStacks->RebaseStack.Clear();
  game.NeedToDecideMajorPowers = 0;
  for (std::int32_t i = 0; session.landCombats && i < session.landCombats->Count(); ++i) {
    TLandCombatHex* combat = session.landCombats->GetItem(i);
    if (combat == nullptr) continue;
    // The values are computed for each land combat, before those that are not invasions are passed
    // over.
    combat->ComputeValues(session);
    if (!combat->Invasion) continue;
    NotionalHexList.push_back(combat->Hex);
    session.Views().RedrawHex(combat->Hex.x, combat->Hex.y);
    // An invaded hex without an occupying major power stays in the list but adds no decider. Three
    // hexes, two held by one power and one by none, give three entries and one deciding power.
    if (const TMajorCountry* occupier =
            session.map->GetHexOccupationMajorCountry(combat->Hex.x, combat->Hex.y)) {
      game.NeedToDecideMajorPowers |= MajorSetOf(occupier->Value);
    }
  }
  game.SkippedMajorPowers = 0;
  // Ends the phase even if the list holds hexes, since nobody can decide on them. The set stays 0,
  // which Process tests before it asks anything.
  if (game.NeedToDecideMajorPowers == 0) {
    Terminate(true);
    return;
  }
  if (session.supplyTables) {
    session.supplyTables->Flags.Note(&TSupplyFlags::LandNetChanged, game.FPhasingSide);
  }
  // Process relies on both resets: no question is outstanding and the walk begins at the first
  // hex.
  NotionalInProgress = false;
  NHIndex = 0;
  SetDeciderGroup(session, game.NeedToDecideMajorPowers);
  session.Shell().ShowPhase(true);
  game.CurrCombatID = -1;
}

void TPhaseNotional::Process() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  const TMajorCountry* local = game.LocalMajorPower();
  // Online, the computers whose player holds an occupier of an invaded hex
  // walk the hexes: the defender where defenders stand, or the invader, of
  // the moving side, whose landing took an empty hex.
  if (InternetPlay(session) && !LocalPlayerDecides(session, game, local)) {
    ResumeGameControl(session, false);
    return;
  }
  // Ended as it began (no invasion to decide): the next phase's record is
  // already on its way, and no decision may follow it.
  if (game.NeedToDecideMajorPowers == 0) return;
  // Set while an answer is awaited. Without this test a repeated control step would go on to the
  // next hex before the current one is decided.
  if (NotionalInProgress) return;
  NotionalInProgress = true;
  // With two hexes, the calls at index 0 and 1 handle them and the call at index 2 reports the
  // power done. NotionalInProgress stays set on this path, so further calls do not report it
  // again.
  if (NHIndex >= static_cast<std::int32_t>(NotionalHexList.size())) {
    MajorPowerDone(session);
    return;
  }
  const TSmallPoint hex = NotionalHexList[static_cast<std::size_t>(NHIndex)];
  ++NHIndex;
  TMajorCountry* occupier = session.map->GetHexOccupationMajorCountry(hex.x, hex.y);
  // The players are compared, not just the powers: another power of the same player falls through
  // and is asked here. On this return NotionalInProgress stays set until the other computer's
  // record is applied.
  if (occupier != nullptr && occupier != local && local != nullptr && occupier->Player != nullptr &&
      local->Player != nullptr && occupier->Player != local->Player) {
    // That player's computer asks; its record 303 lets this one go on.
    return;
  }
  // The occupier becomes the local power before the question, so the record below carries its
  // number.
  if (occupier != nullptr) ChangeLocalMajorPower(session, occupier);
  const TLandCombatHex* combat = session.landCombats->FindCombat(hex);
  if (combat == nullptr) {
    // The combat has gone, so there is nothing to ask and no record will clear the flag; clearing
    // it here lets the next call take the following hex.
    NotionalInProgress = false;
    return;
  }
  TIncludeNotionalForm form(session, *combat);
  session.Messages().ShowIncludeNotionalForm(form);
  TSendGRLScope sending(session, true);
  TRL_LANo record;
  const TMajorCountry* decider = game.LocalMajorPower();
  // ExecuteIncludeNotional compares this number with the local power, so that the message about an
  // ignored unit is not shown where the decision was made.
  record.CNum = decider != nullptr ? static_cast<std::uint8_t>(decider->Value) : 0;
  record.Hex = hex;
  record.Value = form.Included();
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void TPhaseNotional::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  // When nothing was decided in a game that is not online, the phase goes straight to EndPhase.
  // Online the checks run in either case.
  if (!DidNothing || InternetPlay(session)) {
    // Where an invaded hex's combat has gone and an enemy of the hex's
    // defender (not flying, not bombarding) stands in it, the defender's
    // side is overrun. The defender is the reference of the enemy test.
    for (auto it = NotionalHexList.rbegin(); it != NotionalHexList.rend(); ++it) {
      const TSmallPoint hex = *it;
      TMapStack* stack = StackAt(session, hex);
      // A hex whose combat still stands is passed over: its defenders have yet to fight.
      if (stack == nullptr || stack->SharedEmpty() || session.landCombats->FindCombat(hex)) {
        continue;
      }
      const TUnit* defender = stack->FindUnit(
          [game](const TUnit& U) { return U.Side() == game->FNonPhasingSide; });
      if (defender == nullptr) continue;
      UnitFilterInputs(session).FilterUnit = defender;
      if (!stack->HasUnit(ufilter::IsGroundEnemyOfRef)) continue;
      // Only the phasing side's home countries are handed to the overruns, and they are collected
      // before the first overrun changes the stack.
      const TCountrySet homes = HomeCountries(*stack, game->FPhasingSide);
      const std::vector<TUnit*> units = UnitsOf(*stack);
      for (auto u = units.rbegin(); u != units.rend(); ++u) {
        if (*u != nullptr && (*u)->Side() == game->FNonPhasingSide) (*u)->Overrun(homes, false);
      }
    }
    NotionalHexList.clear();
    UndoClearAll(session);
    // Initialize emptied this stack, so what it holds was put there during this phase. Each
    // computer returns and leaves the phase open, but only the master starts the digression, so
    // that it starts once.
    if (session.unitStacks && session.unitStacks->RebaseStack.Count() > 0) {
      // The overrun digression's return ends the phase.
      if (IsMasterComputer(session)) {
        StartDigression(session, TDigression::digOverrun, TDigressionReturns::drNotional);
      }
      return;
    }
    if (const TUnitStackTable* grid = session.unitStacks->UnitStackTable.get()) {
      grid->ProcessEachUnit([](TUnit& U) { U.SetSelectable(false); });
    }
    ProcessDamagedNavalUnits(session);
  }
  EndPhase(session, Name());
}

void ExecuteIncludeNotional(Session& session, const TRL_LANo& record) {
  TKROVGame* game = session.Game();
  TLandCombatHex* combat =
      session.landCombats && game != nullptr ? session.landCombats->FindCombat(record.Hex) : nullptr;
  if (combat == nullptr || record.CNum >= kMajorCountryCount) {
    session.Trace().Line("[UseGRL]: LANo names no land combat");
    return;
  }
  combat->SetInclude_Notional(session, record.Value);
  const TSmallPoint hex = record.Hex;
  if (record.Value) {
    session.Views().RedrawHex(hex.x, hex.y);
  } else {
    const TMajorCountry* local = game->LocalMajorPower();
    // The power that decided knows its own answer, so the message goes to the others only.
    if (local == nullptr || static_cast<std::uint8_t>(local->Value) != record.CNum) {
      ShowSimpleMessage(session, notional_ids::kIgnored,
                        "The notional unit in " + session.map->GetSimpleHexNameHex(hex) +
                            " is being ignored.");
    }
    TMapStack* stack = StackAt(session, hex);
    // The defenders are the non-phasing side's land units.
    const TSides defending = game->FNonPhasingSide;
    // A land unit of the defending side still holds the hex, so the combat stays and is fought
    // without the notional unit.
    if (stack != nullptr &&
        stack->HasUnit([defending](const TUnit& U) { return U.IsLandUnit() && U.Side() == defending; })) {
      session.Views().RedrawHex(hex.x, hex.y);
    } else if (stack != nullptr) {
      session.Views().ClearLockedStack();
      // With the notional unit ignored and no land unit defending, there is nobody to fight. The
      // attack is taken off first, and then the invaders, if units stand in the hex, take control
      // of it.
      CancelAttackOn(session, hex);
      if (!stack->SharedEmpty()) {
        InvadersTakeHex(session, hex, *stack);
        TMapStack* now = StackAt(session, hex);
        // Unlike in Terminate, the home countries of both sides' units are collected here, and
        // this is done before the convoys are split.
        const TCountrySet homes = HomeCountries(*now, TSides::sdNone);
        now->SplitAllConvoys();
        // The split may change the stack, so it is looked up again and its units are copied only
        // afterwards.
        now = StackAt(session, hex);
        const std::vector<TUnit*> units = UnitsOf(*now);
        for (auto u = units.rbegin(); u != units.rend(); ++u) {
          TUnit* U = *u;
          // Units aboard a transport are not overrun in their own right.
          if (U == nullptr || U->Side() != game->FNonPhasingSide || U->AboardTransport()) continue;
          if (U->IsNavalUnit() || U->IsAirUnit()) U->Overrun(homes, false);
        }
      }
    }
  }
  // The cast gives null if the phase object is of another type, and then there is no flag to
  // clear. Otherwise this releases Process, which has been waiting since it asked or since it left
  // the question to another computer.
  if (auto* notional = dynamic_cast<TPhaseNotional*>(game->PhaseObject(TPhase::pIgnoreNotional))) {
    notional->NotionalInProgress = false;
  }
  SetIdleCheckOn(session);
}

}  // namespace veltrana
