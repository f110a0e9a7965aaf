/*
 * Finds the air-to-air combats of a phase, on the map or within the current naval combat, and
 * takes them one after another through choice, surprise, rolls, unit dispositions and the decision
 * to abort or stay. The state is held in the TAirToAirStep owned by session.airToAir, which exists
 * only while combats remain. Control advances in two ways: AirToAirControlStep acts once each time
 * TimerOn is set, and effect functions such as SetCombatRound or CheckForMoreCombats move the step
 * on alike on the computers in play. Sending a record can end the step at once, so code that goes
 * on after sending one must look the step up again. Combats are numbered from 1 in list order, and
 * records name them by that number.
 */
#include "combat/air_to_air_step.h"

#include "combat/surprise_step.h"

#include "combat/air_to_air_decisions.h"
#include "combat/air_to_air_dialog.h"
#include "combat/air_to_air_rolls.h"

#include <algorithm>
#include <memory>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "units/unit_location_text.h"
#include "game/digressions.h"
#include "game/phase_types.h"
#include "platform/shell.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_air_combat.h"
#include "units/placement_record_effects.h"
#include "game/naval_combat_hex.h"
#include "phases/naval_interception.h"
#include "world/sea_area.h"
#include "game/dialog_manager.h"
#include "units/recording_procedures.h"
#include "units/air_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_list.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

using enum TA2ASubSubPhase;
using enum TPhase;

// Values of the record state's GameMode that DecisionButtonClick tests to settle who may send the
// choice of a combat.
constexpr std::uint8_t kSolitaire = 0;
constexpr std::uint8_t kHotSeatMode = 1;

// Without a game the answer is false, so callers need no null test of their own.
bool InNavalCombatPhase(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr &&
         (game->Phase() == pNavalCombatA || game->Phase() == pNavalCombatD);
}

bool InAirMissionPhase(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && IsAirMissionPhase(game->Phase());
}

// Null when no step is running. Functions that dereference the result at once rely on being called
// only during a step.
TAirToAirStep* StepOf(Session& session) { return session.airToAir.get(); }

// A unit an air-to-air combat may hold: an aircraft not carried, or
// carried by a carrier.
bool CarriedByCarrierOrNot(const TUnit& U) {
  if (!U.AboardTransport()) return true;
  const TUnit* carrier = U.TransportedByWhom();
  // A unit marked as aboard whose transporter cannot be found stays out of the combat.
  if (carrier == nullptr) return false;
  const TUnitType t = carrier->UnitType();
  return t == TUnitType::utCarrier || t == TUnitType::utLightCarrier ||
         t == TUnitType::utASWCarrier;
}

// The lines take their first order stably, by the unit-table orders.
void SortLine(TAirCombatStack& Line, TUnitSortTypes Order) {
  if (Line.Count() < 2) return;
  // This stack stays empty: it serves only to lend its Compare under the wanted order, while the
  // sorting is done on a plain vector.
  TUnitStack keys;
  keys.SetSortType(Order);
  std::vector<TUnit*> units;
  for (std::int32_t i = 0; i < Line.Count(); ++i) units.push_back(Line.GetItem(i));
  // Stability matters for equal units: they keep the order of the scanned stack, so computers
  // holding the same stack arrive at the same line.
  std::stable_sort(units.begin(), units.end(), [&keys](TUnit* a, TUnit* b) {
    return keys.Compare(ItemBytes(a), ItemBytes(b)) < 0;
  });
  Line.Clear();
  for (TUnit* U : units) Line.Add(U);
}

// A combat added to the step, made in the storage of an earlier one where
// the step holds one.
TAirCombatData& NewAirCombat(TAirToAirStep& step, TSmallPoint Hex, bool Night) {
  if (step.SpareCombats.empty()) {
    step.AirCombatData.push_back(std::make_unique<TAirCombatData>(Hex, Night));
  } else {
    // The spare is taken from the back, then renewed with the new hex and time of day, so nothing
    // of its earlier combat may be relied on.
    step.AirCombatData.push_back(std::move(step.SpareCombats.back()));
    step.SpareCombats.pop_back();
    step.AirCombatData.back()->Renew(Hex, Night);
  }
  // The list holds pointers, so this reference stays good when further combats are added and the
  // vector grows.
  return *step.AirCombatData.back();
}

// One scan of a stack for one time of day: a map stack, or the stack of
// the current naval combat (Naval), which takes the units the combat
// includes and the temporary carrier planes, surprised or not.
void ScanStack(Session& session, TAirToAirStep& step, const TUnitStack& Stack, bool Night,
               TSides Phasing, const TNavalCombatHex* Naval = nullptr) {
  // A map stack must first report that it needs a combat at this time of day. The naval stack
  // skips that test, so the sides found there may turn out to be unopposed; later steps deal with
  // that.
  if (Naval == nullptr && !Stack.NeedsAirCombat(Night)) return;
  // The combat is made only when the first fitting unit turns up, so a stack without one adds
  // nothing to the list.
  TAirCombatData* combat = nullptr;
  // Whether the hex is surprised is asked once, of the first unit it matters to.
  int surprised = -1;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    TUnit* U = Stack.GetItem(i);
    if (U == nullptr || U->NightMission() != Night || !U->IsAirUnit()) continue;
    auto* plane = dynamic_cast<TAirUnit*>(U);
    // Of the aircraft at this time of day, those on the ground, those marked as not intercepting
    // and those carried by something other than a carrier take no part.
    if (plane == nullptr || plane->NoIntercept() || !U->Flying() || !CarriedByCarrierOrNot(*U)) continue;
    const TSides side = U->Side();
    if (Naval != nullptr) {
      // Temporary carrier planes are let through even where the naval combat does not report them
      // as included.
      if (!Naval->UnitIncluded(session, side, *U, true, true) && !U->IsTempCarrierPlane()) continue;
    } else if (side != Phasing && session.map) {
      // Reached only for aircraft not of the phasing side. The value -1 means not yet asked; after
      // the first answer, 0 or 1 holds for the rest of the stack, and 1 leaves these aircraft out
      // of the combat.
      if (surprised < 0) surprised = session.map->SurprisedHex(U->Hex(), U) ? 1 : 0;
      if (surprised == 1) continue;
    }
    // A combat at sea is placed at its sea area's Axis box 0, where the
    // area's surprise is kept.
    const TSeaArea* area = U->AtSea && session.seaAreas ? session.seaAreas->GetItem(U->SeaArea())
                                                        : nullptr;
    const TSmallPoint at = area != nullptr ? area->AxisBoxZero() : U->Hex();
    if (combat == nullptr) combat = &NewAirCombat(step, at, Night);
    // The sides are sorted by step.AttackingSide, which must therefore be set before any scan
    // starts.
    const bool attacker = side == step.AttackingSide;
    if (U->Bomber()) {
      (attacker ? combat->ABomber : combat->DBomber)->Add(U);
    } else {
      (attacker ? combat->AFighter : combat->DFighter)->Add(U);
      // A side counts as having a night fighter when at least one non-bomber of its line, in a
      // night combat, is itself a night aircraft. One such unit is enough, wherever it stands in
      // the line.
      if (Night && U->NightMission() && plane->Night()) (attacker ? combat->ANight : combat->DNight) = true;
    }
  }
  if (combat == nullptr) return;
  // The defender's lines use the reverse variants of the attacker's sort orders, so both sides
  // must not be sorted with the same key.
  SortLine(*combat->AFighter, TUnitSortTypes::usFighter);
  SortLine(*combat->DFighter, TUnitSortTypes::usFighterReverse);
  SortLine(*combat->ABomber, TUnitSortTypes::usBomber);
  SortLine(*combat->DBomber, TUnitSortTypes::usBomberReverse);
}

