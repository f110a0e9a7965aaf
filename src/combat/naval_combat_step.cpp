/*
 * Runs a naval combat as a chain of subphases. NavalCombatStep reads the game's current subphase,
 * finds the current combat and calls the handler for it; the handler shows a message, asks a
 * power, builds a record or names the next subphase. The record effects lower down change the
 * combat and push the sequence on, so control keeps passing from step to record and back.
 * NavalCombatStepReady lets one run through at a time, and the flags in TNavalCombatSteps keep a
 * repeated run from asking or rolling twice. Dice and table lookups are left to the master
 * computer, while the others wait for its records. Round's end and combat's end settle the damage,
 * queue the aborting ships and drop the finished combat from the list.
 */
#include "combat/naval_combat_step.h"

#include "combat/naval_abort_queue.h"
#include "airmissions/carrier_landing.h"
#include "airmissions/plane_roles.h"
#include "combat/commit_subs_form.h"
#include "combat/naval_combat_form.h"
#include "combat/us_naval_combat_form.h"

#include "combat/surprise_step.h"
#include "combat/naval_type_choice.h"

#include <algorithm>
#include <vector>
#include <array>
#include <string>

#include "combat/air_to_air_step.h"
#include "combat/anti_air_combat.h"
#include "combat/naval_aa_table.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "units/air_unit_actions.h"
#include "units/moving_stack_table.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_naval.h"
#include "recordlog/records_air_combat.h"
#include "game/game_control.h"
#include "game/supply_recompute.h"
#include "game/digressions.h"
#include "phases/naval_interception.h"
#include "game/phase_obj.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_naval_combat.h"
#include "recordlog/records_try_moves.h"
#include "recordlog/records_turn.h"
#include "tables/numbers.h"
#include "game/questions.h"
#include "units/air_role.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/placement_record_effects.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "units/unit_type.h"
#include "world/sea_area.h"
#include "world/surprise_hexes.h"

namespace veltrana {

using enum TNavalCombatSubPhase;

namespace {

constexpr std::string_view kNCMessageId = "naval_combat";

// The game keeps the subphase as a plain byte. The cast checks no range: a value without a case of
// its own ends in the default branch of the switches below, which does nothing.
TNavalCombatSubPhase NCSubPhase(const TKROVGame& game) {
  return static_cast<TNavalCombatSubPhase>(game.FNCSubPhase);
}

// Keeps NCEndNavalCombats from terminating the object of some other phase.
bool NCInNavalCombatPhase(const TKROVGame& game) {
  return game.Phase() == TPhase::pNavalCombatA || game.Phase() == TPhase::pNavalCombatD;
}

// A combat without a sea area gives an empty name, so the messages can be built without a test at
// each place.
std::string NCAreaName(const TNavalCombatHex& combat) {
  return combat.NCHSeaArea != nullptr ? combat.NCHSeaArea->GetName() : std::string();
}

// The master sets the next subphase; the others wait for its record.
void NCMoveOn(Session& session, TNavalCombatSubPhase Next) {
  // Control is resumed on each computer in Internet play before the roles part: the master names
  // the subphase, the others turn on the idle check and wait.
  if (InternetPlay(session)) ResumeGameControl(session, false);
  if (IsMasterComputer(session)) {
    // FNCSubPhase is not written here, so a handler that has called this is still in the old
    // subphase and should return without doing more of the step's work.
    session.Game()->SetPendingNCSubPhase(static_cast<std::uint8_t>(Next));
  } else {
    SetIdleCheckOn(session);
  }
}

// Force goes straight on to MakeGRLRecord. The included sections, the combat type and the decision
// point pass false; the other records built through this helper keep true.
template <class R>
void NCBuild(Session& session, R record, bool Force = true) {
  MakeGRLRecord(session, std::move(record), TGRLTransaction::New, Force);
}

void NCMessage(Session& session, const std::string& Text) {
  ShowSimpleMessage(session, kNCMessageId, Text);
}


// Storm and blizzard count alike, and a combat without a sea area counts as calm. The answer bars
// air units from continuing, cancels a chosen air combat and starts the choice of combat type at
// point 3.
bool NCStormy(const TNavalCombatHex& combat) {
  if (combat.NCHSeaArea == nullptr) return false;
  const TWeatherTypes w = combat.NCHSeaArea->SeaAreaWeather();
  return w == TWeatherTypes::wStorm || w == TWeatherTypes::wBlizzard;
}

const TUnitStack* NCMovingStack(Session& session) { return UnitStacks(session).CurrentMovingStack(); }

// Without a local major power the answer is the Axis, so a side-done record still carries a valid
// side.
TSides NCLocalSide(const Session& session) {
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  return local != nullptr ? local->Side() : TSides::sdAxis;
}

// ForceDeciderMP is set before the decider, so that it is already in force while
// SetDeciderMajorPower runs. The questions put to a single leader go through here.
void NCForceSoleDecider(Session& session, TMajorCountry* Leader) {
  session.Game()->ForceDeciderMP = true;
  SetDeciderMajorPower(session, Leader);
}

// --- Ending the phase -----------------------------------------------------------------

void NCEndNavalCombats(Session& session) {
  // There are two endings. A combat fought as part of a naval interception reports back to the
  // interception; one fought in a naval combat phase terminates that phase.
  TKROVGame& game = *session.Game();
  if (NavalInterceptionInProgress(session)) {
    // The interception's result is set and sent by the master alone; a second sender would report
    // the same ending twice.
    if (!IsMasterComputer(session)) return;
    TGameControl& c = session.control;
    // The result reads as attempted and intercepted but not stopped. The three flags are set
    // before SendNavalInterceptionDone so that they hold when it runs.
    c.NIAttempted = true;
    c.NIIntercepted = true;
    c.NIStopped = false;
    SendNavalInterceptionDone(session, true);
    return;
  }
  if (NCInNavalCombatPhase(game)) {
    // The local power stops deciding before the phase object is told to end, so no decision is
    // open here while Terminate runs.
    game.LocalDeciding = false;
    if (TPhaseObj* object = game.PhaseObject(game.Phase())) object->Terminate(false);
  }
}

// A power controls an air unit that may fly in this phase (Vichy France's
// count for its controller).
bool NCMajorHasMovableAirUnit(Session& session, TMajorCountries MC) {
  // The first unit that fits ends the search. Without a unit table the loop does not run and the
  // answer is false.
  const TUnitTable* units = session.gameUnits.get();
  const TMajorCountry* vichyController = session.Game()->VichyFranceController;
  for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
    const TUnit* u = units->GetItem(i);
    if (u == nullptr || !u->IsAirUnit()) continue;
    const TMajorCountry* m = u->ControllingMajorPower();
    // The swap comes before the comparison with MC. NCNavalAirSupportStep takes Vichy France out
    // of the Axis powers to be asked, so without it a controller whose only movable aircraft are
    // Vichy French would not be asked either.
    if (m != nullptr && m->Value == TMajorCountries::mcVichyFrance && vichyController != nullptr) {
      m = vichyController;
    }
    if (m != nullptr && m->Value == MC && u->CanMoveInPhase(TAirSubPhase::AspNone)) return true;
  }
  return false;
}

// The filter input set here stays set after the return, so later code that reads
// FilterCombatSections has to set its own value and not count on an older one.
bool NCAnyPermittedUSEscort(Session& session, const TNavalCombatHex& combat) {
  // The escort test reads the Allied sections of the combat.
  UnitFilterInputs(session).FilterCombatSections = combat.IncludedSections[SideIndex(TSides::sdAllied)];
  const TUnitStack* stack = combat.NCHStack();
  return stack != nullptr && stack->HasUnit([](const TUnit& u) { return ufilter::IsPermittedUSEscort(u); });
}

// Assigning the new table frees the old one at once. A pointer into the former table must not be
// kept across this call.
void NCNewMovingStackTable(Session& session) {
  UnitStacks(session).MovingStackTable = std::make_unique<TMovingStackTable>();
}

// Both places have to be empty: the ships still queued and the units already taken into the abort
// move. Testing the queue alone would let NavalCombatStep end the phase while a chosen group is
// still moving.
bool NCAbortQueueEmpty(Session& session) {
  const TAbortingUnits& a = session.Game()->AbortingUnits;
  const TUnitStacks& stacks = UnitStacks(session);
  return a.NavalAbortQueue.empty() && stacks.NavalAbortMoveUnits.Count() == 0;
}

// --- Sections -------------------------------------------------------------------------

void NCIncludeSectionsBySearch(TNavalCombatHex& combat, TSides Side) {
  // Builds the set of sections a side's own search reached, one bit for each of the sections 0 to
  // 4. With a roll of 4 and a modifier of -1 a section needs a search number of at least 3;
  // numbers 2, 3, 5, 0 and 3 set bits 1, 2 and 4, which gives 2 + 4 + 16 = 22. Without a sea area
  // the set is empty.
  const std::size_t s = SideIndex(Side);
  std::uint8_t set = 0;
  for (int section = 0; section <= 4 && combat.NCHSeaArea != nullptr; ++section) {
    const std::int32_t number = combat.NCHSeaArea->SearchNumberSection(
        Side, static_cast<TSectionRange>(section), combat.SubsCommitted[s]);
    if (number >= combat.SearchRoll[s] + combat.SearchRollModifier[s]) {
      set = static_cast<std::uint8_t>(set | (1U << section));
    }
  }
  combat.IncludedSections[s] = set;
}

// Used when the losing side's own search failed: its sections then follow from where its units
// stand, and the winner's leader chooses among them if there is a choice.
void NCPickLosingSideSections(Session& session, TNavalCombatHex& combat) {
  std::uint8_t occupied = 0;
  // In the first round of an interception the stack is not scanned, so occupied stays 0 and the
  // master records an empty set without a question.
  const bool interception = NavalInterceptionInProgress(session) && combat.CombatRound == 1;
  if (const TUnitStack* stack = combat.NCHStack(); stack != nullptr && !interception) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u != nullptr && u->Side() != combat.WinningSide) {
        // Several units in one section set the same bit, so the set counts sections and not units.
        occupied = static_cast<std::uint8_t>(occupied | (1U << u->Section()));
      }
    }
  }
  // A choice exists only with two or more occupied sections. Units in sections 1 and 3 give 2 + 8
  // = 10, two bits, and the winner's leader is asked; units in section 3 alone give 8, one bit,
  // and the master records it directly.
  if (std::popcount(occupied) >= 2) {
    // The set is emptied before the question so that sections of an earlier round do not show as
    // already chosen.
    combat.IncludedSections[SideIndex(combat.LosingSide)] = 0;
    NCForceSoleDecider(session, combat.ActiveLeader);
    AskNavalCombatChoice(session, TNavalCombatChoice::nccInclude);
    return;
  }
  // Each computer reaches this point, so without the test each would add a record of its own.
  if (!IsMasterComputer(session)) return;
  TRL_NCPB record;
  record.Side = static_cast<std::uint8_t>(OppositeSide(combat.WinningSide));
  record.IncludedTypes = occupied;
  NCBuild(session, record, false);
}

