// Carrying out a confirmed move: the prologue (destination, the air
// stacking bonus question, the return to the pick-up point, the pick-up hex
// left overstacked), the dispatch to the step of the phase or digression,
// the Vichy confirmation the steps share, the epilogue and the closing part
// that runs on every way out.

#include "movement/move_execution.h"

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/deciders.h"
#include "game/phase_control.h"
#include "game/player.h"
#include "game/session.h"
#include "movement/move_control.h"
#include "movement/move_execution_steps.h"
#include "units/moving_stack.h"
#include "game/supply_notes.h"
#include "game/supply_recompute.h"
#include "units/unit_locations.h"
#include "game/phase_types.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_conquest_vichy.h"
#include "recordlog/records_try_moves.h"
#include "standins/phases.h"
#include "game/questions.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filters_types.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TPhase;
using enum TAirSubPhase;

bool Digressing(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->DigressionInProgress;
}

// Uses the game without a null test, so it may be called only after Digressing has answered true.
TDigression CurrentDigression(const Session& session) {
  return static_cast<TDigression>(session.Game()->CurrentDigression);
}

bool VichySetupNow(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Phase() == pVichy &&
         game->VichySubPhase == TVichySubPhase::vspSetup;
}

// At sea the hex does not matter: two hexes of one sea area are the same box if the section
// agrees. A sea location never equals one on land, and off the map only the place and production
// turn count.
bool SameHexOrBox(const TUnitLocationFull& A, const TUnitLocationFull& B) {
  if (A.UnitPlace != B.UnitPlace) return false;
  if (A.UnitPlace != TUnitPlacement::upOnMap) return A.ProdTurn == B.ProdTurn;
  if (A.AtSea || B.AtSea) {
    return A.AtSea == B.AtSea && A.SeaAreaID == B.SeaAreaID && A.Section == B.Section;
  }
  return A.Column == B.Column && A.Row == B.Row;
}

// Stops at the first unit that passes the test. Null entries are skipped, and an empty stack gives
// false.
template <class F>
bool HasUnitOf(const TUnitStack& S, F Test) {
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* U = S.GetItem(i);
    if (U != nullptr && Test(*U)) return true;
  }
  return false;
}

// --- 2. The air stacking bonus ---------------------------------------------------------

// A carrier of the hex on which the unit can land.
bool CarrierToLandOn(const Session& session, const TMapStack& Hex, const TUnit& U) {
  const TPhase phase = PhaseNow(session);
  const TAirSubPhase sub = AirSubPhaseNow(session);
  for (std::int32_t i = 0; i < Hex.Count(); ++i) {
    const TUnit* C = Hex.GetItem(i);
    if (C != nullptr && C->IsNavalUnit() && U.CanLoadOnto(phase, sub, C)) return true;
  }
  return false;
}

// False when the move stops here with the units still picked up.
bool AskAirStackingBonus(TMoveExecution& X) {
  // Asks about the bonus only when the answer matters. The early returns with true mean that no
  // question is needed and the move goes on; they do not mean that the bonus is used.
  Session& session = X.session;
  const TPhase phase = PhaseNow(session);
  const TAirSubPhase sub = AirSubPhaseNow(session);
  // Among the air mission subphases only the two returns end with aircraft landing under this
  // rule, so the others skip the question.
  if (IsAirMissionPhase(phase) && sub != AspReturnA && sub != AspReturnD) return true;
  if (X.Dest.AtSea || X.DestStack == nullptr || !X.Dest.OnMap) return true;
  if (X.Stack.TotalAirUnits == 0) return true;
  // If the stack cannot stack there at all, the bonus is no concern of this step and the move goes
  // on without the question.
  if (X.Stack.CanStack(*X.DestStack, false, nullptr, false, false, X.Stack.Side()) != TMoveResult::mvOK) {
    return true;
  }
  if (X.DestStack->AirUnitStackingBonus() <= 0) return true;
  const TMap& map = *session.map;
  const std::int32_t air = GroundedAirUnits(*X.DestStack) + GroundedAirUnits(X.Stack);
  // Two limits frame the question. With limits of 2 and 4, two aircraft fit anyway and five exceed
  // even the higher limit, so only three or four lead to it. Aircraft aboard a transport are not
  // counted.
  if (air <= map.AirStackingLimits(X.MColumn, X.MRow, true) ||
      air > map.AirStackingLimits(X.MColumn, X.MRow, false)) {
    return true;
  }
  X.UseAirStackingBonus = AskNoYes(session, "move.use_air_stacking_bonus",
                                   "Use the air unit stacking bonus of the units in the hex?");
  if (X.UseAirStackingBonus) return true;
  // After a No, a carrier plane may still go on if a carrier in the hex can take it, since it then
  // need not use the hex's stacking. This way out is closed during a digression.
  if (X.First != nullptr && X.First->UnitType() == TUnitType::utCarrierAir &&
      !Digressing(session) && CarrierToLandOn(session, *X.DestStack, *X.First)) {
    return true;
  }
  // Puts the stack back in the player's hand; MoveStackTo then skips its remaining steps except
  // the closing part.
  KeepStackInHand(X);
  return false;
}

