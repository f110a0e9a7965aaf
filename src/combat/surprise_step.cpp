/*
 * Runs the moments at which the winner of a search may spend surprise points, from the question to
 * the effect. ProcessSurpriseWinner saves the deciders, hands the decision to the winner and asks
 * OpenSurpriseSpendTypes what is open; it then either waits for the spending or lets
 * SurpriseGoesOn continue the interrupted step. When the window closes, SendSurpriseSpending turns
 * it into a record, and ApplySurprisePoints checks that record, writes the purchases to the
 * current surprise hex, gives the deciders back and continues. The "asked" flags on the hex and
 * the state in game.Surprise link these calls, so they have to change alike on every computer.
 */
#include "combat/surprise_step.h"

#include "combat/naval_combat_results.h"

#include <string>
#include <string_view>

#include "combat/air_combat_data.h"
#include "combat/air_to_air_step.h"
#include "combat/anti_air_combat.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "combat/spend_surprise_form.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/air_mission_state.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "game/phase_obj.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_naval_combat.h"
#include "tables/sides.h"
#include "game/dialog_manager.h"
#include "game/questions.h"
#include "units/unit_stacks.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

using enum TSurpriseSpendType;
using enum TNavalCombatSubPhase;

constexpr std::string_view kSurpriseMessageId = "combat.surprise";

TNavalCombatSubPhase NCSub(const TKROVGame& game) {
  return static_cast<TNavalCombatSubPhase>(game.NCSubPhase());
}

// Null when the countries are not there or the hex names no major power; callers have to allow for
// it.
const TMajorCountry* WinnerOf(const Session& session, const TSurpriseHex& Hex) {
  return session.countries ? session.countries->Major(Hex.WinningMajorPower) : nullptr;
}

void Offer(TSurpriseSpendTypes& Set, TSurpriseSpendType T) { Set |= SpendTypeBit(T); }

// The column shift a side's own fire gets (increase) or the enemy's
// (decrease).
void OfferOneShift(TSurpriseSpendTypes& Set, bool Increase) {
  Offer(Set, Increase ? ssIncreaseColumn : ssDecreaseColumn);
}

bool LineHolds(const TAirCombatLine& Line) { return Line.get() != nullptr && Line->Count() > 0; }

// Fighters facing enemy aircraft in the current air-to-air combat.
bool AirToAirShiftPossible(Session& session) {
  const TAirToAirStep* step = session.airToAir.get();
  const TAirCombatData* combat = step != nullptr ? step->CurrAirCombat() : nullptr;
  if (combat == nullptr) return false;
  const bool af = LineHolds(combat->AFighter);
  const bool ab = LineHolds(combat->ABomber);
  const bool df = LineHolds(combat->DFighter);
  const bool db = LineHolds(combat->DBomber);
  // Bombers facing only bombers give no shift: at least one side needs fighters, and the other
  // side something for them to meet.
  return (af && db) || (df && ab) || (af && df);
}

// The step goes on without a purchase, or after one, by the moment it
// interrupted. True when its caller goes on now.
bool SurpriseGoesOn(Session& session, TAirSubPhase Situation) {
  // Each case has to release the step that was interrupted, or the game would stand still. Where a
  // record continues the play, only the master computer makes it, so that it comes once and not
  // once from each computer; the others just resume.
  TKROVGame& game = *session.Game();
  TSurpriseStepState& state = game.Surprise;
  switch (Situation) {
    case TAirSubPhase::AspAirAir:
      if (IsMasterComputer(session)) {
        const TAirToAirStep* step = session.airToAir.get();
        // -1 stands for no selection when there is no air-to-air step.
        SendSurpriseDecision(session, step != nullptr ? step->CurrentSelection : -1);
      } else {
        ResumeGameControl(session, false);
      }
      return true;
    case TAirSubPhase::AspAntiAirD:
    case TAirSubPhase::AspAntiAirA:
      if (IsMasterComputer(session)) {
        // The anti-aircraft step reads the hex of the decision from it.
        const TAntiAirCombat* aa = session.antiAirCombat.get();
        TRL_ACSD record;
        record.CombatIndex = aa != nullptr ? aa->CurrAntiAirCombat : 0;
        MakeGRLRecord(session, record, TGRLTransaction::New, true);
      } else {
        ResumeGameControl(session, false);
      }
      return true;
    case TAirSubPhase::AspSurprise:
      session.control.ControlStepBusy = false;
      state.SurpriseStepDone = true;
      // A port attack has no naval combat subphase to move on, so waking the idle check is enough.
      if (SurpriseInPortAttack(session)) {
        // The idle check takes up the port attack again now that the step is marked done.
        SetIdleCheckOn(session);
      } else if (IsMasterComputer(session) && NCSub(game) != NCspChooseType) {
        // A naval combat goes on to the choice of its type. Only the master computer sets the
        // pending subphase; the others, or a master already at NCspChooseType, mark the combat
        // step ready instead.
        game.SetPendingNCSubPhase(static_cast<std::uint8_t>(NCspChooseType));
      } else {
        game.NavalCombatStepReady = true;
        SetIdleCheckOn(session);
      }
      return true;
    // Also the way on for a port's attack, where the air subphase is AspAttack and no naval fire
    // step waits.
    default:
      session.control.ControlStepBusy = false;
      state.SurpriseStepDone = true;
      SetIdleCheckOn(session);
      return true;
  }
}