// Marks a convoy under United States control for the combat without a question. Escorts are not
// marked here; NCIncludeUSUnitsStep has a question for them.
void NCAutoIncludeUSConvoy(Session& session, TNavalCombatHex& combat, TUnit& U) {
  if (U.UnitType() != TUnitType::utConvoy) return;
  const TMajorCountry* controller = U.ControllingMajorPower();
  if (controller == nullptr || controller->Value != TMajorCountries::mcUnitedStates) return;
  // A country already among the combat's countries takes part anyway and needs no mark.
  if (combat.CombatCountries.test(U.Country())) return;
  // Index 1 holds the Allied sections. A convoy in a section that was not included stays out of
  // the fight.
  if (((combat.IncludedSections[1] >> U.Section()) & 1U) == 0) return;
  const TUnitStack* stack = combat.NCHStack();
  if (stack != nullptr && stack->EnemyNavalCombatUnitStack(U)) U.SetUSNavalCombat(true);
  (void)session;
}

// --- Fire -----------------------------------------------------------------------------

template <class R>
void NCBuildFireRecord(Session& session, TSides Target, std::int32_t Factor, std::int32_t Targets,
                     const TNavalCombatResult& Cell) {
  // Cell was looked up with the full factor and target count, so holding both to one byte changes
  // what is recorded and not the result: a factor of 300 is recorded as 255 beside the result for
  // 300. The record types passed as R share these field names.
  R record;
  record.Side = static_cast<std::uint8_t>(OppositeSide(Target));
  record.LookupColumn = FireFactorByte(Factor);
  record.LookupRow = static_cast<std::uint8_t>(std::clamp(Targets, 0, 255));
  record.Result1 = Cell.NCX;
  record.Result2 = Cell.NCD;
  record.Result3 = Cell.NCA;
  NCBuild(session, record);
}

// The fire of the side opposed to Target; true when a record was built
// and the sequence waits for the results.
bool NCStartNavalCombatFire(Session& session, TNavalCombatHex& combat, TSides Target) {
  // Works in a fixed order: factor and targets, the test for targets, the surprise hex and its
  // winner, then the table lookup on the master. Callers read false as a reason to call NCMoveOn.
  const TSides firing = OppositeSide(Target);
  const TKROVGame& game = *session.Game();
  const TNavalCombatSubPhase sub = NCSubPhase(game);
  const bool air = combat.CombatType == TNavalCombatType::ncAir;
  const bool asw = sub == NCspASWD || sub == NCspASWA;
  std::int32_t factor = 0;
  std::int32_t targets = 0;
  if (air) {
    const TUnitStack* stack = combat.NCHStack();
    // The total is fractional and halves go up, so 7.5 fires as 8. It is asked for with the side
    // under attack, whereas the other two branches index their factors by the firing side.
    factor = stack != nullptr ? RoundHalfUp(NavalCombatStackTotal(session, Target, *stack)) : 0;
    targets = combat.Ships[SideIndex(Target)];
  } else if (asw) {
    // Anti-submarine fire has its own factors and its own target count; the target's other ships
    // do not count here.
    factor = combat.ASWFactors[SideIndex(firing)];
    targets = combat.ASWShips[SideIndex(Target)];
  } else {
    // Surface fire and the fire of submarines share this branch. They part again below, where the
    // table is chosen.
    factor = combat.SurfaceFactors[SideIndex(firing)];
    targets = combat.Ships[SideIndex(Target)];
  }
  const TSmallPoint at = TSmallPoint::FromPacked(combat.Location());
  // Without targets there is nothing to look up. A factor of 0 does not stop the fire as long as
  // there are targets; it only decides which of the two messages is shown.
  if (targets == 0) {
    const std::string hex = NCAreaName(combat);
    NCMessage(session, air && factor == 0 ? NCFormat("There is no naval air attack in %s.", {hex})
                                        : NCFormat("There are no naval units to attack in %s.", {hex}));
    return false;
  }
  // The hex has to be selected before the winner is processed and before CurrSurpriseHex is read,
  // since both the spending and the column shift belong to that hex.
  SelectSurpriseHex(session, at);
  // A winner spending here: the step runs again once the spending's record
  // came, and the fire is looked up then.
  if (!ProcessSurpriseWinner(session, false)) return true;
  // The other computers return false as well. Their callers then reach NCMoveOn, which off the
  // master just turns the idle check on, so no subphase is skipped.
  if (!IsMasterComputer(session)) {
    if (InternetPlay(session)) ResumeGameControl(session, false);
    return false;
  }
  const TSurpriseHex* surprise = session.Game()->CurrSurpriseHex;
  std::int32_t shift = 0;
  if (surprise != nullptr) {
    const TMajorCountry* winner = session.countries->Major(surprise->WinningMajorPower);
    // The firing side takes the winner's shift unless the side under attack won the surprise. If
    // the Axis won, its fire at the Allies uses ColumnShiftWinner and the Allied answer uses
    // ColumnShiftLoser. Without a surprise hex the shift stays 0.
    const bool targetWins = winner != nullptr && winner->Side() == Target;
    shift = targetWins ? surprise->ColumnShiftLoser : surprise->ColumnShiftWinner;
  }
  // The anti-submarine test stands before the combat types because those subphases belong to a
  // submarine combat; they would otherwise reach the last branch and be recorded as submarine
  // fire. Both of these use the same table and differ in the record.
  if (air) {
    NCBuildFireRecord<TRL_NCAi>(session, Target, factor, targets,
                              GetCombatTableResultClamped(factor, targets, shift));
  } else if (asw) {
    NCBuildFireRecord<TRL_NCbA>(session, Target, factor, targets,
                              GetCombatTableResultAlt(factor, targets, shift));
  } else if (combat.CombatType == TNavalCombatType::ncSurface) {
    NCBuildFireRecord<TRL_NCrf>(session, Target, factor, targets,
                              GetCombatTableResultMixed(factor, targets, shift));
  } else {
    NCBuildFireRecord<TRL_NCbS>(session, Target, factor, targets,
                              GetCombatTableResultAlt(factor, targets, shift));
  }
  return true;
}

// --- The steps ------------------------------------------------------------------------

void NCChooseSeaAreaStep(Session& session, TNavalCombatSteps& steps) {
  // Cleared here and in the other steps around the search, so that the next combat or round can
  // roll again.
  steps.SearchRollsMade = false;
  const TKROVGame& game = *session.Game();
  // While a combat is under way or a digression runs, the selection dialog must not open on top of
  // it.
  if (steps.NavalCombatUnderWay || game.DigressionInProgress) return;
  // The selection dialog: its records come from the deciding computer.
  NavalCombatChooseSeaArea(session);
}

void NCNavalAirSupportStep(Session& session, TNavalCombatSteps& steps, TNavalCombatHex& combat,
                         bool Initiating) {
  // Asks the powers of one side that can still fly, or passes on when none is left. When powers
  // are asked the step stops, and NavalCombatMajorPowerDone goes on after the last of them.
  TKROVGame& game = *session.Game();
  steps.SearchRollsMade = false;
  // A new round or combat begins open. If the flag stayed set, EndNavalCombatRound would leave
  // early and not land the carrier planes.
  if (Initiating) steps.NavalCombatClosed = false;
  game.SkippedMajorPowers = 0;
  TSides side;
  // An interception keeps its sides in the combat itself, because they depend on who met the
  // moving stack and not on whose turn it is.
  if (NavalInterceptionInProgress(session)) {
    side = Initiating ? combat.NCInitiatingSide : combat.NCNonInitiatingSide;
  } else {
    side = Initiating ? game.FPhasingSide : game.FNonPhasingSide;
  }
  TMajorCountrySet need = side == TSides::sdAllied
                              ? AlliedMajorPowersInGame()
                              : static_cast<TMajorCountrySet>(
                                    AxisMajorPowersInGame() &
                                    ~MajorSetOf(TMajorCountries::mcVichyFrance));
  // A power that has finished its air support is in the decided set and is taken out. If the step
  // runs again after one of two powers is done, just the other is left.
  need &= static_cast<TMajorCountrySet>(~game.DecidedMajorPowersNSCAirSupp);
  if (Initiating) {
    const TSmallPoint at = TSmallPoint::FromPacked(combat.Location());
    session.Views().CenterOnHex(at.x, at.y);
  }
  // A power without an air unit that may fly now is not asked.
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    if (!InMajorSet(need, value)) continue;
    if (!NCMajorHasMovableAirUnit(session, value)) {
      need &= static_cast<TMajorCountrySet>(~MajorSetOf(value));
    }
  }
  // The set is stored even when it is empty, so the powers of an earlier question do not linger.
  game.NeedToDecideMajorPowers = need;
  if (need != 0) {
    SetDeciderGroup(session, need);
    EnableDoneConditionally(session);
    session.Shell().ShowPhase(false);
    return;
  }
  if (!Initiating) game.ModelessFormActive = 0;
  const TNavalCombatSubPhase next = Initiating ? NCspNavalAirSupportD : NCspCommitSubs;
  // Unlike in NCMoveOn, the next subphase is named in Internet play by the team leader of the side
  // that was up, not by the master. Elsewhere this computer names it itself.
  if (InternetPlay(session)) {
    const TMajorCountry* local = game.LocalMajorPower();
    const bool leader = local != nullptr && local->Side() == side && local->Player != nullptr &&
                        local->Player->TeamLeader();
    if (!leader) {
      SetIdleCheckOn(session);
      return;
    }
  }
  game.SetPendingNCSubPhase(static_cast<std::uint8_t>(next));
}

void NCAskAndRecordCommitSubs(Session& session, TNavalCombatHex& combat, TMajorCountry& Leader) {
  // In game mode 1 the local power is switched to the leader first, so that the question is put in
  // that leader's name.
  if (session.GRL().GameMode == 1) ChangeLocalMajorPower(session, &Leader);
  const bool commit = AskCommitSubs(session, combat.NCHSeaArea, TSmallPoint{});
  // The game can be closed while the question is open. Nothing of the session's game may be
  // touched after that, so no record is built.
  if (session.control.ClosingGame || session.Game() == nullptr) return;
  TRL_NCSY record;
  record.MajPow = static_cast<std::uint8_t>(Leader.Value);
  record.Side = static_cast<std::uint8_t>(Leader.Side());
  record.Hex = TSmallPoint{-1, -1};
  record.CommitSubs = commit;
  NCBuild(session, record);
}

