/*
 * Runs the land combats of a phase one at a time, from the headquarters support rolls to the
 * clean-up of units at the end. ChangeSubPhase first undoes what the old subphase left behind,
 * then calls the Enter step of the new one, which names the deciding power, sets up the dialog or
 * makes the next record. The master computer makes the dice rolls and pending subphase changes
 * here, while other computers mostly turn on the idle check and wait. The steps share State, the
 * list of combats and CurrCombatID, the index of the combat in hand. When the advance is over, the
 * phase returns to the selection, which drops the finished combat, and an empty list leads to
 * Terminate.
 */
#include "game/land_combat_phase.h"

#include <cstdio>
#include <string>

#include "airmissions/air_phase_cleanup.h"
#include "game/land_combat.h"
#include "combat/land_combat_dialog.h"
#include "combat/land_combat_odds.h"
#include "combat/land_combat_result.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "game/unit_resets.h"
#include "game/digressions.h"
#include "phases/foreign_troop_check.h"
#include "phases/phase_steps.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_land_combat.h"
#include "standins/savegame.h"
#include "game/dialog_manager.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"
#include "world/map.h"
#include "ui/save_commands.h"

namespace veltrana {

namespace {

using enum TLandCombatResSubPhase;
using enum TLandCombatRetreat;

// Gives null while the stacks or their table do not exist yet, so a caller has to test the result,
// as EnterDefenderSnow does before it asks for winterized units.
TMapStack* LCPhaseMapStack(const Session& session, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

// Patterns may use one to three %s, and arguments beyond those in the pattern are ignored. The
// text is cut at 255 characters, so a longer prompt would lose its end without notice.
std::string LCPhaseFormat(const char* Pattern, const std::string& A, const std::string& B = {},
                          const std::string& C = {}) {
  char text[256];
  std::snprintf(text, sizeof text, Pattern, A.c_str(), B.c_str(), C.c_str());
  return text;
}

// A null power gives an empty name, which lets prompts be built before a leader is known.
std::string PowerName(const TMajorCountry* Power) {
  return Power == nullptr ? std::string() : MajorPowerName(Power->Value);
}

// Snow and blizzard both count; in other weather the questions about winterized units are skipped.
bool SnowWeather(const Session& session, TSmallPoint Hex) {
  const TWeatherTypes w = session.map->GetHexWeather(Hex.x, Hex.y);
  return w == TWeatherTypes::wSnow || w == TWeatherTypes::wBlizzard;
}

// The combat's assault odds can be worked out (an attack with factors).
bool AssaultOddsComputable(Session& session, TLandCombatHex& Combat) {
  // The fractional column is taken from the game, but both subphase flags are passed as false,
  // because this test is made before the resolution.
  const TLandCombatOddsState state{session.Game()->LandCombat.FracColumn, false, false};
  return CombatOdds(session, Combat, true, state).Result;
}

// Does not create a dialog: without one the text is dropped, so a step that must show its prompt
// calls EnsureDialog first.
void ShowPrompt(TPhaseLandCombatResolution& Phase, const std::string& Text) {
  if (LandCombatDialogModel* dialog = Phase.Dialog()) dialog->Prompt = Text;
}

// The major power alone decides the step.
void SoleDecider(Session& session, TMajorCountry* Power) {
  // With a null power the deciders stay as they were, so a step without a leader does not leave
  // the game with nobody to decide.
  if (Power != nullptr) SetDeciderMajorPower(session, Power);
}

// The phasing major power with the most combats led, the lower index first.
void MakePhasingLeaderActive(Session& session, TPhaseLandCombatResolution& Phase) {
  // Counts, for each power, the combats in which it leads the phasing side's units, then takes the
  // highest count among the powers of that side. The result is kept in State.SelectingLeader, so
  // later selections find it there and do not count again.
  TLandCombatHexList& combats = *session.landCombats;
  std::array<std::int32_t, kMajorCountryCount> led{};
  const TSides phasing = session.Game()->FPhasingSide;
  for (std::int32_t i = 0; i < combats.Count(); ++i) {
    if (TMajorCountry* leader =
            TLandCombatHex::MPLeader(session, combats.GetItem(i)->CombatHexUnits, phasing)) {
      ++led[static_cast<std::size_t>(leader->Value)];
    }
  }
  TMajorCountry* best = nullptr;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mc));
    if (power == nullptr || power->Side() != phasing) continue;
    // The comparison is strict, so a tie stays with the earlier power: if indexes 1 and 3 both
    // lead two combats, 1 is kept. The first phasing power is taken even with a count of zero, so
    // a leader is found whenever the side has a power at all.
    if (best == nullptr ||
        led[static_cast<std::size_t>(mc)] > led[static_cast<std::size_t>(best->Value)]) {
      best = power;
    }
  }
  Phase.State.SelectingLeader = best;
  ShowPrompt(Phase, LCPhaseFormat("%s is deciding which combat to resolve next.", PowerName(best)));
  SoleDecider(session, best);
}

