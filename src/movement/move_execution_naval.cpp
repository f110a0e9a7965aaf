// The naval steps of a move, the combat declarations made by moving a stack
// and the moves of the naval digressions.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/land_combat.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/move_control.h"
#include "movement/move_execution.h"
#include "movement/move_execution_naval.h"
#include "movement/move_execution_steps.h"
#include "units/moving_stack.h"
#include "movement/naval_interception_offer.h"
#include "units/unit_locations.h"
#include "game/digressions.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_land_combat.h"
#include "recordlog/records_try_moves.h"
#include "recordlog/records_undo.h"
#include "ui/drop_off_form.h"
#include "game/questions.h"
#include "ui/section_form.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_filters_types.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TPhase;

constexpr std::uint8_t kNavalUpOnMap = static_cast<std::uint8_t>(TUnitPlacement::upOnMap);

// Record fields are one byte wide, so a value outside 0..255 is pinned to the nearer end instead
// of wrapping: 260 becomes 255 where a bare cast would give 4, and -3 becomes 0.
std::uint8_t CappedByte(std::int32_t Value) {
  return static_cast<std::uint8_t>(std::clamp(Value, 0, 255));
}

std::uint16_t UnitNumber(const TUnit& U) { return static_cast<std::uint16_t>(U.ID); }

// A number the step takes for a record it may not build: the entries after
// it are numbered alike on every computer all the same.
void SkipTransactionAndEntry(Session& session) {
  ++session.GRL().GRLTransNum;
  SkipGRLEntry(session);
}

// The naval record of the destination's reference hex; zeros without one.
TNavalHexRecord NavalRecordOf(const TMovingStack& S, const TUnitLocationFull& Dest) {
  // The search key is the reference hex (RefCol, RefRow), not the hex itself. The index is only
  // there because Search wants one; when nothing is found the record keeps its default values.
  TNavalHexRecord record;
  std::int32_t index = -1;
  if (S.NavalHexList() != nullptr) S.NavalHexList()->Search(Dest.RefCol, Dest.RefRow, index, record);
  return record;
}

TSides LocalSide(const Session& session) {
  const TMajorCountry* local = session.Game() != nullptr ? session.Game()->LocalMajorPower() : nullptr;
  return local != nullptr ? local->Side() : TSides::sdNone;
}

bool IsConvoy(const TUnit& U) { return U.UnitType() == TUnitType::utConvoy; }

// Makes the stack on first use and hands the same object out afterwards. Nothing is cleared here,
// so each step that fills a work stack has to empty it on every way out, or the next move starts
// with leftovers.
TMovingStack& WorkStack(std::unique_ptr<TMovingStack>& Stack) {
  if (!Stack) Stack = std::make_unique<TMovingStack>(true);
  return *Stack;
}

// Whether the move counts as one of the naval moves of the impulse: a unit
// not aboard a transport that is no submarine, or is a submarine of a power
// moving as a neutral, or one that did not start from one of its power's
// submarine starting hexes.
bool CountsAsNavalMove(const Session& session, const TUnitStack& Units,
                       const TUnitLocationFull& From) {
  const TKROVGame& game = *session.Game();
  // The first unit that qualifies decides for the whole stack. The caller must have a game loaded,
  // since it is dereferenced without a test.
  for (std::int32_t i = 0; i < Units.Count(); ++i) {
    const TUnit* U = Units.GetItem(i);
    if (U == nullptr || U->AboardTransport()) continue;
    if (U->UnitType() != TUnitType::utSubmarine) return true;
    const TMajorCountry* power = U->ControllingMajorPower();
    // A submarine without a controlling major power settles nothing; the loop goes on to the next
    // unit.
    if (power == nullptr) continue;
    if (power->NeutralNavalMoves()) return true;
    const auto mp = static_cast<std::size_t>(power->Value);
    // The power's value serves as index into the starting hexes, so it is checked against the
    // table size first. A submarine whose power lies beyond the table does not make the move
    // count.
    if (mp < game.SubStartingHexes.size() &&
        !game.SubStartingHexes[mp].Find(From.Column, From.Row)) {
      return true;
    }
  }
  return false;
}

