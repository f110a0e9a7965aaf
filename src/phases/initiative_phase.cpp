/*
 * Runs the phase that settles who holds the initiative and who moves first. On the first turn
 * Initialize takes the initiative from the scenario, and the first mover too if one is given; on
 * later turns the master rolls. The results come in as records: ApplyInRo takes a roll, ApplyIRRR
 * the answer about a reroll and ApplyFrst the first mover, which ends the phase.
 * WhoHasInitiativeSet and WhoGoesFirstSet mark how far the phase has come, and a record that does
 * not fit the state is turned away without changing it. Process moves the waiting steps along: the
 * master's reroll and the dialogs.
 */
#include "phases/initiative_phase.h"

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "phases/initiative_form.h"
#include "phases/move_first_form.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "game/scenario_data.h"
#include "tables/sides.h"
#include "game/dialog_manager.h"
#include "game/questions.h"

namespace veltrana {

namespace {

constexpr std::uint8_t kInternet = 2;
// RollInitiative puts this value in every roll; ExecuteInitiativeReroll then replaces it with the
// side that asked, which RollRecordValid compares with RerollAskedBy.
constexpr std::uint8_t kFirstRollSide = 2;
constexpr auto kLastBonus = static_cast<std::uint8_t>(TInitiativeBonus::iAllied2);

bool Internet(const Session& session) {
  return session.GRL().GameMode == kInternet;
}

bool IsSide(std::uint8_t side) {
  return side == static_cast<std::uint8_t>(TSides::sdAxis) ||
         side == static_cast<std::uint8_t>(TSides::sdAllied);
}

// A side without a leader gives the empty set, so the result can be combined with others without a
// test.
TMajorCountrySet LeaderSet(const Session& session, TSides side) {
  const TMajorCountry* leader = SideLeader(session, side);
  return leader == nullptr ? 0 : MajorSetOf(leader->Value);
}

TMajorCountrySet BothLeaders(const Session& session) {
  return LeaderSet(session, TSides::sdAxis) | LeaderSet(session, TSides::sdAllied);
}

// The dice of one roll, the first or a reroll, as record 88 carries them.
TRL_InRo RollInitiative(Session& session, const TPhaseInitiative& phase, std::uint8_t NewBonus,
                        bool Reroll) {
  TRL_InRo record;
  record.By = 0;
  record.Rerolled = Reroll;
  record.Side = kFirstRollSide;
  record.InitiativeBonus = NewBonus;
  const std::string prefix = Reroll ? "Initiative Reroll: " : "Initiative: ";
  // The record carries the total, not the bare die: at Axis +2 a die of 6 is stored as 8, and the
  // Allied die gets nothing added. InitiativeWinner then compares the stored totals directly.
  record.AxisRoll = static_cast<std::uint8_t>(RollD10(session, prefix + "Axis") +
                                              AxisInitiativeModifier(NewBonus));
  record.AlliedRoll = static_cast<std::uint8_t>(RollD10(session, prefix + "Allied") +
                                                AlliedInitiativeModifier(NewBonus));
  record.InitiativeSide = static_cast<std::uint8_t>(
      InitiativeWinner(record.AxisRoll, record.AlliedRoll, phase.OldInitiative));
  return record;
}

// A roll a correct master could have made: two dice of 1 to 10 with at
// most 2 added, a side that has the initiative, a box of the track; a
// first roll (side 2) only while nobody rolled, a reroll only for a side
// that asked for it.
bool RollRecordValid(const TPhaseInitiative& phase, const TRL_InRo& record) {
  if (record.AxisRoll < 1 || record.AxisRoll > 12 || record.AlliedRoll < 1 ||
      record.AlliedRoll > 12 || !IsSide(record.InitiativeSide) ||
      record.InitiativeBonus > kLastBonus) {
    return false;
  }
  if (!record.Rerolled) return record.Side == kFirstRollSide && !phase.WhoHasInitiativeSet;
  return record.Side == static_cast<std::uint8_t>(phase.RerollAskedBy) && !phase.Rerolled;
}

void Refuse(Session& session, const char* procedure, const std::string& why) {
  session.Trace().Line(std::string("[") + procedure + "]: refused: " + why);
}

void CloseForm(std::shared_ptr<TInitiativeForm>& form) {
  if (form) form->Close();
  form.reset();
}

}  // namespace

TPhaseInitiative* InitiativePhase(Session& session) {
  TKROVGame* game = session.Game();
  // The cast relies on the game keeping a TPhaseInitiative under pInitiative. Callers must test
  // for null, which they get when there is no game.
  return game == nullptr ? nullptr
                         : static_cast<TPhaseInitiative*>(game->PhaseObject(TPhase::pInitiative));
}

TMajorCountry* SideLeader(const Session& session, TSides Side) {
  if (!session.countries) return nullptr;
  if (Side == TSides::sdAxis) return session.countries->AxisLeader;
  if (Side == TSides::sdAllied) return session.countries->AlliedLeader;
  return nullptr;
}

// A box helps one side only: on the Allied half, in the middle or outside the track the Axis gets
// 0.
std::uint8_t AxisInitiativeModifier(std::uint8_t Bonus) {
  switch (static_cast<TInitiativeBonus>(Bonus)) {
    case TInitiativeBonus::iAxis2:
      return 2;
    case TInitiativeBonus::iAxis1:
      return 1;
    default:
      return 0;
  }
}

std::uint8_t AlliedInitiativeModifier(std::uint8_t Bonus) {
  switch (static_cast<TInitiativeBonus>(Bonus)) {
    case TInitiativeBonus::iAllied1:
      return 1;
    case TInitiativeBonus::iAllied2:
      return 2;
    default:
      return 0;
  }
}

TSides InitiativeWinner(std::uint8_t AxisTotal, std::uint8_t AlliedTotal, TSides OldInitiative) {
  if (AxisTotal < AlliedTotal) return TSides::sdAllied;
  if (AlliedTotal < AxisTotal) return TSides::sdAxis;
  // A tie goes to the side that did not hold the initiative before: with the Axis as old holder, 7
  // against 7 gives it to the Allies.
  return OppositeSide(OldInitiative);
}

// OfferReroll, the dialog and ApplyIRRR share this test, so the side offered a reroll is the side
// whose request is accepted.
bool SideMayReroll(const Session& session, TSides Side) {
  const TMajorCountry* leader = SideLeader(session, Side);
  return leader != nullptr && leader->CanReroll();
}

void TPhaseInitiative::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  // The old holder is saved before any roll overwrites FInitiativeSide. Both the first roll and a
  // reroll break ties by it, so it must stay the same throughout the phase.
  OldInitiative = game.FInitiativeSide;
  InitiativeDecisionMode = true;
  SawInitiativeForm = false;
  Rerolled = false;
  RerollAskedBy = TSides::sdNone;
  MPsViewingForm = 0;
  if (MoveFirst) MoveFirst->Close();
  MoveFirst.reset();
  if (!game.FirstTurn()) {
    // This flag must be down before the roll is made, because RollRecordValid refuses a first roll
    // once the initiative is set.
    WhoHasInitiativeSet = false;
    WhoGoesFirstSet = false;
    // The other computers wait for the master's roll.
    if (!IsMasterComputer(session)) return;
    // Nothing is stored in the game here; the side and bonus change only when ApplyInRo applies
    // the record.
    MakeGRLRecord(session, RollInitiative(session, *this, game.FInitiativeBonus, false),
                  TGRLTransaction::Zero, true);
    return;
  }
  // The scenario's data decides the first turn; no die is rolled.
  const TScenarioData& scenario = session.setup.currentScenario;
  WhoHasInitiativeSet = true;
  WhoGoesFirstSet = scenario.StartingSide != TSides::sdNone;
  game.FInitiativeSide = scenario.Initiative;
  TMajorCountrySet deciders = 0;
  if (WhoGoesFirstSet) {
    game.FFirstSide = scenario.StartingSide;
    game.FPhasingSide = scenario.StartingSide;
    // With the first mover given there is nothing left to decide, and the Allied leader is the one
    // who has the dialog to close. Otherwise the leader of the initiative side is needed, as it
    // must answer who moves first.
    deciders = LeaderSet(session, TSides::sdAllied);
  } else {
    deciders = LeaderSet(session, scenario.Initiative);
  }
  SetDeciderGroup(session, deciders);
  // The dialogs decide here, not the Done command.
  EnableDone(session, false);
  // Dropping the old dialog makes ShowInitiativeForm build a new one, whose constructor sets its
  // buttons afresh.
  CloseForm(Form);
  MPsViewingForm = Internet(session) ? BothLeaders(session) : deciders;
  ShowInitiativeForm(session, true);
  // Who moves first is the initiative side's question once its leader has
  // seen the dialog.
  if (!WhoGoesFirstSet) AskWhoMovesFirst(session);
}