// Every computer takes the carriers' air components out of the return to
// base alike, unrecorded: a deletion sent by one would reach the other after
// its own.
void RemoveTempCarrierPlanes(Session& session) {
  TUnitStack& rtb = UnitStacks(session).ReturnToBaseStack;
  // Runs from the end, because Delete(i) shifts the later entries down and a forward loop would
  // skip the one after each deletion.
  for (std::int32_t i = rtb.Count() - 1; i >= 0; --i) {
    TUnit* U = rtb.GetItem(i);
    if (U == nullptr || !U->IsTempCarrierPlane()) continue;
    // The plane leaves the stack before it is deleted and moved to the removed pool, so the stack
    // does not keep a unit that is out of play.
    rtb.Delete(i);
    ApplyDeleteUnit(*U);
    ApplyMoveToRemovedPool(*U);
  }
}

// The attacking power with most aircraft over all combats; ties go to more
// non-bombers, then to the earlier in the side's ranked order.
TMajorCountry* FindLocationDecider(Session& session, const TAirToAirStep& step) {
  if (!session.countries) return nullptr;
  // Both tallies are indexed by the power's Value and start at zero.
  std::array<int, kMajorCountryCount> bombers{};
  std::array<int, kMajorCountryCount> others{};
  for (const auto& combat : step.AirCombatData) {
    // Only the attacker's two lines are counted; the defender has no say in the order of the
    // combats.
    for (const TAirCombatStack* line : {combat->AFighter.get(), combat->ABomber.get()}) {
      if (line == nullptr) continue;
      for (std::int32_t i = 0; i < line->Count(); ++i) {
        const TUnit* U = line->GetItem(i);
        const TMajorCountry* power = U ? U->ControllingMajorPower() : nullptr;
        if (power != nullptr) ++(U->Bomber() ? bombers : others)[static_cast<std::size_t>(power->Value)];
      }
    }
  }
  const TRankedMajorCountryTable& ranked = step.AttackingSide == TSides::sdAxis
                                               ? session.countries->AxisRanked
                                               : session.countries->AlliedRanked;
  TMajorCountry* best = nullptr;
  int bestTotal = 0;
  int bestOthers = 0;
  for (int i = 0; i < ranked.Count(); ++i) {
    TMajorCountry* power = ranked.GetItem(i);
    if (power == nullptr) continue;
    const auto mc = static_cast<std::size_t>(power->Value);
    const int total = bombers[mc] + others[mc];
    // A power without aircraft in the attacking lines is passed over, so the result is null when
    // no attacking aircraft has a controlling major power.
    if (total == 0) continue;
    // Strict comparisons keep the earlier power on a full tie. Say the ranked powers have 3
    // bombers and 1 other, then 2 and 2, then 2 and 2 again: all total 4, the second displaces the
    // first with 2 others against 1, and the third changes nothing.
    if (best == nullptr || total > bestTotal || (total == bestTotal && others[mc] > bestOthers)) {
      best = power;
      bestTotal = total;
      bestOthers = others[mc];
    }
  }
  return best;
}

// A combat chosen for the first time starts without surprise bonuses. This
// is done by the choosing record on every computer, so that the master,
// which rolls, holds the same bonuses as the computer that chose.
void InitializeChosenCombat(TAirToAirStep& step) {
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr || combat->CombatInitialized) return;
  // The mark makes this a one-time reset. SetCombatRound calls here again for every round, after
  // SurpriseDecision may have set the bonuses, and without the mark it would wipe them out.
  combat->CombatInitialized = true;
  InitializeCombatResultsGrid(step);
  step.ABonus = 0;
  step.DBonus = 0;
}

// A record naming a combat the step does not hold is refused: the
// selection stays and false is returned.
bool SelectCombat(Session& session, TAirToAirStep& step, std::int32_t Index) {
  // With three combats in the list, 1 to 3 are accepted while 0 and 4 are refused. The cast keeps
  // the comparison signed, so a negative number is refused too.
  if (Index < 1 || Index > static_cast<std::int32_t>(step.AirCombatData.size())) {
    RefuseA2ALine(session, "no air-to-air combat numbered " + std::to_string(Index));
    return false;
  }
  step.CurrentSelection = Index;
  return true;
}

// The storage of an ended step's combats waits, emptied, for the next step.
void ParkAirCombatStorage(Session& session) {
  TAirToAirStep& ended = *session.airToAir;
  // This second TAirToAirStep is never played; it exists to hold SpareCombats between steps.
  if (!session.airToAirStorage) session.airToAirStorage = std::make_unique<TAirToAirStep>();
  auto& parked = session.airToAirStorage->SpareCombats;
  for (auto* combats : {&ended.SpareCombats, &ended.AirCombatData}) {
    for (auto& combat : *combats) {
      // Renewing with an empty hex drops the old combat's contents now, so the parked storage does
      // not carry units into a later phase.
      combat->Renew({}, false);
      parked.push_back(std::move(combat));
    }
    // The moves leave null pointers behind, which are cleared so that nobody reads them.
    combats->clear();
  }
}

// The step is over: it hands the phase on.
void EndAirToAirStep(Session& session) {
  // The dialog is closed and the storage parked before the reset, because both hang on the step
  // that the reset destroys. References to the step held by callers are dead after this function.
  if (session.airToAir->Dialog) session.airToAir->Dialog->Close();
  ParkAirCombatStorage(session);
  session.airToAir.reset();
  session.view.airCombatActive = false;
  // With no game, or while the program closes, there is no phase left to hand on to.
  if (session.Game() == nullptr || session.control.ProgramClosing) return;
  EnableDone(session, false);
  TKROVGame& game = *session.Game();
  if (IsAirMissionPhase(game.Phase())) {
    // In an air mission phase control is resumed only in an Internet game, whereas the naval
    // branch below resumes it in every case.
    if (InternetGame(session)) ResumeGameControl(session, false);
    // The master alone sets the next sub-phase; the other computers turn their idle check on and
    // wait, so the phase is not advanced twice.
    if (IsMasterComputer(session)) {
      game.SetPendingAirSubPhase(static_cast<std::uint8_t>(TAirSubPhase::AspAntiAirD));
    } else {
      SetIdleCheckOn(session);
    }
  } else {
    ResumeGameControl(session, false);
    if (IsMasterComputer(session)) {
      game.SetPendingNCSubPhase(static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspKamikaze));
    } else {
      SetIdleCheckOn(session);
    }
  }
}

void Combat_Done_For_Side(Session& session) {
  TAirToAirStep& step = *StepOf(session);
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  if (local == nullptr) return;
  const TSides side = local->Side();
  const bool done =
      side == TSides::sdAxis ? step.AirCombatCompletedAxis : step.AirCombatCompletedAllied;
  // The flag is set by CombatDoneForSide. If the side is already done, a repeated click just
  // resumes control instead of sending a second record.
  if (done) {
    ResumeGameControl(session, false);
    return;
  }
  TRL_ACDn record;
  record.Side = static_cast<std::uint8_t>(side);
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

}  // namespace

// Null when the selection is outside 1 to the number of combats, which covers an empty list and a
// selection of 0. Selection 1 is element 0 of the vector.
TAirCombatData* TAirToAirStep::CurrAirCombat() const {
  if (CurrentSelection < 1 || CurrentSelection > static_cast<std::int32_t>(AirCombatData.size()))
    return nullptr;
  return AirCombatData[static_cast<std::size_t>(CurrentSelection - 1)].get();
}