// The units that go on after a drop-off are picked up again at the
// destination: no longer on sentry, in the moving stack.
void PickUpContinuingUnits(TMovingStack& Moving, const TMovingStack& Continuing) {
  for (std::int32_t i = 0; i < Continuing.Count(); ++i) {
    TUnit* U = Continuing.GetItem(i);
    // The list was copied before the record was applied, so a unit in it may have been destroyed
    // since. Such a unit must not be picked up again.
    if (U == nullptr || U->UnitPlace() == TUnitPlacement::upDestroyed) continue;
    U->SetSelectable(true);
    U->SetSentry(false);
    // A unit aboard a transport is made selectable and taken off sentry like the others, but is
    // not itself moved to the moving stack.
    if (!U->AboardTransport()) U->MoveToMovingStack(false);
    // Set inside the loop, so the flag is cleared only when at least one surviving unit really
    // goes on.
    Moving.LoadedOnArrivalInSeaArea = false;
  }
}

// --- 7I. Shore bombardment ----------------------------------------------------------------

struct TBombardment {
  double Total = 0;
  // Start value for a running minimum. It stays at 100 when no ship is added, which makes the
  // over-commitment test hard to meet for an empty list.
  double Smallest = 100;
  std::vector<TGRLUnitItem> Units;
};

TBombardment AddBombardment(const TUnitStack& Ships, double Start, std::int32_t Column,
                            std::int32_t Row) {
  TBombardment b;
  // Start is the support already committed to the combat, so Total covers old and new ships while
  // Smallest looks at the new ones alone. With 4 factors committed and ships of 3 and 2 added,
  // Total is 9 and Smallest is 2.
  b.Total = Start;
  for (std::int32_t i = 0; i < Ships.Count(); ++i) {
    // Anything that is not a naval unit is left out of both the sum and the unit list, so the list
    // names just the ships that were counted.
    const auto* ship = dynamic_cast<const TNavalUnit*>(Ships.GetItem(i));
    if (ship == nullptr) continue;
    const double factor = ship->GetBombardmentHex(Column, Row);
    b.Total += factor;
    b.Smallest = std::min(b.Smallest, factor);
    b.Units.push_back({UnitNumber(*ship), 0, 0});
  }
  return b;
}

// The land combat of the hex a supporting stack is dropped on. The legality
// check offers only hexes with a combat; when it has gone meanwhile the
// support is refused with a trace line, before anything is recorded.
TLandCombatHex* SupportedCombat(Session& session, TSmallPoint Hex, std::int32_t& Index,
                                const char* Support) {
  // Callers get the combat's place in the list through Index, which is -1 until the search has
  // run. A null answer tells them to drop the support.
  Index = -1;
  TLandCombatHex* combat = nullptr;
  if (session.landCombats == nullptr || !session.landCombats->Search(Hex, Index, combat)) {
    session.Trace().Line("[TMovingStack.MoveTo]: no land combat in hex [" + std::to_string(Hex.y) +
                         ", " + std::to_string(Hex.x) + "]; the " + Support + " is refused");
  }
  return combat;
}

}  // namespace

// The bombardment exceeds the land factors even without its weakest ship:
// only then is the player asked whether to cancel it.
bool ShoreBombardmentOverCommits(double LandFactors, double Total, double Smallest) {
  // With land factors 10 and a weakest ship of 3, a total of 12 does not ask, because 2 is less
  // than 3, while 14 does. The comparison includes equality: a total of 13 asks too, although 10
  // would remain without that ship.
  return LandFactors < Total && Total - LandFactors >= Smallest;
}

// --- 7D. Naval move ----------------------------------------------------------------------