// --- 3. Back on the pick-up point ------------------------------------------------------

bool ReturnCountsAsMove(const TMoveExecution& X) {
  // Putting a stack down where it was picked up normally cancels the move. True marks the cases
  // where it is a move in its own right and must go through Dispatch, for instance a mission flown
  // over the unit's own hex.
  const Session& session = X.session;
  const TPhase phase = PhaseNow(session);
  const TAirSubPhase sub = AirSubPhaseNow(session);
  const TMovingStack& S = X.Stack;
  if (phase == pHQSupportD || phase == pHQSupportA || phase == pAirRebase) return true;
  if (IsAirMissionPhase(phase) &&
      (sub == AspCAP || sub == AspFlyD || sub == AspInterceptD || sub == AspReturnA ||
       sub == AspReturnD || DigressionIs(session, TDigression::digReturnToBase))) {
    return true;
  }
  if (phase == pAirTransport && sub == AspFlyA) return true;
  if (phase == pAirReorganization) {
    const bool fighter = HasUnitOf(S, [](const TUnit& U) { return ufilter::IsFighter(U); });
    const bool otherAir =
        X.DestStack != nullptr &&
        HasUnitOf(*X.DestStack, [](const TUnit& U) { return U.IsAirUnit() && !ufilter::IsFighter(U); });
    // In air reorganisation the return is a plain cancel only in AspFlyA, with a fighter in the
    // stack and no other kind of aircraft at the destination. Any other combination counts as a
    // move, so this branch can only add a true.
    if (sub != AspFlyA || !fighter || otherAir) return true;
  }
  if (S.DroppedOff) return true;
  // A stack loaded in port that still has its full naval movement has not sailed; setting it down
  // there is a move and not a cancel.
  if (S.LoadedInPort && S.NavalMovement() == S.MaxNavalMovement) return true;
  if (HasUnitOf(S, [](const TUnit& U) { return U.UnitType() == TUnitType::utFort; })) return true;
  // At sea the player may be choosing a section, so the same box still counts as a destination in
  // these phases.
  if (X.Dest.AtSea &&
      ((NavalUnitsMovingPossible(session) && phase != pReturnToBaseA &&
        phase != pReturnToBaseD) ||
       phase == pSetup || phase == pNavalAir ||
       DigressionIs(session, TDigression::digNavalInterception))) {
    return true;
  }
  return false;
}

void PutBack(TMoveExecution& X) {
  Session& session = X.session;
  // Collects the units before CancelStackMove empties the stack, because the supply note below
  // still needs to know which ones moved.
  TUnitStack moved;
  for (std::int32_t i = 0; i < X.Stack.Count(); ++i) {
    TUnit* U = X.Stack.GetItem(i);
    if (U == nullptr) continue;
    moved.Add(U);
    if (U->IsLandUnit()) RecordOverrun(session, *U, false);
  }
  session.Views().StopSoundEffect();
  CancelStackMove(session, false);
  // The same rule as for Esc: only a land move or an advance handled inside a record's effect
  // notes the change, and the note comes before the recompute.
  if ((PhaseNow(session) == pLandMovement || AdvanceSubphase(session)) &&
      StackHandledAlike(session)) {
    NoteStackMoveSupplyChange(session, moved);
    DetermineSupply(session, false, -1);
  }
}

// --- 4. The pick-up hex left overstacked -------------------------------------------

