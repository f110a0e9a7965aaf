#pragma once
// The session's straits undo table (tables/undo_data.h), made when a game is
// created or restored.

namespace veltrana {

class Session;

void CreateStraitsUndoTable(Session& session);
void FreeStraitsUndoTable(Session& session);

}  // namespace veltrana