// The land units of Side in Units that are not winterized.
std::int32_t NotWinterized(const TUnitStack& Units, TSides Side) {
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < Units.Count(); ++i) {
    const TUnit* U = Units.GetItem(i);
    // The cast can give null for a unit that still reports itself as a land unit; it is then
    // counted as not winterized, since SnowUnit cannot be asked of it.
    const auto* L = dynamic_cast<const TLandUnit*>(U);
    if (U->IsLandUnit() && U->Side() == Side && (L == nullptr || !L->SnowUnit())) ++n;
  }
  return n;
}

// The leader decides whether its side leads with winterized units: yes is
// the side's record (325 or 326); no records the odds from its computer,
// which move the phase on.
template <class R>
void AskWinterizedLead(Session& session, TPhaseLandCombatResolution& Phase, TMajorCountry* Leader,
                       const char* Id, const char* Question) {
  // R is the record type of the side that leads, made with its default contents. The prompt and
  // the decider are set on every computer, but the question is put only where the decision is
  // local.
  ShowPrompt(Phase,
             LCPhaseFormat("%s is deciding whether to use winterized units.", PowerName(Leader)));
  SoleDecider(session, Leader);
  if (!session.Game()->LocalDeciding) {
    SetIdleCheckOn(session);
    return;
  }
  if (session.Messages().AskYesNo(Id, LCPhaseFormat(Question, PowerName(Leader)))) {
    MakeGRLRecord(session, R{}, TGRLTransaction::New, false);
  } else {
    // The forced call matters here: the deciding computer need not be the master, and without
    // Force it could merely wait, leaving nobody to record the odds.
    CalculateCurrentOdds(session, true);
  }
}

}  // namespace

// --- State ------------------------------------------------------------------------------

void TLandCombatPhaseState::Digest(TStateDigest& d) const {
  // The order and widths of the values added are part of the digest, so they must be the same on
  // all computers that compare it. A missing leader is written as 255, which keeps it apart from
  // the power with value 0.
  for (const TMajorCountry* power : {SelectingLeader, AttackerLeader, DefenderLeader}) {
    d.Add(power == nullptr ? 255u : static_cast<std::uint32_t>(power->Value), 1);
  }
  for (bool flag : {CombatFinished, RetreatOrderArranged, AxisLossesDone, AlliedLossesDone}) {
    d.AddBool(flag);
  }
  d.Add(AttackerFirstLoss, 1);
  d.Add(DefenderFirstLoss, 1);
  d.Add(static_cast<std::uint32_t>(ChosenCombatIndex), 4);
}

TPhaseLandCombatResolution::TPhaseLandCombatResolution()
    : TPhaseObj(TPhase::pLandCombatResolution) {}
TPhaseLandCombatResolution::~TPhaseLandCombatResolution() = default;

void TPhaseLandCombatResolution::Digest(TStateDigest& d) const {
  d.Add(static_cast<std::uint8_t>(FCurrentSubPhase), 1);
  d.AddBool(ProcessedTerminateOnce);
  // MayProcess is this computer's pace through the retreats (its control
  // step takes up the next retreating unit when it comes to it, one
  // computer before another; a restore sets it again): no shared state.
  State.Digest(d);
}

// Sets the subphase alone, without the leave and enter steps of ChangeSubPhase, so no records are
// made and no dialog changes. A number beyond the advance after combat is ignored and the old
// subphase stays.
void TPhaseLandCombatResolution::SetCurrentSubPhase(TMajorCountries, std::uint8_t SubPhase) {
  if (SubPhase <= static_cast<std::uint8_t>(LCRspAdvanceAfterCombat)) {
    FCurrentSubPhase = static_cast<TLandCombatResSubPhase>(SubPhase);
  }
}

LandCombatDialogModel& TPhaseLandCombatResolution::EnsureDialog(Session& session) {
  if (!FDialog) {
    FDialog = std::make_shared<LandCombatDialogModel>(session);
    // Made in the middle of a combat (a restored game): the step is the
    // subphase's.
    FDialog->FollowSubPhase(FCurrentSubPhase);
  }
  return *FDialog;
}