void NCCommitSubsStep(Session& session, TNavalCombatSteps& steps, TNavalCombatHex& combat) {
  TKROVGame& game = *session.Game();
  steps.SearchRollsMade = false;
  ClearSelectableUnits(session);
  // The hexes and the pointer are cleared together. A pointer left set would give this combat the
  // column shifts or the free choice of type from an earlier fight.
  if (session.surpriseHexes) session.surpriseHexes->Clear();
  game.CurrSurpriseHex = nullptr;
  // The two leaders are found once here and kept in the combat. The search takes the active leader
  // from them, and the choice of type asks them.
  combat.AttLeader = combat.SideLeader(session, combat.NCInitiatingSide, false);
  combat.DefLeader = combat.SideLeader(session, combat.NCNonInitiatingSide, false);
  const auto mustAsk = [&](TSides side) {
    // SubsAsked is emptied at the end of each round, so a side with submarines is asked again in
    // the next one, but not twice in the same round.
    return !combat.SubsAsked[SideIndex(side)] && combat.AnySubs(session, side, false, false);
  };
  const bool askA = mustAsk(combat.NCInitiatingSide);
  const bool askD = mustAsk(combat.NCNonInitiatingSide);
  if (!askA && !askD) {
    NCMoveOn(session, NCspSearch);
    return;
  }
  game.NeedToDecideMajorPowers = 0;
  // Both sides start as decided and the lambda below reopens those that must be asked. If just the
  // Axis has submarines to commit, AxisSubsDecided becomes false and AlliedSubsDecided stays true,
  // so nothing waits for an Allied answer.
  steps.AxisSubsDecided = true;
  steps.AlliedSubsDecided = true;
  const auto ask = [&](TSides side, TMajorCountry* leader) {
    (side == TSides::sdAxis ? steps.AxisSubsDecided : steps.AlliedSubsDecided) = false;
    if (leader != nullptr) game.NeedToDecideMajorPowers |= MajorSetOf(leader->Value);
  };
  if (askA) ask(combat.NCInitiatingSide, combat.AttLeader);
  if (askD) ask(combat.NCNonInitiatingSide, combat.DefLeader);
  // The set of powers has to be complete before the deciders are set, since with submarines on
  // both sides two leaders are asked at the same time.
  game.ForceDeciderMP = true;
  SetDeciderGroup(session, game.NeedToDecideMajorPowers);
  // Each leader is asked on its own computer; the second 180 makes the
  // step run again, which then moves on to the search.
  for (TMajorCountry* leader : {askA ? combat.AttLeader : nullptr, askD ? combat.DefLeader : nullptr}) {
    if (leader != nullptr && leader->Local()) NCAskAndRecordCommitSubs(session, combat, *leader);
  }
  if (InternetPlay(session)) ResumeGameControl(session, false);
}

void NCSearchStep(Session& session, TNavalCombatSteps& steps, TNavalCombatHex& combat) {
  // Tested before any roll. Without committed units on both sides the side-done record is built,
  // and in this subphase its acknowledgement finishes the combat.
  if (combat.NoCommittedUnits(session, TSides::sdAxis) ||
      combat.NoCommittedUnits(session, TSides::sdAllied)) {
    NCMessage(session, NCFormat("There is no naval combat in the %s sea area because one or both "
                            "sides have no committed units.",
                            {NCAreaName(combat)}));
    RecordNavalCombatSideDone(session);
    return;
  }
  // The step may run again before the rolls come back as a record; without the flag the master
  // would roll a second time.
  if (steps.SearchRollsMade) return;
  // Set ahead of the master test because the flag is part of the state digest and has to change
  // alike on the computers.
  steps.SearchRollsMade = true;
  if (!IsMasterComputer(session)) return;
  const bool interception = NavalInterceptionInProgress(session);
  const TSeaArea& area = *combat.NCHSeaArea;
  const TSides a = combat.NCInitiatingSide;
  const TSides d = combat.NCNonInitiatingSide;
  TRL_NCSR record;
  // In the first round of an interception the initiating side's roll is already stored in the
  // combat by FightThroughNavalCombat, so it is reused and not rolled again. From the second round
  // on it is rolled like any other.
  if (interception && combat.CombatRound == 1) {
    record.InitRoll = static_cast<std::uint8_t>(combat.SearchRoll[SideIndex(a)]);
    record.InitModifier = area.SASearchRollModifier(a, NCMovingStack(session), false);
  } else {
    record.InitRoll = static_cast<std::uint8_t>(
        RollD10(session, NCFormat("Initiating Side (%s) Search In %s",
                                {std::string(SideName(a)), NCAreaName(combat)})));
    record.InitModifier = area.SASearchRollModifier(a, NCMovingStack(session), !interception);
  }
  // The non-initiating side rolls in every case, an interception's first round included.
  record.NonInitRoll = static_cast<std::uint8_t>(
      RollD10(session, NCFormat("Non-initiating Side (%s) Search In %s",
                              {std::string(SideName(d)), NCAreaName(combat)})));
  record.NonInitModifier = area.SASearchRollModifier(d, NCMovingStack(session), !interception);
  NCBuild(session, record);
}

void NCIncludeSeaBoxesStep(Session& session, TNavalCombatSteps& steps, TNavalCombatHex& combat) {
  steps.SearchRollsMade = false;
  // Points 1 and 2 offer an air combat and points 3 and 4 a submarine combat, so bad weather
  // starts at 3 and skips the air choices.
  combat.CombatTypeDecisionPoint = NCStormy(combat) ? 3 : 1;
  // At least one search succeeded, or the combat would have ended with the search. With both
  // successful each side's sections come from its own roll and are just shown; otherwise the
  // loser's sections are left to NCPickLosingSideSections.
  if (combat.AFound) {
    NCIncludeSectionsBySearch(combat, combat.WinningSide);
    if (combat.DFound) {
      NCIncludeSectionsBySearch(combat, combat.LosingSide);
      AskNavalCombatChoice(session, TNavalCombatChoice::nccShowIncluded);
      return;
    }
    NCPickLosingSideSections(session, combat);
    return;
  }
  // Here only the non-initiating side found the enemy. ApplyNavalCombatSearch has made it the
  // winning side, so the calls are the same as for a lone success of the initiating side.
  NCIncludeSectionsBySearch(combat, combat.WinningSide);
  NCPickLosingSideSections(session, combat);
}

void NCIncludeUSUnitsStep(Session& session, TNavalCombatHex& combat) {
  // The convoys are marked on each computer first, as that needs no decision. A question follows
  // only if some escort may join; otherwise the sequence goes straight on to surprise.
  if (TUnitStack* stack = combat.NCHStack()) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      if (TUnit* u = stack->GetItem(i)) NCAutoIncludeUSConvoy(session, combat, *u);
    }
  }
  if (NCAnyPermittedUSEscort(session, combat)) {
    AskUSNavalCombatUnits(session);
    return;
  }
  NCMoveOn(session, NCspSurprise);
}

void NCSurpriseStep(Session& session, TNavalCombatHex& combat) {
  // Selected before the master test, so that the other computers have the hex ready as well when
  // the points arrive.
  SelectSurpriseHex(session, TSmallPoint::FromPacked(combat.Location()));
  if (!IsMasterComputer(session)) return;
  TMajorCountry* winner = nullptr;
  std::int32_t ax = 0;
  std::int32_t al = 0;
  // The call also fills winner and both sides' points through its reference arguments; winner
  // stays null if it names none.
  const std::uint8_t points = combat.SurprisePointsCalc(session, winner, ax, al);
  if (TSurpriseHex* hex = session.Game()->CurrSurpriseHex) {
    if (winner != nullptr) hex->WinningMajorPower = winner->Value;
    hex->SurprisePointsAvail = points;
  }
  TRL_NCSP record;
  // Held to what a byte can carry: 260 points would be recorded as 255.
  record.AxisSurprise = static_cast<std::uint8_t>(std::clamp(ax, 0, 255));
  record.AlliedSurprise = static_cast<std::uint8_t>(std::clamp(al, 0, 255));
  // The field has to name some power, so a combat without a winner is recorded with Germany.
  // MajPow by itself therefore does not show that there was a winner.
  record.MajPow = static_cast<std::uint8_t>(winner != nullptr ? winner->Value
                                                              : TMajorCountries::mcGermany);
  record.SurprisePoints = points;
  NCBuild(session, record);
}

void NCChooseTypeStep(Session& session, TNavalCombatSteps& steps, TNavalCombatHex& combat) {
  // Walks through four decision points, one for each run: 1 and 2 offer an air combat to the
  // initiating and then the other side, 3 and 4 a submarine combat in the same order. The first
  // legal option is put to that side's leader.
  if (steps.NavalCombatTypeChosen) return;
  const TSurpriseHex* surprise = session.Game()->CurrSurpriseHex;
  // A surprise winner who holds the choice of type is asked at once, and the decision points are
  // not consulted.
  if (surprise != nullptr && surprise->ChooseCombatType) {
    session.Game()->ForceDeciderMP = true;
    SetDeciderMajorPowerIndex(session, static_cast<int>(surprise->WinningMajorPower));
    AskNavalCombatChoice(session, TNavalCombatChoice::nccChooseType);
    return;
  }
  const std::uint8_t point = combat.CombatTypeDecisionPoint;
  const bool initiating = point == 1 || point == 3;
  const TSides side = initiating ? combat.NCInitiatingSide : combat.NCNonInitiatingSide;
  const TNavalCombatType option = point <= 2 ? TNavalCombatType::ncAir : TNavalCombatType::ncSub;
  if (combat.LegalCombatType(session, side, option)) {
    NCForceSoleDecider(session, initiating ? combat.AttLeader : combat.DefLeader);
    AskNavalCombatChoice(session, point <= 2 ? TNavalCombatChoice::nccAir
                                             : TNavalCombatChoice::nccSub);
    return;
  }
  if (!IsMasterComputer(session)) return;
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  const std::uint8_t by = local != nullptr ? local->ID : 0;
  // Past the last point nobody had a legal option left, so surface combat follows without a choice
  // and the record marks it as forced. In a storm this takes two runs: point 3 not legal, point 4
  // not legal, then surface.
  if (point >= 4) {
    TRL_NCTy record;
    record.By = by;
    record.CombatType = static_cast<std::uint8_t>(TNavalCombatType::ncSurface);
    record.SurfaceForced = 1;
    NCBuild(session, record, false);
    return;
  }
  TRL_NCTD record;
  record.By = by;
  // The point moves on through a record and not in place, so the computers leave it together and
  // the step looks at the next option afterwards.
  record.DecisionPoint = static_cast<std::uint8_t>(point + 1);
  NCBuild(session, record, false);
}

// --- The rounds -----------------------------------------------------------------------

