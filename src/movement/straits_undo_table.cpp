/*
 * Makes the session's straits undo table, replacing any it held, and frees it; freeing does
 * nothing when none is held.
 */
#include "movement/straits_undo_table.h"

#include <memory>

#include "game/session.h"
#include "tables/undo_data.h"

namespace veltrana {

void CreateStraitsUndoTable(Session& session) {
  session.straitsUndo = std::make_unique<TStraitsUndoTable>();
}

void FreeStraitsUndoTable(Session& session) {
  auto& table = session.straitsUndo;
  if (!table) return;
  table->Clear();
  table.reset();
}

}  // namespace veltrana