std::string PointsText(int N) { return std::to_string(N); }

// What the other side is told of one purchase.
std::string PurchaseMessage(TSurpriseSpendType T, TSides Spender, int PointsLeft) {
  // An increase names the spender and a decrease names the enemy, because the text says whose
  // column or factors change.
  const std::string own(SideName(Spender));
  const std::string other(SideName(Spender == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis));
  const std::string left = PointsText(PointsLeft);
  switch (T) {
    case ssAvoidCombat:
      return "Surprise points used to avoid combat.";
    case ssChooseCombatType:
      return NCFormat("Surprise points choose combat type.  %d points remain.", {left});
    case ssSelectTarget:
      return NCFormat("Surprise points choose target.  %d points remain.", {left});
    case ssIncreaseColumn:
      return NCFormat("Surprise points to increase %s's column.  %d points remain.", {own, left});
    case ssDecreaseColumn:
      return NCFormat("Surprise points to decrease %s's column.  %d points remain.", {other, left});
    case ssIncreaseAirAir:
      return NCFormat("Surprise points to increase %s's air-to-air factors.  %d points remain.",
                  {own, left});
    case ssDecreaseAirAir:
      return NCFormat("Surprise points to decrease %s's air-to-air factors.  %d points remain.",
                  {other, left});
    case ssIncreaseAA:
      return NCFormat("Surprise points to increase %s's anti-aircraft fire.  %d points remain.",
                  {own, left});
    case ssDecreaseAA:
      return NCFormat("Surprise points to decrease %s's anti-aircraft fire.  %d points remain.",
                  {other, left});
  }
  // Reached only by a value outside the enumeration; the text is then empty.
  return {};
}

// Leaves a trace line and changes nothing itself. ApplySurprisePoints returns right after it,
// before a point or purchase is written to the hex.
void RefuseNCSE(Session& session, std::string_view Why) {
  session.Trace().Line("[UseGRL]: refused NCSE: " + std::string(Why));
}

}  // namespace

// A naval combat takes precedence: with one current, the answer is no even during the port attack
// phase. Much of the code here and in the spending window splits on this test, because the two
// cases keep their subphase and initiating side in different places.
bool SurpriseInPortAttack(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Phase() == TPhase::pPortAttack && CurrNavalCombat(session) == nullptr;
}

// Brings both kinds of combat to one scale, the air subphases. A port attack already uses them; a
// naval combat's subphase is translated.
TAirSubPhase SurpriseSituation(const Session& session) {
  const TKROVGame& game = *session.Game();
  if (SurpriseInPortAttack(session)) return static_cast<TAirSubPhase>(game.FAirSubPhase);
  const TNavalCombatSubPhase sub = NCSub(game);
  switch (sub) {
    case NCspSurprise:
      return TAirSubPhase::AspSurprise;
    case NCspAirAir:
      return TAirSubPhase::AspAirAir;
    case NCspAntiAirD:
      return TAirSubPhase::AspAntiAirD;
    case NCspAntiAirA:
      return TAirSubPhase::AspAntiAirA;
    default:
      break;
  }
  // Leans on the order of the enumerators: the fire subphases for air, surface, anti-submarine and
  // submarine have to stay between NCspNavalAirA and NCspSubD. One placed outside would come out
  // as AspNone and be offered the choice of combat type instead of a column shift.
  if (sub >= NCspNavalAirA && sub <= NCspSubD) return TAirSubPhase::AspAttack;
  return TAirSubPhase::AspNone;
}

