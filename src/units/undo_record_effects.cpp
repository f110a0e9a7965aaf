// The effects of the records that keep every computer's undo records alike.

#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_undo.h"
#include "recordlog/records_units.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"
#include "units/unit_table.h"
#include "units/unit_undo_move.h"

namespace veltrana {

namespace {

// Only the low 16 bits name the unit: 0x10005 looks up unit 5.
TUnit* UndoUnit(Session& session, std::int32_t UNum, const char* Code) {
  return RecordedUnit(session, UNum & 0xFFFF, Code);
}

}  // namespace

void ApplyUnDpCl(Session& session, const TRL_UnDpCl& record) {
  // When no unit is found the record has no effect.
  if (TUnit* unit = UndoUnit(session, record.UNum, "UnDpCl")) unit->UndoClear();
}

void ApplyUnDoSv(Session& session, const TRL_UnDoSv& record) {
  if (TUnit* unit = UndoUnit(session, record.UNum, "UnDoSv")) {
    // The values come from the record, not from local state, so each computer saves the same undo
    // step.
    unit->UndoSave(record.StraitsID, record.MP, record.UnSaNavalMoves, record.NoChange);
  }
}

// Must run on the table before these records are applied, since it ties each handler to its kind.
void AttachRecordEffects_undo(TGRLKindTable& table) {
  table.Attach<&ApplyUnDpCl>();
  table.Attach<&ApplyUnDoSv>();
  table.Attach<&ApplyUnDo>();
  table.Attach<&ApplyUndoHexControl>();
}

}  // namespace veltrana