// Offers a reroll only to the side that lost the roll, and only if its leader may ask. If so, the
// phase waits for the answer that ApplyIRRR brings; if not, it goes straight on to InitiativeDone.
void TPhaseInitiative::OfferReroll(Session& session) {
  TKROVGame& game = *session.Game();
  if (game.FirstTurn()) {
    MPsViewingForm = Internet(session) ? BothLeaders(session) : 0;
    return;
  }
  if (Rerolled) return;
  TMajorCountrySet may = 0;
  if (game.FInitiativeSide == TSides::sdAllied && SideMayReroll(session, TSides::sdAxis)) {
    may |= LeaderSet(session, TSides::sdAxis);
  }
  if (game.FInitiativeSide == TSides::sdAxis && SideMayReroll(session, TSides::sdAllied)) {
    may |= LeaderSet(session, TSides::sdAllied);
  }
  // The set is stored even when empty, so that nobody is still listed as owing a reroll answer.
  game.NeedToDecideMajorPowers = may;
  MPsViewingForm = Internet(session) ? BothLeaders(session) : may;
  if (may != 0) {
    SetDeciderGroup(session, may);
    EnableDone(session, false);
    return;
  }
  // Nobody may reroll: the roll stands, and who moves first comes next.
  InitiativeDone(session);
}

