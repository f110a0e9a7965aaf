/*
 * Runs the two choices the players make in an air combat: the order of each side's lines before
 * the rolls, and after a round whether a side aborts or stays. A click writes a game record, and
 * functions such as ArrangeUnit, AllSent and AirCombatSideDecided apply a record's effect to the
 * step held in session.airToAir. Arranging goes from PrepareToArrange through ArrangeReadyClick
 * and SendArrangement to AllSent, which starts the rolls once both sides' orders are sent. In the
 * abort step the attacker decides before the defender, and then BothDecided either begins another
 * round or takes aircraft out. In the latter case ReturnFromOneSideReturnedToBase counts down the
 * returns still awaited.
 */
#include "combat/air_to_air_decisions.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "combat/air_to_air_step.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/digressions.h"
#include "game/phase_types.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_naval_combat.h"
#include "airmissions/air_mission_phase.h"
#include "airmissions/carrier_landing.h"
#include "units/air_unit.h"
#include "units/placement_record_effects.h"
#include "units/unit.h"
#include "units/recording_procedures.h"
#include "units/unit_record_effects.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/hex_list.h"

namespace veltrana {

namespace {

using enum TA2ASubSubPhase;

// In modes 0 and 1 the sides arrange one after the other, ArrangeReadyClick handing over from the
// first to the second. In any other mode each side arranges on its own player's computer.
bool HotSeatOrSolitaire(const Session& session) {
  const std::uint8_t mode = session.GRL().GameMode;
  return mode == 0 || mode == 1;
}

// Null gives the empty set, so the sets of both leaders can be joined even when one side has
// nothing to arrange.
TMajorCountrySet SetOfPower(const TMajorCountry* P) {
  return P ? MajorSetOf(P->Value) : TMajorCountrySet{0};
}

// The viewers of a side: its fighters' and its bombers'.
std::pair<TA2AViewer, TA2AViewer> ViewersOf(const TAirToAirStep& step, TSides Side) {
  if (Side == step.AttackingSide) return {TA2AViewer::vrAF, TA2AViewer::vrAB};
  return {TA2AViewer::vrDF, TA2AViewer::vrDB};
}

// Switches both viewers of the side together. ViewerClick and MoveSelectedUnit look at these flags
// before they let a unit move.
void SetReorderable(TAirToAirStep& step, TSides Side, bool On) {
  const auto [f, b] = ViewersOf(step, Side);
  step.Reorderable[static_cast<std::size_t>(f)] = On;
  step.Reorderable[static_cast<std::size_t>(b)] = On;
}

// An order matters only in a line of two or more, and the fighters' leader goes before the
// bombers'. One fighter with three bombers gives the bombers' leader; one fighter with one bomber
// gives null, which the callers take as nothing to arrange.
TMajorCountry* ArrangingLeader(const TAirCombatLine& Fighters, const TAirCombatLine& Bombers) {
  if (Fighters && Fighters->Count() >= 2) return Fighters->Leader;
  if (Bombers && Bombers->Count() >= 2) return Bombers->Leader;
  return nullptr;
}

// Arranged means the side's order is fixed, and Sent that its records are out. A side with nothing
// to arrange has both set from the start, so that nobody waits for it.
bool& ArrangedOf(TAirToAirStep& step, TSides Side) {
  return Side == TSides::sdAxis ? step.AxisArranged : step.AlliedArranged;
}
bool& SentOf(TAirToAirStep& step, TSides Side) {
  return Side == TSides::sdAxis ? step.AxisArrangementSent : step.AlliedArrangementSent;
}

// A local player's arrangement opens for a side when its power is local.
bool OpenLocalArrangement(Session& session, TAirToAirStep& step, TSides Side, std::uint8_t Step) {
  // True means the arrangement is now open here and the caller must stop. False leaves the step
  // untouched, so the caller can try the other side.
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  if (local == nullptr || local->Side() != Side || !session.Game()->LocalDeciding) return false;
  SetReorderable(step, Side, true);
  ShowCombatStep(session, Step);
  return true;
}

}  // namespace

// --- Arrangement --------------------------------------------------------------------------

void PrepareToArrange(Session& session) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  // Combats are counted from 1, so a selection below that becomes the first one.
  if (step.CurrentSelection < 1) step.CurrentSelection = 1;
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr) return RefuseA2ALine(session, "an arrangement with no combat chosen");
  const TPhase phase = session.Game()->Phase();
  // In the two bombing phases the hex is noted when defending fighters meet the bombers. SearchHex
  // keeps it from being listed twice if the combat is prepared again.
  if ((phase == TPhase::pStrategicBombardment || phase == TPhase::pCarpetBombing) &&
      combat->DFighter && combat->DFighter->Count() > 0) {
    THexList& hexes = InterceptedBombingHexes(session);
    if (!hexes.SearchHex(combat->Hex)) hexes.AddHex(combat->Hex);
  }
  TMajorCountry* attacker = ArrangingLeader(combat->AFighter, combat->ABomber);
  TMajorCountry* defender = ArrangingLeader(combat->DFighter, combat->DBomber);
  // Neither side has a line of two, so both count as sent and the rolls begin without any
  // arrangement record.
  if (attacker == nullptr && defender == nullptr) {
    step.AxisArrangementSent = step.AlliedArrangementSent = true;
    StartRollStep(session, true);
    return;
  }
  const bool axisAttacks = step.AttackingSide == TSides::sdAxis;
  TMajorCountry* axis = axisAttacks ? attacker : defender;
  TMajorCountry* allied = axisAttacks ? defender : attacker;
  const TMajorCountrySet deciders = static_cast<TMajorCountrySet>(SetOfPower(attacker) | SetOfPower(defender));
  // The side without a leader is marked as done here. The other side's Ready click then sends at
  // once, and its single ArDn is enough for AllSent to start the rolls.
  step.AxisArranged = step.AxisArrangementSent = axis == nullptr;
  step.AlliedArranged = step.AlliedArrangementSent = allied == nullptr;
  session.Game()->ForceDeciderMP = true;
  if (!HotSeatOrSolitaire(session)) {
    // Online every computer sets the same deciders and step, whichever side
    // arranges on it, so that both hold the same game while the orders are
    // made (a computer with no side of its own arranging there stood at the
    // choice of the combat before).
    if (axis != nullptr) SetDeciderGroup(session, deciders, axis);
    if (allied != nullptr) SetDeciderGroup(session, deciders, allied);
    step.SubSubPhase = TA2ASubSubPhase::sspArrange;
    // The local power belongs to one side, so at most one of these two calls opens. A computer
    // that arranges for neither hides its button and goes on with the game control.
    if (axis != nullptr && OpenLocalArrangement(session, step, TSides::sdAxis, 1)) return;
    if (allied != nullptr && OpenLocalArrangement(session, step, TSides::sdAllied, 2)) return;
    step.DecisionButtonVisible = false;
    ResumeGameControl(session, false);
    return;
  }
  // With both sides to arrange, the Axis is tried first. When it opens, the Allied turn is left to
  // ArrangeReadyClick; the Allied side opens here only if the Axis has nothing to arrange or is
  // not the local side.
  if (axis != nullptr) {
    SetDeciderGroup(session, deciders, axis);
    if (OpenLocalArrangement(session, step, TSides::sdAxis, 1)) return;
  }
  if (allied != nullptr) {
    SetDeciderGroup(session, deciders, allied);
    if (OpenLocalArrangement(session, step, TSides::sdAllied, 2)) return;
  }
  step.DecisionButtonVisible = false;
  ResumeGameControl(session, false);
}