bool PickUpOverstackSkipped(const Session& session) {
  // Lists the phases, subphases and digressions in which leaving the old hex overstacked raises no
  // question. A new phase falls to the default and will therefore ask.
  const TPhase phase = PhaseNow(session);
  switch (phase) {
    case pReinforcement:
    case pNavalMovement:
    case pLandCombatDeclaration:
    case pHQSupportD:
    case pHQSupportA:
      return true;
    default:
      break;
  }
  if (RetreatSubphase(session)) return true;
  if (phase == pDeclareWar) {
    const TDOWSubPhase sub = DOWSubPhaseNow(session);
    if (sub == TDOWSubPhase::DspReserves || sub == TDOWSubPhase::DspSetupAttackedMinor ||
        sub == TDOWSubPhase::DspSetupAlignedMinor) {
      return true;
    }
  }
  if (VichySetupNow(session)) return true;
  if (Digressing(session)) {
    const TDigression d = CurrentDigression(session);
    if (d == TDigression::digRelocate || d == TDigression::digOverrun ||
        d == TDigression::digReturnToBase) {
      return true;
    }
  }
  if (IsAirMissionPhase(phase)) {
    const TAirSubPhase sub = AirSubPhaseNow(session);
    // AspFlyA is not in this list, so an aircraft setting out on an attacking mission can still
    // trigger the question.
    if (sub == AspFlyD || sub == AspInterceptD || sub == AspReturnA || sub == AspReturnD) {
      return true;
    }
  }
  return false;
}

// False when the player cancels the move (the units are put back).
bool CheckPickUpHexOverstacked(TMoveExecution& X) {
  Session& session = X.session;
  if (PickUpOverstackSkipped(session)) return true;
  const TUnitLocationFull& P = X.Stack.PickUpPoint;
  // Only a land hex on the map can be left overstacked here; a stack from a pool or from a sea box
  // passes.
  if (!P.OnMap || !P.OnLand) return true;
  const TMapStack* pickUp = UnitStacks(session).UnitStackTable->GetItem(P.Column, P.Row);
  if (pickUp == nullptr || !pickUp->CheckOverStacked(nullptr)) return true;
  // Yes means cancel. The No branch therefore returns true and lets the move go on despite the
  // overstacking.
  if (!AskNoYes(session, "move.original_hex_overstacked",
                "This move would make the original hex overstacked.  Do you want to cancel "
                "this move?")) {
    return true;
  }
  session.Views().StopSoundEffect();
  CancelStackMove(session, false);
  return false;
}

// --- 5. Dispatch -------------------------------------------------------------------------

bool FirstIsAir(const TMoveExecution& X) {
  return X.First != nullptr && X.First->IsAirUnit();
}

// Starts the move record afresh and then places the units. InitialiseMoveValues does not touch SM,
// which is why ZeroSM clears it separately.
bool Placement(TMoveExecution& X, bool ZeroSM) {
  InitialiseMoveValues(X);
  if (ZeroSM) X.Move.SM = 0;
  return PlacementStep(X);
}

// When the check applies and is refused, the step never runs, and the false result makes
// MoveStackTo skip the epilogue.
bool AirMoveWithCheck(TMoveExecution& X, bool Check) {
  if (Check && !AirActivityCheck(X)) return false;
  return AirMoveStep(X);
}