// Refusing only writes a trace line. The caller must itself return before it changes any state.
void RefuseA2ALine(Session& session, std::string_view Why) {
  session.Trace().Line("[UseGRL]: refused: " + std::string(Why));
}

// Arms a single pass: AirToAirControlStep clears TimerOn before it acts, so each further action
// has to arm it again.
void TimerOnA2A(Session& session, TAirToAirStep& step) {
  step.TimerOn = true;
  SetIdleCheckOn(session);
}

void ShowAirCombatResults(Session& session, TAirToAirStep& step) {
  step.Visible = true;
  // Shows everything gathered in ResultLines, so the caller must have cleared or started the
  // report with AddResultLine beforehand.
  session.Messages().ShowAirCombatResults(step.ResultLines);
  // OK and a key close alike: the control step may take the next record.
  session.GRL().ProcessingGRLsOK = true;
}

void AddResultLine(TAirToAirStep& step, std::string Line, bool ClearFirst) {
  // ClearFirst starts a new report; without it the line is added to the one being built.
  if (ClearFirst) step.ResultLines.clear();
  step.ResultLines.push_back(std::move(Line));
}

void ChangeSeqIndex(TAirToAirStep& step, std::uint8_t NewIndex) {
  if (NewIndex == step.ArrangeUnitsSeqIndex) return;
  // A request for 4 leaves an index of 0 to 3 as it is. FinalMessage and DecisionButtonClick
  // assign 4 directly, and that value is what makes the decision button report the side as done.
  if (NewIndex == 4 && step.ArrangeUnitsSeqIndex <= 3) return;
  step.ArrangeUnitsSeqIndex = NewIndex;
}

// The viewers are copies of the lines, not views of them, so this has to run again after a line
// changes, as ClearBombers does after emptying one.
void SyncA2AViewers(TAirToAirStep& step) {
  const TAirCombatData* combat = step.CurrAirCombat();
  for (std::size_t v = 0; v < 4; ++v) {
    step.Viewers[v].clear();
    // An old selection could point past the end of a shortened line, so each viewer goes back to
    // none selected.
    step.Selected[v] = -1;
  }
  if (combat == nullptr) return;
  // This order is the viewers' numbering: 0 and 1 are the attacker's fighters and bombers, 2 and 3
  // the defender's.
  const TAirCombatLine* lines[4] = {&combat->AFighter, &combat->ABomber, &combat->DFighter,
                                    &combat->DBomber};
  for (std::size_t v = 0; v < 4; ++v) {
    if (!*lines[v]) continue;
    const TAirCombatStack& S = **lines[v];
    for (std::int32_t i = 0; i < S.Count(); ++i) step.Viewers[v].push_back(S.GetItem(i));
  }
}

std::string LocationsGridText(const TAirToAirStep& Step, std::int32_t Row) {
  // Rows count from 1 like the combats, so row 0 and rows beyond the list give an empty text.
  if (Row < 1 || Row > static_cast<std::int32_t>(Step.AirCombatData.size())) return "";
  const TAirCombatData& combat = *Step.AirCombatData[static_cast<std::size_t>(Row - 1)];
  return LocationFullText(MapLocationFull(combat.Hex)) + (combat.Night ? "(Night)" : "");
}

// --- Hex lists -------------------------------------------------------------------------

THexList& AvoidedCombatHexes(Session& session) {
  // Made on first use, so callers can search or add without testing whether the list exists.
  if (!session.avoidedCombatHexes) session.avoidedCombatHexes = std::make_unique<THexList>();
  return *session.avoidedCombatHexes;
}

THexList& InterceptedBombingHexes(Session& session) {
  if (!session.interceptedBombingHexes)
    session.interceptedBombingHexes = std::make_unique<THexList>();
  return *session.interceptedBombingHexes;
}

// --- Start ---------------------------------------------------------------------------

void CollectAirCombats(Session& session, TAirToAirStep& step) {
  const TKROVGame& game = *session.Game();
  // Combats found before are replaced; their storage serves again.
  for (auto it = step.AirCombatData.rbegin(); it != step.AirCombatData.rend(); ++it) {
    // Moved in reverse so that NewAirCombat, which takes from the back, hands the storage out in
    // the former order: combats 1, 2, 3 are stored as 3, 2, 1, and 1 comes off first.
    step.SpareCombats.push_back(std::move(*it));
  }
  step.AirCombatData.clear();
  if (const TNavalCombatHex* naval = CurrNavalCombat(session)) {
    // A naval combat's air combat: its own stack, once, by day; the side
    // opposing a moving stack attacks, else the phase's initiating side.
    TSides attacking = MovingStackOpponentSide(session);
    // If no side opposes a moving stack, the phase decides: in pNavalCombatA the phasing side
    // attacks, otherwise the non-phasing side.
    if (attacking != TSides::sdAxis && attacking != TSides::sdAllied) {
      attacking = game.Phase() == pNavalCombatA ? game.FPhasingSide : game.FNonPhasingSide;
    }
    step.AttackingSide = attacking;
    // A naval combat without a stack leaves the list empty, which makes StartAirToAirStep report
    // that there is nothing to fight.
    if (const TUnitStack* stack = naval->NCHStack()) {
      ScanStack(session, step, *stack, false, game.FPhasingSide, naval);
    }
    // During a naval combat the map is not scanned at all, so combats elsewhere cannot slip into
    // the list.
    return;
  }
  step.AttackingSide = game.FPhasingSide;
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  if (grid == nullptr || !session.map) return;
  const bool nights = OptionOn(session, TOptionalRule::NightMissions);
  // The scan order fixes the number each combat gets. Records carry only that number, so every
  // computer must scan rows and columns in this same order.
  for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
    for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
      const TMapStack* stack = grid->OwnStack(column, row);
      if (stack == nullptr || stack->Count() == 0) continue;
      // A combat needs two aircraft at one time of day: most stacks are
      // passed over on that cheap count alone.
      int day = 0;
      int night = 0;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit* U = stack->GetItem(i);
        if (U != nullptr && U->IsAirUnit()) ++(U->NightMission() ? night : day);
      }
      // With 1 aircraft by day and 3 by night the stack is scanned only if night missions are in
      // play, and then only for the night. Two of one side still pass here; ScanStack asks the
      // stack itself whether it needs a combat.
      if (day < 2 && (!nights || night < 2)) continue;
      if (session.map->GetTerrain(column, row) == TTerrainTypes::teSea) continue;
      // A hex can yield two separate combats, and the day combat then comes before the night one
      // in the list.
      if (day >= 2) ScanStack(session, step, *stack, false, game.FPhasingSide);
      if (nights && night >= 2) ScanStack(session, step, *stack, true, game.FPhasingSide);
    }
  }
}