// Japan marks bombers as kamikazes on its computer, which then moves on.
void NCKamikazeStep(Session& session, TNavalCombatHex& combat, TMajorCountry& Japan) {
  TKROVGame& game = *session.Game();
  game.ForceDeciderMP = true;
  SetDeciderMajorPower(session, &Japan);
  // The other computers wait. Japan's own computer names the next subphase below, whether or not
  // it is the master.
  if (!Japan.Local()) {
    SetIdleCheckOn(session);
    return;
  }
  // The local power is switched before the choice opens, so that the bombers are picked as Japan.
  ChangeLocalMajorPower(session, &Japan);
  if (const TUnitStack* stack = combat.NCHStack()) ChooseKamikazeBombers(session, *stack);
  game.SetPendingNCSubPhase(static_cast<std::uint8_t>(NCspAntiAirD));
}

void NCStartNavalAirCombat(Session& session, TNavalCombatHex& combat) {
  // Factors and bombers are brought up to date before the tests for fighters and bombers that
  // follow.
  combat.ComputeFactors(session);
  combat.ActivateBombers(session);
  const TSides a = combat.NCInitiatingSide;
  const TSides d = combat.NCNonInitiatingSide;
  // A fight needs fighters on one side and fighters or bombers on the other. Bombers against
  // fighters fight; bombers against bombers do not.
  const bool fight = (combat.AnyFighters(session, a) &&
                      (combat.AnyFighters(session, d) || combat.AnyBombers(session, d))) ||
                     (combat.AnyFighters(session, d) && combat.AnyBombers(session, a));
  if (!fight) {
    ShowInformativeMessage(session, kNCMessageId,
                           "There are no units capable of fighting an air-to-air combat.");
    // Without air-to-air combat the sequence still goes through the kamikazes and the
    // anti-aircraft fire, because bombers can be there to attack ships.
    NCMoveOn(session, NCspKamikaze);
    return;
  }
  // No step object means that the air combat has not begun. An existing one is taken up again
  // below and not built a second time.
  TAirToAirStep* step = session.airToAir.get();
  if (step == nullptr) {
    // The step collects the combat's aircraft, shows and starts its timer;
    // it moves the sequence on to the kamikazes when it ends.
    if (!StartAirToAirStep(session)) {
      NCMessage(session, "There are no units capable of bombing naval units in the attack.");
      NCMoveOn(session, NCspEndRound);
    }
    return;
  }
  EnableDone(session, false);
  if (step->Visible) {
    // A visible step is left alone if its timer runs or is held; otherwise the timer is started
    // again so the combat does not stand still.
    if (!step->TimerOn && !step->AirCombatTimerHeld) TimerOnA2A(session, *step);
    return;
  }
  // A step that exists but is hidden gets its flags back to a fresh start before the timer is
  // turned on.
  step->TimerOn = false;
  step->EngageTimer = true;
  step->Visible = true;
  step->AirCombatTimerHeld = false;
  TimerOnA2A(session, *step);
}

// A unit able to fight in the naval air combat is made ready with sending
// off, alike on every computer: aircraft are taken off their carriers and
// selected, and without separate carrier planes a carrier's planes become a
// temporary carrier plane, made with the same unit number everywhere; an
// aircraft with no air-to-sea type is a fighter.
void NCPrepareNavalAirUnit(Session& session, const TNavalCombatHex& combat, TUnit& U) {
  const TUnit* carrier = U.TransportedByWhom();
  // A unit aboard a transport takes part only if that transport is a carrier; aircraft carried by
  // any other ship are left out.
  const bool seat = !U.AboardTransport() || (carrier != nullptr && IsCarrierType(carrier->UnitType()));
  if (!U.CanFightInNavalAirCombat() || !seat ||
      !combat.UnitIncluded(session, U.Side(), U, true, true)) {
    return;
  }
  // Sending stays off until the function returns. Each computer builds the same records here, so
  // sent copies would apply twice.
  TSendGRLScope quiet(session, false);
  auto* ship = dynamic_cast<TNavalUnit*>(&U);
  const bool carrierPlanes = OptionOn(session, TOptionalRule::CarrierPlanes);
  TUnit* prepared = nullptr;
  // Aircraft take this branch, and so do ships other than carriers. Carriers take it too when
  // carrier planes are separate units, since nothing has to be created for them then.
  if (ship == nullptr || !ship->IsCarrier() || carrierPlanes) {
    U.SetWorking8Bits(0);
    if (U.UnitType() == TUnitType::utFighter || U.UnitType() == TUnitType::utCarrierAir) {
      // Taken off the carrier before being selected, so that the selected unit stands in the stack
      // by itself.
      if (TUnit* on = U.TransportedByWhom(); on != nullptr && U.AboardTransport()) on->UnloadUnit(U);
      RecordUnitSelected(session, U, true);
    }
    // Just aircraft go on to the test for a role; a ship leaves prepared null, and the cast at the
    // end then gives null as well.
    prepared = U.IsAirUnit() ? &U : nullptr;
  } else if (TUnit* plane = ship->CreateTemporaryCarrierPlane(false)) {
    // The temporary plane may start aboard its ship and is unloaded like a real one. Ship and
    // plane are both selected, since together they stand for one carrier.
    if (plane->AboardTransport()) ship->UnloadUnit(*plane);
    RecordUnitSelected(session, *ship, true);
    RecordUnitSelected(session, *plane, true);
    prepared = plane;
  }
  // An air-to-sea value of 0 leaves no choice between fighter and bomber, so the role is recorded
  // without asking the owner.
  if (auto* air = dynamic_cast<TAirUnit*>(prepared); air != nullptr && air->AirSea() == 0) {
    RecordFighterOrBomber(session, *air, static_cast<std::uint8_t>(TAirRole::rFighter));
  }
}

void NCAirAirStep(Session& session, TNavalCombatSteps& steps, TNavalCombatHex& combat) {
  SetIdleCheckOff(session);
  if (!steps.NavalAirToAirStarted) {
    // Set before the work, so a second run of the step neither prepares the units nor starts the
    // combat again.
    steps.NavalAirToAirStarted = true;
    if (TUnitStack* stack = combat.NCHStack()) {
      // The list is copied first because preparing a unit unloads aircraft and can create planes,
      // which may change the stack during the walk.
      std::vector<TUnit*> units;
      for (std::int32_t i = 0; i < stack->Count(); ++i) units.push_back(stack->GetItem(i));
      for (TUnit* u : units) {
        if (u != nullptr) NCPrepareNavalAirUnit(session, combat, *u);
      }
    }
    // The powers with fighters to give a role decide (record 198 starts
    // the combat); with none the combat starts at once.
    if (!AssignNavalAirRoleDeciders(session, combat)) NCStartNavalAirCombat(session, combat);
  }
  // Play on one computer gets the idle check back that was turned off at the start; in Internet
  // play it stays off here.
  if (!InternetPlay(session)) SetIdleCheckOn(session);
}

void NCAntiAirStep(Session& session, TNavalCombatHex& combat, bool NonInitiatingFires) {
  // The flag names the side that shoots, so the bombers looked for are the other side's. With
  // NonInitiatingFires set, the initiating side bombs and the non-initiating side's ships fire.
  const TSides bombing = NonInitiatingFires ? combat.NCInitiatingSide : combat.NCNonInitiatingSide;
  const TSides firing = OppositeSide(bombing);
  const TNavalCombatSubPhase next = NonInitiatingFires ? NCspAntiAirA : NCspNavalAirA;
  if (!combat.AnyBombers(session, bombing)) {
    NCMessage(session, NCFormat("There are no %s bombers.", {std::string(SideName(bombing))}));
    NCMoveOn(session, next);
    return;
  }
  // When the fire starts, no subphase is named here: the anti-aircraft step sets the next one
  // itself.
  if (combat.AnyAAFiringUnits(session)) {
    StartNavalAntiAir(session);
    return;
  }
  // Nobody can fire, and the message tells why: the side has ships without anti-aircraft fire, or
  // it has no ships at all. The bombers' attack still follows.
  NCMessage(session,
          combat.Ships[SideIndex(firing)] != 0
              ? NCFormat("There are no %s surface ships with AA fire capability.",
                       {std::string(SideName(firing))})
              : NCFormat("There are no %s naval air targets.", {std::string(SideName(firing))}));
  NCMoveOn(session, next);
}

void NCNavalAirStep(Session& session, TNavalCombatHex& combat, bool Initiating) {
  const TSides bombing = Initiating ? combat.NCInitiatingSide : combat.NCNonInitiatingSide;
  // Without bombers the second operand is not reached, so no fire is looked up for a side that has
  // none.
  if (combat.AnyBombers(session, bombing) &&
      NCStartNavalCombatFire(session, combat, OppositeSide(bombing))) {
    return;
  }
  // Shown just for missing bombers. Where bombers are present but no target was,
  // NCStartNavalCombatFire has already given its own message.
  if (!combat.AnyBombers(session, bombing)) {
    NCMessage(session, NCFormat("There are no %s bombers.", {std::string(SideName(bombing))}));
  }
  NCMoveOn(session, Initiating ? NCspNavalAirD : NCspEndRound);
}

void NCSurfaceStep(Session& session, TNavalCombatHex& combat, bool Initiating) {
  if (Initiating) {
    // Factors are computed in the initiating half and not again in the answering half below, so a
    // change here reaches both fires.
    combat.ComputeFactors(session);
    const bool axis = combat.AnyShips(session, TSides::sdAxis);
    const bool allied = combat.AnyShips(session, TSides::sdAllied);
    // Both sides need ships before the first shot; otherwise the round ends with neither side
    // firing.
    if (!axis || !allied) {
      if (!axis && !allied) {
        NCMessage(session, "There are no Axis or Allied ships.");
      } else {
        NCMessage(session, NCFormat("There are no %s ships.",
                                {std::string(SideName(axis ? TSides::sdAllied : TSides::sdAxis))}));
      }
      NCMoveOn(session, NCspEndRound);
      return;
    }
    // On success the results are assigned first, and the acknowledgement moves the sequence on to
    // the answering fire.
    if (NCStartNavalCombatFire(session, combat, combat.NCNonInitiatingSide)) return;
    NCMoveOn(session, NCspSurfaceD);
    return;
  }
  if (NCStartNavalCombatFire(session, combat, combat.NCInitiatingSide)) return;
  NCMoveOn(session, NCspEndRound);
}