void TPhaseInitiative::InitiativeDone(Session& session) {
  WhoHasInitiativeSet = true;
  // Set whether or not dice were rolled again: it means that the reroll question is closed. The
  // dialog then shows the initiative as final, and ExecuteInitiativeReroll does nothing more.
  Rerolled = true;
  if (!WhoGoesFirstSet) AskWhoMovesFirst(session);
}

// Only names the leader who must answer and makes it the decider. The question itself is opened by
// Process, once that leader has closed the initiative dialog.
void TPhaseInitiative::AskWhoMovesFirst(Session& session) {
  TKROVGame& game = *session.Game();
  TMajorCountry* leader = SideLeader(session, game.FInitiativeSide);
  if (leader == nullptr) return;
  game.NeedToDecideMoveFirstMP = leader->Value;
  SetDeciderMajorPower(session, leader);
  EnableDone(session, false);
}

void TPhaseInitiative::Process() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  if (!WhoHasInitiativeSet) {
    // Only the master rolls, so the dice are thrown once; the other computers keep the idle check
    // on until the record arrives.
    if (RerollAskedBy != TSides::sdNone && !Rerolled && IsMasterComputer(session)) {
      ExecuteInitiativeReroll(session, RerollAskedBy);
    } else {
      SetIdleCheckOn(session);
    }
    return;
  }
  if (WhoGoesFirstSet) return;
  // Once the initiative is settled the dialog is brought up one time more, so that the result is
  // seen before the move-first question. The flag keeps later steps from opening it again.
  if (!SawInitiativeForm) {
    SawInitiativeForm = true;
    ShowInitiativeForm(session, true);
  }
  // The leader asks once it has closed the initiative dialog.
  const TMajorCountry* local = game.LocalMajorPower();
  const bool leaderHere = local != nullptr && local->Value == game.NeedToDecideMoveFirstMP &&
                          local->Side() == game.FInitiativeSide && local->Local();
  // Read after the dialog may have been shown just above, so an open dialog puts the question off
  // to a later step. OKButtonClick turns the idle check on again to bring that step.
  const bool formOpen = Form && !Form->Closed();
  const bool asking = MoveFirst && !MoveFirst->Closed();
  if (!leaderHere || formOpen || asking) return;
  MoveFirst = std::make_shared<TMoveFirstForm>(session);
  MoveFirst->FormShow();
  OpenGameDialog(session, TMoveFirstForm::kDialogNumber);
}