// Serves the button as well as SideReady and AllSent, which call it again to send an order already
// fixed. ArrangeUnitsSeqIndex must be 1 for the Axis or 2 for the Allies, or nothing happens. The
// step must exist, as the pointer is not tested.
void ArrangeReadyClick(Session& session) {
  TAirToAirStep& step = *session.airToAir;
  if (step.ArrangeUnitsSeqIndex != 1 && step.ArrangeUnitsSeqIndex != 2) return;
  const TSides side = step.ArrangeUnitsSeqIndex == 1 ? TSides::sdAxis : TSides::sdAllied;
  const TSides other = OppositeSide(side);
  // Only the first call fixes the order and writes ArRy. A later call finds the flag set and goes
  // straight on to the sending.
  if (!ArrangedOf(step, side)) {
    ArrangedOf(step, side) = true;
    SetReorderable(step, side, false);
    TRL_ArRy record;
    record.Side = static_cast<std::uint8_t>(side);
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  }
  // With the other side fixed or sent, this side's order can go out. Otherwise an online computer
  // stops below and sends later, from SideReady or AllSent, so its order does not reach an
  // opponent who is still arranging.
  if (ArrangedOf(step, other) || SentOf(step, other)) {
    if (!SentOf(step, side)) SendArrangement(session, side);
    return;
  }
  // Online the deciders stay as every computer set them.
  if (!HotSeatOrSolitaire(session)) return;
  // On a shared computer nobody has to be waited for: this side's order goes out first, and then
  // the screen passes to the other side.
  if (!SentOf(step, side)) SendArrangement(session, side);
  TKROVGame& game = *session.Game();
  // Takes the local power out of the group still to decide. If both leaders were in it, the other
  // one is left and gets the next turn; an empty rest means there is nobody to hand over to.
  const TMajorCountrySet remaining = static_cast<TMajorCountrySet>(
      game.DeciderMPGroup() & ~SetOfPower(game.LocalMajorPower()));
  game.SetDeciderMPGroup(remaining);
  if (remaining == 0) return;
  game.ForceDeciderMP = true;
  SetDeciderGroup(session, remaining);
  SetReorderable(step, other, true);
  ShowCombatStep(session, side == TSides::sdAxis ? 2 : 1);
}