void NCSubmarineStep(Session& session, TNavalCombatHex& combat, TNavalCombatSubPhase Sub) {
  const TSides a = combat.NCInitiatingSide;
  const TSides d = combat.NCNonInitiatingSide;
  // Runs in four parts: the non-initiating side hunts the initiating side's submarines, these
  // submarines fire, and then the same pair with the sides exchanged. The target passed to
  // NCStartNavalCombatFire is the side being shot at.
  switch (Sub) {
    case NCspASWD:
      combat.ComputeFactors(session);
      if (combat.AnySubs(session, a, true, true)) {
        if (!NCStartNavalCombatFire(session, combat, a)) NCMoveOn(session, NCspSubA);
      } else if (combat.AnySubs(session, d, true, true)) {
        // With no submarines on the initiating side its half is skipped whole: there is nothing to
        // hunt and nothing that could fire in NCspSubA.
        NCMoveOn(session, NCspASWA);
      } else {
        ShowInformativeMessage(session, kNCMessageId,
                               "There are no ships capable of fighting a submarine combat.");
        NCMoveOn(session, NCspEndRound);
      }
      return;
    case NCspSubA:
      if (!NCStartNavalCombatFire(session, combat, d)) NCMoveOn(session, NCspASWA);
      return;
    case NCspASWA:
      // Tested again here, because NCspASWD goes on to NCspSubA without looking at the
      // non-initiating side's submarines.
      if (!combat.AnySubs(session, d, true, true)) {
        NCMoveOn(session, NCspEndRound);
      } else if (!NCStartNavalCombatFire(session, combat, d)) {
        NCMoveOn(session, NCspSubD);
      }
      return;
    case NCspSubD:
      // The last fire of a submarine combat: with or without a target, the round's end comes next.
      if (!NCStartNavalCombatFire(session, combat, a)) NCMoveOn(session, NCspEndRound);
      return;
    default:
      return;
  }
}

// The side's units able to go on, counted by controlling major power
// (Vichy France's for its controller); the power with most decides.
TMajorCountry* NCAbortDecider(Session& session, TNavalCombatHex& combat, TSides Side) {
  std::array<std::int32_t, kMajorCountryCount> counts{};
  if (const TUnitStack* stack = combat.NCHStack()) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u == nullptr || !CanContinueNavalCombat(session, *u, Side)) continue;
      const TMajorCountry* m = u->ControllingMajorPower();
      if (m == nullptr) continue;
      // Counted for the controller, so that Vichy France itself is not made the decider while
      // another power controls it.
      if (m->Value == TMajorCountries::mcVichyFrance && session.Game()->VichyFranceController) {
        m = session.Game()->VichyFranceController;
      }
      ++counts[static_cast<std::size_t>(m->Value)];
    }
  }
  std::size_t best = 0;
  for (std::size_t mc = 1; mc < counts.size(); ++mc) {
    // A tie goes to the power with the lower index, since a later one must have strictly more:
    // counts of 3, 5 and 5 pick the second.
    if (counts[mc] > counts[best]) best = mc;
  }
  // With no unit able to go on there is nobody to ask, and the result is null.
  if (counts[best] == 0) return nullptr;
  return session.countries->Major(static_cast<TMajorCountries>(best));
}

bool NCSideCanContinue(const Session& session, const TNavalCombatHex& combat, TSides Side) {
  const TUnitStack* stack = combat.NCHStack();
  return stack != nullptr &&
         stack->HasUnit([&](const TUnit& u) { return CanContinueNavalCombat(session, u, Side); });
}

void NCAbortStep(Session& session, TNavalCombatSteps& steps, TNavalCombatHex& combat,
               bool Initiating) {
  const bool decided =
      Initiating ? steps.InitiatingSideAbortDecided : steps.NonInitiatingSideAbortDecided;
  // Guards against a second question: the side may have decided already, or the question may still
  // be open when the step runs again.
  if (decided || steps.AbortDecisionAsked) return;
  steps.AbortDecisionAsked = true;
  const TSides a = combat.NCInitiatingSide;
  const TSides d = combat.NCNonInitiatingSide;
  // Both sides are looked at before anyone is asked, because staying makes no sense without an
  // opponent who can fight on.
  const bool dCan = NCSideCanContinue(session, combat, d);
  const bool aCan = NCSideCanContinue(session, combat, a);
  if (!dCan) {
    NCMessage(session, NCFormat("%s side does not have units to continue the naval combat in %s.",
                            {std::string(SideName(d)), NCAreaName(combat)}));
    // The acknowledgement of this record finishes the combat in the two abort subphases.
    RecordNavalCombatSideDone(session);
    return;
  }
  // The initiating side's units are tested only in its own subphase. The non-initiating side is
  // tested in both, so its message above comes first when neither side can go on.
  if (Initiating && !aCan) {
    NCMessage(session, NCFormat("One or both sides do not have units to continue the naval combat "
                            "in %s.",
                            {NCAreaName(combat)}));
    RecordNavalCombatSideDone(session);
    return;
  }
  // After the tests above the side being asked still has a unit able to continue, and the power
  // controlling most of these units answers for it.
  TMajorCountry* decider = NCAbortDecider(session, combat, Initiating ? a : d);
  NCForceSoleDecider(session, decider);
  AskNavalCombatChoice(session, TNavalCombatChoice::nccAbort);
}

void NCNextRoundStep(Session& session, TNavalCombatHex& combat) {
  if (NCSideCanContinue(session, combat, TSides::sdAxis) &&
      NCSideCanContinue(session, combat, TSides::sdAllied)) {
    // Another round starts with the air support and not with the search, so new aircraft can still
    // join.
    NCMoveOn(session, NCspNavalAirSupportA);
    return;
  }
  NCMessage(session, NCFormat("One or both sides do not have units to continue the naval combat in "
                          "%s.",
                          {NCAreaName(combat)}));
  RecordNavalCombatSideDone(session);
}

void NCDestroyKamikaze(Session& session, TUnit& U) {
  if (!OptionOn(session, TOptionalRule::Kamikazes) || !U.IsAirUnit() || !U.Kamikaze()) return;
  // A temporary carrier plane is not lost as a unit of its own; its carrier takes damage instead.
  if (U.IsTempCarrierPlane()) {
    if (TUnit* carrier = U.ParentCarrier()) RecordNavalCombatDamage(session, *carrier);
  } else {
    // The record is filled just to hand the unit number to CountPilotLost; it is not built. The
    // pilot is dealt with before the unit goes to the destroyed units.
    TRL_PDie lost;
    lost.UNum = static_cast<std::uint16_t>(U.ID);
    CountPilotLost(session, lost);
    RecordPilotAssigned(session, U, false);
    U.MoveToDestroyStack("kamikaze", true, false);
  }
}

void NCSettleNavalCombatResult(Session& session, TUnit& U) {
  // Turns the result a ship gathered in the round into its lasting state. A half abort alone
  // lapses, an abort becomes a record, and damage is recorded at once only for a ship on land. At
  // sea the result stays on the ship for now.
  auto* ship = dynamic_cast<TNavalUnit*>(&U);
  if (ship != nullptr && U.OnMap) {
    using enum TNavalUnitDamage;
    switch (ship->NavalCombatResult()) {
      case nudHalfAbort:
        // Half an abort does not carry over: a ship with nudHalfAbort enters the next round with
        // nudNone.
        ship->SetNavalCombatResult(nudNone);
        break;
      case nudAbort:
      case nudDamageAbort: {
        // Every computer builds it alike while sending is off.
        TRL_NCCA record;
        record.UNum = static_cast<std::uint16_t>(U.ID);
        record.KeepResult = true;
        record.Bool1 = true;
        MakeGRLRecord(session, record, TGRLTransaction::Same, true);
        break;
      }
      case nudDamage:
      case nudBottom:
        if (U.OnLand()) RecordNavalCombatDamage(session, U);
        break;
      case nudDamageHalfAbort:
        // The damage is kept and the half abort is dropped. On land the damage is recorded; at sea
        // the result shrinks from nudDamageHalfAbort to nudDamage.
        if (U.OnLand()) {
          RecordNavalCombatDamage(session, U);
        } else {
          ship->SetNavalCombatResult(nudDamage);
        }
        break;
      default:
        break;
    }
    // A ship on land already marked as damaged gets its record here, whatever the switch did.
    // OnMap is read again because the records above may have taken the ship off the map.
    if (U.OnMap && U.OnLand() && ship->Damaged()) RecordNavalCombatDamage(session, U);
  }
  // Such planes last for one round. This stands outside the ship's branch because the plane is an
  // aircraft and fails the cast above.
  if (U.IsTempCarrierPlane()) {
    ApplyDeleteUnit(U);
    ApplyMoveToRemovedPool(U);
  }
}

void NCAbortDamagedNavalUnits(Session& session, TNavalCombatHex& combat, TSides Side) {
  TUnitStack* stack = combat.NCHStack();
  if (stack == nullptr) return;
  // The numbers are gathered first and the records built afterwards, since an abort record can
  // change the stack being walked.
  std::vector<std::uint16_t> ids;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(stack->GetItem(i));
    // Ships already aborting are passed over, so none gets a second abort record.
    if (ship != nullptr && ship->Side() == Side && ship->Damaged() && !ship->Aborting()) {
      ids.push_back(static_cast<std::uint16_t>(ship->ID));
    }
  }
  for (std::uint16_t id : ids) {
    TRL_NCCA record;
    record.UNum = id;
    record.KeepResult = true;
    record.Bool1 = true;
    MakeGRLRecord(session, record, TGRLTransaction::Same, true);
  }
}

bool NCHasDamagedOrAborting(const TNavalCombatHex& combat, TSides Side) {
  const TUnitStack* stack = combat.NCHStack();
  return stack != nullptr && stack->HasUnit([Side](const TUnit& u) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(&u);
    return ship != nullptr && u.Side() == Side && (ship->Damaged() || u.Aborting());
  });
}

}  // namespace

// --- State ----------------------------------------------------------------------------

void TNavalCombatSteps::Digest(TStateDigest& d) const {
  // A flag added to TNavalCombatSteps has to be listed here too, in the same order on all
  // computers; otherwise a difference in it would not show in the digest.
  for (bool flag : {NavalCombatUnderWay, NavalCombatClosed, SearchRollsMade, NavalCombatTypeChosen,
                    AxisSubsDecided, AlliedSubsDecided, NavalAirToAirStarted, AxisAirRolesDone,
                    AlliedAirRolesDone, InitiatingSideAbortDecided, NonInitiatingSideAbortDecided,
                    AbortDecisionAsked}) {
    d.AddBool(flag);
  }
}

// Made on first use, so callers need no null test. DigestNavalCombatSteps reads the pointer
// directly and does not create the object.
TNavalCombatSteps& NavalCombatSteps(Session& session) {
  if (!session.navalCombatSteps) session.navalCombatSteps = std::make_unique<TNavalCombatSteps>();
  return *session.navalCombatSteps;
}

TNavalCombatHexList& NavalCombats(Session& session) {
  if (!session.navalCombats) session.navalCombats = std::make_unique<TNavalCombatHexList>();
  return *session.navalCombats;
}