bool NavalMoveStep(TMoveExecution& X) {
  // Answers true only when the whole stack has finished moving. False covers a refusal by the
  // player, a rejected try record and a move after which some units are still in hand, so callers
  // must not read it as failure alone.
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  TUnitStacks& stacks = *session.unitStacks;
  TGameControl& control = session.control;
  TRL_UMov& M = X.Move;
  // 1.
  S.UnitsStillMoving = false;
  const TSides side = LocalSide(session);
  S.NavalMoveLocation = {static_cast<std::int16_t>(X.MColumn), static_cast<std::int16_t>(X.MRow)};
  const TNavalHexRecord there = NavalRecordOf(S, X.Dest);
  // 2.
  SkipTransactionAndEntry(session);
  // Both maxima add the cost recorded for the destination to what the stack has used so far. They
  // are capped because the record holds them as bytes.
  M.MaxMP = CappedByte(S.MPUsedSoFar() + there.AvoidMP);
  M.MaxRange = CappedByte(S.RangeUsedSoFar() + there.AvoidRange);
  M.NavalMoves = 0;
  M.UnitCount = 0;
  // 3.
  if (!X.Dest.AtSea) {
    // Vichy France can only be entered on land, so the question is put for a land destination
    // alone. The flag is cleared for a sea area, where a value left from earlier would otherwise
    // reach the record.
    if (!ConfirmVichyEntry(X, true)) {
      KeepStackInHand(X);
      return false;
    }
  } else {
    M.EntersVichy = false;
  }
  // 4. Whether the enemy may intercept the stack where it arrives.
  bool interceptAsked = S.InterceptAsked;
  // The request is const, so the drop-off wish is carried in a local copy, and the code below
  // reads the copy. The intercept flag is handled alike and written back to the stack after the
  // call.
  bool droppingOff = X.Request.DroppingOff;
  M.InterceptionPossible =
      NavalInterceptionPossible(S, X.Dest, S.PickUpPoint, interceptAsked, droppingOff,
                                S.MPUsedSoFar(), X.Request.EnemyMove, OppositeSide(side));
  // Narrower than InterceptionPossible: the enemy is asked only at sea, and not again for a move
  // that resumes after an interception. The wider flag still forces section 0 further down.
  const bool intercepting =
      M.InterceptionPossible && X.Dest.AtSea && !control.ResumedAfterInterception;
  S.InterceptAsked = interceptAsked;
  // 5.
  if (!X.Dest.AtSea && X.DestStack != nullptr &&
      session.map->GetPort(X.MColumn, X.MRow) != TPortTypes::ptNone) {
    // The legality check lets these four stacking limits pass in a port, so here they become a
    // question instead of a refusal. Other stacking results raise no question at this point.
    const TMoveResult stacking = S.CanStack(*X.DestStack, false, nullptr, false, false, S.Side());
    if (stacking == TMoveResult::mvStackingLand || stacking == TMoveResult::mvStackingAir ||
        stacking == TMoveResult::mvStackingFlyingBoat || stacking == TMoveResult::mvStackingNaval) {
      if (!AskNoYes(session, "move.port_overstacked",
                    "Entering this port causes it to be overstacked.  Do you want to enter the "
                    "port?")) {
        KeepStackInHand(X);
        return false;
      }
    }
  }
  // 6. The record stack and the stack that goes on.
  TMovingStack& recordStack = WorkStack(stacks.InterceptMovingStack);
  TMovingStack& continuing = WorkStack(stacks.DropOffSourceStack);
  TUnitStack& dropOff = stacks.DropOffStack;
  const auto emptyWorkStacks = [&] {
    recordStack.Clear();
    dropOff.Clear();
    stacks.LoadedEnRouteStack.Clear();
  };
  // The record stack starts as a copy of the whole stack. Unless units are chosen to be dropped
  // off, the record therefore covers everyone.
  S.AssignTo2(recordStack);
  bool chosen = false;
  if (droppingOff) {
    S.AssignTo2(continuing);
    recordStack.StartedAtSea = false;
    continuing.StartedAtSea = false;
    recordStack.SetMoving(false);
    std::uint8_t cancelled = 0;
    // Whether a drop-off takes place is read from the drop-off stack, not from the cancelled
    // value. An empty choice means the whole stack is recorded as moving.
    ChooseUnitsToDropOff(session, X.Dest, cancelled);
    chosen = dropOff.Count() > 0;
    if (chosen) {
      // Splits the stack in two: the record stack is rebuilt from the chosen units, and each of
      // them is taken out of the continuing stack. Of five units with two dropped off, two are
      // recorded and three go on.
      recordStack.Clear();
      for (std::int32_t i = 0; i < dropOff.Count(); ++i) {
        TUnit* U = dropOff.GetItem(i);
        recordStack.Add(U);
        continuing.DeleteUnitObject(U);
      }
    }
  }
  const bool loadedOnTheWay = stacks.LoadedEnRouteStack.Count() > 0;
  // When units were loaded on the way and nothing was dropped off, no record is built at all.
  // Control goes straight to step 13, which keeps the stack in hand at the destination.
  if (!loadedOnTheWay || chosen) {
    // 7.
    recordStack.SetStackValues(false, false);
    SkipTransactionAndEntry(session);
    M.StartedAtSea = recordStack.StartedAtSea;
    M.LoadedInPort = S.LoadedInPort;
    M.ToUnitPlace = kNavalUpOnMap;
    M.ToColumn = X.MColumn;
    M.ToRow = X.MRow;
    M.ToProdTurn = 0;
    M.FromUnitPlace = kNavalUpOnMap;
    // After an earlier drop-off the move starts from the stack's present hex on the map. Without
    // one it starts from the pick-up point, whose place and production turn are then carried as
    // well.
    if (S.DroppedOff) {
      M.FromColumn = S.Column;
      M.FromRow = S.Row;
      M.FromProdTurn = 0;
    } else {
      M.FromUnitPlace = static_cast<std::uint8_t>(S.PickUpPoint.UnitPlace);
      M.FromColumn = S.PickUpPoint.Column;
      M.FromRow = S.PickUpPoint.Row;
      M.FromProdTurn = static_cast<std::uint8_t>(S.PickUpPoint.ProdTurn);
    }
    // 8. The section box entered.
    if (X.Dest.AtSea) {
      M.SM = recordStack.HasUnit(IsConvoy) ? 1 : 0;
      const TUnitLocationFull& P = S.PickUpPoint;
      const bool sameArea = P.AtSea && P.SeaAreaID == X.Dest.SeaAreaID;
      int section = X.Dest.Section;
      // Section 0 is forced for a stack that started at sea and changes area or was already in
      // section 0, for a possible interception and for the digressions named. Only outside these
      // cases is the player asked for a box.
      if ((S.StartedAtSea && (!sameArea || P.Section == 0)) || M.InterceptionPossible ||
          DigressionIs(session, TDigression::digOverrun) ||
          DigressionIs(session, TDigression::digReturnToBase) ||
          DigressionIs(session, TDigression::digNavalCombatAbort) ||
          NavalInterceptionDigression(session)) {
        section = 0;
      } else if (X.Request.Ask4Section) {
        std::int32_t ext = 0;
        // Within the same sea area a stack can only go to a lower box: from section 3 the highest
        // on offer is 2. The extended limit is set to the same number, so extending gains nothing
        // there.
        std::int32_t most = sameArea ? P.Section - 1
                                     : recordStack.MaxNewSection(X.MColumn, X.MRow,
                                                                 S.MPUsedSoFar(), ext);
        if (sameArea) ext = most;
        const TSeaArea* area = session.seaAreas->GetItem(X.Dest.SeaAreaID);
        // Once the enemy was asked to intercept, a box has to be chosen.
        const std::uint8_t kind =
            S.InterceptAsked ? section_kind::kInterceptAsked : section_kind::kNavalMove;
        bool extended = false;
        std::int32_t box = 0;
        if (!ChooseSeaSectionBox(session, "move.choose_naval_section_box", kind, *area, S, most,
                                 M.SM, extended, ext, box)) {
          // The window took the move back: what is left stays in hand.
          X.KeepMoving = S.Count() > 0;
          // The work stacks are shared with later moves and must be emptied on this early way out
          // too.
          emptyWorkStacks();
          continuing.Clear();
          return false;
        }
        section = box;
      }
      // A section box has its own hex for each side, so the record's destination differs from the
      // hex of the request. Step 13 takes its new pick-up point from these fields.
      const TSmallPoint box = session.seaAreas->SeaAreaHex(X.Dest.SeaAreaID, section, side);
      M.ToColumn = box.x;
      M.ToRow = box.y;
    }
    // 9. The unit list, last to first.
    M.Units.clear();
    std::int32_t convoyPoints = 0;
    bool convoySeen = false;
    std::int32_t navalMoves = 0;
    // On a plain arrival on land each unit's own two values are recorded as zero. At sea, or with
    // units loaded on the way, every unit carries the stack's maxima.
    const bool plain = !loadedOnTheWay && !X.Dest.AtSea;
    for (std::int32_t i = recordStack.Count() - 1; i >= 0; --i) {
      const TUnit* U = recordStack.GetItem(i);
      if (U == nullptr) continue;
      M.Units.push_back({UnitNumber(*U), plain ? std::uint8_t{0} : M.MaxMP,
                         plain ? std::uint8_t{0} : M.MaxRange});
      if (ufilter::IsShipNotConvoy(*U)) ++navalMoves;
      if (IsConvoy(*U)) {
        convoySeen = true;
        convoyPoints += static_cast<const TNavalUnit*>(U)->Convoy();
      }
    }
    // Convoy points are summed over the stack before being halved and rounded up. Two convoys of 3
    // points make 6 and cost 3 moves; rounding each alone would cost 4. The legality check counts
    // the same way, and the two must agree.
    if (convoySeen) navalMoves += (convoyPoints + 1) / 2;
    M.NavalMoves = static_cast<std::uint16_t>(navalMoves);
    M.UnitCount = static_cast<std::uint16_t>(M.Units.size());
    // 10. Undo.
    M.SaveUndo = S.CanCancelMove() && !chosen && !S.LoadedInPort;
    // Saved undo data is wiped from the recorded units when the move can't be taken back or they
    // were loaded in port. A drop-off merely turns off SaveUndo and leaves earlier data alone.
    if (S.CantCancelMove() || S.LoadedInPort) {
      for (std::int32_t i = 0; i < recordStack.Count(); ++i) {
        if (TUnit* U = recordStack.GetItem(i)) U->UndoClear();
      }
    }
    // 11. Whether it counts as a naval move.
    const bool moved = !(X.Dest.Column == S.PickUpPoint.Column &&
                         X.Dest.Row == S.PickUpPoint.Row) ||
                       S.MPUsedSoFar() > 0;
    M.ClearAffectedUndo = PhaseNow(session) == pNavalMovement && !X.Request.NoNavalMove &&
                          moved && CountsAsNavalMove(session, recordStack, S.PickUpPoint);
    // 12. The try record.
    TRL_TNM tried;
    // The try record repeats the staged values with two differences: its interception flag is the
    // narrower intercepting, and its counts are capped to a byte.
    tried.Player = CappedByte(LocalPlayerNumber(session));
    tried.ToUnitPlace = M.ToUnitPlace;
    tried.ToColumn = M.ToColumn;
    tried.ToRow = M.ToRow;
    tried.ToProdTurn = M.ToProdTurn;
    tried.FromUnitPlace = M.FromUnitPlace;
    tried.FromColumn = M.FromColumn;
    tried.FromRow = M.FromRow;
    tried.FromProdTurn = M.FromProdTurn;
    tried.SM = M.SM;
    tried.EntersVichy = M.EntersVichy;
    tried.StartedAtSea = M.StartedAtSea;
    tried.SaveUndo = M.SaveUndo;
    tried.InterceptionPossible = intercepting;
    tried.LoadedInPort = M.LoadedInPort;
    tried.MaxMP = M.MaxMP;
    tried.MaxRange = M.MaxRange;
    tried.ClearAffectedUndo = M.ClearAffectedUndo;
    tried.NavalMoves = CappedByte(M.NavalMoves);
    tried.UnitCount = CappedByte(static_cast<std::int32_t>(M.Units.size()));
    tried.Units = M.Units;
    // Cleared before the record is made because it is read straight afterwards; a success left
    // over from an earlier try would hide a refusal.
    control.TryMoveSucceeded = false;
    // This has to come before the record goes out. Clearing it later could wipe an answer that had
    // already arrived, and the wait below would then miss it.
    if (intercepting) control.InterceptionResolved = false;
    MakeGRLRecord(session, tried, TGRLTransaction::New, false);
    if (!control.TryMoveSucceeded) {
      ShowInformativeMessage(session, "move.naval_moves_used_up",
                             "Insufficient naval moves available for this neutral major power.");
      continuing.Clear();
      emptyWorkStacks();
      KeepStackInHand(X);
      return false;
    }
    // Noted only once the try has succeeded, so a refused move does not trigger the collapse at
    // the end of the call.
    if (M.EntersVichy) X.VichyCollapse = true;
    if (intercepting) {
      // The task force waits in the moving stack table while the enemy
      // decides; in Internet play the move ends once that is resolved.
      continuing.Clear();
      emptyWorkStacks();
      // Only this game mode waits here for the flag. In the others the step goes directly to the
      // answer below.
      if (session.GRL().GameMode == 2) {
        WaitForDigressionFlag(session, control.InterceptionResolved, "InterceptionResolved");
      }
      // The end of the interception, applied during the wait, may have
      // handed the task force back to go on moving (after an overrun or
      // from a move begun at sea): it stays in hand, not emptied out of
      // the moving stack with its units still on the move.
      return !S.UnitsStillMoving;
    }
  }
  emptyWorkStacks();
  // 13. Units dropped off (or loaded on the way): the rest stays in hand at
  // the destination.
  if (chosen || loadedOnTheWay) {
    // The stack now counts as picked up at the place just recorded, so the next leg is measured
    // from there.
    S.PickUpPoint = MapLocationFullForSideXY(S.Side(), M.ToColumn, M.ToRow);
    S.SetUpdating(true);
    PickUpContinuingUnits(S, continuing);
    S.StartedAtSea = continuing.StartedAtSea;
    continuing.Clear();
    if (X.Dest.AtSea || !S.LoadedInPort) {
      // The cost of getting here is added to the ships that sail themselves; passengers are not
      // charged. A stack loaded in port and staying on land skips this altogether.
      for (std::int32_t i = 0; i < S.Count(); ++i) {
        TUnit* U = S.GetItem(i);
        if (U == nullptr || !U->IsNavalUnit() || U->AboardTransport()) continue;
        U->SetMPUsed(CappedByte(U->MPUsed() + there.AvoidMP));
        U->SetRangeUsed(CappedByte(U->RangeUsed() + there.AvoidRange));
      }
    }
    // Remembered for the next leg, which then records its origin from the stack's own hex instead
    // of the pick-up point.
    S.DroppedOff = chosen;
    if (chosen) X.KeepMoving = true;
    S.SetStackValues(false, false);
    S.SetUpdating(false);
    return false;
  }
  continuing.Clear();
  // Applying the record may have set this again after it was cleared at the top. The stack must
  // then stay in the moving state, so the two calls below are skipped.
  if (S.UnitsStillMoving) return false;
  S.SetStackMoving(false);
  S.SetMoving(false);
  return true;
}