// Writes the viewers' order as ACFP records for fighters and ACBP records for bombers, numbered
// from 1 in each line, and closes with ArDn. Three fighters and one bomber give ACFP 1, 2 and 3,
// no ACBP, then ArDn. The Sent flag is not set here but in AllSent.
void SendArrangement(Session& session, TSides Side) {
  TAirToAirStep& step = *session.airToAir;
  if (SentOf(step, Side)) return;
  const auto [f, b] = ViewersOf(step, Side);
  // The first record opens a transaction and the rest join it, so the whole order travels
  // together. If both lines are too short to need records, ArDn itself opens it.
  TGRLTransaction transaction = TGRLTransaction::New;
  for (const TA2AViewer viewer : {f, b}) {
    // A copy: the last record of a line replaces the viewer.
    const std::vector<TUnit*> order = step.Viewers[static_cast<std::size_t>(viewer)];
    // A line of none or one has only one possible order, so the line already held stays right
    // without records.
    if (order.size() < 2) continue;
    for (std::size_t i = 0; i < order.size(); ++i) {
      const auto send = [&](auto record) {
        record.Side = static_cast<std::uint8_t>(Side);
        record.UNum = static_cast<std::uint16_t>(order[i]->ID);
        record.Position = static_cast<std::uint8_t>(i + 1);
        MakeGRLRecord(session, record, transaction, true);
      };
      if (viewer == f) {
        send(TRL_ACFP{});
      } else {
        send(TRL_ACBP{});
      }
      transaction = TGRLTransaction::Same;
    }
  }
  TRL_ArDn done;
  done.Side = static_cast<std::uint8_t>(Side);
  MakeGRLRecord(session, done, transaction, true);
}

// Notes that a side's order is fixed and, once both are, makes the computer that still owes its
// order send it. While the other side is still arranging, only the flag changes.
void SideReady(Session& session, TSides Side) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  ArrangedOf(step, Side) = true;
  const TSides other = OppositeSide(Side);
  if (!ArrangedOf(step, other)) return;
  // The computer whose order is still to be sent goes on.
  const TSides continuing = SentOf(step, other) ? Side : other;
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  if (local == nullptr || local->Side() != continuing || SentOf(step, continuing)) return;
  const TAirCombatData* combat = step.CurrAirCombat();
  const auto playerOf = [](const TMajorCountry* P) { return P ? P->Player : nullptr; };
  // Belonging to the right side is not enough: the local player must also be the one behind the
  // attacking or defending leader. Otherwise several allied computers could each send the same
  // order.
  if (combat == nullptr || (local->Player != playerOf(combat->ACALeader) &&
                            local->Player != playerOf(combat->ACDLeader))) {
    return;
  }
  // ArrangeReadyClick takes its side from this index. Both sides are arranged by now, so the call
  // writes no second ArRy and only sends the order.
  step.ArrangeUnitsSeqIndex = continuing == TSides::sdAxis ? 1 : 2;
  ArrangeReadyClick(session);
}