void DigestNavalCombatSteps(TStateDigest& d, const Session& session) {
  // A session without this object adds nothing to the digest, so the first use of NavalCombatSteps
  // has to fall at the same point on each computer.
  if (session.navalCombatSteps) session.navalCombatSteps->Digest(d);
  // The abort queue and the group chosen from it change alike everywhere.
  if (const TKROVGame* game = session.Game()) {
    const TAbortingUnits& aborting = game->AbortingUnits;
    // Which ships wait, not the order they joined in: no rule reads that
    // order, and a restored game lists them by queue number.
    std::vector<std::uint16_t> queue = aborting.NavalAbortQueue;
    // The copy is sorted, not the game's own queue. Queues of 7, 3 and of 3, 7 both add the size 2
    // and then 3 and 7.
    std::sort(queue.begin(), queue.end());
    d.Add(queue.size(), 4);
    for (const std::uint16_t id : queue) d.Add(id, 2);
    d.Add(static_cast<std::uint32_t>(aborting.AbortQueueCounter), 4);
    d.Add(static_cast<std::uint32_t>(aborting.CurrentAbortQueueNumber), 4);
  }
}

bool StartNavalCombatList(Session& session) {
  TNavalCombatHexList& list = NavalCombats(session);
  // The old combats are freed here, so a pointer to one of them must not be kept. Only the list is
  // rebuilt; CurrNavalCombatID is left as it was.
  list.Clear();
  for (std::int32_t i = 0; session.seaAreas && i < session.seaAreas->Count(); ++i) {
    TSeaArea* area = session.seaAreas->GetItem(i);
    if (area != nullptr && area->CanHaveNavalCombat()) {
      // These combats start without committed submarines and without a stored search roll, unlike
      // the one made for an interception.
      list.Add(std::make_unique<TNavalCombatHex>(session, area, false, 0));
    }
  }
  return list.Count() > 0;
}

TMajorCountrySet NavalCombatSideLeaders(Session& session, TSides Side) {
  TMajorCountrySet leaders = 0;
  // Reads the pointer directly, so asking for the leaders does not create an empty list. A power
  // leading in several combats appears once in the set.
  if (!session.navalCombats) return 0;
  for (std::int32_t i = 0; i < session.navalCombats->Count(); ++i) {
    TNavalCombatHex* combat = session.navalCombats->GetItem(i);
    if (const TMajorCountry* m = combat->SideLeader(session, Side, true)) {
      leaders |= MajorSetOf(m->Value);
    }
  }
  return leaders;
}

std::uint8_t FireFactorByte(std::int32_t Factor) {
  // Values outside a byte are held at its ends and do not wrap: -3 becomes 0 and 300 becomes 255.
  return static_cast<std::uint8_t>(std::clamp(Factor, 0, 255));
}

bool CanContinueNavalCombat(const Session& session, const TUnit& U, TSides Side) {
  const TNavalCombatHex* combat = CurrNavalCombat(session);
  // Without a current combat nobody can go on. Side is tested first, so callers can hand over a
  // mixed stack as it stands.
  if (combat == nullptr || U.Side() != Side) return false;
  const TUnitStack* stack = combat->NCHStack();
  // A unit needs an enemy in the stack, must stand by itself and must not be aborting. Aircraft
  // still aboard their carrier are therefore not counted.
  if (stack == nullptr || !stack->EnemyNavalCombatUnitStack(U) || U.AboardTransport() ||
      U.Aborting()) {
    return false;
  }
  // Ships go on in any weather, aircraft not in a storm or blizzard.
  return U.IsNavalUnit() || (U.IsAirUnit() && !NCStormy(*combat));
}

// --- The step -------------------------------------------------------------------------

void NavalCombatStep(Session& session) {
  TKROVGame* gamePtr = session.Game();
  if (gamePtr == nullptr) return;
  TKROVGame& game = *gamePtr;
  TNavalCombatSteps& steps = NavalCombatSteps(session);
  // One readiness gives one run. A call before the next one is due just resumes control and leaves
  // the state alone.
  if (!game.NavalCombatStepReady) {
    if (InternetPlay(session)) ResumeGameControl(session, false);
    return;
  }
  TNavalCombatHexList& list = NavalCombats(session);
  // The phase may end only when no combat is left and no ship waits to abort; ships without a
  // combat are served further down.
  if (NCAbortQueueEmpty(session) && list.Count() == 0) {
    NCEndNavalCombats(session);
    return;
  }
  // A combat just closed in a naval combat phase: the master alone sets
  // the choice of the next one (record 12); until it comes, this computer
  // stands in the closed combat's subphase and must not take the next
  // combat up there (it would decide for it from a state the master never
  // had).
  if (game.CurrNavalCombatID == -1 && steps.NavalCombatClosed && NCSubPhase(game) != NCspChooseSeaArea &&
      !NavalInterceptionInProgress(session) && !IsMasterComputer(session)) {
    game.NavalCombatStepReady = false;
    if (InternetPlay(session)) ResumeGameControl(session, false);
    return;
  }
  // Consumed before a handler runs, so that a handler or record that sets it again gets another
  // run and does not lose it.
  game.NavalCombatStepReady = false;
  // Outside the choice of a sea area the first combat left is taken up. Its countries have to be
  // built before the steps that test CombatCountries.
  if (game.CurrNavalCombatID == -1 && list.Count() > 0 && NCSubPhase(game) != NCspChooseSeaArea) {
    game.CurrNavalCombatID = 0;
    list.GetItem(0)->BuildCombatCountries(session);
  }
  TNavalCombatHex* combat = CurrNavalCombat(session);
  const TNavalCombatSubPhase sub = NCSubPhase(game);
  if (sub == NCspChooseSeaArea) {
    NCChooseSeaAreaStep(session, steps);
    return;
  }
  if (combat == nullptr) {
    // Only aborting ships are left: they are served before the phase ends.
    if (!NCAbortQueueEmpty(session)) {
      ProcessNavalAbortQueue(session, 2);
      return;
    }
    NCEndNavalCombats(session);
    return;
  }
  // The sides are set again on each run: the phasing side initiates in pNavalCombatA, the other
  // side in pNavalCombatD. An interception's sides were set when it began and must not be
  // overwritten.
  if (!NavalInterceptionInProgress(session)) {
    const bool a = game.Phase() == TPhase::pNavalCombatA;
    combat->NCInitiatingSide = a ? game.FPhasingSide : game.FNonPhasingSide;
    combat->NCNonInitiatingSide = a ? game.FNonPhasingSide : game.FPhasingSide;
  }
  switch (sub) {
    case NCspNavalAirSupportA:
      NCNavalAirSupportStep(session, steps, *combat, true);
      return;
    case NCspNavalAirSupportD:
      NCNavalAirSupportStep(session, steps, *combat, false);
      return;
    case NCspCommitSubs:
      NCCommitSubsStep(session, steps, *combat);
      return;
    case NCspSearch:
      NCSearchStep(session, steps, *combat);
      return;
    case NCspOrveskAbort:
      // Nothing is done in this subphase; it passes straight on to the sea boxes.
      NCMoveOn(session, NCspIncludeSeaBoxes);
      return;
    case NCspIncludeSeaBoxes:
      NCIncludeSeaBoxesStep(session, steps, *combat);
      return;
    case NCspIncludeUSUnits:
      NCIncludeUSUnitsStep(session, *combat);
      return;
    case NCspSurprise:
      NCSurpriseStep(session, *combat);
      return;
    case NCspChooseType:
      NCChooseTypeStep(session, steps, *combat);
      return;
    case NCspAirAir:
      NCAirAirStep(session, steps, *combat);
      return;
    case NCspKamikaze:
      // The subphase is passed over unless the option is on and Japan is in the game and not
      // completely conquered.
      if (OptionOn(session, TOptionalRule::Kamikazes)) {
        TMajorCountry* japan = session.countries->Major(TMajorCountries::mcJapan);
        if (japan != nullptr && japan->LegalMajorCountry() && !japan->CompletelyConquered) {
          NCKamikazeStep(session, *combat, *japan);
          return;
        }
      }
      NCMoveOn(session, NCspAntiAirD);
      return;
    case NCspAntiAirD:
      NCAntiAirStep(session, *combat, true);
      return;
    case NCspAntiAirA:
      NCAntiAirStep(session, *combat, false);
      return;
    case NCspNavalAirA:
      NCNavalAirStep(session, *combat, true);
      return;
    case NCspNavalAirD:
      NCNavalAirStep(session, *combat, false);
      return;
    case NCspASWPreFireD:
      // With the option on, both pre-fire subphases are gone through one after the other; without
      // it the fall-through picks the next step at once. Both ways lead to the same choice below.
      if (OptionOn(session, TOptionalRule::Seawrack)) {
        NCMoveOn(session, NCspASWPreFireA);
        return;
      }
      [[fallthrough]];
    case NCspASWPreFireA:
      // The two kinds of combat part here. An air combat does not come this way, since
      // ApplyNavalCombatTypeChoice sends it elsewhere.
      NCMoveOn(session, combat->CombatType == TNavalCombatType::ncSub ? NCspASWD : NCspSurfaceA);
      return;
    case NCspSurfaceA:
      NCSurfaceStep(session, *combat, true);
      return;
    case NCspSurfaceD:
      NCSurfaceStep(session, *combat, false);
      return;
    case NCspASWD:
    case NCspSubA:
    case NCspASWA:
    case NCspSubD:
      NCSubmarineStep(session, *combat, sub);
      return;
    case NCspEndRound:
      EndNavalCombatRound(session);
      return;
    case NCspAbortA:
      NCAbortStep(session, steps, *combat, true);
      return;
    case NCspAbortD:
      NCAbortStep(session, steps, *combat, false);
      return;
    case NCspNextRound:
      NCNextRoundStep(session, *combat);
      return;
    default:
      return;
  }
}

// --- Round's end and combat's end -----------------------------------------------------

namespace {

// What a round's end does to the units, with sending off: every computer
// builds the records alike.
void NCSettleRoundUnits(Session& session, TNavalCombatHex& combat) {
  TNavalCombatSteps& steps = NavalCombatSteps(session);
  TSendGRLScope quiet(session, false);
  if (session.surpriseHexes) session.surpriseHexes->Clear();
  session.Game()->CurrSurpriseHex = nullptr;
  steps.InitiatingSideAbortDecided = false;
  steps.NonInitiatingSideAbortDecided = false;
  if (session.airAttackHexes) session.airAttackHexes->Clear();
  if (TUnitStack* stack = combat.NCHStack()) {
    // Walked from the end, because destroying a kamikaze takes it out of the stack and would shift
    // the units after it.
    for (std::int32_t i = stack->Count() - 1; i >= 0; --i) {
      TUnit* u = stack->GetItem(i);
      if (u == nullptr) continue;
      u->SetUSNavalCombat(false);
      if (u->IsAirUnit()) u->SetRole(TAirRole::rUndecided);
      // Has to come before the unit table is settled below: that deletes the temporary carrier
      // planes, and a kamikaze among them is still needed to find its carrier.
      NCDestroyKamikaze(session, *u);
    }
  }
  // The whole table is walked and not just the stack, so a result held by a ship that has left the
  // stack is settled too.
  if (TUnitTable* units = session.gameUnits.get()) {
    for (std::int32_t i = units->Count() - 1; i >= 0; --i) {
      if (TUnit* u = units->GetItem(i)) NCSettleNavalCombatResult(session, *u);
    }
  }
}

}  // namespace