// Returns false, with session.airToAir untouched, when there is no combat. On true the step exists
// and waits for the first pass of the control step.
bool StartAirToAirStep(Session& session) {
  auto step = std::make_unique<TAirToAirStep>();
  // The parked storage is taken over first so that CollectAirCombats can reuse it; the early
  // return below has to give it back.
  if (session.airToAirStorage) step->SpareCombats = std::move(session.airToAirStorage->SpareCombats);
  CollectAirCombats(session, *step);
  if (step->AirCombatData.empty()) {
    // Nothing to fight: the storage waits for the next step.
    if (session.airToAirStorage) session.airToAirStorage->SpareCombats = std::move(step->SpareCombats);
    return false;
  }
  step->CurrentSelection = 1;
  // Round 0 is the sign by which AirToAirControlStep knows that the choice of a combat has not
  // begun.
  step->A2ACombatRound = 0;
  session.airToAir = std::move(step);
  session.view.airCombatActive = true;
  // The step is looked up at each call instead of being captured, so the function answers false
  // once the step has ended.
  session.view.airCombatListsUnit = [&session](const TUnit& U) {
    const TAirToAirStep* listing = session.airToAir.get();
    if (listing == nullptr) return false;
    return std::any_of(listing->AffectedUnits.begin(), listing->AffectedUnits.end(),
                       [&U](const TAffectedUnit& A) { return A.Unit == &U; });
  };
  EnableDone(session, false);
  // The unique_ptr named step was moved from above, so from here on the step is reached through
  // the session.
  TAirToAirStep& s = *session.airToAir;
  s.Dialog = std::make_shared<AirToAirDialogModel>(session);
  OpenGameDialog(session, AirToAirDialogModel::kDialogNumber);
  s.EngageTimer = true;
  s.Visible = true;
  s.AirCombatTimerHeld = false;
  // The first armed pass finds round 0 and starts the combat selection.
  TimerOnA2A(session, s);
  return true;
}

TAirToAirStep* AirToAirStepFor(Session& session) {
  // The effect of a record can come before this computer has started its own step, so the step is
  // made on demand. Callers must still test for null, since the start finds nothing when there is
  // no combat.
  if (!session.airToAir) StartAirToAirStep(session);
  // A record of a combat this computer finds no combat for: a correct peer
  // could not have sent it.
  if (!session.airToAir) RefuseA2ALine(session, "an air-to-air record with no air-to-air combat on the map");
  return session.airToAir.get();
}

// --- Timer -----------------------------------------------------------------------------

void AirToAirControlStep(Session& session) {
  TAirToAirStep* step = StepOf(session);
  // The window shows what the last step's records changed.
  if (step != nullptr && step->Dialog) step->Dialog->ShowChanges();
  if (step == nullptr || !step->TimerOn) return;
  // Cleared before any action, since the actions below may arm the timer again; clearing it
  // afterwards would lose that.
  step->TimerOn = false;
  if (step->AirCombatsFinished || step->CurrentSelection <= 0) return;
  // A due roll comes before the sub-phase. Computers other than the master drop out here, since
  // their result comes from the master's roll.
  if (step->RollDue) {
    // The master's roll for a request, outside the request's effect.
    if (IsMasterComputer(session)) RollForOneSide(session);
    return;
  }
  if (step->A2ACombatRound == 0) {
    // The decider is forgotten only at this first choice. Later choices within the step come
    // through CheckForMoreCombats with round 1 and keep the same power.
    step->LocationDecider = nullptr;
    step->A2ACombatRound = 1;
    StartCombatSelection(session);
    return;
  }
  switch (step->SubSubPhase) {
    case sspRollDef:
    case sspRollAtt:
      // The second argument is true in sspRollDef, so the defender's roll is requested as the
      // first of the round and the attacker's as the second.
      if (IsMasterComputer(session)) SendRollRequest(session, step->SubSubPhase == sspRollDef);
      return;
    case ssp1stDisposition:
    case ssp2ndDisposition: {
      if (step->SubSubPhase == ssp2ndDisposition) {
        // A further pass during the second disposition does nothing, so the record is not sent
        // twice. StartRollStep clears the flag for the next round.
        if (step->Second_Unit_Disposed) return;
        step->Second_Unit_Disposed = true;
      }
      if (IsMasterComputer(session)) {
        MakeGRLRecord(session, TRL_ACUD{}, TGRLTransaction::Same, true);
      } else {
        // Only the master sends the record; the others resume control so that they can receive it.
        ResumeGameControl(session, false);
      }
      return;
    }
    default:
      return;
  }
}

// --- Choice of the combat ---------------------------------------------------------------

void StartCombatSelection(Session& session) {
  TAirToAirStep& step = *StepOf(session);
  // Carrier planes left in the return to base by the previous combat go before the next one is
  // chosen.
  if (UnitStacks(session).ReturnToBaseStack.Count() > 0) RemoveTempCarrierPlanes(session);
  // Both flags must be down before the button's code runs: a leftover acknowledgement would force
  // index 4 there and report the side as done instead of choosing the combat.
  step.Final_Mess_Shown = false;
  step.Final_Mess_Acknowledged = false;
  // With a single combat there is nothing to choose, so the button's code is run as if the player
  // had confirmed combat 1.
  if (step.AirCombatData.size() == 1) {
    step.CurrentSelection = 1;
    step.SubSubPhase = sspLocation;
    // Index 0 is what leads DecisionButtonClick into its choosing case.
    ChangeSeqIndex(step, 0);
    DecisionButtonClick(session);
    return;
  }
  // The power found first is kept for the rest of the step, even if losses have since changed
  // which power has most aircraft.
  if (step.LocationDecider == nullptr) step.LocationDecider = FindLocationDecider(session, step);
  step.SubSubPhase = sspLocation;
  session.Game()->ForceDeciderMP = true;
  if (step.LocationDecider != nullptr) SetDeciderMajorPower(session, step.LocationDecider);
  // The decider's window offers the combats and its "Combat Chosen" button.
  ShowCombatStep(session, 0);
  // Comes after the window is set up, so the leaders and viewers are those of the combat selected
  // at the moment.
  ShowSelectedCombat(session);
}

// Works out the leaders of both sides for the selected combat and resets its request and
// completion flags. It runs when a row is clicked, when the choice is confirmed and at every new
// round, so it must stay harmless to repeat.
void ShowSelectedCombat(Session& session) {
  TAirToAirStep& step = *StepOf(session);
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr) return;
  // FindAirCombatLeader takes references, so this shared empty line stands in for one that is
  // absent. It must never be filled.
  static const TAirCombatStack kNoLine{false};
  const auto line = [](const TAirCombatLine& S) -> const TAirCombatStack& {
    return S ? *S : kNoLine;
  };
  TMajorCountry* attacker = FindAirCombatLeader(session, line(combat->AFighter), line(combat->ABomber));
  for (auto* S : {combat->AFighter.get(), combat->ABomber.get()}) {
    if (S) S->Leader = attacker;
  }
  combat->ACALeader = attacker;
  combat->ACA_Side = attacker ? attacker->Side() : TSides::sdNone;
  TMajorCountry* defender = FindAirCombatLeader(session, line(combat->DFighter), line(combat->DBomber));
  for (auto* S : {combat->DFighter.get(), combat->DBomber.get()}) {
    if (S) S->Leader = defender;
  }
  combat->ACDLeader = defender;
  combat->ACD_Side = defender ? defender->Side() : TSides::sdNone;
  // Over land a defender without aircraft of its own is represented by the power controlling the
  // hex. ACD_Side was set before this and stays sdNone, so the leader and the side need not agree.
  if (defender == nullptr && session.map && MapLocationFull(combat->Hex).OnLand) {
    combat->ACDLeader = session.map->GetHexControlMajorCountryHex(combat->Hex);
  }
  // The flags belong to one round: left over from an earlier one, they would make the requests or
  // the end of combat look already made.
  step.AxisRollRequested = false;
  step.AlliedRollRequested = false;
  ChangeSeqIndex(step, 0);
  step.AirCombatCompletedAxis = false;
  step.AirCombatCompletedAllied = false;
  SyncA2AViewers(step);
}