// Rebuilds one line from records that arrive unit by unit. They gather in Receiving, and the real
// line changes only with the last position: for a line of three, positions 1 and 2 are just stored
// and 3 replaces line and viewer together.
void ArrangeUnit(Session& session, TSides Side, std::uint16_t UNum, std::uint8_t Position,
                 bool Fighters) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr) return RefuseA2ALine(session, "an arrangement with no combat chosen");
  const bool attacking = Side == step.AttackingSide;
  TAirCombatLine& line = Fighters ? (attacking ? combat->AFighter : combat->DFighter)
                                  : (attacking ? combat->ABomber : combat->DBomber);
  const auto v = static_cast<std::size_t>(Fighters ? (attacking ? TA2AViewer::vrAF : TA2AViewer::vrDF)
                                                   : (attacking ? TA2AViewer::vrAB : TA2AViewer::vrDB));
  TUnit* U = RecordedUnit(session, UNum, Fighters ? "ACFP" : "ACBP");
  std::vector<TUnit*>& receiving = step.Receiving[v];
  // Position 1 begins a new order, so remains of an unfinished one are dropped.
  if (Position == 1) receiving.clear();
  // Only the units of the line, each once, in positions that follow on.
  if (U == nullptr || !line || !line->UnitInStack(U) || Position != receiving.size() + 1 ||
      std::find(receiving.begin(), receiving.end(), U) != receiving.end()) {
    receiving.clear();
    return RefuseA2ALine(session, "an arranged unit out of its line or place");
  }
  receiving.push_back(U);
  // Every unit passed the tests above: in the line, not repeated, and in sequence. Reaching the
  // line's count therefore means that each of its units is present, and clearing the line loses
  // none.
  if (static_cast<std::int32_t>(Position) != line->Count()) return;
  line->Clear();
  for (TUnit* R : receiving) line->Add(R);
  step.Viewers[v] = receiving;
  receiving.clear();
}

// Marks one side's order as sent. When both are, all viewers are locked before the rolls start, so
// the order shown can no longer be moved away from the one in the lines.
void AllSent(Session& session, TSides Side) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  SentOf(step, Side) = true;
  if (step.AxisArrangementSent && step.AlliedArrangementSent) {
    step.Reorderable = {};
    StartRollStep(session, true);
    return;
  }
  // The other side's order is sent where it is due.
  if (step.ArrangeUnitsSeqIndex == 1 || step.ArrangeUnitsSeqIndex == 2) {
    const TSides shown = step.ArrangeUnitsSeqIndex == 1 ? TSides::sdAxis : TSides::sdAllied;
    if (ArrangedOf(step, shown)) ArrangeReadyClick(session);
  }
}

// An index outside the line, such as -1 for a click beside the units, keeps the old selection. A
// viewer that may not be reordered leaves vrNone as the active one, so the arrow keys then do
// nothing.
void ViewerClick(Session& session, TA2AViewer Viewer, std::int32_t Index) {
  TAirToAirStep* step = session.airToAir.get();
  if (step == nullptr || Viewer == TA2AViewer::vrNone) return;
  const auto v = static_cast<std::size_t>(Viewer);
  if (Index >= 0 && Index < static_cast<std::int32_t>(step->Viewers[v].size())) step->Selected[v] = Index;
  step->ActiveViewer = step->Reorderable[v] ? Viewer : TA2AViewer::vrNone;
}

// Swaps the selected unit with its neighbour in the viewer only. The combat's own line keeps its
// order until the records of SendArrangement come back through ArrangeUnit.
bool MoveSelectedUnit(Session& session, bool Up) {
  TAirToAirStep* step = session.airToAir.get();
  if (step == nullptr || step->ActiveViewer == TA2AViewer::vrNone) return false;
  const auto v = static_cast<std::size_t>(step->ActiveViewer);
  if (!step->Reorderable[v]) return false;
  std::vector<TUnit*>& units = step->Viewers[v];
  const std::int32_t at = step->Selected[v];
  if (at < 0 || at >= static_cast<std::int32_t>(units.size())) return false;
  // The front is the end of an attacking viewer and the start of a defending one.
  const bool attacking = step->ActiveViewer == TA2AViewer::vrAF || step->ActiveViewer == TA2AViewer::vrAB;
  // Up in an attacking viewer takes index 1 to 2, and in a defending one 1 to 0; down does the
  // opposite. A step past either end is refused below.
  const std::int32_t to = at + ((Up == attacking) ? 1 : -1);
  if (to < 0 || to >= static_cast<std::int32_t>(units.size())) return false;
  std::swap(units[static_cast<std::size_t>(at)], units[static_cast<std::size_t>(to)]);
  // The selection follows the unit, so pressing the key again moves the same unit further.
  step->Selected[v] = to;
  return true;
}