// Rebuilds the dialog of a restored game from the saved subphase and does not call the Enter
// steps, which would make their records or ask their questions a second time. Buttons are all
// hidden first, then those of the current step are shown if this computer decides.
void TPhaseLandCombatResolution::ResumeRestored(Session& session) {
  const bool deciding = session.Game()->LocalDeciding;
  LandCombatDialogModel& dialog = EnsureDialog(session);
  dialog.FollowSubPhase(FCurrentSubPhase);
  dialog.HideAllButtons();
  dialog.Visible = true;
  switch (FCurrentSubPhase) {
    case LCRspLandCombatSelection:
      dialog.CombatChosenShown = deciding;
      break;
    case LCRspChooseCombatType:
      if (deciding) dialog.Prompt = "Choose Assault or Blitz Combat Result Table";
      dialog.BlitzShown = dialog.AssaultShown = deciding;
      break;
    case LCRspConvertShattered:
      dialog.ConvertShown = deciding;
      break;
    case LCRspAssignLosses:
      ResumeAssignLosses(session, dialog);
      break;
    default:
      break;
  }
  dialog.ShowChanges();
}

// The combat's units listed again; the leader of a side that has not
// assigned its losses yet is named, and this computer's side, when it is
// that one, is offered its marks and OK - Done again (what it owes was
// saved; the marks its player gave before the save were its view, and
// are given again).
void TPhaseLandCombatResolution::ResumeAssignLosses(Session& session, LandCombatDialogModel& dialog) {
  const TKROVGame& game = *session.Game();
  dialog.ForgetPlayersMarks();
  dialog.DisplayCombatUnits();
  dialog.SideLabelsShown = true;
  // Answers for the Allies on any side other than the Axis, sdNone included, so the side has to be
  // checked before the answer is used.
  const auto done = [this](TSides Side) {
    return Side == TSides::sdAxis ? State.AxisLossesDone : State.AlliedLossesDone;
  };
  const TMajorCountry* local = game.LocalMajorPower();
  const TSides localSide = local != nullptr ? local->Side() : TSides::sdNone;
  const TSides attacking = game.FPhasingSide;
  const TSides defending = game.FNonPhasingSide;
  // The local side is compared with the two fighting sides first; a computer with no local power
  // therefore only watches.
  const bool localAssigns = (localSide == attacking || localSide == defending) && !done(localSide);
  if (localAssigns) {
    const TMajorCountry* leader = localSide == attacking ? State.AttackerLeader : State.DefenderLeader;
    dialog.Prompt = LCPhaseFormat("%s is assigning losses to units.", PowerName(leader));
    // Offering the marks again changes nothing of the game that was saved:
    // a side's assignment is done by its OK - Done alone.
    const bool axisDone = State.AxisLossesDone;
    // Both flags are saved before UpdateAssignedLosses and put back after it, so that redrawing
    // the marks cannot count as finishing an assignment. They are part of the digest, and a change
    // on one computer alone would set it apart from the others.
    const bool alliedDone = State.AlliedLossesDone;
    dialog.UpdateAssignedLosses(false);
    State.AxisLossesDone = axisDone;
    State.AlliedLossesDone = alliedDone;
    // A side left nothing to choose (its units lost at once, or its losses
    // taken by the result alone) was offered OK - Done with nothing owed
    // as the assignment began: it is offered so again, whatever the result
    // still counts against it.
    if (!dialog.OKDoneShown && !dialog.LocalSideMayMark()) {
      dialog.Prompt = "All losses for this land combat hex have been assigned.";
      dialog.AttackerLabel() = dialog.Prompt;
      dialog.OKDoneShown = true;
    }
  } else if (!done(attacking) || !done(defending)) {
    // When both sides still owe losses, the attacker's leader is the one named.
    const TMajorCountry* leader = !done(attacking) ? State.AttackerLeader : State.DefenderLeader;
    dialog.Prompt = LCPhaseFormat("%s is assigning losses to units.", PowerName(leader));
  } else {
    dialog.Prompt = "All losses for this land combat hex have been assigned.";
  }
}

// The model is held by a shared pointer, so it is closed explicitly: letting go of this pointer
// need not destroy it if another holder remains.
void TPhaseLandCombatResolution::FreeDialog() {
  if (FDialog) FDialog->Close();
  FDialog.reset();
}

// Gives null without a game or when the phase object is not of this class; callers test for it.
TPhaseLandCombatResolution* LandCombatPhase(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return nullptr;
  return dynamic_cast<TPhaseLandCombatResolution*>(
      game->PhaseObject(TPhase::pLandCombatResolution));
}