void LocationsGridMouseDown(Session& session, std::int32_t Row) {
  TAirToAirStep* step = StepOf(session);
  // Clicks count only while ShowCombatStep has the choice open; confirming the choice closes it
  // again.
  if (step == nullptr || !step->ChoosingLocation) return;
  if (Row < 1 || Row > static_cast<std::int32_t>(step->AirCombatData.size())) return;
  // This changes the selection on this computer alone. The others learn of it from the record that
  // DecisionButtonClick sends.
  step->CurrentSelection = Row;
  ShowSelectedCombat(session);
}

// One button serves the whole combat, and ArrangeUnitsSeqIndex gives its meaning: 0 confirms the
// combat, 1 and 2 report an arrangement as ready, 4 reports the side as done, and other values do
// nothing.
void DecisionButtonClick(Session& session) {
  TAirToAirStep& step = *StepOf(session);
  TKROVGame& game = *session.Game();
  // While the final message is up, a click acknowledges it, and the acknowledgement then selects
  // case 4 whatever the index was.
  if (step.Final_Mess_Shown) {
    step.Final_Mess_Shown = false;
    step.Final_Mess_Acknowledged = true;
  }
  if (step.Final_Mess_Acknowledged) step.ArrangeUnitsSeqIndex = 4;
  switch (step.ArrangeUnitsSeqIndex) {
    case 0: {
      step.ChoosingLocation = false;
      ShowSelectedCombat(session);
      const std::uint8_t mode = session.GRL().GameMode;
      const TMajorCountry* local = game.LocalMajorPower();
      TMajorCountry* decider = step.LocationDecider;
      // In a hot seat game the deciding player takes over the screen, after which the local power
      // is read again because the test below depends on it.
      if (mode == kHotSeatMode && decider != nullptr && local != nullptr &&
          decider->Player != local->Player) {
        ChangeLocalMajorPower(session, decider);
        local = game.LocalMajorPower();
      }
      // The sender is the decider's player, the master when there is no decider, or the solitaire
      // player. If others sent as well, the same combat would be started more than once.
      const bool build = (decider == nullptr && IsMasterComputer(session)) ||
                         (decider != nullptr && local != nullptr &&
                          local->Player == decider->Player) ||
                         mode == kSolitaire;
      if (!build) {
        TGRLState& grl = session.GRL();
        // A computer that does not decide frees its control step and goes back to taking records,
        // or the decider's choice would never reach it.
        grl.ProcessingGRLsOK = true;
        session.control.ControlStepBusy = false;
        SetIdleCheckOn(session);
        return;
      }
      // The round record is held back here. SurpriseDecision has the master send it once the
      // points are settled, and it is not sent at all if the combat is avoided.
      if (game.Phase() == pPortAttack || InNavalCombatPhase(session)) {
        // Surprise points may be spent before the combat's first round.
        TRL_ACSu surprise;
        surprise.CombatIndex = step.CurrentSelection;
        MakeGRLRecord(session, surprise, TGRLTransaction::New, true);
        return;
      }
      TRL_ACRd record;
      record.CombatIndex = step.CurrentSelection;
      record.CombatRound = step.A2ACombatRound;
      MakeGRLRecord(session, record, TGRLTransaction::New, true);
      return;
    }
    case 1:
    case 2:
      ArrangeReadyClick(session);
      return;
    case 4:
      Combat_Done_For_Side(session);
      return;
    default:
      return;
  }
}

// --- Rounds ----------------------------------------------------------------------------

void SetCombatRound(Session& session, std::int32_t Combat_Index, std::uint8_t Combat_Rd) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  if (!SelectCombat(session, step, Combat_Index)) return;
  step.ChoosingLocation = false;
  step.Visible = true;
  step.A2ACombatRound = Combat_Rd;
  // Has to come before the rolls, which use the bonuses, and after SelectCombat, which settles the
  // combat meant.
  InitializeChosenCombat(step);
  ShowSelectedCombat(session);
  // Clearing bombers, closing an exhausted combat and opening round 1 are decided by the master
  // alone; the others join in only for the rolls of a later round.
  if (!IsMasterComputer(session)) {
    // A later round's rolls start on every computer; the master's clearing
    // records that may follow leave whether the combat goes on unchanged.
    if (Combat_Rd > 1 && step.CurrAirCombat()->CombatContinues()) StartRollStep(session, true);
    return;
  }
  ClearUnopposedBombers(session);
  // The clearing records may have ended the step on this computer.
  if (StepOf(session) == nullptr || step.CurrAirCombat() == nullptr) return;
  // Tested after the clearing, because bombers cleared through may have been the last units
  // keeping the combat going.
  if (!step.CurrAirCombat()->CombatContinues()) {
    AddResultLine(step, "No air units capable of fighting remain.", true);
    ShowAirCombatResults(session, step);
    SendCheckForMoreCombats(session);
    return;
  }
  // Round 1 is opened by a record, while later rounds go straight to the rolls.
  if (Combat_Rd == 1) {
    MakeGRLRecord(session, TRL_ACPA{}, TGRLTransaction::New, true);
  } else {
    StartRollStep(session, true);
  }
}

// A side's bombers pass through when the enemy has no fighters left. Each side is tested by
// itself, so both can be cleared in one call, the defender first.
void ClearUnopposedBombers(Session& session) {
  TAirToAirStep& step = *StepOf(session);
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr) return;
  // A line that was never made counts as empty, just like one that has lost its units.
  const auto empty = [](const TAirCombatLine& S) { return !S || S->Count() == 0; };
  const auto clear = [&session](TSides Side) {
    TRL_ACAu record;
    record.Side = static_cast<std::uint8_t>(Side);
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  };
  // With two defending bombers and no attacking fighters, the record names the defender's side,
  // the owner of the bombers, not the side that lacks fighters.
  if (!empty(combat->DBomber) && empty(combat->AFighter)) clear(OppositeSide(step.AttackingSide));
  // The first clearing may have ended the step on this computer.
  if (StepOf(session) == nullptr || step.CurrAirCombat() == nullptr) return;
  if (!empty(combat->ABomber) && empty(combat->DFighter)) clear(step.AttackingSide);
}

void StartRollStep(Session& session, bool EnableTimer) {
  TAirToAirStep& step = *StepOf(session);
  step.LPrompt = "Waiting for the combat die roll.";
  // A round already rolling is left alone, so a second call cannot restart it. The exception is
  // sspBothStaying, from which the next round begins. The test leans on the order of the
  // enumerators.
  if (step.SubSubPhase >= sspRollDef && step.SubSubPhase != sspBothStaying) return;
  step.SubSubPhase = sspRollDef;
  step.First_Unit_Rolled = false;
  step.Second_Unit_Rolled = false;
  step.Second_Unit_Disposed = false;
  // A current combat is required here; the callers see to it before they start the rolls.
  TAirCombatData& combat = *step.CurrAirCombat();
  const auto front = [](const TAirCombatLine& S) -> const TAirUnit* {
    return S ? S->FrontUnit() : nullptr;
  };
  const auto twin = [&front](const TAirCombatLine& Own,
                             const TAirCombatLine& Other) {
    const TAirUnit* f = front(Own);
    if (f == nullptr) return false;
    // At night a front fighter that is not a night aircraft sets the flag, whatever stands
    // opposite.
    if (f->NightMission() && !f->Night()) return true;
    const TAirUnit* o = front(Other);
    // By day the flag needs a twin-engined front fighter facing one that is not. If both are
    // twin-engined, or no fighter stands opposite, neither side is marked.
    return f->TwinEngine() && !f->NightMission() && o != nullptr && !o->TwinEngine();
  };
  // Read from the front units as they stand now, so the flags are worked out anew when each round
  // starts.
  combat.DTwin = twin(combat.DFighter, combat.AFighter);
  combat.ATwin = twin(combat.AFighter, combat.DFighter);
  ChangeSeqIndex(step, 4);
  ShowAirToAirValues(session);
  // Every computer enters the roll phase, but only the master arms the timer, since it is the one
  // that sends the roll requests.
  if (IsMasterComputer(session)) {
    step.AirCombatTimerHeld = false;
    if (EnableTimer) TimerOnA2A(session, step);
  }
}