// Reckons from the viewers and not from the combat's lines, so the value follows each move while a
// player is still arranging. A temporary stack carries the units, and an empty one is passed as
// null.
double ViewerA2AValue(const Session& session, TSides Side) {
  const TAirToAirStep* step = session.airToAir.get();
  if (step == nullptr) return kNoUnitA2AValue;
  const auto [f, b] = ViewersOf(*step, Side);
  const bool attacking = Side == step->AttackingSide;
  // The fighting line as this computer orders it: fighters, else bombers.
  const std::vector<TUnit*>& fighters = step->Viewers[static_cast<std::size_t>(f)];
  const std::vector<TUnit*>& line = fighters.empty() ? step->Viewers[static_cast<std::size_t>(b)] : fighters;
  TAirCombatStack stack(attacking);
  for (TUnit* U : line) stack.Add(U);
  bool noAtt = false;
  return TAirCombatData::StackA2AValue(session, stack.Count() ? &stack : nullptr, fighters.empty(), noAtt);
}

// --- Abort or stay ------------------------------------------------------------------------

namespace {

// Means something only in the two abort or stay steps: every other step would give the defender.
// Callers therefore check SubSubPhase first.
TSides DecidingSide(const TAirToAirStep& step) {
  return step.SubSubPhase == sspAttAbortStay ? step.AttackingSide : OppositeSide(step.AttackingSide);
}

// Writes the choice as an ACAb or ACSt record and decides nothing itself; AirCombatSideDecided
// applies it.
void SendAbortOrStay(Session& session, bool Abort) {
  TAirToAirStep* step = session.airToAir.get();
  if (step == nullptr || !step->AbortStayButtons) return;
  if (step->SubSubPhase != sspAttAbortStay && step->SubSubPhase != sspDefAbortStay) return;
  const TSides side = DecidingSide(*step);
  // Cleared before the record is made, so a second click finds no buttons and cannot write a
  // second decision.
  step->AbortStayButtons = false;
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  const auto send = [&](auto record) {
    record.By = local ? static_cast<std::uint8_t>(local->ID) : 0;
    record.Side = static_cast<std::uint8_t>(side);
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  };
  if (Abort) {
    send(TRL_ACAb{});
  } else {
    send(TRL_ACSt{});
  }
}

// Whether an aborting side's lines hold an aircraft that flies back to
// base (the master's 212 sends it there): known alike on every computer,
// before that record has reached it.
bool FliesPlaneBackToBase(const TAirToAirStep& step, const TAirCombatData& combat, TSides Si) {
  const bool attacking = Si == step.AttackingSide;
  for (const TAirCombatLine* line : {attacking ? &combat.AFighter : &combat.DFighter,
                                     attacking ? &combat.ABomber : &combat.DBomber}) {
    if (!*line) continue;
    for (std::int32_t i = 0; i < (*line)->Count(); ++i) {
      const TUnit* U = (*line)->GetItem(i);
      if (U != nullptr && !U->IsTempCarrierPlane() && !U->IsCarrierPlane()) return true;
    }
  }
  return false;
}

// Runs when the defender's choice is in, the attacker's being stored already. If both stay, a new
// round is ordered; otherwise the aborting sides leave, and the combat waits for their landings
// and returns.
void BothDecided(Session& session) {
  TAirToAirStep& step = *session.airToAir;
  TAirCombatData* combat = step.CurrAirCombat();
  if (!step.AttackerAborting && !step.DefenderAborting) {
    step.SubSubPhase = sspBothStaying;
    // Only the master writes the record for the next round, so there is one and not one for each
    // computer. After round 1 it carries round 2.
    if (IsMasterComputer(session)) {
      TRL_ACRd record;
      record.CombatIndex = step.CurrentSelection;
      record.CombatRound = static_cast<std::uint8_t>(step.A2ACombatRound + 1);
      MakeGRLRecord(session, record, TGRLTransaction::New, true);
    }
    return;
  }
  // Kept now because the flags are reset before the digression below needs to know whether one
  // side or both left.
  const bool both = step.AttackerAborting && step.DefenderAborting;
  // Each aborting side, the attacker first, with the carrier planes that
  // land on their carriers.
  std::vector<std::pair<TSides, std::vector<TUnit*>>> landing;
  bool returning = false;
  if (combat != nullptr) {
    const TSides defender = OppositeSide(step.AttackingSide);
    // Must come before AbortOneSide, which empties the lines this test reads.
    returning = (step.AttackerAborting && FliesPlaneBackToBase(step, *combat, step.AttackingSide)) ||
                (step.DefenderAborting && FliesPlaneBackToBase(step, *combat, defender));
    if (step.AttackerAborting) landing.emplace_back(step.AttackingSide, AbortOneSide(session, step.AttackingSide));
    if (step.DefenderAborting) landing.emplace_back(defender, AbortOneSide(session, defender));
  }
  step.AttackerAborting = step.DefenderAborting = false;
  // A side without planes to land has no report to wait for and must not be given deciders.
  std::erase_if(landing, [](const auto& side) { return side.second.empty(); });
  // Aircraft already waiting in the return stack need the same return, even if the aborting lines
  // held none.
  const TUnitStack& rtb = UnitStacks(session).ReturnToBaseStack;
  for (std::int32_t i = 0; i < rtb.Count(); ++i) {
    if (const TUnit* U = rtb.GetItem(i); U != nullptr && !U->IsTempCarrierPlane()) returning = true;
  }
  // The combat ends once, after the return to base and every landing
  // report (record 44) it waits for.
  std::int32_t outstanding = returning ? 1 : 0;
  for (const auto& [side, planes] : landing) outstanding += CarrierLandingPlayers(session, planes, side);
  if (outstanding == 0) {
    FinalMessage(session, 3);
    return;
  }
  step.Visible = false;
  // Set before any landing or return starts, since each one that finishes takes one off this
  // count.
  step.ReturnsOutstanding = static_cast<std::uint8_t>(outstanding);
  for (const auto& [side, planes] : landing) {
    TKROVGame& game = *session.Game();
    // Emptied for each side, so that the defender's deciders do not include the owners of the
    // attacker's planes.
    game.NeedToDecideMajorPowers = 0;
    TUnitStack owners;
    for (TUnit* U : planes) owners.Add(U);
    AddStackOwnersToDeciders(session, owners);
    owners.Clear();
    SetDeciderGroup(session, game.NeedToDecideMajorPowers);
    LandCarrierAirUnitsAfterCombat(session, planes, 3, side);
  }
  if (returning && IsMasterComputer(session)) {
    StartDigression(session, TDigression::digReturnToBase,
                    both ? TDigressionReturns::drAirReturnToBaseEndOfCombat
                         : TDigressionReturns::drAirReturnToBase);
  } else if (!IsMasterComputer(session)) {
    SetIdleCheckOn(session);
  }
}

}  // namespace