// --- 7F. Unload and invasion -------------------------------------------------------------

bool UnloadStep(TMoveExecution& X) {
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  if (!ConfirmVichyEntry(X, true)) {
    KeepStackInHand(X);
    return false;
  }
  const TSmallPoint dest{static_cast<std::int16_t>(X.MColumn), static_cast<std::int16_t>(X.MRow)};
  // The unload is recorded as a land move with a path of one hex, the destination. Each unit
  // carries its own terrain cost for that hex, capped to a byte.
  TRL_TLM tlm = LandMoveFromPickUp(X);
  tlm.EntersVichy = X.Move.EntersVichy;
  tlm.PathCount = 1;
  tlm.Path = {dest};
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* U = S.GetItem(i);
    if (U == nullptr) continue;
    tlm.Units.push_back({UnitNumber(*U), CappedByte(U->GetTerrainMP(X.MColumn, X.MRow)), 0});
  }
  tlm.UnitCount = static_cast<std::uint16_t>(tlm.Units.size());
  // Reset before the try, so that afterwards the flag speaks of this move and not of an earlier
  // one.
  session.control.UnitsDestroyed = false;
  if (!TryLandMove(X, tlm)) {
    KeepStackInHand(X);
    return false;
  }
  if (X.Move.EntersVichy) X.VichyCollapse = true;
  return true;
}