// Runs the step of the digression in progress or of the phase; false when
// the step failed or was refused (the epilogue is skipped). `Done` is false
// when no step applied.
bool Dispatch(TMoveExecution& X) {
  Session& session = X.session;
  TGameControl& control = session.control;
  // A digression takes precedence over the phase it interrupts: this block returns in every case,
  // so the phase switch is reached only outside one.
  if (Digressing(session)) {
    switch (CurrentDigression(session)) {
      case TDigression::digRelocate:
        session.GRL().SendGRLOn = true;
        return LandMoveStep(X);
      case TDigression::digOverrun:
      case TDigression::digReturnToBase:
      case TDigression::digNavalCombatAbort:
        // The first moving unit decides for the whole stack whether this is an air move or a naval
        // move.
        if (FirstIsAir(X)) return AirMoveStep(X);
        // Reset so that this naval move starts as a new one. The pNavalMovement case below leaves
        // the flag as it stands.
        control.ResumedAfterInterception = false;
        return NavalMoveStep(X);
      case TDigression::digNavalInterception:
        if (NavalCombatSubPhaseIn(session, {TNavalCombatSubPhase::NCspNavalAirSupportA,
                                            TNavalCombatSubPhase::NCspNavalAirSupportD})) {
          return AirMoveStep(X);
        }
        return InterceptionMoveStep(X);
      case TDigression::digFixOverstacking:
        // There is no step to run for this digression; lowering the flag is enough, and true still
        // leads to the epilogue.
        X.Stack.SetStackMoving(false);
        return true;
      case TDigression::digCollapseVichy:
        return true;
    }
    return true;
  }
  const TPhase phase = PhaseNow(session);
  const TAirSubPhase sub = AirSubPhaseNow(session);
  switch (phase) {
    case pSetup:
      // Does not use Placement, because the section choice has to come between setting the initial
      // values and placing the units. If the player gives no section, nothing is placed.
      InitialiseMoveValues(X);
      if (!SetupSectionChoice(X)) return false;
      return PlacementStep(X);
    case pReinforcement:
      if (ReinforceSubPhaseNow(session) != TReinforceSubPhase::RspPlaceUnits) return true;
      // The choice comes before Placement, which resets the move values and places the units at
      // once.
      OffCityReinforcementChoice(X);
      return Placement(X, true);
    case pDeclareWar: {
      const TDOWSubPhase dsp = DOWSubPhaseNow(session);
      if (dsp == TDOWSubPhase::DspReserves) OffCityReinforcementChoice(X);
      if (dsp == TDOWSubPhase::DspReserves || dsp == TDOWSubPhase::DspSetupAttackedMinor ||
          dsp == TDOWSubPhase::DspSetupAlignedMinor) {
        return Placement(X, true);
      }
      return true;
    }
    case pPortAttack:
    case pStrategicBombardment:
    case pCarpetBombing:
    case pGroundStrike:
    case pAirTransport:
    case pAirReorganization:
      // The activity check applies only in AspFlyA; in the other subphases the same step runs
      // without it.
      return AirMoveWithCheck(X, sub == AspFlyA);
    case pNavalAir:
      return AirMoveWithCheck(X, true);
    case pNavalMovement:
      return NavalMoveStep(X);
    case pNavalCombatA:
    case pNavalCombatD:
      if (NavalAirSupportSubphase(session)) return AirMoveStep(X);
      return true;
    case pRailMovement:
      return RailMoveStep(X);
    case pLandMovement:
      // Links the path first, as the land move step that follows works from it. An advance after
      // combat, further down, does the same.
      LinkLandPath(X);
      return LandMoveStep(X);
    case pUnloadLandUnits:
    case pInvasion:
      return UnloadStep(X);
    case pParadrop:
      // The land units are dealt with before the aircraft, and a refusal there stops the whole
      // move, so no plane flies without them.
      if (!ParadropLandUnitsStep(X)) return false;
      return AirMoveWithCheck(X, sub == AspFlyA);
    case pLandCombatDeclaration:
      return LandAttackStep(X);
    case pShoreBombardmentD:
    case pShoreBombardmentA:
      return ShoreBombardmentStep(X);
    case pHQSupportD:
    case pHQSupportA:
      return HQSupportStep(X);
    case pGroundSupport:
      return AirMoveStep(X);
    case pLandCombatResolution:
      if (RetreatSubphase(session)) return RetreatStep(X);
      LinkLandPath(X);
      return LandMoveStep(X);
    case pAirRebase:
      // A destination at sea means landing on a carrier, which is settled by a choice and skips
      // the activity check made for a rebase on land.
      if (X.Dest.AtSea) return CarrierChoiceStep(X);
      if (!AirActivityCheck(X)) return false;
      return AirRebaseStep(X);
    case pPartisan:
      return Placement(X, true);
    case pReturnToBaseA:
    case pReturnToBaseD:
      if (FirstIsAir(X)) return AirMoveStep(X);
      if (DigressionIs(session, TDigression::digNavalInterception)) return true;
      control.ResumedAfterInterception = false;
      return NavalMoveStep(X);
    case pVichy:
      if (VichySetupNow(session)) return Placement(X, true);
      return true;
    default:
      X.Stack.SetStackMoving(false);
      return true;
  }
}

// --- 8. Epilogue -------------------------------------------------------------------------