// The initiating side is the one that fires in the subphases ending in A. Comparing it with the
// winner's side tells whether a purchase should strengthen the current fire or weaken it.
TSides SurpriseInitiatingSide(const Session& session) {
  const TKROVGame& game = *session.Game();
  if (SurpriseInPortAttack(session)) return game.FPhasingSide;
  const TNavalCombatHex* combat = CurrNavalCombat(session);
  return combat != nullptr ? combat->NCInitiatingSide : game.FPhasingSide;
}

// Not a plain query: it sets the "asked" flags on Hex, so a second call at the same moment returns
// an empty set. Call it once per question, and on every computer, or their hexes differ. The set
// says what is open, not what the points can pay for; the caller tests the price.
TSurpriseSpendTypes OpenSurpriseSpendTypes(Session& session, TSurpriseHex& Hex,
                                           bool SelectingTarget) {
  const TKROVGame& game = *session.Game();
  const TAirSubPhase situation = SurpriseSituation(session);
  const TMajorCountry* winner = WinnerOf(session, Hex);
  const TSides winnerSide = winner != nullptr ? winner->Side() : TSides::sdNone;
  const bool initiatorWon = winnerSide == SurpriseInitiatingSide(session);
  TSurpriseSpendTypes open = 0;
  // Each question once per location: a question asked before opens
  // nothing at all this time.
  const auto firstTime = [](bool& Asked) {
    if (Asked) return false;
    Asked = true;
    return true;
  };
  // True means the question may be put now. It stays true where no flag is read, as when a target
  // is selected, so that avoiding combat can still be offered there.
  bool asked = true;
  switch (situation) {
    case TAirSubPhase::AspSurprise:
    case TAirSubPhase::AspNone:
      asked = firstTime(Hex.ChooseCombatTypeAsked);
      if (asked) Offer(open, ssChooseCombatType);
      break;
    case TAirSubPhase::AspAirAir:
      asked = firstTime(Hex.IncDecAirAirAsked);
      // The flag is already used up even if no shift is possible. The set may then hold only the
      // offer to avoid combat.
      if (asked && AirToAirShiftPossible(session)) {
        Offer(open, ssIncreaseAirAir);
        Offer(open, ssDecreaseAirAir);
      }
      break;
    case TAirSubPhase::AspAntiAirD:
      // Selecting a target belongs to the side that fires. Here that is the side that did not
      // initiate, so an initiator who won gets no such offer; in AspAntiAirA it is the other way
      // round.
      if (SelectingTarget) {
        if (!initiatorWon) Offer(open, ssSelectTarget);
      } else if ((asked = firstTime(Hex.Def_AAAsked))) {
        // The winner strengthens its own fire or weakens the enemy's: if the initiator won, this
        // fire is directed at it and a decrease is offered, otherwise an increase.
        Offer(open, initiatorWon ? ssDecreaseAA : ssIncreaseAA);
      }
      break;
    case TAirSubPhase::AspAntiAirA:
      if (SelectingTarget) {
        if (initiatorWon) Offer(open, ssSelectTarget);
      } else if ((asked = firstTime(Hex.Att_AAAsked))) {
        Offer(open, initiatorWon ? ssIncreaseAA : ssDecreaseAA);
      }
      break;
    case TAirSubPhase::AspAttack:
      if (SelectingTarget) {
        Offer(open, ssSelectTarget);
      } else if (SurpriseInPortAttack(session)) {
        // The attacker's fire is the only one here, so one kind of shift is enough: an increase if
        // the attacker won, a decrease if not.
        if ((asked = firstTime(Hex.Att_IncDecColumnAsked))) OfferOneShift(open, initiatorWon);
      } else {
        switch (NCSub(game)) {
          case NCspNavalAirA:
          case NCspSurfaceA:
            if ((asked = firstTime(Hex.Att_IncDecColumnAsked))) {
              // The other side's answering fire belongs to the same question, so the winner may
              // raise its own fire and lower the enemy's whichever side it is. ColumnPreview shows
              // both results for this reason.
              Offer(open, ssIncreaseColumn);
              Offer(open, ssDecreaseColumn);
            }
            break;
          case NCspSubA:
            if ((asked = firstTime(Hex.Att_IncDecColumnAsked))) OfferOneShift(open, initiatorWon);
            break;
          case NCspASWA:
            // Anti-submarine fire has flags of its own, so that its question does not use up the
            // one for the submarines' fire in the same combat.
            if ((asked = firstTime(Hex.Att_ASW_IncDecColumnAsked))) OfferOneShift(open, initiatorWon);
            break;
          case NCspNavalAirD:
          case NCspSurfaceD:
          case NCspSubD:
            // The other side fires now, so the choice is turned round: an initiator who won gets
            // the decrease, an initiator who lost leaves the increase to the winner.
            if ((asked = firstTime(Hex.Def_IncDecColumnAsked))) OfferOneShift(open, !initiatorWon);
            break;
          case NCspASWD:
            if ((asked = firstTime(Hex.Def_ASW_IncDecColumnAsked))) OfferOneShift(open, !initiatorWon);
            break;
          default:
            break;
        }
      }
      break;
    default:
      break;
  }
  // A repeated question drops the offer to avoid combat as well, not just the shift.
  if (!asked) return 0;
  // More than 3 means the 4 points that the button asks for. With 3 points the offer is left out
  // and this function leaves AvoidAsked as it is.
  if (!Hex.AvoidAsked && Hex.SurprisePointsAvail > 3) {
    Offer(open, ssAvoidCombat);
    Hex.AvoidAsked = true;
  }
  return open;
}