// --- 7H. Land attack ---------------------------------------------------------------------

bool LandAttackStep(TMoveExecution& X) {
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  TRL_TLA attack;
  attack.Player = LocalPlayerNumber(session);
  attack.Hex = {static_cast<std::int16_t>(X.MColumn), static_cast<std::int16_t>(X.MRow)};
  // The unit numbers are collected before CancelStackMove is called, so the record does not depend
  // on what the stack holds afterwards.
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    if (const TUnit* U = S.GetItem(i)) attack.Units.push_back({UnitNumber(*U), 0, 0});
  }
  attack.UnitCount = static_cast<std::uint16_t>(attack.Units.size());
  // The attack's transaction number, then the undo saves' own, which the
  // attack shares.
  ++session.GRL().GRLTransNum;
  // The undo saves open their own transaction, and the attack is then added with Same. For a stack
  // without units no save is written and the attack falls under the number raised just above.
  RecordUndoSaves(X);
  CancelStackMove(session, true);
  session.control.TryMoveSucceeded = false;
  MakeGRLRecord(session, attack, TGRLTransaction::Same, false);
  if (!session.control.TryMoveSucceeded) {
    ShowInformativeMessage(session, "move.land_attacks_used_up",
                           "Another player has already used too many land attack activities.");
    // The stack's move was cancelled before the attack was tried, so after a refusal it has to be
    // marked as moving again.
    S.SetMoving(true);
    return false;
  }
  return true;
}