void UnitDispositionMade(Session& session) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  // This range covers everything from the defender's roll to the first disposition, so the
  // attacker's roll comes next. Any other sub-phase means both rolls are dealt with and the round
  // is closed below.
  if (step.SubSubPhase >= sspRollDef && step.SubSubPhase <= ssp1stDisposition) {
    step.SubSubPhase = sspRollAtt;
    ChangeSeqIndex(step, 4);
    step.AirCombatTimerHeld = false;
    TimerOnA2A(session, step);
    return;
  }
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr) return;
  session.Game()->ForceDeciderMP = true;
  // The attacker's leader decides first whether to abort or stay, which step 5 then shows.
  if (combat->ACALeader != nullptr) SetDeciderMajorPower(session, combat->ACALeader);
  if (combat->CombatContinues()) {
    ShowCombatStep(session, 5);
    return;
  }
  // Looked up before the report is written, since bombers can remain although the combat cannot go
  // on.
  const bool bombers = (combat->ABomber && combat->ABomber->Count() > 0) ||
                       (combat->DBomber && combat->DBomber->Count() > 0);
  step.ResultLines.clear();
  if (bombers) AddResultLine(step, "The remaining bombers were cleared through.", false);
  AddResultLine(step, "No air units capable of fighting remain.", false);
  ShowAirCombatResults(session, step);
  // Status 2 keeps the window open until the player presses the button, instead of moving on to
  // the next combat at once.
  FinalMessage(session, 2);
}

void ClearBombers(Session& session, TSides Side) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr) return;
  // Side is the owner of the bombers, so the line is chosen by whether that side attacks.
  TAirCombatStack* line = Side == step.AttackingSide ? combat->ABomber.get() : combat->DBomber.get();
  if (line != nullptr) {
    for (std::int32_t i = 0; i < line->Count(); ++i) {
      TUnit* U = line->GetItem(i);
      // A unit already listed keeps its first entry, so an earlier fate is neither doubled nor
      // replaced by "Cleared".
      const bool listed = std::any_of(step.AffectedUnits.begin(), step.AffectedUnits.end(),
                                      [U](const TAffectedUnit& A) { return A.Unit == U; });
      if (U != nullptr && !listed) step.AffectedUnits.push_back({U, "Cleared"});
    }
    // The bombers leave the combat but not their map stack: only the line is emptied, which can
    // leave the combat unable to continue.
    line->Clear();
  }
  SyncA2AViewers(step);
  AddResultLine(step, "Air-to-air combat round " + std::to_string(step.A2ACombatRound) + ".", true);
  // Side names the bombers, so Allied bombers cleared through means that the Axis had no fighters,
  // and the other way round.
  if (Side == TSides::sdAllied) {
    AddResultLine(step, "No Axis fighters.", false);
    AddResultLine(step, "All Allied bombers were cleared through.", false);
  } else {
    AddResultLine(step, "No Allied fighters.", false);
    AddResultLine(step, "All Axis bombers were cleared through.", false);
  }
  ShowAirCombatResults(session, step);
}

// --- The steps of a combat as the form shows them ----------------------------------------

void ShowCombatStep(Session& session, std::uint8_t Step) {
  TAirToAirStep& step = *StepOf(session);
  const TAirCombatData* combat = step.CurrAirCombat();
  const bool local = session.Game()->LocalDeciding;
  const auto name = [](const TMajorCountry* P) { return P ? P->Name() : std::string(); };
  // The format must contain %s. Without it the search fails and the text would appear twice around
  // the name.
  const auto waiting = [&](const char* Format, const TMajorCountry* P) {
    const std::string text = Format;
    const std::size_t at = text.find("%s");
    return text.substr(0, at) + name(P) + text.substr(at + 2);
  };
  const TMajorCountry* attacker = combat ? combat->ACALeader : nullptr;
  const TMajorCountry* defender = combat ? combat->ACDLeader : nullptr;
  // Steps 0 to 4 take the abort and stay buttons away; only steps 5 and 6 offer them, and only to
  // the deciding player.
  if (Step <= 4) step.AbortStayButtons = false;
  switch (Step) {
    case 0:
      step.SubSubPhase = sspLocation;
      ChangeSeqIndex(step, 0);
      step.DecisionButtonCaption = "Combat Chosen";
      // Outside Internet games the button shows even when the local power is not the decider,
      // since one screen serves the players.
      step.DecisionButtonVisible = local || !InternetGame(session);
      step.ChoosingLocation = true;
      step.LPrompt = local ? "Choose which air-to-air combat to resolve."
                           : waiting("Waiting for %s to choose a combat location.", step.LocationDecider);
      break;
    case 1:
    case 2: {
      step.SubSubPhase = sspArrange;
      ChangeSeqIndex(step, Step);
      ResumeGameControl(session, false);
      step.DecisionButtonCaption = Step == 1 ? "Axis Ready" : "Allies Ready";
      step.DecisionButtonVisible = local;
      const bool axisAttacks = step.AttackingSide == TSides::sdAxis;
      // Step 1 is the Axis arrangement and step 2 the Allied one, whichever side attacks. If the
      // Allies attack, step 1 compares true with false and gives the defender, who is then the
      // Axis leader.
      const TMajorCountry* leader = (Step == 1) == axisAttacks ? attacker : defender;
      step.LPrompt = local ? "Up arrow moves selected unit towards the front; down arrow moves "
                             "selected unit towards the rear."
                           : waiting("Waiting for %s to arrange units.", leader);
      break;
    }
    case 3:
    case 4: {
      step.SubSubPhase = Step == 3 ? ssp1stUnit : ssp2ndUnit;
      ChangeSeqIndex(step, 4);
      if (Step == 4) step.DecisionButtonVisible = false;
      if (local) break;
      // A displayed value of 8 is treated as 4, no effect, which gives an empty prompt. Otherwise
      // 0 and 1 destroy a unit, 2 and 3 abort one, and 5 and 6 clear one through.
      const std::uint8_t code = step.Roll.Displayed == 8 ? 4 : step.Roll.Result.Result;
      // The same code names opposite sides in the two steps, since the defender rolls first. Code
      // 2 makes the defender choose a unit to abort in step 3, but the attacker in step 4.
      const bool byDefender = Step == 3 ? (code == 0 || code == 2 || code == 5)
                                        : (code == 1 || code == 3 || code == 6);
      const TMajorCountry* leader = byDefender ? defender : attacker;
      step.LPrompt = code <= 1   ? waiting("Waiting for %s to choose a unit to destroy.", leader)
                     : code <= 3 ? waiting("Waiting for %s to choose a unit to abort.", leader)
                     : code == 4 ? std::string()
                                 : waiting("Waiting for %s to choose a unit to clear through.", leader);
      break;
    }
    case 5:
    case 6:
      if (Step == 5) {
        // Returns before anything is changed, so the decision is not offered in a combat that has
        // already run out of fighting units.
        if (combat == nullptr || !combat->CombatContinues()) return;
        session.Game()->ForceDeciderMP = true;
        // Only step 5 appoints the decider here; for step 6 the caller must have done so.
        if (combat->ACALeader != nullptr) SetDeciderMajorPower(session, combat->ACALeader);
      }
      step.SubSubPhase = Step == 5 ? sspAttAbortStay : sspDefAbortStay;
      ChangeSeqIndex(step, 4);
      step.DecisionButtonVisible = false;
      ShowAirToAirValues(session);
      // LocalDeciding is read afresh, because the value taken at the top may be out of date once
      // the decider has been changed.
      step.AbortStayButtons = session.Game()->LocalDeciding;
      step.LPrompt = session.Game()->LocalDeciding
                         ? "Choose to voluntarily abort or stay for another combat round."
                         : waiting("Waiting for %s to decide to abort or stay and fight.",
                                   Step == 5 ? attacker : defender);
      break;
    default:
      return;
  }
  if (Step <= 2) step.Visible = true;
}