void StartNavalAirCombat(Session& session) {
  if (TNavalCombatHex* combat = CurrNavalCombat(session)) NCStartNavalAirCombat(session, *combat);
}

void EndNavalCombatRound(Session& session) {
  // The order matters: the units are settled first, supply is worked out from what is left, and
  // then the aborting ships are queued.
  TNavalCombatHex* combat = CurrNavalCombat(session);
  if (combat == nullptr) return;
  TNavalCombatSteps& steps = NavalCombatSteps(session);
  NCSettleRoundUnits(session, *combat);
  DetermineSupply(session);
  combat->SubsAsked = {};
  steps.AbortDecisionAsked = false;
  QueueAbortingNavalUnits(session, combat->NCInitiatingSide);
  // Raised for a closing combat too. The special cases for the first round of an interception stop
  // applying from here on.
  ++combat->CombatRound;
  combat->CombatType = TNavalCombatType::ncNone;
  EnableDone(session, false);
  // FinishNavalCombat sets this flag before it calls here. A closing combat has no stay-or-abort
  // question to come, so its planes are not landed at this point.
  if (steps.NavalCombatClosed) return;
  // Carrier planes that flew land before the stay-or-abort question.
  std::vector<TUnit*> units;
  if (const TUnitStack* stack = combat->NCHStack()) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) units.push_back(stack->GetItem(i));
  }
  LandCarrierAirUnitsAfterCombat(session, units, 4, TSides::sdNone);
}

void FinishNavalCombat(Session& session) {
  TNavalCombatSteps& steps = NavalCombatSteps(session);
  // Set before the round is ended, as EndNavalCombatRound reads it. It is set even when there is
  // no current combat.
  steps.NavalCombatClosed = true;
  TKROVGame& game = *session.Game();
  TNavalCombatHex* combat = CurrNavalCombat(session);
  if (combat == nullptr) return;
  EndNavalCombatRound(session);
  if (TUnitStack* stack = combat->NCHStack()) {
    // Clears what the round's end left on ships at sea, such as nudDamage, so that it cannot count
    // in a later combat.
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      if (auto* ship = dynamic_cast<TNavalUnit*>(stack->GetItem(i))) {
        ship->SetNavalCombatResult(TNavalUnitDamage::nudNone);
      }
    }
  }
  DetermineSupply(session);
  {
    TSendGRLScope quiet(session, false);
    // A damaged ship may not stay in the area after the combat: those not yet aborting get an
    // abort record, side by side.
    for (TSides side : {combat->NCInitiatingSide, combat->NCNonInitiatingSide}) {
      if (NCHasDamagedOrAborting(*combat, side)) NCAbortDamagedNavalUnits(session, *combat, side);
    }
    TAbortingUnits& aborting = game.AbortingUnits;
    if (TUnitStack* stack = combat->NCHStack()) {
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit* u = stack->GetItem(i);
        // Gathers the ships that abort for each side, those aborting since earlier rounds
        // included, before they are queued.
        if (u == nullptr || !u->IsNavalUnit() || !u->Aborting()) continue;
        auto& group = u->Side() == TSides::sdAllied ? aborting.AlliedAbortingShips
                                                    : aborting.AxisAbortingShips;
        TAbortingUnits::Join(group, static_cast<std::uint16_t>(u->ID));
      }
    }
    QueueAbortingNavalUnits(session, combat->NCInitiatingSide);
    // Built with Initiate false so that DeleteNavalCombat also does what follows a drop. Each
    // computer builds it for itself while sending is off.
    const auto drop = [&session](std::int32_t Index) {
      TRL_NCDe record;
      record.NavalCombatIndex = static_cast<std::uint8_t>(Index);
      record.Initiate = false;
      MakeGRLRecord(session, record, TGRLTransaction::Same, true);
    };
    // The record deletes the entry that combat points to, so combat must not be used below this
    // line. The index is reset afterwards because the drop still needs it.
    drop(game.CurrNavalCombatID);
    game.CurrNavalCombatID = -1;
    steps.NavalCombatUnderWay = false;
    TNavalCombatHexList& list = NavalCombats(session);
    // Other combats can have become impossible through this one. The walk goes from the end so
    // that a drop does not shift the indexes still to come.
    for (std::int32_t i = list.Count() - 1; i >= 0; --i) {
      const TNavalCombatHex* other = list.GetItem(i);
      if (other->NCHSeaArea == nullptr || !other->NCHSeaArea->CanHaveNavalCombat()) drop(i);
    }
  }
  const TAbortingUnits& aborting = game.AbortingUnits;
  const TUnitStacks& stacks = UnitStacks(session);
  // With no ship queued, gathered or returning to base there is nothing to serve, and the abort
  // digression can end at once.
  if (aborting.NavalAbortQueue.empty() && aborting.AxisAbortingShips.empty() &&
      aborting.AlliedAbortingShips.empty() && stacks.ReturnToBaseStack.Count() == 0) {
    EndNavalCombatAbortDigression(session);
    return;
  }
  ProcessNavalAbortQueue(session, 2);
}

void RecordNavalCombatSideDone(Session& session) {
  // Speaks for the local side alone. In Internet play NavalCombatSideAcknowledged waits until both
  // sides have reported.
  TRL_NCDn record;
  record.Side = static_cast<std::uint8_t>(NCLocalSide(session));
  NCBuild(session, record);
}

void DeleteNavalCombat(Session& session, std::int32_t Index, bool Initiate) {
  TNavalCombatHexList& list = NavalCombats(session);
  // A bad index is traced and refused, so a stray record cannot delete outside the list.
  if (Index < 0 || Index >= list.Count()) {
    session.Trace().Line("[UseGRL]: refused NCDe: no naval combat " + std::to_string(Index));
    return;
  }
  list.Delete(Index);
  TKROVGame& game = *session.Game();
  // With Initiate set the combat is just removed; the open selection and the readiness of the step
  // stay as they are.
  if (Initiate) return;
  const bool choosing = NCSubPhase(game) == NCspChooseSeaArea && !game.DigressionInProgress;
  if (choosing) {
    // The choice goes on from the combats left, reset alike everywhere;
    // an open selection window shows them.
    ResetNavalCombatsForSelection(session);
    // The local copy of the shared pointer keeps the form alive while its grid is updated.
    if (const std::shared_ptr<TNavalCombatForm> form = session.view.navalCombatForm) {
      form->UpdateNavalCombatGrid();
    }
  }
  if (list.Count() == 0) {
    game.CurrNavalCombatID = -1;
    // With the last combat gone the selection closes. While a power is
    // still to choose, its Done (sent after the drop, from the computer
    // that dropped) ends the choice and the phase: a step here would end
    // the phase a second time, from the other computer, crossing that
    // Done. With nobody left to choose, or past the choice, every
    // computer's step finds nothing left and ends the phase.
    const bool doneToCome =
        choosing && (game.NeedToDecideMajorPowers | game.SkippedMajorPowers) != 0;
    if (!doneToCome) game.NavalCombatStepReady = true;
  }
  // An index past the shortened list is reset: with two combats left, 2 becomes -1 and the next
  // step picks a combat afresh.
  if (game.CurrNavalCombatID >= list.Count()) game.CurrNavalCombatID = -1;
}

// --- Record effects -------------------------------------------------------------------

void ApplyNavalCombatSearch(Session& session, std::uint8_t InitRoll, std::int32_t InitModifier,
                            std::uint8_t NonInitRoll, std::int32_t NonInitModifier) {
  TNavalCombatHex* combat = CurrNavalCombat(session);
  if (combat == nullptr || combat->NCHSeaArea == nullptr) {
    session.Trace().Line("[UseGRL]: refused NCSR: no current naval combat");
    return;
  }
  const std::size_t a = SideIndex(combat->NCInitiatingSide);
  const std::size_t d = SideIndex(combat->NCNonInitiatingSide);
  combat->SearchRoll[a] = InitRoll;
  combat->SearchRollModifier[a] = static_cast<std::int16_t>(InitModifier);
  combat->SearchRoll[d] = NonInitRoll;
  combat->SearchRollModifier[d] = static_cast<std::int16_t>(NonInitModifier);
  const TSeaArea& area = *combat->NCHSeaArea;
  // A search succeeds when the search number reaches the roll plus its modifier. A number of 5
  // succeeds against a roll of 4 with +1, since 5 >= 5, and fails against 4 with +2. This is the
  // number for the whole area; the sections are tested one by one later.
  combat->AFound = area.SearchNumber(combat->NCInitiatingSide, combat->SubsCommitted[a]) >=
                   InitRoll + InitModifier;
  combat->DFound = area.SearchNumber(combat->NCNonInitiatingSide, combat->SubsCommitted[d]) >=
                   NonInitRoll + NonInitModifier;
  const std::string axisRoll = std::to_string(combat->SearchRoll[0]);
  const std::string alliedRoll = std::to_string(combat->SearchRoll[1]);
  if (combat->AFound || combat->DFound) {
    // When both sides succeed, the initiating side counts as the winner and its leader becomes the
    // active one.
    combat->WinningSide = combat->AFound ? combat->NCInitiatingSide : combat->NCNonInitiatingSide;
    combat->LosingSide = OppositeSide(combat->WinningSide);
    combat->ActiveLeader = combat->AFound ? combat->AttLeader : combat->DefLeader;
    if (combat->AFound && combat->DFound) {
      NCMessage(session, NCFormat("Both searches in %s were successful.  Axis rolled %d; Allied "
                              "rolled %d.",
                              {NCAreaName(*combat), axisRoll, alliedRoll}));
    } else {
      NCMessage(session, NCFormat("Only the search by the %s side in %s was successful.  Axis "
                              "rolled %d; Allied rolled %d.",
                              {std::string(SideName(combat->WinningSide)), NCAreaName(*combat),
                               axisRoll, alliedRoll}));
    }
    NCMoveOn(session, NCspOrveskAbort);
    return;
  }
  NCMessage(session, NCFormat("The searches in %s were unsuccessful.  No naval combat occurs.  Axis "
                          "roll was %d.  Allied roll was %d.",
                          {NCAreaName(*combat), axisRoll, alliedRoll}));
  // With neither side found no fight takes place, yet the combat is closed in the usual way, so it
  // leaves the list and waiting ships are served.
  FinishNavalCombat(session);
}

