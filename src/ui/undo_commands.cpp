/*
 * Takes back unit moves, for one unit or for all of the local major power's units. Undoing all
 * runs the single-unit command on each unit in repeated passes, between an opening and a closing
 * record. The single-unit command picks whether the transporter, the unit or both are undone, then
 * refreshes supply, selectability and selection unless session.control.UndoingAllMoves is set.
 * Once the closing record is made, undoing all does its own refresh of selectability and the main
 * window's unit data.
 */
#include "ui/undo_commands.h"

#include <exception>
#include <string>
#include <vector>

#include "game/krov_game.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "game/supply_recompute.h"
#include "units/unit_locations.h"
#include "platform/trace.h"
#include "tables/undo_data.h"
#include "ui/main_form.h"
#include "ui/unit_cycling.h"
#include "panels/unit_texts.h"
#include "units/map_stack.h"
#include "units/map_unit_walk.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

// The carried unit's transporter moved with it: undoing it undoes both.
TUnit* TransporterToUndo(const TUnit& Unit) {
  TUnit* transporter = Unit.GetTransLink(1);
  if (transporter == nullptr || !transporter->UndoData) return nullptr;
  // Unit.UndoData must be set, which the caller checks first. The two count as moved together only
  // when their saved place, column and row all agree.
  const TUnitLocationFull mine = ExpandUnitLocationForSide(Unit.UndoData->UUL, Unit.Side());
  const TUnitLocation& its = transporter->UndoData->UUL;
  return its.UnitPlace == mine.UnitPlace && its.Column == mine.Column && its.Row == mine.Row
             ? transporter
             : nullptr;
}

void RecomputeSelectable(Session& session) {
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr || !stacks->UnitStackTable) return;
  stacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
}

}  // namespace

void UndoUnitCommand(Session& session, TUnit& Unit) {
  if (!Unit.UndoData) return;
  if (InSettingUpPhaseNow(session) && Unit.IsAirUnit()) Unit.SetPicked(true);
  // Taken before the undo, since the unit is looked up again by ID afterwards; its hex is selected
  // only if the table still has it on the map.
  const auto id = Unit.ID;
  switch (Unit.TransType()) {
    case TTransType::trtyBy1:
      if (TUnit* transporter = TransporterToUndo(Unit)) {
        transporter->Undo();
      } else {
        Unit.Undo();
      }
      break;
    case TTransType::trtyBy2:
      // The transporter, then the unit itself when it still has its own
      // move to take back.
      if (TUnit* transporter = Unit.GetTransLink(1)) transporter->Undo();
      if (Unit.UndoData) Unit.Undo();
      break;
    default:
      Unit.Undo();
      break;
  }
  if (session.control.UndoingAllMoves) return;
  DetermineSupply(session);
  RecomputeSelectable(session);
  RefreshMainUnitData(session);
  const TUnitTable* units = session.gameUnits.get();
  const TUnit* still = units != nullptr && id < units->Count() ? units->GetItem(id) : nullptr;
  if (still != nullptr && still->OnMap) {
    SetCurrSelectedHex(session, still->Hex());
    CenterOnCurrSelectedHex(session);
  }
}

void AUndoExecute(Session& session, TUnit& PopupUnit) {
  if (GameBusy(session)) return;
  UndoUnitCommand(session, PopupUnit);
}

void AUndoAllExecute(Session& session) {
  if (GameBusy(session)) return;
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  RecordUndoAllMoves(session, true);
  std::exception_ptr failed;
  {
    TWaitCursor wait(session);
    try {
      // Each unit is tried once: one whose undo leaves it undoable is not
      // tried again, so the passes end.
      std::vector<bool> tried;
      // A unit skipped in one pass may become undoable after another's undo, so passes repeat
      // until one finds nothing to try. Each further pass needs a newly marked unit: with a steady
      // 3 units there are at most 4 passes.
      bool undone = true;
      while (undone) {
        undone = false;
        const TUnitTable* units = session.gameUnits.get();
        if (units == nullptr) break;
        // Resizing keeps the marks already set and gives new table slots a false one.
        tried.resize(static_cast<std::size_t>(units->Count()), false);
        for (std::int32_t i = 0; i < units->Count(); ++i) {
          TUnit* unit = units->GetItem(i);
          if (unit == nullptr || !unit->OnMap || unit->AboardTransport() ||
              unit->MovingMajorPower() != local || tried[static_cast<std::size_t>(i)] ||
              !unit->CanUndo(true)) {
            continue;
          }
          tried[static_cast<std::size_t>(i)] = true;
          SetCurrSelectedHex(session, unit->Hex());
          UndoUnitCommand(session, *unit);
          if (unit->CanUndo(true)) {
            session.Trace().Line("[AUndoAllExecute]: unit " + std::to_string(unit->ID) +
                                 " could not take its move back");
          }
          undone = true;
        }
      }
    } catch (...) {
      // Held back so that the closing record and the refresh still happen after a failure; it is
      // rethrown at the very end.
      failed = std::current_exception();
    }
  }
  // Its effect closes the command on every computer: the unmoved plain land
  // units and the supply trace.
  RecordUndoAllMoves(session, false);
  RecomputeSelectable(session);
  RefreshMainUnitData(session);
  if (failed) std::rethrow_exception(failed);
}

bool AnyCanUndo(const Session& session) {
  return AnyMapUnit(session.unitStacks.get(), [](const TUnit& U) { return U.CanUndo(false); });
}

}  // namespace veltrana