// Outside this phase the answer is the selection subphase, so that value alone does not prove that
// a land combat phase is running.
TLandCombatResSubPhase LandCombatSubPhaseNow(const Session& session) {
  const TKROVGame* game = session.Game();
  const TPhaseLandCombatResolution* phase = LandCombatPhase(session);
  if (game == nullptr || phase == nullptr || game->Phase() != TPhase::pLandCombatResolution) {
    return LCRspLandCombatSelection;
  }
  return phase->SubPhase();
}

// The subphase is handed to the game as pending and is not entered within this call, so code after
// the call still runs in the old subphase.
void MasterSetsLCRSubPhase(Session& session, TLandCombatResSubPhase Sub) {
  if (IsMasterComputer(session)) {
    session.Game()->SetPendingLCRSubPhase(static_cast<std::uint8_t>(Sub));
  } else {
    SetIdleCheckOn(session);
  }
}

// Makes the odds record for the combat in hand. It is made when forced, when a single combat is
// left, or on the master; any other computer waits for it.
void CalculateCurrentOdds(Session& session, bool Force) {
  TKROVGame& game = *session.Game();
  TPhaseLandCombatResolution* phase = LandCombatPhase(session);
  const bool one = session.landCombats && session.landCombats->Count() == 1;
  const TMajorCountry* local = game.LocalMajorPower();
  const bool master = local != nullptr ? local->MasterKROV() : IsMasterComputer(session);
  // With two combats and no Force, the master records and sends while the others stop here. With
  // one combat and no Force, all computers pass and record without sending. With Force, the
  // calling computer records and sends, however many combats there are.
  if (!Force && !one && !master) {
    SetIdleCheckOn(session);
    return;
  }
  TRL_LCDO record;
  // The attacker's leader signs the record if it is known, otherwise the local power; with
  // neither, the value is 0.
  const TMajorCountry* by = phase != nullptr && phase->State.AttackerLeader != nullptr
                                ? phase->State.AttackerLeader
                                : local;
  record.By = by != nullptr ? static_cast<std::uint8_t>(by->Value) : 0;
  const LandCombatDialogModel* dialog = phase != nullptr ? phase->Dialog() : nullptr;
  // The combat picked in the dialog goes before CurrCombatID, which serves when there is no dialog
  // or nothing is selected in it.
  record.CombatIndex = dialog != nullptr && dialog->SelectedCombatIndex >= 0
                           ? dialog->SelectedCombatIndex
                           : game.CurrCombatID;
  // With one combat every computer records the odds itself; each keeps its
  // own record.
  const TSendGRLScope sending(session, Force || !one);
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

// --- Initialize -------------------------------------------------------------------------

void TPhaseLandCombatResolution::Initialize() {
  // Readies the phase and has the master roll for headquarters support. The flags are reset before
  // the test for an empty list, because Terminate does its clean-up only while
  // ProcessedTerminateOnce is false.
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  ProcessedTerminateOnce = false;
  MayProcess = false;
  Initialized = true;
  SetStartingCountriesFromHexes(session);
  game.BypassSide(game.FPhasingSide);
  UndoClearAll(session);
  ClearTags(session);
  if (!session.landCombats || session.landCombats->Count() == 0) {
    Terminate(true);
    return;
  }
  ClearSelectableUnits(session);
  // Leaders, loss flags and the chosen combat of an earlier phase must not carry over; a leftover
  // SelectingLeader would keep EnterSelection from naming a new one.
  State = TLandCombatPhaseState{};
  FCurrentSubPhase = LCRspLandCombatSelection;
  if (!IsMasterComputer(session)) {
    SetIdleCheckOn(session);
    return;
  }
  // The HQ support rolls, combat by combat.
  const bool twoD10 = OptionOn(session, TOptionalRule::TwoD10LandCRT);
  TLandCombatHexList& combats = *session.landCombats;
  for (std::int32_t i = 0; i < combats.Count(); ++i) {
    TLandCombatHex& combat = *combats.GetItem(i);
    // The index is set before the rolls, so that the game points at the combat they belong to.
    game.CurrCombatID = i;
    if (combat.HQA != nullptr) {
      TRL_LCHA record;
      record.CombatIndex = static_cast<std::uint8_t>(i);
      // With two dice the support is certain and, as the test stops at the first true part, no die
      // is rolled. With one die the roll must not exceed the headquarters' Reorg value: with a
      // value of 4, a roll of 4 supports and a roll of 5 does not.
      record.Supported = twoD10 || combat.HQA->Reorg() >= RollD10(session, "Attacking HQ Support");
      MakeGRLRecord(session, record, TGRLTransaction::New, false);
    }
    if (combat.HQD != nullptr) {
      TRL_LCHD record;
      record.CombatIndex = static_cast<std::uint8_t>(i);
      record.Supported = twoD10 || combat.HQD->Reorg() >= RollD10(session, "Defending HQ Support");
      MakeGRLRecord(session, record, TGRLTransaction::New, false);
    }
  }
  // Made once after the loop, even if no combat had a headquarters.
  MakeGRLRecord(session, TRL_HQDo{}, TGRLTransaction::New, false);
}

// --- Changing the subphase --------------------------------------------------------------

void TPhaseLandCombatResolution::ChangeSubPhase(std::uint8_t SubPhase, TMajorCountries) {
  // Works in two halves around the assignment of FCurrentSubPhase: the first switch sees the
  // subphase being left, the second the one being entered. Anything that must be cleared on
  // leaving belongs before the assignment. A number out of range is ignored.
  Session& session = CurrentSession();
  if (SubPhase > static_cast<std::uint8_t>(LCRspAdvanceAfterCombat)) return;
  TKROVGame& game = *session.Game();
  TUnitStacks& stacks = UnitStacks(session);
  switch (FCurrentSubPhase) {
    case LCRspLandCombatResolution:
      EnableSave(session, true);
      break;
    case LCRspAssignLosses:
      if (FDialog) FDialog->SideLabelsShown = false;
      break;
    case LCRspRetreats:
      MayProcess = false;
      ClearSelectableUnits(session);
      break;
    case LCRspAdvanceAfterCombat: {
      ClearSelectableUnits(session);
      UndoClearAll(session);
      if (TLandCombatHex* combat = CurrLandCombat(session)) {
        // Headquarters marked as disrupted in this combat are disorganized only now, as the
        // advance ends. This has to come before the selection is entered, since that step takes
        // the combat off the list.
        for (TLandUnit* hq : {combat->HQADisrupted ? combat->HQA : nullptr,
                              combat->HQDDisrupted ? combat->HQD : nullptr}) {
          if (hq != nullptr) hq->ChangeDisOrgStatus(true, true);
        }
      }
      stacks.AdvanceStack.Clear();
      break;
    }
    default:
      break;
  }
  FCurrentSubPhase = static_cast<TLandCombatResSubPhase>(SubPhase);
  // The dialog follows the subphase before the Enter step runs, so that the prompts and buttons
  // set by that step come last and stay.
  if (FDialog) FDialog->FollowSubPhase(FCurrentSubPhase);
  (void)game;
  switch (FCurrentSubPhase) {
    case LCRspLandCombatSelection:
      EnterSelection(session);
      break;
    case LCRspDefSnowUnits:
      EnterDefenderSnow(session);
      break;
    case LCRspAttSnowUnits:
      EnterAttackerSnow(session);
      break;
    case LCRspChooseCombatType:
      EnterChooseType(session);
      break;
    case LCRspLandCombatResolution:
      EnterResolution(session);
      break;
    case LCRspConvertShattered:
      EnterConvert(session);
      break;
    case LCRspAssignLosses:
      EnterAssignLosses(session);
      break;
    case LCRspHexControl:
      EnterHexControl(session);
      break;
    case LCRspRetreats:
      EnterRetreats(session);
      break;
    case LCRspAdvanceAfterCombat:
      EnterAdvance(session);
      break;
  }
  // Tested again because the Enter step may have made the dialog in the meantime.
  if (FDialog) FDialog->ShowChanges();
}

// Removes the combat just finished, takes units out of supply from the rest, and then offers the
// choice of the next combat. The list can run empty at either of the first two stages, and the
// phase then ends.
void TPhaseLandCombatResolution::EnterSelection(Session& session) {
  TKROVGame& game = *session.Game();
  TLandCombatHexList& combats = *session.landCombats;
  if (State.CombatFinished) {
    State.CombatFinished = false;
    if (game.CurrCombatID >= 0 && game.CurrCombatID < combats.Count()) {
      const TLandCombatHex& done = *combats.GetItem(game.CurrCombatID);
      // The hex is read and redrawn before Delete, because done refers to the entry that is about
      // to go.
      session.Views().RedrawHex(done.Hex.x, done.Hex.y);
      combats.Delete(game.CurrCombatID);
    }
    // The old index would now point at a different combat, or past the end, so it is cleared until
    // the next one is set below.
    game.CurrCombatID = -1;
    if (combats.Count() == 0) {
      Terminate(false);
      return;
    }
  }
  // Attackers out of supply leave their attacks; every computer does so
  // alike and keeps its own records.
  {
    const TSendGRLScope quiet(session, false);
    // Both loops run from the end, so that a removal leaves the lower indexes valid: taking out
    // unit 3 of 0 to 4 does not move units 0 to 2.
    for (std::int32_t i = combats.Count() - 1; i >= 0; --i) {
      TLandCombatHex* combat = combats.GetItem(i);
      const TSmallPoint hex = combat->Hex;
      for (std::int32_t u = combat->CombatHexUnits.Count() - 1; u >= 0; --u) {
        TUnit* unit = combat->CombatHexUnits.GetItem(u);
        if (unit == nullptr || !unit->OutOfSupply()) continue;
        TRL_LADl record;
        record.UNum = unit->ID;
        record.OutOfSupply = true;
        MakeGRLRecord(session, record, TGRLTransaction::New, false);
        // The record may have removed the combat along with its last attacker, so it is looked up
        // again by its hex, which was copied beforehand; null ends the work on it.
        combat = combats.FindCombat(hex);
        if (combat == nullptr) break;
      }
      // Combats that remain get their values worked out again, as the loss of a unit changes the
      // totals.
      if (combat != nullptr) combat->ComputeValues(session);
    }
  }
  if (combats.Count() == 0) {
    Terminate(false);
    return;
  }
  LandCombatDialogModel& dialog = EnsureDialog(session);
  if (State.SelectingLeader == nullptr) {
    MakePhasingLeaderActive(session, *this);
  } else {
    dialog.Prompt = LCPhaseFormat("%s is deciding which combat to resolve next.",
                                  PowerName(State.SelectingLeader));
    SoleDecider(session, State.SelectingLeader);
  }
  game.CurrCombatID = 0;
  dialog.HideAllButtons();
  dialog.CombatType.clear();
  dialog.SelectedCombatIndex = 0;
  dialog.ChartsEnabled = true;
  dialog.Visible = true;
  OpenGameDialog(session, LandCombatDialogModel::kDialogNumber);
  // A single combat leaves nothing to choose, so it is taken at once and the button is not shown.
  if (combats.Count() == 1) {
    CombatChosen(session, 0);
  } else {
    dialog.CombatChosenShown = game.LocalDeciding;
  }
}

// Settles whether the defender leads with winterized units. Without snow both questions are
// skipped and the odds are recorded; where the defender has no such choice, the master moves on to
// the attacker's question.
void TPhaseLandCombatResolution::EnterDefenderSnow(Session& session) {
  TKROVGame& game = *session.Game();
  TLandCombatHex* combat = CurrLandCombat(session);
  if (combat == nullptr) return;
  combat->ComputeValues(session);
  const TMapStack* stack = LCPhaseMapStack(session, combat->Hex);
  if (!SnowWeather(session, combat->Hex)) {
    CalculateCurrentOdds(session);
    return;
  }
  // The defender has this choice only under the two-dice rule, and only with a stack that
  // qualifies and an attack that has factors.
  if (!OptionOn(session, TOptionalRule::TwoD10LandCRT) || stack == nullptr ||
      !stack->SnowStack(false) || !AssaultOddsComputable(session, *combat)) {
    MasterSetsLCRSubPhase(session, LCRspAttSnowUnits);
    return;
  }
  // If no plain land unit stands on the defending side, winterized units lead anyway, so the
  // master records it without a question.
  if (NotWinterized(*stack, game.FNonPhasingSide) == 0) {
    if (IsMasterComputer(session)) MakeGRLRecord(session, TRL_LCSD{}, TGRLTransaction::New, false);
    return;
  }
  // A defender that declines records the odds, which move the phase on to
  // the attacker's choice.
  AskWinterizedLead<TRL_LCSD>(session, *this, State.DefenderLeader, "landcombat.defence.winterized",
                              "Use winterized units to lead defense (%s)?  If you do, your first "
                              "loss must come from a winterized unit.");
}

// The attacker's counterpart, possible with one die as well as two. Whenever there is no choice to
// make, the odds are recorded directly and the combat goes on.
void TPhaseLandCombatResolution::EnterAttackerSnow(Session& session) {
  TKROVGame& game = *session.Game();
  TLandCombatHex* combat = CurrLandCombat(session);
  if (combat == nullptr) return;
  combat->ComputeValues(session);
  const bool twoD10 = OptionOn(session, TOptionalRule::TwoD10LandCRT);
  const TUnitStack& units = combat->CombatHexUnits;
  if (!SnowWeather(session, combat->Hex) || !units.SnowStack(!twoD10) ||
      !AssaultOddsComputable(session, *combat)) {
    CalculateCurrentOdds(session);
    return;
  }
  const std::int32_t plain = NotWinterized(units, game.FPhasingSide);
  if (plain == 0) {
    if (IsMasterComputer(session)) MakeGRLRecord(session, TRL_LCSA{}, TGRLTransaction::New, false);
    return;
  }
  // The half is rounded up. With 5 units, 3 of them plain, 2 is less than 3 and no question is
  // asked; with 4 units, 2 of them plain, 2 is not less than 2 and the leader is asked. The
  // two-dice rule has no such test.
  if (!twoD10 && units.Count() - plain < (units.Count() + 1) / 2) {
    // Half the land units are winterized but not half of all units: the
    // attacker has no choice to make, and the combat goes on as if it had
    // declined.
    CalculateCurrentOdds(session);
    return;
  }
  AskWinterizedLead<TRL_LCSA>(session, *this, State.AttackerLeader, "landcombat.attack.winterized",
                              "Use winterized units to lead attack (%s)?  If you do, your first "
                              "loss must come from a winterized unit.");
}

void TPhaseLandCombatResolution::EnterChooseType(Session& session) {
  TKROVGame& game = *session.Game();
  TLandCombatHex* combat = CurrLandCombat(session);
  if (combat == nullptr) return;
  combat->ComputeValues(session);
  const TMap& map = *session.map;
  const TTerrainTypes terrain = map.GetWeatherTerrain(combat->Hex.x, combat->Hex.y);
  // A single one of these conditions gives the choice to the defender: a fort, no attacking armor,
  // a city, or terrain other than clear, forest or desert once weather is counted. An armored
  // attack on a clear hex without fort or city leaves it to the attacker.
  const bool defenderChooses =
      combat->Fort || !combat->AttackerArmor ||
      map.GetCity(combat->Hex.x, combat->Hex.y) != TCityTypes::cyNone ||
      (terrain != TTerrainTypes::teClear && terrain != TTerrainTypes::teForest &&
       terrain != TTerrainTypes::teDesert);
  TMajorCountry* chooser = nullptr;
  if (defenderChooses) {
    chooser = combat->DefenderCountry;
    // The table is preset to suit the side that chooses, assault for the defender and blitz for
    // the attacker, before any answer is given.
    game.LandCombat.IsAssault = true;
  } else {
    const CountryState& countries = *session.countries;
    chooser = (game.FPhasingSide == TSides::sdAxis ? countries.AxisRanked : countries.AlliedRanked)
                  .LeaderInSet(combat->AttLandMPs);
    game.LandCombat.IsAssault = false;
  }
  SoleDecider(session, chooser);
  LandCombatDialogModel& dialog = EnsureDialog(session);
  // LocalDeciding is read after SoleDecider, which may have changed who decides.
  if (game.LocalDeciding) {
    dialog.Prompt = "Choose Assault or Blitz Combat Result Table";
    dialog.BlitzShown = dialog.AssaultShown = true;
  } else {
    dialog.Prompt =
        LCPhaseFormat("%s is choosing Assault or Blitz Combat Result Table", PowerName(chooser));
    SetIdleCheckOn(session);
  }
}

// Only the master goes on, since dice rolled on several computers would give different results.
// The values are refreshed first, and the defection test comes before the combat is resolved.
void TPhaseLandCombatResolution::EnterResolution(Session& session) {
  if (!IsMasterComputer(session)) {
    SetIdleCheckOn(session);
    return;
  }
  TLandCombatHex* combat = CurrLandCombat(session);
  if (combat == nullptr) return;
  combat->ComputeValues(session);
  VichyDefectionTest(session);
  ResolveCurrentLandCombat(session);
}

// Every computer shows the prompt, but the button appears only where the attacker's leader
// decides.
void TPhaseLandCombatResolution::EnterConvert(Session& session) {
  TKROVGame& game = *session.Game();
  SoleDecider(session, State.AttackerLeader);
  LandCombatDialogModel& dialog = EnsureDialog(session);
  dialog.Prompt = LCPhaseFormat("%s is deciding whether to convert shattered results to retreats.",
                                PowerName(State.AttackerLeader));
  dialog.ConvertShown = game.LocalDeciding;
  if (!game.LocalDeciding) SetIdleCheckOn(session);
}

// --- Process, the advance and the end ----------------------------------------------------

void TPhaseLandCombatResolution::Process() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  if (FDialog) FDialog->ShowChanges();
  // Nothing moves on while a digression or a naval combat is under way.
  if (game.DigressionInProgress || game.CurrNavalCombatID >= 0) return;
  switch (FCurrentSubPhase) {
    case LCRspRetreats:
      // MayProcess holds back the next retreating unit until this computer is ready for it;
      // leaving the retreats clears it.
      if (MayProcess) TakeUpRetreatingUnit(session);
      break;
    case LCRspAdvanceAfterCombat:
      // What may still advance changes as the units move into the hex.
      if (UnitStacks(session).AdvanceStack.Count() > 0) RecomputeSelectableUnits(session);
      break;
    default:
      // Catches a list that has run empty by other means than the selection step. Once the
      // clean-up has been done, ProcessedTerminateOnce keeps this test from ending the phase
      // again.
      if ((!session.landCombats || session.landCombats->Count() == 0) && !ProcessedTerminateOnce) {
        Terminate(false);
      }
      break;
  }
}