// --- 7I. Shore bombardment ---------------------------------------------------------------

bool ShoreBombardmentStep(TMoveExecution& X) {
  Session& session = X.session;
  const bool attacking = PhaseNow(session) == pShoreBombardmentA;
  std::int32_t index = -1;
  const TLandCombatHex* combat =
      SupportedCombat(session, X.Stack.NewLocation.Hex, index, "shore bombardment");
  if (combat == nullptr) {
    CancelStackMove(session, false);
    return false;
  }
  const TBombardment b =
      AddBombardment(X.Stack, attacking ? combat->AShoreSupport : combat->DShoreSupport, X.MColumn,
                     X.MRow);
  const double land = attacking ? combat->Attacker : combat->Defender;
  // The question asks about cancelling, so a yes drops the bombardment and a no lets it stand.
  if (ShoreBombardmentOverCommits(land, b.Total, b.Smallest) &&
      AskNoYes(session, "move.shore_bombardment_exceeds",
               std::string("The shore bombardment factors will exceed the combat factors of the ") +
                   (attacking ? "attacking" : "defending") +
                   " land units.  Cancel the shore bombardment?")) {
    CancelStackMove(session, false);
    return false;
  }
  TRL_LASB bombard;
  bombard.Hex = {static_cast<std::int16_t>(X.MColumn), static_cast<std::int16_t>(X.MRow)};
  bombard.Units = b.Units;
  bombard.UnitCount = static_cast<std::uint16_t>(b.Units.size());
  MakeGRLRecord(session, bombard, TGRLTransaction::New, false);
  CancelStackMove(session, true);
  return true;
}