void Epilogue(TMoveExecution& X) {
  Session& session = X.session;
  session.Views().StopSoundEffect();
  // While the program closes there may be no game left to ask about phases, so only the flag is
  // lowered and nothing else is touched.
  if (session.Game() == nullptr || session.control.ProgramClosing) {
    X.Stack.SetStackMoving(false);
    return;
  }
  // Worked out before the stack is cleared, since an empty stack could no longer tell whether a
  // selectable unit was left. The pick-up point is copied here for the same reason.
  const bool nothingLeft =
      !X.Stack.AnySelectableInStack() && PhaseNow(session) != pLandCombatDeclaration;
  const TUnitLocationFull pickUp = X.Stack.PickUpPoint;
  const bool keep = session.control.KeepMovingStack;
  // KeepMovingStack lets a step keep its units in hand after it succeeds; it also suppresses the
  // automatic cycling below.
  if (!keep) X.Stack.Clear();
  // Once a stack is finished, the view goes back to the pick-up hex and cycles on from there. Land
  // moves and advances are left out, so the player's view stays where it is.
  if (PhaseNow(session) != pLandMovement && !AdvanceSubphase(session) && !keep && nothingLeft &&
      pickUp.OnMap) {
    session.Views().SelectHex(pickUp.Column, pickUp.Row);
    session.Views().AutoCycle();
  }
  EnableDoneConditionally(session);
}

// --- 9. Closing --------------------------------------------------------------------------

void Closing(TMoveExecution& X, bool Failed) {
  Session& session = X.session;
  session.Views().UnitsChanging(false);
  // A step asks for this when its units are to stay in hand; the stack is shown again after the
  // unit views have been told that the changes are over.
  if (X.KeepMoving) {
    X.Stack.SetMoving(true);
    session.Views().ShowMovingStack(true);
  }
  X.Stack.SetStackMoving(false);
  session.control.StackMoving = false;
  session.Views().UpdateCursors();
  // The record of the collapse is made last, when the moving flags are already down. After an
  // exception it is left out, since the move may be only half done.
  if (X.VichyCollapse && !Failed) {
    TRL_ViCo record;
    const TMajorCountry* local = session.Game()->LocalMajorPower();
    record.MajPow = local != nullptr ? static_cast<std::uint8_t>(local->Value) : 0;
    MakeGRLRecord(session, record, TGRLTransaction::New, false);
  }
}

}  // namespace

TMoveExecution::TMoveExecution(Session& InSession, TMovingStack& InStack,
                               const TMoveRequest& InRequest)
    : session(InSession), Stack(InStack), Request(InRequest), MColumn(InRequest.Column),
      MRow(InRequest.Row) {}

// --- Shared by the steps ----------------------------------------------------------------

std::int32_t GroundedAirUnits(const TUnitStack& S) {
  // Aircraft aboard a transport take no room of their own in the hex, so they are left out of the
  // count.
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* U = S.GetItem(i);
    if (U != nullptr && U->IsAirUnit() && !U->AboardTransport()) ++n;
  }
  return n;
}

// Gives a move record its starting values, from the pick-up point to the requested hex, so nothing
// from an earlier use remains in these fields. SM and the unit list are not among them: Placement
// may clear SM, and StageAllUnits fills the list.
void InitialiseMoveValues(TMoveExecution& X) {
  TRL_UMov& M = X.Move;
  const TUnitLocationFull& P = X.Stack.PickUpPoint;
  M.BecomesDisorganized = false;
  M.SaveUndo = false;
  M.StraitsID = -1;
  M.StartedAtSea = false;
  M.HQMovedOffRail = false;
  M.InterceptionPossible = false;
  M.FromUnitPlace = static_cast<std::uint8_t>(P.UnitPlace);
  M.FromColumn = P.Column;
  M.FromRow = P.Row;
  M.FromProdTurn = static_cast<std::uint8_t>(P.ProdTurn);
  M.MinorPortHex = kNoHex;
  M.ToUnitPlace = static_cast<std::uint8_t>(TUnitPlacement::upOnMap);
  M.ToColumn = X.MColumn;
  M.ToRow = X.MRow;
  M.ToProdTurn = 0;
  M.EntersVichy = false;
  M.AirDistance = 0;
  M.NavalMoves = 0;
  M.LoadedInPort = X.Stack.LoadedInPort;
  M.MaxMP = 0;
  M.MaxRange = 0;
  M.ClearAffectedUndo = false;
  M.PathCount = 0;
  M.Path = kGRLEmptyMovePath;
  M.PlacingUnit = false;
}