void TPhaseInitiative::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  // Strikes one viewer out; the phase ends only when the last one is gone. With both leaders
  // viewing, the first to finish leaves the other's bit set and the phase stays open.
  MPsViewingForm &= static_cast<TMajorCountrySet>(~MajorSetOf(MajPow));
  if (MPsViewingForm == 0) {
    Terminate(false);
  } else {
    SetIdleCheckOn(session);
  }
}

// Covers the state that the rules depend on. The dialogs and SawInitiativeForm are left out, since
// they only concern what is on this computer's screen.
void TPhaseInitiative::Digest(TStateDigest& digest) const {
  digest.AddBool(Rerolled);
  digest.AddEnum(OldInitiative);
  digest.AddBool(WhoGoesFirstSet);
  digest.AddBool(WhoHasInitiativeSet);
  digest.AddEnum(RerollAskedBy);
  digest.Add(MPsViewingForm, 2);
}

void ExecuteInitiativeReroll(Session& session, TSides Side) {
  TPhaseInitiative* phase = InitiativePhase(session);
  TKROVGame* game = session.Game();
  // A second call after the reroll has been applied must not move the track again or throw new
  // dice.
  if (phase == nullptr || game == nullptr || phase->Rerolled) return;
  // The track moves one box against the side that asked.
  const std::uint8_t bonus = Side == TSides::sdAxis
                                 ? static_cast<std::uint8_t>(game->FInitiativeBonus + 1)
                                 : static_cast<std::uint8_t>(game->FInitiativeBonus - 1);
  // If the Axis asks at bonus 1 (Axis +1), the bonus becomes 2 (None) and its new die gets nothing
  // added. The new bonus travels in the record and reaches the game in ApplyInRo.
  TRL_InRo record = RollInitiative(session, *phase, bonus, true);
  record.Side = static_cast<std::uint8_t>(Side);
  MakeGRLRecord(session, record, TGRLTransaction::Zero, true);
}

void ShowInitiativeForm(Session& session, bool DecisionMode) {
  TPhaseInitiative* phase = InitiativePhase(session);
  if (phase == nullptr) return;
  TKROVGame& game = *session.Game();
  // In the phase, the phase's dialog is the one shown.
  const bool decision = DecisionMode || game.Phase() == TPhase::pInitiative;
  // An open dialog is reused only in the same mode. DecisionMode governs which buttons it offers,
  // so an informing dialog left open is replaced when the phase needs answers.
  if (!phase->Form || phase->Form->Closed() || phase->Form->DecisionMode != decision) {
    if (phase->Form) phase->Form->Close();
    phase->Form = std::make_shared<TInitiativeForm>(session, decision);
  }
  phase->Form->FormShow();
  OpenGameDialog(session, TInitiativeForm::kDialogNumber);
}

void ApplyInRo(Session& session, const TRL_InRo& record) {
  TPhaseInitiative* phase = InitiativePhase(session);
  TKROVGame* game = session.Game();
  if (phase == nullptr || game == nullptr) return;
  // The check must come before the fields below change: a reroll is matched against RerollAskedBy,
  // which is cleared right after.
  if (game->Phase() != TPhase::pInitiative || !RollRecordValid(*phase, record)) {
    Refuse(session, "ApplyInRo", "no initiative roll is due");
    return;
  }
  phase->Rerolled = record.Rerolled;
  phase->RerollAskedBy = TSides::sdNone;
  // Side and bonus are stored before OfferReroll and FormShow, because both read them from the
  // game. A reroll's moved bonus thus stays in force.
  game->FInitiativeSide = static_cast<TSides>(record.InitiativeSide);
  game->FInitiativeBonus = record.InitiativeBonus;
  if (!phase->Form || phase->Form->Closed()) {
    phase->Form = std::make_shared<TInitiativeForm>(session, true);
  }
  phase->Form->ShowRolls(record.AxisRoll, record.AlliedRoll);
  if (record.Rerolled) {
    // The dialog shows the reroll when Process shows it once more.
    phase->WhoHasInitiativeSet = true;
    phase->InitiativeDone(session);
    phase->Form->FormShow();
    return;
  }
  // The offer comes before FormShow: if nobody may reroll it closes the question, and the dialog
  // then shows the initiative as final.
  phase->OfferReroll(session);
  phase->Form->FormShow();
  OpenGameDialog(session, TInitiativeForm::kDialogNumber);
}