// --- 7J. HQ support ----------------------------------------------------------------------

bool HQSupportStep(TMoveExecution& X) {
  Session& session = X.session;
  const bool attack = PhaseNow(session) == pHQSupportA;
  std::int32_t index = -1;
  // Without a combat no support is recorded, but the move is still cancelled below and the step
  // answers true, unlike the shore bombardment step.
  if (const TLandCombatHex* combat =
          SupportedCombat(session, X.Stack.NewLocation.Hex, index, "HQ support")) {
    // Each side can have one supporting HQ per combat. If that place is taken, nothing is recorded
    // and the stack stays in hand for another choice.
    if ((attack ? combat->HQA : combat->HQD) != nullptr) {
      if (attack) session.Views().StopSoundEffect();
      ShowInformativeMessage(session, "move.hq_support_given",
                             "Another player has already provided HQ support to the hex.");
      X.Stack.SetMoving(true);
      return false;
    }
    const std::uint16_t hq = X.First != nullptr ? UnitNumber(*X.First) : 0;
    if (attack) {
      TRL_HQAtA support;
      support.UNum = hq;
      support.CombatIndex = static_cast<std::uint16_t>(index);
      MakeGRLRecord(session, support, TGRLTransaction::New, false);
    } else {
      TRL_HQAtD support;
      support.UNum = hq;
      support.CombatIndex = static_cast<std::uint16_t>(index);
      MakeGRLRecord(session, support, TGRLTransaction::New, false);
    }
    RecordUndoSaves(X);
  }
  CancelStackMove(session, false);
  session.Views().FixPreviousNext();
  return true;
}

// --- 7K. Retreat -------------------------------------------------------------------------

bool RetreatStep(TMoveExecution& X) {
  Session& session = X.session;
  const TMovingStack& S = X.Stack;
  // One unit retreats per call: only the stack's first unit is recorded, with a movement cost of
  // 1. An empty stack counts as done and writes nothing.
  const TUnit* U = S.Count() > 0 ? S.GetItem(0) : nullptr;
  if (U == nullptr) return true;
  TRL_TLM tlm = LandMoveFromPickUp(X);
  tlm.PathCount = 1;
  tlm.Path = {{static_cast<std::int16_t>(X.MColumn), static_cast<std::int16_t>(X.MRow)}};
  tlm.UnitCount = 1;
  tlm.Units = {{UnitNumber(*U), 1, 0}};
  session.control.UnitsDestroyed = false;
  // The retreat stands whatever the check answers.
  MakeGRLRecord(session, tlm, TGRLTransaction::New, true);
  return true;
}