// Called as a power finishes its advance. It either waits for others, closes the combat, or passes
// the decision to the next power on this computer.
void TPhaseLandCombatResolution::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  const TNextDecider next = FindNextDecidingMajorPower(session, MajPow);
  if (next.WaitForOthers) return;
  if (next.AllDone) {
    UnitStacks(session).AdvanceStack.Clear();
    // This flag makes EnterSelection remove the combat; without it the same combat would be
    // offered again. It is set on each computer that gets here, while the change of subphase is
    // left to the master.
    State.CombatFinished = true;
    MasterSetsLCRSubPhase(session, LCRspLandCombatSelection);
    return;
  }
  // With no local power left, this computer stops deciding. In hot seat play it goes on instead
  // and switches to the next power, since all players share the one computer.
  if (next.NoLocalLeft && session.GRL().GameMode != 1) {  // not hot seat
    game.LocalDeciding = false;
    EnableDone(session, false);
    return;
  }
  ChangeLocalMajorPower(session, session.countries->Major(next.NextMP));
  EnableDone(session, game.LocalDeciding);
}

namespace {

// A unit landed by an invasion is done with its transport: the transport
// is no longer unloading it, and the unit no longer counts as unloaded.
void EndInvasionUnload(TUnit& U) {
  // The transport gives up just its unloading state: trtyIng1U becomes trtyIng1, the two unloaded
  // states become none, and other states stay. The unit itself is cleared even if it had no
  // transport.
  if (TUnit* transport = U.WasAboardWhom()) {
    switch (transport->TransType()) {
      case TTransType::trtyUnloaded1:
      case TTransType::trtyUnloaded2:
        transport->SetTransType(TTransType::trtyNone);
        break;
      case TTransType::trtyIng1U:
        transport->SetTransType(TTransType::trtyIng1);
        break;
      default:
        break;
    }
  }
  U.SetTransType(TTransType::trtyNone);
}

}  // namespace