// --- End of a combat ------------------------------------------------------------------------

void FinalMessage(Session& session, std::uint8_t Combat_Is_Done_Status) {
  TAirToAirStep* step = StepOf(session);
  if (session.Game() == nullptr || step == nullptr) return;
  // While aircraft are returning to base the message is only noted as shown, and the window and
  // the index are left alone.
  if (session.Game()->DigressionInProgress &&
      session.Game()->CurrentDigression == static_cast<std::uint8_t>(TDigression::digReturnToBase)) {
    step->Final_Mess_Shown = true;
    return;
  }
  // Assigned directly, since ChangeSeqIndex would not go from a lower index to 4.
  if (step->ArrangeUnitsSeqIndex < 4) step->ArrangeUnitsSeqIndex = 4;
  step->Visible = false;
  // Any status but 2 needs no confirmation, so the window stays hidden and the master asks for the
  // next combat.
  if (Combat_Is_Done_Status != 2) {
    SendCheckForMoreCombats(session);
    return;
  }
  step->AirCombatTimerHeld = true;
  step->LPrompt = "This air-to-air combat has been completed.  Press OK - Done to continue.";
  // With this flag up, the next click in DecisionButtonClick counts as the acknowledgement and
  // ends the combat for the side.
  step->Final_Mess_Shown = true;
  step->Visible = true;
}

void SendCheckForMoreCombats(Session& session) {
  // Every computer may call this, but a single record goes out; a second would remove another
  // combat from the list.
  if (!IsMasterComputer(session)) return;
  MakeGRLRecord(session, TRL_ACMC{}, TGRLTransaction::New, true);
}

// The next combat may start only when no aircraft wait to return to base, so a digression handles
// them first and the check is put off until it ends.
void FinishCombatOrReturnToBase(Session& session) {
  if (UnitStacks(session).ReturnToBaseStack.Count() == 0) {
    SendCheckForMoreCombats(session);
    return;
  }
  if (TAirToAirStep* step = StepOf(session)) step->Visible = false;
  StartDigression(session, TDigression::digReturnToBase,
                  TDigressionReturns::drAirReturnToBaseEndOfCombat);
}

void EndOfCombatReturnToBaseDigression(Session& session) {
  // A pass still armed from before the digression must not act on a combat that is about to leave
  // the list.
  if (TAirToAirStep* step = StepOf(session)) step->TimerOn = false;
  SendCheckForMoreCombats(session);
}

void CombatDoneForSide(Session& session, TSides Side_Done) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  TAirCombatData* combat = step.CurrAirCombat();
  // In air mission phases the fighters of both lines go home with the first side's report. The
  // lines are then emptied, so the second report finds nothing to move again.
  if (combat != nullptr && InAirMissionPhase(session)) {
    for (auto* line : {combat->AFighter.get(), combat->DFighter.get()}) {
      if (line == nullptr) continue;
      for (std::int32_t i = 0; i < line->Count(); ++i) {
        if (TUnit* U = line->GetItem(i)) U->MoveToReturnToBaseStack(true);
      }
      line->Clear();
    }
  }
  (Side_Done == TSides::sdAxis ? step.AirCombatCompletedAxis : step.AirCombatCompletedAllied) = true;
  const bool internet = InternetGame(session);
  // An Internet game waits for both sides: if the Axis reports first, nothing more happens until
  // the Allied report arrives. Elsewhere one report ends the combat.
  if (internet && !(step.AirCombatCompletedAxis && step.AirCombatCompletedAllied)) return;
  step.Visible = false;
  // In an Internet game the master alone goes on, so the return to base is not started by each
  // computer for itself.
  if (!internet || IsMasterComputer(session)) FinishCombatOrReturnToBase(session);
}

void CheckForMoreCombats(Session& session) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  // The list of affected units and the abort flags belong to the ended combat and would otherwise
  // mark units in the next one.
  step.AffectedUnits.clear();
  step.ReturnsOutstanding = 0;
  step.AttackerAborting = step.DefenderAborting = false;
  step.AbortStayButtons = false;
  // With the selection out of range nothing is removed, and the step goes on with the list as it
  // is.
  if (step.CurrentSelection > 0 && !step.AirCombatData.empty() &&
      step.CurrentSelection <= static_cast<std::int32_t>(step.AirCombatData.size())) {
    const auto at = step.AirCombatData.begin() + (step.CurrentSelection - 1);
    // The storage is saved before the erase, which would otherwise drop an empty pointer after
    // destroying nothing useful; the next step can then reuse it.
    step.SpareCombats.push_back(std::move(*at));
    step.AirCombatData.erase(at);
  }
  if (step.AirCombatData.empty()) {
    RemoveTempCarrierPlanes(session);
    std::vector<TUnit*> destroyed;
    // The units are copied out and the stack emptied first, so moving them to the destroyed units
    // cannot disturb a stack still being read.
    for (std::int32_t i = 0; i < step.A2ADestroyStack.Count(); ++i) {
      destroyed.push_back(step.A2ADestroyStack.GetItem(i));
    }
    step.A2ADestroyStack.Clear();
    for (TUnit* U : destroyed) {
      if (U != nullptr) U->MoveToDestroyStack("", false, false);
    }
    step.AirCombatsFinished = true;
    // This destroys the step, so the reference is dead from here on and the function must return
    // at once.
    EndAirToAirStep(session);
    return;
  }
  // After the erase the remaining combats are numbered from 1 again. Removing the second of three
  // makes the former third the new second.
  step.CurrentSelection = 1;
  // Round 1 and not 0: a 0 would send the control step through its first-time branch, which
  // forgets the location decider.
  step.A2ACombatRound = 1;
  step.AxisArranged = step.AlliedArranged = false;
  step.AxisArrangementSent = step.AlliedArrangementSent = false;
  StartCombatSelection(session);
}

// --- Surprise --------------------------------------------------------------------------------

void SurpriseQueryA2A(Session& session, std::int32_t CombatIndex) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  if (!SelectCombat(session, step, CombatIndex)) return;
  InitializeChosenCombat(step);
  SelectSurpriseHex(session, step.CurrAirCombat()->Hex);
  const TSurpriseHex* surprise = session.Game()->CurrSurpriseHex;
  // Without a surprise hex the count is 0, the same as having no points left.
  step.SurprisePtsAtStartOfRound = surprise ? surprise->SurprisePointsAvail : 0;
  // Hidden while the winner spends; record 128 goes on with the combat.
  step.Visible = false;
  ProcessSurpriseWinner(session, false);
}