// Applies a leader's answer about the reroll. "No" must name the side with the initiative and
// settles the roll at once; "yes" must come from the other side and only notes the request, since
// the dice are thrown later by the master in Process.
void ApplyIRRR(Session& session, const TRL_IRRR& record) {
  TPhaseInitiative* phase = InitiativePhase(session);
  TKROVGame* game = session.Game();
  if (phase == nullptr || game == nullptr) return;
  const auto side = static_cast<TSides>(record.By);
  if (game->Phase() != TPhase::pInitiative || phase->WhoHasInitiativeSet || !IsSide(record.By)) {
    Refuse(session, "ApplyIRRR", "no reroll question is open");
    return;
  }
  if (!record.Reroll) {
    if (side != game->FInitiativeSide) {
      Refuse(session, "ApplyIRRR", "the answer names the wrong side");
      return;
    }
    if (phase->Form) phase->Form->Close();
    phase->InitiativeDone(session);
    return;
  }
  // A repeated request is traced and dropped, so one phase gives at most one reroll.
  if (phase->Rerolled || phase->RerollAskedBy != TSides::sdNone) {
    session.Trace().Line("[ApplyIRRR]: a second reroll request is ignored");
    return;
  }
  if (side == game->FInitiativeSide || !SideMayReroll(session, side)) {
    Refuse(session, "ApplyIRRR", "that side may not ask for a reroll");
    return;
  }
  // The master rolls at its next control step.
  phase->RerollAskedBy = side;
  // The question is answered, so the dialog closes here too, even if the answer was given on
  // another computer.
  if (phase->Form) phase->Form->Close();
  SetIdleCheckOn(session);
}

void ApplyFrst(Session& session, const TRL_Frst& record) {
  TPhaseInitiative* phase = InitiativePhase(session);
  TKROVGame* game = session.Game();
  if (phase == nullptr || game == nullptr) return;
  if (game->Phase() != TPhase::pInitiative || !phase->WhoHasInitiativeSet ||
      phase->WhoGoesFirstSet || !IsSide(record.Side)) {
    Refuse(session, "ApplyFrst", "who moves first is not asked");
    return;
  }
  // The checks above leave the idle check alone, so a refused record does not stop the steps that
  // the phase is still waiting for.
  SetIdleCheckOff(session);
  const auto side = static_cast<TSides>(record.Side);
  phase->WhoGoesFirstSet = true;
  game->FFirstSide = side;
  game->FPhasingSide = side;
  game->FNonPhasingSide = OppositeSide(side);
  // The Axis moving first at the end of 1941 brings Japan and the United
  // States to war.
  if (session.setup.scenario == TScenarioType::scFascistTide && game->Turn() == TTurn::tNovDec &&
      game->Year() == 1941 && side == TSides::sdAxis && session.countries) {
    TMajorCountry* us = session.countries->Major(TMajorCountries::mcUnitedStates);
    TMajorCountry* japan = session.countries->Major(TMajorCountries::mcJapan);
    // Relations already at war are left alone; otherwise both powers are set, so that each one's
    // view of the other agrees.
    if (us != nullptr && japan != nullptr && us->GetRelations(japan->ID) != TRelations::crWar) {
      us->SetRelations(japan->ID, TRelations::crWar);
      japan->SetRelations(us->ID, TRelations::crWar);
    }
  }
  ShowInformativeMessage(session, "initiative.moving_first",
                         "The " + std::string(SideName(side)) + " side is moving first.");
  // Both dialogs are closed and released before Terminate, so neither stays open once the phase
  // has ended this way.
  CloseForm(phase->Form);
  if (phase->MoveFirst) phase->MoveFirst->Close();
  phase->MoveFirst.reset();
  phase->Terminate(false);
}

}  // namespace veltrana
