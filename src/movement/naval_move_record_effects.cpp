#include "movement/naval_move_record_effects.h"

#include <string>

#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "phases/naval_interception.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_unit_move.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

// An activity limit of 255 has no end.
constexpr std::uint8_t kUnlimitedActivity = 255;

// The move still holds on this computer. A neutral power's naval moves are
// counted outside a digression: its controller must have as many left as the
// move uses. A line naming a unit this computer does not know moves nothing.
bool NavalMoveStillHolds(Session& session, const TRL_TNM& record) {
  TMovingStack stack(false);
  for (const TGRLUnitItem& item : record.Units) {
    TUnit* unit = session.gameUnits ? session.gameUnits->GetItem(item.UNum) : nullptr;
    if (unit == nullptr) {
      session.Trace().Line("[ApplyTryNavalMove]: no unit " + std::to_string(item.UNum) +
                           "; the move is refused");
      return false;
    }
    stack.Add(unit);
  }
  const TUnit* first = stack.FirstMovingUnit();
  if (first == nullptr) return false;
  const TMajorCountry* power = first->ControllingMajorPower();
  const TKROVGame* game = session.Game();
  if (power == nullptr || !power->NeutralNavalMoves() ||
      (game != nullptr && game->DigressionInProgress)) {
    return true;
  }
  // Vichy France spends its controller's.
  const std::uint8_t left = power->CurrLimits().NavalMoves;
  return left == kUnlimitedActivity || left >= record.NavalMoves;
}

}  // namespace

void ApplyTryNavalMove(Session& session, const TRL_TNM& record) {
  TGameControl& control = session.control;
  control.NavalMoveTried = true;
  TGRLState& grl = session.GRL();
  // Every computer carries the move out itself: what it records on the way
  // is logged but not sent again.
  TSendGRLScope sending(session, !OnlinePlay(grl) && grl.SendGRLOn);
  const bool holds = NavalMoveStillHolds(session, record);
  control.StackChecked = true;
  control.TryMoveSucceeded = holds;
  if (!holds) return;
  TRL_UMov move;
  move.SaveUndo = record.SaveUndo;
  move.StraitsID = -1;
  move.StartedAtSea = record.StartedAtSea;
  CopyMovePlaces(record, move);
  move.SM = record.SM;
  move.EntersVichy = record.EntersVichy;
  move.UnitCount = record.UnitCount;
  move.NavalMoves = record.NavalMoves;
  move.LoadedInPort = record.LoadedInPort;
  move.MaxMP = record.MaxMP;
  move.MaxRange = record.MaxRange;
  move.ClearAffectedUndo = record.ClearAffectedUndo;
  move.Units = record.Units;
  MakeGRLRecord(session, move, TGRLTransaction::New, true);
  // The task force is stopped where it arrived while the enemy decides
  // whether to search for it.
  if (record.InterceptionPossible) RecordNavalInterception(session, record);
  SetIdleCheckOn(session);
}

void AttachRecordEffects_naval_move(TGRLKindTable& table) { table.Attach<&ApplyTryNavalMove>(); }

}  // namespace veltrana