void TPhaseLandCombatResolution::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  // A late or repeated call after the phase has changed does nothing.
  if (game.Phase() != TPhase::pLandCombatResolution) return;
  SetIdleCheckOff(session);
  // Terminate can run more than once, because fixing overstacked hexes leads back to it. The
  // clean-up is kept to the first run, so DidNothing also counts only then.
  if (!ProcessedTerminateOnce) {
    ProcessedTerminateOnce = true;
    ClearSelectableUnits(session);
    game.CurrCombatID = -1;
    UndoClearAll(session);
    if (session.gameUnits) {
      TUnitTable& units = *session.gameUnits;
      for (std::int32_t i = 0; i < units.Count(); ++i) {
        TUnit* U = units.GetItem(i);
        if (U == nullptr) continue;
        // Units that fired as anti-aircraft are disorganized here, and the flag is cleared so that
        // it does not carry into later phases.
        if (U->AAFired()) {
          U->ChangeDisOrgStatus(true, true);
          U->SetAAFired(false);
        }
      }
      for (std::int32_t i = 0; i < units.Count(); ++i) {
        TUnit* U = units.GetItem(i);
        if (U == nullptr) continue;
        if (U->TransType() == TTransType::trtyFromInv) EndInvasionUnload(*U);
        U->SetSelectable(false);
        // Air units keep their active mark, while land and naval units lose it.
        if (!U->IsAirUnit()) U->SetActiveUnit(false);
      }
    }
    // Skipped only when the phase had no combat and the game is not played over the internet.
    if (!DidNothing || InternetPlay(session)) ProcessDamagedNavalUnits(session);
  }
  // Overstacked hexes are fixed first; the digression's end brings the
  // phase back here.
  if (WaitForOverstacking(session)) return;
  CheckFTCCompliance(session);
  // Reached once no overstacking is left to fix. Deciding and the Done button are switched off
  // before EndPhase, so that no local input is offered as the phase closes.
  game.LocalDeciding = false;
  EnableDone(session, false);
  EndPhase(session, TPhase::pLandCombatResolution, true);
}

}  // namespace veltrana