// Returns false while the winner's spending is awaited, so the caller has to stop there; true
// means the step has already been sent on its way.
bool ProcessSurpriseWinner(Session& session, bool SelectingTarget) {
  TKROVGame& game = *session.Game();
  TSurpriseStepState& state = game.Surprise;
  ClearSelectableUnits(session);
  // The deciders the spending gives back. On a computer of a game played
  // online the local major power is that computer's own (and whether it
  // decides here may still hold from an earlier step): the group alone is
  // what every computer holds alike.
  state.SavedSurpriseDeciders = game.FDeciderMPGroup;
  const bool oneComputer = !OnlinePlay(session.GRL());
  if (oneComputer && game.LocalDeciding && game.FLocalMajorPower != nullptr) {
    state.SavedSurpriseDeciders |= MajorSetOf(game.FLocalMajorPower->Value);
  }
  TSurpriseHex* hex = game.CurrSurpriseHex;
  const TAirSubPhase situation = SurpriseSituation(session);
  TMajorCountry* winner = hex != nullptr ? session.countries->Major(hex->WinningMajorPower) : nullptr;
  // The saved group above has to be taken before this, because the winner now becomes the decider.
  // ApplySurprisePoints gives the group back.
  if (winner != nullptr) {
    game.ForceDeciderMP = true;
    SetDeciderMajorPower(session, winner);
  }
  bool canSpend = false;
  // 2 is the lowest price on the window's buttons, so with less there is nothing to ask. Combat
  // already avoided also ends the questions.
  if (hex != nullptr && !hex->AvoidCombat && hex->SurprisePointsAvail >= 2) {
    const TAirToAirStep* a2a = session.airToAir.get();
    const bool laterRound =
        situation == TAirSubPhase::AspAirAir && a2a != nullptr && a2a->A2ACombatRound > 1;
    // Air-to-air combat can run over several rounds; the question belongs to the first one only.
    if (!laterRound) {
      state.AllowedSpendTypes = OpenSurpriseSpendTypes(session, *hex, SelectingTarget);
      // An open kind counts only if the points can pay for it. With 3 points and nothing open but
      // a 4-point purchase, canSpend stays false and no window appears.
      for (int t = 0; t < kSurpriseSpendTypeCount && !canSpend; ++t) {
        const auto type = static_cast<TSurpriseSpendType>(t);
        canSpend = InSpendTypes(state.AllowedSpendTypes, type) &&
                   SpendCost(type) <= hex->SurprisePointsAvail;
      }
    }
  }
  // All computers come to the same answer from the same state, but only the one where the winner
  // is local opens the window. The others resume control and wait for its record.
  if (canSpend) {
    if (winner != nullptr && winner->Local()) {
      // The form reads the allowed kinds and the current hex in its constructor, so it can be made
      // only after both are set.
      session.view.spendSurpriseForm = std::make_shared<TSpendSurpriseForm>(session);
      OpenGameDialog(session, TSpendSurpriseForm::kDialogNumber);
    } else {
      ResumeGameControl(session, false);
    }
    return false;
  }
  // Once a moment has passed with nothing to spend, avoiding this combat is not offered later.
  if (hex != nullptr) hex->AvoidAsked = true;
  return SurpriseGoesOn(session, situation);
}