bool StackEntersVichy(const TMoveExecution& X, bool CheckHexControl) {
  const Session& session = X.session;
  const TKROVGame* game = session.Game();
  // The question arises only while Vichy France exists and has not collapsed, outside its own
  // phase and for a destination on the map.
  if (game == nullptr || !game->VichyCreated || session.countries == nullptr ||
      session.countries->VichyFranceCollapsed || game->Phase() == pVichy || !X.Dest.OnMap) {
    return false;
  }
  const TMap& map = *session.map;
  const TCountryID home = map.GetHexHomeCountryOrTerritoryID(X.MColumn, X.MRow);
  // The country number is tested against the size before it is used as an index into the set.
  if (home == kNoCountryID || home >= game->MetropolitanVichyFrance.size() ||
      !game->MetropolitanVichyFrance.test(home)) {
    return false;
  }
  // With CheckHexControl, a hex of metropolitan Vichy that another power already controls does not
  // count as an entry.
  if (CheckHexControl) {
    const TMajorCountry* vichy = session.countries->Major(TMajorCountries::mcVichyFrance);
    if (vichy == nullptr || map.GetHexControlMajorCountry(X.MColumn, X.MRow) != vichy) {
      return false;
    }
  }
  // One unit that can collapse Vichy or make it hostile is enough for the whole stack.
  for (std::int32_t i = 0; i < X.Stack.Count(); ++i) {
    const TUnit* U = X.Stack.GetItem(i);
    if (U != nullptr && (U->CanCollapseVichy() || U->CanMakeVichyHostile())) return true;
  }
  return false;
}

bool ConfirmVichyEntry(TMoveExecution& X, bool CheckHexControl) {
  // The answer is stored in the move record before the player is asked, so it stays set after a
  // No. A caller that gets false must stop and not build the record.
  X.Move.EntersVichy = StackEntersVichy(X, CheckHexControl);
  return !X.Move.EntersVichy || AskVichyConfirmation(X);
}

bool AskVichyConfirmation(TMoveExecution& X) {
  // The side of the first moving unit picks the wording. Without a first unit the question about
  // the collapse is asked.
  const bool allied = X.First != nullptr && X.First->Side() == TSides::sdAllied;
  if (allied) {
    return AskNoYes(X.session, "move.vichy_hostile",
                    "This move will make Vichy France hostile towards some or all of the "
                    "controlling major powers of the moving units.  Also, Axis units will be "
                    "able to enter Metropolitan Vichy France freely.  Continue anyway?");
  }
  return AskNoYes(X.session, "move.vichy_collapse",
                  "This move will collapse Vichy France.  Continue anyway?");
}

void KeepStackInHand(TMoveExecution& X) {
  X.Stack.SetMoving(true);
  X.session.Views().ShowMovingStack(true);
}

TRL_TLM LandMoveFromPickUp(const TMoveExecution& X) {
  TRL_TLM tlm;
  tlm.Player = LocalPlayerNumber(X.session);
  tlm.ToUnitPlace = static_cast<std::uint8_t>(TUnitPlacement::upOnMap);
  tlm.ToColumn = X.MColumn;
  tlm.ToRow = X.MRow;
  // Assumes that the stack was picked up on the map: the pool and production turn of the pick-up
  // point are not carried into this record.
  tlm.FromUnitPlace = tlm.ToUnitPlace;
  tlm.FromColumn = X.Stack.PickUpPoint.Column;
  tlm.FromRow = X.Stack.PickUpPoint.Row;
  return tlm;
}

bool TryLandMove(TMoveExecution& X, TRL_TLM& Record) {
  Session& session = X.session;
  // Cleared first, so that a success left over from an earlier try cannot be taken for this one.
  // The flag is read again as soon as the record has been made.
  session.control.TryMoveSucceeded = false;
  MakeGRLRecord(session, Record, TGRLTransaction::New, true);
  if (session.control.TryMoveSucceeded) return true;
  ShowInformativeMessage(session, "move.land_move_refused",
                         "Another player has already moved units to the hex or used up all of "
                         "the land move activities.");
  return false;
}

// Replaces the units staged so far and gives each the same movement points and range. The count is
// taken from the finished list, so skipped null entries do not upset it.
void StageAllUnits(TMoveExecution& X, std::uint8_t MP, std::uint8_t Range) {
  X.Move.Units.clear();
  for (std::int32_t i = 0; i < X.Stack.Count(); ++i) {
    const TUnit* U = X.Stack.GetItem(i);
    if (U != nullptr) X.Move.Units.push_back({static_cast<std::uint16_t>(U->ID), MP, Range});
  }
  X.Move.UnitCount = static_cast<std::uint16_t>(X.Move.Units.size());
}