void A2AAbortButtonClick(Session& session) { SendAbortOrStay(session, true); }
void A2AStayButtonClick(Session& session) { SendAbortOrStay(session, false); }

// Applies a side's choice. One that comes outside the two steps, or from the side whose turn it is
// not, is refused without changing anything.
void AirCombatSideDecided(Session& session, TSides Side, std::uint8_t By, bool Abort) {
  TAirToAirStep* const found = AirToAirStepFor(session);
  if (found == nullptr) return;
  TAirToAirStep& step = *found;
  TAirCombatData* combat = step.CurrAirCombat();
  if (combat == nullptr || (step.SubSubPhase != sspAttAbortStay && step.SubSubPhase != sspDefAbortStay) ||
      Side != DecidingSide(step)) {
    return RefuseA2ALine(session, "an abort or stay decision out of its step");
  }
  TGovernedArea* area = session.countries ? session.countries->AllCountries.GetItem(By) : nullptr;
  const TMajorCountry* decider = area ? area->AsMajorCountry() : nullptr;
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  // The player who decided gets no message, as he made the choice himself. Nor is there one when
  // By names no major country.
  if (decider != nullptr && (local == nullptr || decider->Player != local->Player)) {
    session.Messages().Show(platform::MessageKind::Simple, "air_combat.side_decided",
                            decider->Name() + (Abort ? " aborted its side's air units from the combat."
                                                     : " had its side's air units stay for more combat."));
  }
  step.AbortStayButtons = false;
  // The defender chooses last, so his answer completes the pair and BothDecided can run. The
  // attacker's answer is only stored, and step 6 then puts the question to the defender.
  if (Side != step.AttackingSide) {
    step.DefenderAborting = Abort;
    BothDecided(session);
    return;
  }
  step.AttackerAborting = Abort;
  session.Game()->ForceDeciderMP = true;
  if (combat->ACDLeader != nullptr) SetDeciderMajorPower(session, combat->ACDLeader);
  ShowCombatStep(session, 6);
  step.AirCombatTimerHeld = true;
  step.TimerOn = false;
  step.Visible = true;
}