void ApplyNavalCombatIncludeTypes(Session& session, TSides Side, std::uint8_t Sections) {
  TNavalCombatHex* combat = CurrNavalCombat(session);
  // Five sections give sets from 0 to 31. A larger number or a side other than the two is refused
  // before it can index the sections.
  if (combat == nullptr || Sections > 31 || (Side != TSides::sdAxis && Side != TSides::sdAllied)) {
    session.Trace().Line("[UseGRL]: refused NCPB: no current naval combat or a bad section set");
    return;
  }
  std::uint8_t set = 0;
  std::uint8_t rest = Sections;
  // Takes the number apart from the highest bit down: 10 is below 16, gives up 8 and leaves 2, is
  // below 4, gives up 2 and leaves 0, so bits 3 and 1 are set. For the accepted range the result
  // equals Sections.
  for (int bit = 4; bit >= 0; --bit) {
    if (rest >= (1U << bit)) {
      rest = static_cast<std::uint8_t>(rest - (1U << bit));
      set = static_cast<std::uint8_t>(set | (1U << bit));
    }
  }
  combat->IncludedSections[SideIndex(Side)] = set;
  NCMoveOn(session, NCspIncludeUSUnits);
}

void ApplyNavalCombatTypeChoice(Session& session) {
  TNavalCombatHex* combat = CurrNavalCombat(session);
  if (combat == nullptr) return;
  // Surface and submarine combat begin with the pre-fire subphases; an air combat replaces this
  // below.
  TNavalCombatSubPhase next = NCspASWPreFireD;
  TUnitStack* stack = combat->NCHStack();
  if (combat->CombatType == TNavalCombatType::ncAir) {
    // An air combat chosen in bad weather is not fought. The round ends, and its end clears the
    // type for the next one.
    if (NCStormy(*combat)) {
      NCMessage(session, NCFormat("There is no naval air combat because of the weather in the %s sea "
                              "area.",
                              {NCAreaName(*combat)}));
      next = NCspEndRound;
    } else {
      for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
        if (TUnit* u = stack->GetItem(i); u != nullptr && u->IsAirUnit()) {
          // Roles of an earlier round are taken back, so the owners assign fighters and bombers
          // anew.
          u->SetRole(TAirRole::rUndecided);
        }
      }
      next = NCspAirAir;
    }
  }
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    if (TUnit* u = stack->GetItem(i)) {
      // Done for each combat type, so the mark is renewed both for units that join and for those
      // that dropped out since the last round.
      u->SetInCurrentNavalCombat(combat->UnitIncluded(session, u->Side(), *u, true, true));
    }
  }
  TNavalCombatSteps& steps = NavalCombatSteps(session);
  steps.AxisAirRolesDone = false;
  steps.AlliedAirRolesDone = false;
  // Lets NCAirAirStep prepare the aircraft once more in this round.
  steps.NavalAirToAirStarted = false;
  NCMoveOn(session, next);
}

void NavalCombatSideAcknowledged(Session& session, TSides Side) {
  TKROVGame& game = *session.Game();
  (Side == TSides::sdAxis ? game.AxisNavalCombatDone : game.AlliedNavalCombatDone) = true;
  // In Internet play the sequence waits for both sides. On one computer a single acknowledgement
  // is enough.
  if (InternetPlay(session) && !(game.AxisNavalCombatDone && game.AlliedNavalCombatDone)) {
    SetIdleCheckOn(session);
    return;
  }
  // In the subphases where the side-done record means that nobody can fight on, the combat is
  // finished. After a fire it means that the results are assigned, and the next fire or the
  // round's end follows.
  switch (NCSubPhase(game)) {
    case NCspSearch:
    case NCspSurprise:
    case NCspAbortA:
    case NCspAbortD:
    case NCspNextRound:
      FinishNavalCombat(session);
      return;
    case NCspNavalAirA:
      NCMoveOn(session, NCspNavalAirD);
      return;
    case NCspNavalAirD:
    case NCspSurfaceD:
    case NCspSubD:
      NCMoveOn(session, NCspEndRound);
      return;
    case NCspSurfaceA:
      NCMoveOn(session, NCspSurfaceD);
      return;
    // The same order as in NCSubmarineStep; a change to the sequence has to be made in both
    // places.
    case NCspASWD:
      NCMoveOn(session, NCspSubA);
      return;
    case NCspSubA:
      NCMoveOn(session, NCspASWA);
      return;
    case NCspASWA:
      NCMoveOn(session, NCspSubD);
      return;
    default:
      return;
  }
}

// --- Subphases and Done ---------------------------------------------------------------

void NavalCombatSubPhaseApplied(Session& session, std::uint8_t Value) {
  TNavalCombatSteps& steps = NavalCombatSteps(session);
  TKROVGame& game = *session.Game();
  const auto sub = static_cast<TNavalCombatSubPhase>(Value);
  if (sub == NCspChooseSeaArea && !NavalInterceptionInProgress(session)) {
    // Every computer starts the choice from the same combats.
    ResetNavalCombatsForSelection(session);
  }
  if (sub == NCspNavalAirSupportA) {
    // A new round has to choose its type again; left set, the flag would make NCChooseTypeStep
    // return at once.
    steps.NavalCombatTypeChosen = false;
    const TNavalCombatHex* combat = CurrNavalCombat(session);
    if (!NavalInterceptionInProgress(session)) {
      // The numbering of aborting groups starts over with a combat's first round and runs on
      // through the later ones.
      if (combat == nullptr || combat->CombatRound == 1) game.AbortingUnits.AbortQueueCounter = 0;
      NCNewMovingStackTable(session);
    }
  }
  if (sub == NCspAntiAirD) {
    // Cleared for both sides before the first of the two anti-aircraft fires, so that damage done
    // in an earlier round does not count as done now.
    game.AntiAirDamageDoneAllied = false;
    game.AntiAirDamageDoneAxis = false;
  }
  // The anti-aircraft step that set this subphase closes alike everywhere.
  if (sub == NCspAntiAirA || sub == NCspNavalAirA) CloseNavalAntiAir(session);
}

void NavalCombatMajorPowerDone(Session& session, TMajorCountries MajPow) {
  TKROVGame& game = *session.Game();
  SetIdleCheckOff(session);
  // The next power is worked out before MajPow joins the decided set, so the search starts from
  // the state in which it was deciding.
  const TNextDecider next = FindNextDecidingMajorPower(session, MajPow);
  game.DecidedMajorPowersNSCAirSupp |= MajorSetOf(MajPow);
  if (next.AllDone) {
    const TNavalCombatSubPhase sub = NCSubPhase(game);
    if (sub == NCspChooseSeaArea) {
      // Nobody chooses another sea area: the phase ends as it ends when no
      // combat is left, on every computer alike (the damaged ships are dealt
      // with, the master names the next phase).
      if (!NavalInterceptionInProgress(session)) NCEndNavalCombats(session);
    } else if (sub >= NCspNavalAirSupportA && sub <= NCspAbortD) {
      if (sub == NCspNavalAirSupportA || sub == NCspNavalAirSupportD) ClearSelectableUnits(session);
      // Relies on the order of the subphases in the enumeration: the value after
      // NCspNavalAirSupportA has to be NCspNavalAirSupportD, and so on up to NCspAbortD. A
      // subphase inserted in between changes what follows here.
      const auto following = static_cast<TNavalCombatSubPhase>(static_cast<int>(sub) + 1);
      if (IsMasterComputer(session)) {
        game.SetPendingNCSubPhase(static_cast<std::uint8_t>(following));
      }
    }
  } else if (!next.WaitForOthers) {
    TMajorCountry* power = session.countries->Major(next.NextMP);
    // The next power takes over on this computer if it plays here or in game mode 1. Otherwise
    // this computer stops deciding and its Done is disabled.
    if (power != nullptr && (power->Local() || session.GRL().GameMode == 1)) {
      ChangeLocalMajorPower(session, power);
      if (power->Local()) RecomputeSelectableUnits(session);
      EnableDoneConditionally(session);
    } else {
      game.LocalDeciding = false;
      EnableDone(session, false);
    }
  }
  SetIdleCheckOn(session);
}

void FightThroughNavalCombat(Session& session, std::int32_t SeaArea, std::uint8_t SearchRoll,
                             bool CommitSubs) {
  TSeaArea* area = session.seaAreas ? session.seaAreas->GetItem(SeaArea) : nullptr;
  if (area == nullptr) {
    session.Trace().Line("[UseGRL]: refused NIFi: no sea area " + std::to_string(SeaArea));
    return;
  }
  TKROVGame& game = *session.Game();
  TNavalCombatHexList& list = NavalCombats(session);
  // The combat is added at the end of the list and made current by its index. The interceptor's
  // roll and its committed submarines are handed over, so the first search does not roll that side
  // again.
  const std::int32_t index =
      list.Add(std::make_unique<TNavalCombatHex>(session, area, CommitSubs, SearchRoll));
  game.CurrNavalCombatID = index;
  TNavalCombatHex& combat = *list.GetItem(index);
  // The side that meets the moving stack initiates. With any other answer the sides the combat was
  // made with are kept.
  const TSides opponent = MovingStackOpponentSide(session);
  if (opponent == TSides::sdAxis || opponent == TSides::sdAllied) {
    combat.NCInitiatingSide = opponent;
    combat.NCNonInitiatingSide = OppositeSide(opponent);
  }
  combat.BuildCombatCountries(session);
  TNavalCombatSteps& steps = NavalCombatSteps(session);
  // The step's flags are set before it is marked ready, so that the first run finds a combat under
  // way with no type chosen.
  steps.NavalCombatTypeChosen = false;
  steps.NavalCombatUnderWay = true;
  // The step takes the combat up at this computer's next control step.
  game.FNCSubPhase = static_cast<std::uint8_t>(NCspNavalAirSupportA);
  game.NavalCombatStepReady = true;
  SetIdleCheckOn(session);
}

// A message with its %s and %d filled, in order, from the texts given.
std::string NCFormat(std::string_view Pattern, std::initializer_list<std::string> Args) {
  // Both placeholders take the next text as it stands, so numbers have to come as strings. One
  // without a text left vanishes, surplus texts are ignored and any other percent sign is copied:
  // "%s rolled %d" with Axis and 7 gives "Axis rolled 7".
  std::string out;
  auto arg = Args.begin();
  for (std::size_t i = 0; i < Pattern.size(); ++i) {
    if (Pattern[i] == '%' && i + 1 < Pattern.size() &&
        (Pattern[i + 1] == 's' || Pattern[i + 1] == 'd')) {
      if (arg != Args.end()) out += *arg++;
      ++i;
    } else {
      out += Pattern[i];
    }
  }
  return out;
}

}  // namespace veltrana