void SendSurpriseSpending(Session& session) {
  // The form is taken out of the view first, so a second call finds nothing and cannot send the
  // spending twice.
  std::shared_ptr<TSpendSurpriseForm> form = std::move(session.view.spendSurpriseForm);
  session.view.spendSurpriseForm.reset();
  TKROVGame* game = session.Game();
  if (form == nullptr || game == nullptr || session.control.ClosingGame) return;
  const TSurpriseHex* hex = game->CurrSurpriseHex;
  const TMajorCountry* winner = hex != nullptr ? WinnerOf(session, *hex) : nullptr;
  // A window closed without a purchase still sends its record, with Count 0: the other computers
  // wait for it, and its effect gives the deciders back.
  TRL_NCSE record;
  record.Side = static_cast<std::uint8_t>(winner != nullptr ? SideIndex(winner->Side()) : 0);
  const std::vector<TSurpriseSpendType>& spent = form->Spent();
  record.Count = static_cast<std::uint8_t>(spent.size());
  for (const TSurpriseSpendType t : spent) record.Purchases.push_back(static_cast<std::uint8_t>(t));
  // With 5 points and two purchases at 2 each, UsedTotal is 4, Value2 is 1 and Value3 is 5. The
  // receiving side checks that 1 + 4 makes 5.
  record.UsedTotal = static_cast<std::uint8_t>(form->PointsBefore() - form->SurpPoints());
  record.Value2 = form->SurpPoints();
  record.Value3 = form->PointsBefore();
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void ApplySurprisePoints(Session& session, const TRL_NCSE& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  // The winner's computer may start a port's attack, and spend its points,
  // before this one has run the step that starts it (its idle tick comes
  // after the record): the step runs here first, so that the points are
  // spent on the same port on every computer. It is the step the winner's
  // computer ran on the same state: it takes the port out of the list (a
  // port left without a target is passed over, with its message, as there)
  // and starts the next, asks the winner (not at this computer) nothing and
  // records nothing.
  if (SurpriseInPortAttack(session) &&
      static_cast<TAirSubPhase>(game->FAirSubPhase) == TAirSubPhase::AspAttack) {
    TPhaseObj* object = game->PhaseObject(TPhase::pPortAttack);
    const auto portDue = [&session] {
      return AirMissions(session).Pending(TAirMission::amPortAttack) &&
             session.airAttackHexes != nullptr && session.airAttackHexes->Count() > 0;
    };
    // The count taken at the start limits the passes, so the loop ends even if a pass takes no
    // port off the list. portDue is asked again each time, because Process may already have
    // started the attack.
    for (std::int32_t ports = portDue() ? session.airAttackHexes->Count() : 0;
         object != nullptr && ports > 0 && portDue(); --ports) {
      object->Process();
    }
  }
  // Read only after the loop, since starting a port attack can change the current surprise hex.
  TSurpriseHex* hex = game->CurrSurpriseHex;
  if (hex == nullptr) {
    RefuseNCSE(session, "no current surprise");
    return;
  }
  if (record.Side > 1 || record.Purchases.size() != record.Count) {
    RefuseNCSE(session, "no such side or purchase count");
    return;
  }
  // The whole record is checked before anything is written, so a refused one leaves no half-made
  // purchase on the hex. The range test has to come before the cast and the price lookup.
  int cost = 0;
  for (const std::uint8_t p : record.Purchases) {
    if (p >= kSurpriseSpendTypeCount) {
      RefuseNCSE(session, "no such purchase");
      return;
    }
    cost += SpendCost(static_cast<TSurpriseSpendType>(p));
  }
  // The first test refuses a record made from another number of points than this computer holds;
  // the other two check its sums against the prices here.
  if (record.Value3 != hex->SurprisePointsAvail || cost != record.UsedTotal ||
      record.Value2 + cost != record.Value3) {
    RefuseNCSE(session, "the points do not add up to the surprise points held");
    return;
  }
  const TSides spender = record.Side == 0 ? TSides::sdAxis : TSides::sdAllied;
  const TMajorCountry* local = game->FLocalMajorPower;
  // Only the other side's computer in internet play gets the messages; the spender has seen its
  // own purchases in the window.
  const bool tell = InternetPlay(session) && local != nullptr && local->Side() != spender;
  hex->SurprisePointsAvail = record.Value2;
  for (const std::uint8_t p : record.Purchases) {
    const auto t = static_cast<TSurpriseSpendType>(p);
    switch (t) {
      case ssAvoidCombat:
        hex->AvoidCombat = true;
        break;
      case ssChooseCombatType:
        hex->ChooseCombatType = true;
        break;
      case ssSelectTarget:
        hex->SelectTarget = true;
        break;
      case ssIncreaseColumn:
        // The counters add to what the hex already holds, and the shift is copied from the
        // counter: two increases give the winner +2, two decreases give the loser -2. NavalPreview
        // reads these shifts.
        ++hex->IncreaseColumn;
        hex->ColumnShiftWinner = hex->IncreaseColumn;
        break;
      case ssDecreaseColumn:
        ++hex->DecreaseColumn;
        hex->ColumnShiftLoser = -static_cast<std::int32_t>(hex->DecreaseColumn);
        break;
      // For air-to-air and anti-aircraft fire only the counts are kept here; no shift is derived
      // from them.
      case ssIncreaseAirAir:
        ++hex->IncreaseAirAir;
        break;
      case ssDecreaseAirAir:
        ++hex->DecreaseAirAir;
        break;
      case ssIncreaseAA:
        ++hex->IncreaseAA;
        break;
      case ssDecreaseAA:
        ++hex->DecreaseAA;
        break;
    }
    // Value2 is what is left after all purchases, so each message of one record gives the same
    // number.
    if (tell) ShowSimpleMessage(session, kSurpriseMessageId, PurchaseMessage(t, spender, record.Value2));
  }
  // Must happen before the step continues, or the winner of the search would go on deciding.
  SetDeciderGroup(session, game->Surprise.SavedSurpriseDeciders);
  const TAirSubPhase situation = SurpriseSituation(session);
  // Avoiding ends the whole naval combat for both sides, so none of the ways on below may run.
  // Every computer sets the flags, but only the master records the end. A port attack does not
  // take this branch.
  if (hex->AvoidCombat && !SurpriseInPortAttack(session) && CurrNavalCombat(session) != nullptr) {
    ShowSimpleMessage(session, kSurpriseMessageId, "The naval combat was avoided.");
    game->AxisNavalCombatDone = true;
    game->AlliedNavalCombatDone = true;
    game->Surprise.SurpriseStepDone = true;
    if (IsMasterComputer(session)) RecordNavalCombatSideDone(session);
    return;
  }
  // Has to be tested before the fire step below: selecting a target also happens during an attack
  // subphase, and without this return the fire would be run again instead of the losses' window
  // going on.
  if (NavalCombatResultsSurpriseAnswered(session)) {
    // The losses' window asked about select target: it goes on.
    game->Surprise.SurpriseStepDone = true;
    ResumeGameControl(session, false);
    return;
  }
  if (situation == TAirSubPhase::AspAttack && !SurpriseInPortAttack(session)) {
    // The naval fire step runs again and reads the purchases.
    game->Surprise.SurpriseStepDone = true;
    game->NavalCombatStepReady = true;
    ResumeGameControl(session, false);
    return;
  }
  // The remaining moments continue just as if nothing had been open. The return value is of no use
  // here, since no interrupted caller is waiting.
  SurpriseGoesOn(session, situation);
}

void DigestSurpriseStep(TStateDigest& d, const Session& session) {
  const TKROVGame* game = session.Game();
  // Whether there is a game goes into the digest first, so that having none differs from having
  // one with empty values.
  d.AddBool(game != nullptr);
  if (game == nullptr) return;
  d.Add(game->Surprise.AllowedSpendTypes, 2);
  // The saved deciders are alike on every computer, but a restored game
  // starts without them: not compared.
  d.AddBool(game->Surprise.SurpriseStepDone);
}

}  // namespace veltrana