void BuildUnitMove(TMoveExecution& X) {
  // Works on a copy, so a step can go on using X.Move, for example to build another record. The
  // unit count is taken again from the list in case the units changed after staging.
  TRL_UMov record = X.Move;
  record.By = 0;
  record.UnitCount = static_cast<std::uint16_t>(record.Units.size());
  const TRL_UMov* applied = MakeGRLRecord(X.session, record, TGRLTransaction::New, true);
  // Set but never cleared here: if a step builds several moves, a single entry into Vichy is
  // enough for Closing to make the collapse record.
  if (applied != nullptr && applied->EntersVichy) X.VichyCollapse = true;
}

std::int32_t LocalPlayerNumber(const Session& session) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  // Zero stands for no game, no local power or a power without a player.
  return local != nullptr && local->Player != nullptr ? local->Player->ID() : 0;
}

// --- MoveTo ------------------------------------------------------------------------------

void MoveStackTo(Session& session, TMovingStack& Stack, const TMoveRequest& Request) {
  // Runs one confirmed move from start to finish. Each early step may end it by returning false,
  // but Closing still runs, so the flags raised below are lowered again.
  TMoveExecution X(session, Stack, Request);
  // 1. Prologue.
  X.Dest = MapLocationFullForSideXY(Stack.Side(), Request.Column, Request.Row);
  X.First = Stack.FirstMovingUnit();
  // DestStack is filled only for a legal hex with a stack grid present; the steps test it for
  // null.
  if (session.unitStacks != nullptr && session.unitStacks->UnitStackTable != nullptr &&
      TMap::LegalHex(Request.Column, Request.Row)) {
    X.DestStack = session.unitStacks->UnitStackTable->GetItem(Request.Column, Request.Row);
  }
  session.Views().UnitsChanging(true);
  Stack.SetStackMoving(true);
  session.control.StackMoving = true;
  bool failed = false;
  try {
    bool carryOn = AskAirStackingBonus(X);
    // The bonus question comes before the test for a return to the pick-up point, so refusing it
    // keeps the units in hand instead of cancelling the move.
    if (carryOn && SameHexOrBox(X.Dest, Stack.PickUpPoint) && !ReturnCountsAsMove(X)) {
      PutBack(X);
      carryOn = false;
    }
    if (carryOn) carryOn = CheckPickUpHexOverstacked(X);
    if (carryOn) {
      // A refused step stops the sound and lowers the flag but leaves out the epilogue, so the
      // moving stack is not cleared here and its units are not lost from hand.
      if (Dispatch(X)) {
        X.Stack.SetStackMoving(false);
        Epilogue(X);
      } else {
        session.Views().StopSoundEffect();
        X.Stack.SetStackMoving(false);
      }
    }
  } catch (...) {
    // The flags must come down even when a step throws, or the stack would stay marked as moving.
    // Closing is told of the failure, and the exception then goes on to the caller.
    failed = true;
    Closing(X, failed);
    throw;
  }
  Closing(X, failed);
}

void MoveTo(Session& session, const TMoveRequest& Request) {
  TMovingStack* moving = session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
  if (moving == nullptr) return;
  MoveStackTo(session, *moving, Request);
}

// True means that the move was attempted, not that the units arrived: the player may still have
// declined a question or a step may have refused. False means that nothing was started.
bool PressMoveTo(Session& session, std::int32_t Column, std::int32_t Row, const TMoveKeys& Keys) {
  TMovingStack* moving = session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
  if (moving == nullptr || moving->Count() == 0 || !TMap::LegalHex(Column, Row)) return false;
  // Only the answers that give a move cursor are destinations.
  bool disrupt = true;
  const TMoveResult res =
      moving->CanMoveTo(MapLocationFullForSideXY(moving->Side(), Column, Row), disrupt, true, Keys);
  // mvDisruptedExt counts as a destination as well as mvOK; any other answer leaves the stack in
  // hand untouched.
  if (res != TMoveResult::mvOK && res != TMoveResult::mvDisruptedExt) return false;
  TMoveRequest request;
  request.Column = Column;
  request.Row = Row;
  request.Ask4Section = true;
  MoveStackTo(session, *moving, request);
  return true;
}

}  // namespace veltrana