namespace {

// A temporary carrier plane of an avoided combat leaves play, alike on
// every computer: out of the naval combat's sea area, deleted, removed.
void RemoveAvoidingTempCarrierPlane(Session& session, TUnit& U) {
  // The stack of a naval combat exists only in these two phases; in others there is only the
  // return to base to take the plane from.
  const TPhase phase = session.Game()->Phase();
  if (phase == TPhase::pNavalCombatA || phase == TPhase::pNavalCombatD) {
    if (TNavalCombatHex* naval = CurrNavalCombat(session)) {
      if (TUnitStack* stack = naval->NCHStack()) stack->DeleteUnit(&U);
    }
  }
  UnitStacks(session).ReturnToBaseStack.DeleteUnitObject(&U);
  // Comes after the plane has left the stacks, so that neither goes on listing a unit that is out
  // of play.
  ApplyDeleteUnit(U);
  ApplyMoveToRemovedPool(U);
}

}  // namespace

// Unlike SendCheckForMoreCombats this has no test for the master, so the caller must see to it
// that one computer sends it.
void SendSurpriseDecision(Session& session, std::int32_t CombatIndex) {
  TRL_ACSD record;
  record.CombatIndex = CombatIndex;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void SurpriseDecision(Session& session, std::int32_t CombatIndex) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  // An index below 1 keeps the current selection, while one above the range is refused and nothing
  // is changed.
  if (CombatIndex >= 1 && !SelectCombat(session, step, CombatIndex)) return;
  TKROVGame& game = *session.Game();
  // Without a surprise hex nobody won points: nothing is avoided or shifted.
  static const TSurpriseHex kNoSurprise{TSmallPoint{}};
  const TSurpriseHex* surprise = game.CurrSurpriseHex != nullptr ? game.CurrSurpriseHex : &kNoSurprise;
  step.Visible = true;
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr) return;
  if (surprise->AvoidCombat) {
    game.Surprise.SurpriseStepDone = true;
    THexList& avoided = AvoidedCombatHexes(session);
    // Searched first so that a hex with both a day and a night combat is listed once.
    if (!avoided.SearchHex(combat->Hex)) avoided.AddHex(combat->Hex);
    AddResultLine(step, "Combat was avoided by using surprise points.", true);
    ShowAirCombatResults(session, step);
    // A list of its own, so that sending the units away cannot change what the loop walks over.
    const std::vector<TUnit*> units = combat->AllUnits();
    for (TUnit* U : units) {
      // Temporary planes have no base to return to and leave play; other aircraft go to the return
      // to base, except in a port attack, where they are not moved.
      if (U->IsTempCarrierPlane()) {
        RemoveAvoidingTempCarrierPlane(session, *U);
      } else if (game.Phase() != pPortAttack) {
        U->MoveToReturnToBaseStack(true);
      }
    }
    // The lines are freed once their units have been dealt with, but the combat itself stays in
    // the list for CheckForMoreCombats to remove.
    combat->FreeStacks();
    step.AffectedUnits.clear();
    // One end: the combat leaves the list by record 131 alone, once its
    // aircraft are back at base.
    FinishCombatOrReturnToBase(session);
    return;
  }
  game.Surprise.SurpriseStepDone = true;
  step.SurprisePtsAtEndOfRound = surprise->SurprisePointsAvail;
  const TMajorCountry* winner = session.countries ? session.countries->Major(surprise->WinningMajorPower) : nullptr;
  // The winner's increase goes to its own side and its decrease to the enemy. With an increase of
  // 2 and a decrease of 1, an attacking winner gives ABonus 2 and DBonus -1; otherwise ABonus is
  // -1 and DBonus 2.
  if (winner != nullptr && winner->Side() == step.AttackingSide) {
    step.ABonus = surprise->IncreaseAirAir;
    step.DBonus = -static_cast<std::int32_t>(surprise->DecreaseAirAir);
  } else {
    step.ABonus = -static_cast<std::int32_t>(surprise->DecreaseAirAir);
    step.DBonus = surprise->IncreaseAirAir;
  }
  // The bonuses are set on every computer, but only the master sends the round record that
  // SendSurpriseDecision's path was holding back.
  if (IsMasterComputer(session)) {
    TRL_ACRd record;
    record.CombatIndex = step.CurrentSelection;
    record.CombatRound = step.A2ACombatRound;
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  }
}

// --- Digest -----------------------------------------------------------------------------------

void DigestAirToAirStep(TStateDigest& d, const Session& session) {
  const TAirToAirStep* step = session.airToAir.get();
  // Whether a step exists is added first, so having none differs from having an empty one.
  d.AddBool(step != nullptr);
  if (step == nullptr) return;
  const auto line = [&d](const TUnitStack* S) {
    d.AddBool(S != nullptr);
    if (S == nullptr) return;
    // The count goes ahead of the units, so moving a unit from the end of one line to the start of
    // the next changes the digest.
    d.Add(static_cast<std::uint32_t>(S->Count()), 4);
    for (std::int32_t i = 0; i < S->Count(); ++i) {
      const TUnit* U = S->GetItem(i);
      // Units are added by ID, since pointers differ between computers; -1 marks an empty place.
      d.Add(static_cast<std::uint32_t>(U ? U->ID : -1), 4);
    }
  };
  const auto power = [&d](const TMajorCountry* P) {
    // No power is added as 0xFF, which keeps it apart from the power whose Value is 0.
    d.Add(P ? static_cast<std::uint32_t>(P->Value) : 0xFFu, 1);
  };
  d.AddEnum(step->AttackingSide);
  d.Add(static_cast<std::uint32_t>(step->CurrentSelection), 4);
  d.Add(step->A2ACombatRound, 1);
  d.AddEnum(step->SubSubPhase);
  d.Add(static_cast<std::uint32_t>(step->ABonus), 4);
  d.Add(static_cast<std::uint32_t>(step->DBonus), 4);
  power(step->LocationDecider);
  line(&step->A2ADestroyStack);
  d.AddBool(step->AirCombatCompletedAxis);
  d.AddBool(step->AirCombatCompletedAllied);
  const TA2ARoll& roll = step->Roll;
  d.AddBool(roll.FirstRoll);
  d.AddEnum(roll.RollingSide);
  for (std::uint8_t b : {roll.RollerLeader, roll.OpponentLeader, roll.Total, roll.Result.Result,
                         roll.Result.Pilot, roll.Displayed}) {
    d.Add(b, 1);
  }
  d.AddBool(roll.PilotSurvives);
  d.AddBool(roll.FromFighterStack);
  d.Add(static_cast<std::uint32_t>(step->CurrCombatUnit ? step->CurrCombatUnit->ID : -1), 4);
  d.Add(step->AffectedUnits.size(), 4);
  // Entries are read without a null test, so only real units may be put in AffectedUnits, as
  // ClearBombers takes care to do.
  for (const TAffectedUnit& A : step->AffectedUnits) d.Add(static_cast<std::uint32_t>(A.Unit->ID), 4);
  d.AddBool(step->AttackerAborting);
  d.AddBool(step->DefenderAborting);
  d.Add(step->ReturnsOutstanding, 1);
  d.Add(step->AirCombatData.size(), 4);
  // Combats are added in list order, so two computers with the same combats numbered differently
  // get different digests.
  for (const auto& c : step->AirCombatData) {
    d.Add(c->Hex.Packed(), 4);
    for (bool b : {c->Night, c->ANight, c->DNight, c->CombatInitialized, c->ATwin, c->DTwin})
      d.AddBool(b);
    for (const TUnitStack* S : {static_cast<const TUnitStack*>(c->AFighter.get()),
                                static_cast<const TUnitStack*>(c->ABomber.get()),
                                static_cast<const TUnitStack*>(c->DFighter.get()),
                                static_cast<const TUnitStack*>(c->DBomber.get())}) {
      line(S);
    }
    power(c->ACALeader);
    power(c->ACDLeader);
  }
}

}  // namespace veltrana