// Sorts the side's aircraft three ways: temporary carrier planes are deleted, carrier planes lose
// their role and are returned if they can land, and the rest get an NCCA record from the master.
// The step and its current combat must exist; BothDecided makes sure of the combat before calling.
std::vector<TUnit*> AbortOneSide(Session& session, TSides Si) {
  TAirToAirStep& step = *session.airToAir;
  TAirCombatData& combat = *step.CurrAirCombat();
  const bool attacking = Si == step.AttackingSide;
  TAirCombatLine& fighters = attacking ? combat.AFighter : combat.DFighter;
  TAirCombatLine& bombers = attacking ? combat.ABomber : combat.DBomber;
  const bool master = IsMasterComputer(session);
  const TPhase phase = session.Game()->Phase();
  const bool naval = phase == TPhase::pNavalCombatA || phase == TPhase::pNavalCombatD;
  std::vector<TUnit*> landing;
  for (TAirCombatLine* line : {&fighters, &bombers}) {
    if (!*line) continue;
    // Counting down keeps the indices still to be visited valid even if the unit just handled
    // drops out of the line.
    for (std::int32_t i = (*line)->Count() - 1; i >= 0; --i) {
      TUnit* U = (*line)->GetItem(i);
      if (U == nullptr) continue;
      if (U->IsTempCarrierPlane()) {
        // The carrier's air component leaves with its side: gone from the
        // naval combat's sea area, deleted and removed alike on every
        // computer, here in the decision's effect. A record of it made by
        // the master inside the other computer's decision stays unsent, and
        // the other computer would remove the plane later, out of order.
        if (naval) {
          if (TNavalCombatHex* combatHex = CurrNavalCombat(session)) {
            if (TUnitStack* stack = combatHex->NCHStack()) stack->DeleteUnit(U);
          }
        }
        ApplyDeleteUnit(*U);
        ApplyMoveToRemovedPool(*U);
        continue;
      }
      if (U->IsCarrierPlane()) {
        // It lands on a carrier of its own once its side is out.
        const TMajorCountry* power = U->ControllingMajorPower();
        // A carrier plane that is no longer flying, or whose controlling power is not on this
        // side, is left out of the landing. It still loses its role and leaves the line.
        if (power != nullptr && power->Side() == Si && U->Flying()) landing.push_back(U);
        // Its role goes alike on every computer, unsent: a record of it
        // could reach the landing computer after the plane is aboard, and
        // would take it off again.
        U->SetRole(TAirRole::rUndecided);
        (Si == step.AttackingSide ? combat.ACA_LandingCarrierPlanes : combat.ACD_LandingCarrierPlanes) = true;
        continue;
      }
      if (master) {
        TRL_NCCA record;
        record.UNum = static_cast<std::uint16_t>(U->ID);
        MakeGRLRecord(session, record, TGRLTransaction::Same, true);
      }
    }
  }
  // The lines are emptied only after both have been walked, and the viewers are then matched to
  // them so that no departed aircraft stays on show.
  for (TAirCombatLine* line : {&fighters, &bombers}) {
    if (*line) (*line)->Clear();
  }
  SyncA2AViewers(step);
  return landing;
}

// Called once for each return or landing that ends. With three outstanding, the first two calls
// only count down; the third lets the master go on to look for more combats, while other computers
// stop here.
void ReturnFromOneSideReturnedToBase(Session& session) {
  TAirToAirStep* step = session.airToAir.get();
  if (step == nullptr) return;
  step->TimerOn = false;
  if (step->ReturnsOutstanding > 0) --step->ReturnsOutstanding;
  if (step->ReturnsOutstanding > 0 || !IsMasterComputer(session)) return;
  ClearUnopposedBombers(session);
  // Tested again because the step may be gone after ClearUnopposedBombers, and then there is
  // nothing left to check.
  if (session.airToAir) SendCheckForMoreCombats(session);
}

}  // namespace veltrana