// --- 7L. Paradrop of land units ----------------------------------------------------------

bool ParadropLandUnitsStep(TMoveExecution& X) {
  Session& session = X.session;
  const TMovingStack& S = X.Stack;
  // A stack led by anything but a land unit on its own feet has no one to add to the combat, so
  // the step ends at once as carried out.
  if (X.First == nullptr || !X.First->IsLandUnit() || X.First->AboardTransport()) return true;
  TRL_LAAd added;
  added.Hex = S.NewLocation.Hex;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    if (const TUnit* U = S.GetItem(i)) added.Units.push_back({UnitNumber(*U), 0, 0});
  }
  added.Count = static_cast<std::uint16_t>(added.Units.size());
  // Same order as in the land attack: undo saves first, then the drop within their transaction.
  // Here no answer is checked afterwards.
  ++session.GRL().GRLTransNum;
  RecordUndoSaves(X);
  CancelStackMove(session, true);
  MakeGRLRecord(session, added, TGRLTransaction::Same, false);
  return true;
}

// --- 7M. The move during a naval interception --------------------------------------------

bool InterceptionMoveStep(TMoveExecution& X) {
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  TRL_UMov& M = X.Move;
  const TNavalHexRecord there = NavalRecordOf(S, X.Dest);
  const TUnitLocationFull& P = S.PickUpPoint;
  M.AirDistance = 0;
  M.InterceptionPossible = true;
  M.ToUnitPlace = kNavalUpOnMap;
  M.ToColumn = X.MColumn;
  M.ToRow = X.MRow;
  M.ToProdTurn = 0;
  M.FromUnitPlace = static_cast<std::uint8_t>(P.UnitPlace);
  M.FromColumn = P.Column;
  M.FromRow = P.Row;
  M.FromProdTurn = static_cast<std::uint8_t>(P.ProdTurn);
  M.SaveUndo = false;
  M.EntersVichy = false;
  M.StraitsID = -1;
  // The move during an interception is recorded with no naval moves, no undo and no Vichy entry,
  // since these values are set here and not asked for.
  M.NavalMoves = 0;
  M.ClearAffectedUndo = false;
  M.BecomesDisorganized = false;
  M.StartedAtSea = S.StartedAtSea;
  M.LoadedInPort = S.LoadedInPort;
  M.HQMovedOffRail = false;
  M.SM = 0;
  M.MinorPortHex = kNoHex;
  M.PlacingUnit = session.view.placingUnit;
  M.PathCount = 0;
  M.Path = kGRLEmptyMovePath;
  // The maxima start from the destination's own cost, so they are right for an empty stack as
  // well. With a cost of 2 and units that have used 1 and 3, the entries are 3 and 5 and the
  // maximum is 5.
  std::int32_t maxMP = there.AvoidMP;
  std::int32_t maxRange = there.AvoidRange;
  M.Units.clear();
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* U = S.GetItem(i);
    if (U == nullptr) continue;
    const std::int32_t mp = U->MPUsed() + there.AvoidMP;
    const std::int32_t range = U->RangeUsed() + there.AvoidRange;
    M.Units.push_back({UnitNumber(*U), CappedByte(mp), CappedByte(range)});
    maxMP = std::max(maxMP, mp);
    maxRange = std::max(maxRange, range);
  }
  M.MaxMP = CappedByte(maxMP);
  M.MaxRange = CappedByte(maxRange);
  M.UnitCount = static_cast<std::uint16_t>(M.Units.size());
  S.SetStackMoving(false);
  BuildUnitMove(X);
  return true;
}

// --- 7N. Undo-save records ---------------------------------------------------------------

void RecordUndoSaves(TMoveExecution& X) {
  // The first unit's record opens a transaction and the rest join it, so they belong together.
  // Null entries are passed over before the switch to Same, and an empty stack writes nothing.
  TGRLTransaction transaction = TGRLTransaction::New;
  for (std::int32_t i = 0; i < X.Stack.Count(); ++i) {
    const TUnit* U = X.Stack.GetItem(i);
    if (U == nullptr) continue;
    TRL_UnDoSv save;
    save.UNum = U->ID;
    save.StraitsID = -1;
    MakeGRLRecord(X.session, save, transaction, false);
    transaction = TGRLTransaction::Same;
  }
}

}  // namespace veltrana
